#pragma once
// The program's own message boxes: a frame drawn from bitmap pieces, a title
// and a message, sized to the message, with OK alone or OK and Cancel.
#include <string>

#include "player/ui/controls/caption_static.h"
#include "player/ui/skin/cfg_skin_dlg.h"

class CDlgConfirmBox : public OvMMPlayer::CfgSkinDlg {
public:
    // kind 0 and 1: OK alone; any other kind: OK and Cancel.
    explicit CDlgConfirmBox(int kind, CWnd* owner = nullptr);
    ~CDlgConfirmBox() override;

    void SetCaption(const wchar_t* text) { m_caption = text ? text : L""; }
    void SetMessage(const wchar_t* text) { m_message = text ? text : L""; }
    int GetKind() const { return m_kind; }
    CMyStatic& GetTitleBar() { return m_titleBar; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCloseButton();
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void Place(int id, int x, int y, int cx, int cy);

    int m_kind;
    std::wstring m_caption;
    std::wstring m_message;
    HBITMAP m_title = nullptr;
    CMyStatic m_titleBar;
    HBITMAP m_close[3] = {};  // normal, hover, pressed
};

// A second, simpler box of the same kind: a caption line, a message and OK.
class CDlgWarnBox : public OvMMPlayer::CfgSkinDlg {
public:
    explicit CDlgWarnBox(CWnd* owner = nullptr);
    void SetCaption(const wchar_t* text) { m_caption = text ? text : L""; }
    void SetMessage(const wchar_t* text) { m_message = text ? text : L""; }

protected:
    BOOL OnInitDialog() override;

private:
    std::wstring m_caption;
    std::wstring m_message;
};

// What the result messages show: the skinned box with the kind, the title
// and the text, run modally; IDOK or IDCANCEL.
int ShowConfirmBox(int kind, const wchar_t* caption, const wchar_t* message);
