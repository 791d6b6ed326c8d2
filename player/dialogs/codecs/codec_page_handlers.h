// The handlers of option page CodecFilter and its four children. Nothing
// makes their windows (the options window makes only its top-level pages),
// so every control lookup finds none and the pages' values live in the
// option model alone.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/stdctrl.h"
#include "player/settings/page_handler.h"
#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/ui/controls/yar_list_ctrl.h"

class CDlgSetCodecFilter;

// One filter list page: source/splitter, video or audio by its kind.
class CDlgCodecList : public CDialog, public OvMMPlayer::Option::PageHandler {
public:
    enum Kind { kSourceSplitter = 0, kAudio = 1, kVideo = 2 };

    CDlgCodecList();
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }

    CWnd* GetControl(int tableId) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListCtrl m_list;
    CComboBox m_combo;
    int m_kind = kSourceSplitter;
};

// The merit editor page.
class CDlgFilterPriority : public OvMMPlayer::CfgSkinDlg, public OvMMPlayer::Option::PageHandler {
public:
    explicit CDlgFilterPriority(CDlgSetCodecFilter* owner);
    CDlgSetCodecFilter* GetCodecFilterPage() const { return m_owner; }

    CWnd* GetControl(int tableId) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CYarListCtrl m_list;
    CButton m_button;
    CEdit m_edit;
    CDlgSetCodecFilter* m_owner;
};

// Page 5; owns and hands out the handlers of pages 6 to 9.
class CDlgSetCodecFilter : public OvMMPlayer::CfgSkinDlg, public OvMMPlayer::Option::PageHandler {
public:
    explicit CDlgSetCodecFilter(CWnd* parent = nullptr);
    ~CDlgSetCodecFilter() override;

    CWnd* GetControl(int tableId) override;
    PageHandler* GetSubHandler(int pageIndex) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Declared so that the button goes first, then the priority editor, then the lists.
    CDlgCodecList m_lists[3];
    CDlgFilterPriority m_priority;
    CButton m_button;
};
