// Tab 3 of the codec and filter window: the filters the graph builder treats
// specially, each with a loading mode and a merit. Installed filters or the
// filters a library file registers are added, entries removed and moved,
// and switched on and off by their check boxes, which reach the store when
// the list loses the focus.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "player/dialogs/codecs/filter_pane.h"

struct FilterOverride;

class CDlgFilterPriorityPane : public CDlgFilterPane {
public:
    explicit CDlgFilterPriorityPane(CWnd* parent);

    int GetGroupBoxId() override;
    void LayoutControls() override;
    void LayoutRows(CRect&) override {}
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FillList();
    FilterOverride* EntryOfRow(int row) const;
    FilterOverride* SingleSelectedEntry() const;
    void OnListKillFocus();
    void OnItemChanged(const NMLISTVIEW* change);
    void ShowEntryMerit(int row);
    void EnableMeritControls(bool on);
    void ShowMeritText();
    void OnLoadingMode(int mode);
    void OnMeritChange();
    void OnAddSystemFilter();
    void OnAddExternalFilter();
    void OnRemove();
    void MoveSelected(bool up);
    void OnPoolDialog();

    CListCtrl m_list;
    CString m_merit;
    // Set while the pane itself writes the merit field, so that its change
    // notice is not taken for the user's input.
    bool m_showingMerit = false;
};

// The merit field's text as a signed hexadecimal number: leading blanks and
// a sign allowed, the first other character ends it, nothing numeric gives
// 0, and anything above 0x7FFFFFFF gives 0x7FFFFFFF.
DWORD ParseMeritText(const wchar_t* text);
