// The shell's system image lists turned into textures, one per icon, for
// the file dialog; and the process-wide share of those lists.
#pragma once

#include "overlay/d3dui/d3d_elements.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>

class D3DFramework;
class D3DWindowRenderer;

class D3DSysImageList : public D3DElement {
public:
    D3DSysImageList(D3DFramework* framework, bool small);
    ~D3DSysImageList() override;
    HRESULT OnLostDevice() override { textures_.clear(); return 0; }
    HRESULT OnResetDevice() override { textures_.clear(); return 0; }
    virtual HRESULT DrawIcon(D3DWindowRenderer* renderer, int index, const RECT& dest);
    virtual HRESULT DrawFileIcon(D3DWindowRenderer* renderer, int x, int y, const wchar_t* path);

    D3DTexture* GetIconTexture(D3DWindowRenderer* renderer, int index);
    D3DTexture* GetFileIconTexture(D3DWindowRenderer* renderer, const wchar_t* path);
    bool IsValid() const { return list_ != nullptr; }
    int TextureCount() const { return static_cast<int>(textures_.size()); }
    int IconWidth() const { return iconWidth_; }
    int IconHeight() const { return iconHeight_; }

private:
    int iconWidth_ = 0;
    int iconHeight_ = 0;
    D3DFramework* framework_;
    std::map<int, std::unique_ptr<D3DTexture>> textures_;
    HIMAGELIST list_ = nullptr;
};

// The shell's small-icon index of a path (the file need not exist).
int GetFileIconIndex(const wchar_t* path);
// The list index of one of the library's own icons: 8448 (icon 2008, small
// list), 8449 (icon 2007, small list), 8450 (icon 2008, large list); else -1.
int GetSpecialIconIndex(int id);

bool AcquireShellImageLists();
void ReleaseShellImageLists();
HIMAGELIST ShellImageList(bool small);

// Rows of a bitmap read top-down into memory, with its pixel depth.
struct DibPixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::unique_ptr<BYTE[]> bits;
};
bool ReadDibPixels(HBITMAP bitmap, HDC dc, DibPixels* out);
