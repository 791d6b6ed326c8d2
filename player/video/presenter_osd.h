// The OSD drawn with a D3DX font on the Direct3D 9 presenter's device while
// it paints (play-view slot 1).
#pragma once

#include <d3d9.h>
#include <d3dx9core.h>

#include "player/video/osd.h"

class PresenterOSD : public OvMMPlayer::OSD {
public:
    using CreateFontFn = HRESULT(WINAPI*)(IDirect3DDevice9*, INT, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD, DWORD,
                                          LPCWSTR, ID3DXFont**);

    explicit PresenterOSD(IDirect3DDevice9* device);
    // With another font maker than the loaded D3DX library's.
    PresenterOSD(IDirect3DDevice9* device, CreateFontFn createFont);
    ~PresenterOSD() override;

    // Inside the caller's scene. A fault inside the font's drawing gives up
    // the face and makes the font again.
    void DrawText(int x, int y, const wchar_t* text) override;

    bool CreateFont();
    bool HasFont() const { return m_font != nullptr; }

private:
    void DropFont() override;

    CreateFontFn m_createFont = nullptr;
    IDirect3DDevice9* m_device;
    ID3DXFont* m_font = nullptr;
};

// The play view's current message through the OSD of its slot 1, at (7, 7)
// of the present rectangle (of the window when it is empty), under the view's
// OSD lock. False without a play view or without a message.
bool DrawPresenterOsdMessage(const RECT& presentRect);
// A new presenter OSD on the device into slot 1 (the previous one goes),
// with its settings loaded. Nothing without a play view.
void PutPresenterOsd(IDirect3DDevice9* device);
