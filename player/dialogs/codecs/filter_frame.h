#pragma once
// The codec and filter window: a modeless dialog with a tab strip over five
// panes (sources and splitters, video decoders, audio decoders, filter
// priority, blocked filters), each made the first time its tab is chosen.
// It edits the filter configuration store at once; Close only hides it.
#include <memory>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxwin.h"

class CDlgFCPool;
class CDlgFilterPane;

class CDlgFilterFrame : public CDialog {
public:
    static constexpr int kPaneCount = 5;
    static constexpr int kNoPane = 5;

    explicit CDlgFilterFrame(CWnd* parent = nullptr);
    ~CDlgFilterFrame() override;

    // Null outside 0..4 or when the pane's window cannot be made.
    CDlgFilterPane* GetPane(int index);
    void SelectPane(int index);
    int GetCurrentPane() const { return m_current; }
    // One pool dialog for every pane, made on first use.
    CDlgFCPool* GetPoolDialog();
    CTabCtrl& Tabs() { return m_tabs; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CDlgFilterPane* CreatePane(int index);
    bool CreatePaneWindow(int index);
    void LayoutTabs();

    CTabCtrl m_tabs;
    std::unique_ptr<CDlgFilterPane> m_panes[kPaneCount];
    int m_current = kNoPane;
    std::unique_ptr<CDlgFCPool> m_poolDialog;
};
