/*
 * Declares two kinds of settings dialog. The OSD, seek-step and image-size dialogs build on
 * PageDialog and serve as the handlers of option pages, so a change in a control goes to the
 * page's option values while the dialog is open. The similar-file and clock dialogs have no option
 * page: the constructor takes the starting settings, and the caller reads the public fields back
 * after OK.
 */
#pragma once
// The small option dialogs: OSD font and colours, the four seek steps, the
// image-size sub-page, the similar-file accuracy with its preview, and the
// clock format.
#include <string>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxdlgs.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/ui/controls/color_button.h"

class CDlgSetOSD : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetOSD(CWnd* parent = nullptr);
    // The system dialogs, run modally; tests replace them to answer without a window.
    std::function<bool(CFontDialog&)> runFontDialog;
    std::function<bool(CColorDialog&)> runColorDialog;
    // The font dialog's hook: its strike-out and underline boxes and colour list are off.
    static UINT_PTR CALLBACK FontHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    BOOL OnInitDialog() override;
    // Ends the dialog without the base class's OnOK, since the control handlers have already
    // stored their values.
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
    afx_msg void OnFont();
    afx_msg void OnColor(UINT id);
    afx_msg void OnAutoSize();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    CColorButton m_textColor;
    CColorButton m_outlineColor;
};

class CDlgSetSeekTime : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    explicit CDlgSetSeekTime(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDefault(UINT id);
    afx_msg void OnKeyFrame();
    DECLARE_MESSAGE_MAP()
};

class CDlgSetScreenSize : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    explicit CDlgSetScreenSize(CWnd* parent = nullptr);
};

class CDlgSetSimilarFile : public OvMMPlayer::CfgSkinDlg {
public:
    CDlgSetSimilarFile(int accuracy, bool useSpace, bool exactLetter, CWnd* parent = nullptr);
    // Bounds kSamples and is the number of rows that the sample list shows.
    static constexpr int kSampleCount = 13;
    static const wchar_t* const kSamples[kSampleCount];

    // These three start as the constructor's arguments and hold the chosen settings once OK has
    // run.
    int accuracy;
    bool useSpace;
    bool exactLetter;
    const std::wstring& GetSelectedName() const { return m_selected; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSampleChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnCheck();
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelected();
    void Preview();
    CListCtrl m_samples;
    CListCtrl m_results;
    std::wstring m_selected;
};

class CDlgTimeFormat : public CDialog {
public:
    explicit CDlgTimeFormat(const wchar_t* format, CWnd* parent = nullptr);
    // Fills the edit on opening and takes the edit's text back on OK.
    CString format;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
