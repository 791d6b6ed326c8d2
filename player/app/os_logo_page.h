#pragma once
// The overlay's introduction page as the logo window's child: a borderless
// child dialog that keeps the page's text as its window text and draws it,
// white on black. Wine has no browser engine to render the cell's HTML, so
// the markup is shown as its plain text.
#include "platform/mfcwin/afxwin.h"
#include "player/app/logo_window.h"
#include "player/app/os_logo_dialog.h"

#include <string>

class COSLogoPage : public CDialog, public COSLogoDialog, public OverlayIntroPage {
public:
    bool Create(CWnd* parent) override;
    HWND GetHandle() const override { return m_hWnd; }
    void FillIntroHtml() override { COSLogoDialog::FillIntroHtml(); }

    // The text the cell's HTML shows: tags dropped, line breaks kept, the
    // markup characters' entities turned back.
    static std::wstring PlainText(const std::wstring& html);

protected:
    BOOL OnInitDialog() override;
    void SetElementHtml(const wchar_t* id, const std::wstring& html) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
};
