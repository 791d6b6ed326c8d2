#pragma once
// The window over the video area while no picture shows: the skin's logo,
// the overlay's introduction page, a black page or the loading text. It also
// carries the window OSD of the play view's slot 0.
#include "platform/mfcwin/afxwin.h"

#include <memory>
#include <string>

class CUnzipper;

inline constexpr UINT kLogoWindowId = 0xFFFF;
inline constexpr const wchar_t* kLogoWindowText = L"Logo";
// Pixels of this colour in the logo let its background through.
inline constexpr COLORREF kLogoKeyColour = 0x00FF00FF;

enum LogoMode : int {
    kLogoPicture = 0,
    kLogoOverlayIntro = 1,
    kLogoBlack = 2,
    kLogoLoading = 3,
};

// The in-game overlay's introduction page, a child dialog of the logo
// window; the overlay's side registers how to make one (none: mode 1 draws
// nothing).
class OverlayIntroPage {
public:
    virtual ~OverlayIntroPage() = default;
    virtual bool Create(CWnd* parent) = 0;
    virtual HWND GetHandle() const = 0;
    virtual void FillIntroHtml() = 0;
};
using OverlayIntroFactory = std::unique_ptr<OverlayIntroPage> (*)();
void SetOverlayIntroFactory(OverlayIntroFactory factory);

class CLogoWindow : public CWnd {
public:
    // folder: the skin folder, or the folder inside the archive ("" for its root).
    CLogoWindow(const wchar_t* folder, CUnzipper* archive);
    ~CLogoWindow() override;

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void RefreshOverlayIntro();
    bool EnsureOverlayIntro();
    void Layout();
    HBITMAP GetLogoBitmap(int index) const { return index >= 0 && index < 2 ? m_bitmaps[index] : nullptr; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void PaintPage(HDC dc, const RECT& client);
    void PaintOsdMessage();

    HBITMAP m_bitmaps[2] = {};
    int m_mode = kLogoBlack;
    std::unique_ptr<OverlayIntroPage> m_intro;
};
