// Lists the installed filters above MERIT_DO_NOT_USE; after OK the moniker
// list holds the chosen ones, top to bottom.
#pragma once

#include "platform/atl/atlbase.h"
#include "platform/mfcwin/afxcmn.h"
#include "player/settings/page_handler.h"
#include "player/ui/skin/cfg_skin_dlg.h"

#include <strmif.h>

#include <list>

class CDlgAddSysFilter : public OvMMPlayer::CfgSkinDlg, public OvMMPlayer::Option::PageHandler {
public:
    explicit CDlgAddSysFilter(CWnd* parent);
    ~CDlgAddSysFilter() override;

    BOOL OnInitDialog() override;
    const std::list<CComPtr<IMoniker>>& GetMonikers() const { return m_monikers; }
    CListCtrl& FilterList() { return m_list; }

    CWnd* GetControl(int controlId) override;
    PageHandler* GetSubHandler(int) override { return nullptr; }
    CWnd* AsWnd() override { return this; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CListCtrl m_list;
    std::list<CComPtr<IMoniker>> m_monikers;
};
