// Tab 4 of the codec and filter window: the outside filters the graph
// builder keeps out of its graphs, each switched by its check box (stored
// when the list loses the focus), and the way back to the built-in list.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "player/dialogs/codecs/filter_pane.h"

struct FilterBlockItem;

class CDlgFilterBlockPane : public CDlgFilterPane {
public:
    explicit CDlgFilterBlockPane(CWnd* parent);

    int GetGroupBoxId() override;
    void LayoutControls() override;
    void ResetToDefaults() override;
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnPoolChanged(WPARAM kindMask) override;

private:
    void FillList();
    FilterBlockItem* ItemOfRow(int row) const;
    void OnListKillFocus();
    void OnPoolManager();

    CListCtrl m_list;
};
