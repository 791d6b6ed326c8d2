/*
 * Runs a tab strip whose panes are made on demand. GetPane is the gate: it makes the pane object,
 * then its window, and returns what exists on later calls; SelectPane uses it to swap the visible
 * pane. One index ties together the tab texts, the cases of CreatePane and the template ids, so
 * all three must keep the same order.
 */
#include "player/dialogs/codecs/filter_frame.h"

#include "platform/mfcwin/ddx.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_audio_pane.h"
#include "player/dialogs/codecs/filter_block_pane.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/dialogs/codecs/filter_priority_pane.h"
#include "player/dialogs/codecs/filter_splitter_pane.h"
#include "player/dialogs/codecs/filter_video_pane.h"

namespace {

const wchar_t* const kTabTexts[CDlgFilterFrame::kPaneCount] = {
    L"//option/play/codecfilter/stream", L"//option/play/codecfilter/video", L"//option/play/codecfilter/audio",
    L"//option/play/codecfilter/priority", L"//option/play/codecfilter/block"};

}  // namespace

CDlgFilterFrame::CDlgFilterFrame(CWnd* parent) : CDialog(IDD_FILTER_FRAME, parent) {}

CDlgFilterFrame::~CDlgFilterFrame()
{
    // The panes' windows are children of ours: they go first.
    for (auto& pane : m_panes)
        pane.reset();
    // The pool dialog outlives the panes, whose pool buttons show it.
    m_poolDialog.reset();
}

void CDlgFilterFrame::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FF_TABS, m_tabs);
}

BOOL CDlgFilterFrame::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Id 0 stands for the window itself, so this sets its title.
    SetUiText(m_hWnd, 0, L"//option/play/codecfilter");
    SetUiText(m_hWnd, IDCANCEL, L"//common/close");
    for (int i = 0; i < kPaneCount; ++i)
        m_tabs.InsertItem(i, GetUiText(kTabTexts[i]).GetString());
    // The strip must be in place before the first selection, because CreatePaneWindow measures the
    // pane from the strip's bottom edge.
    LayoutTabs();
    SelectPane(0);
    return TRUE;
}

void CDlgFilterFrame::LayoutTabs()
{
    CRect client, tabs;
    GetClientRect(&client);
    m_tabs.GetWindowRect(&tabs);
    ScreenToClient(&tabs);
    // Keeps the strip's height and leaves 3 on each side: a client width of 400 gives x 3 to 397.
    m_tabs.MoveWindow(client.left + 3, client.top + 3, client.Width() - 6, tabs.Height());
}

// Makes the object only, without a window. The index must already be in 0..4, as GetPane ensures,
// since the return indexes m_panes for whatever value comes in.
CDlgFilterPane* CDlgFilterFrame::CreatePane(int index)
{
    switch (index) {
    case 0: m_panes[0] = std::make_unique<CDlgFilterSplitterPane>(this); break;
    case 1: m_panes[1] = std::make_unique<CDlgFilterVideoCodecPane>(this); break;
    case 2: m_panes[2] = std::make_unique<CDlgFilterAudioCodecPane>(this); break;
    case 3: m_panes[3] = std::make_unique<CDlgFilterPriorityPane>(this); break;
    case 4: m_panes[4] = std::make_unique<CDlgFilterBlockPane>(this); break;
    default: break;
    }
    return m_panes[index].get();
}

bool CDlgFilterFrame::CreatePaneWindow(int index)
{
    CDlgFilterPane* pane = m_panes[index].get();
    // Pane 3 uses template 280. On failure the object stays in m_panes, so the next GetPane tries
    // just the window again.
    if (!pane->Create(IDD_FILTER_PANE_FIRST + index, this))
        return false;
    CRect client, tabs, close;
    GetClientRect(&client);
    ClientToScreen(&client);
    m_tabs.GetWindowRect(&tabs);
    if (CWnd* button = GetDlgItem(IDCANCEL))
        button->GetWindowRect(&close);
    else
        close = client;
    // All the rectangles are in screen coordinates until the conversion below. With the client
    // area 400 wide at the screen's origin, the strip ending at 25 and Close starting at 270, the
    // pane covers (2, 27) to (398, 260).
    CRect at(client.left + 2, tabs.bottom + 2, client.right - 2, close.top - 10);
    ScreenToClient(&at);
    pane->MoveWindow(&at, TRUE);
    return true;
}

CDlgFilterPane* CDlgFilterFrame::GetPane(int index)
{
    if (index < 0 || index >= kPaneCount)
        return nullptr;
    CDlgFilterPane* pane = m_panes[index] ? m_panes[index].get() : CreatePane(index);
    if (!pane)
        return nullptr;
    if (!pane->GetSafeHwnd() && !CreatePaneWindow(index))
        return nullptr;
    return pane;
}

void CDlgFilterFrame::SelectPane(int index)
{
    // Fetched before anything is hidden, so a bad index or a failed window leaves the current pane
    // showing.
    CDlgFilterPane* pane = GetPane(index);
    if (!pane)
        return;
    // When the current tab is chosen again, previous and pane are the same object; hiding comes
    // before showing, so it ends up visible.
    CDlgFilterPane* previous = m_current == kNoPane ? nullptr : GetPane(m_current);
    if (previous)
        previous->ShowWindow(SW_HIDE);
    m_current = index;
    pane->ShowWindow(SW_SHOW);
    // Posted, so the pane handles it after the current message is done. It carries the handle of
    // the pane just hidden, or null on the first selection.
    pane->PostMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous ? previous->GetSafeHwnd() : nullptr));
}

CDlgFCPool* CDlgFilterFrame::GetPoolDialog()
{
    if (!m_poolDialog)
        m_poolDialog = std::make_unique<CDlgFCPool>(nullptr);
    return m_poolDialog.get();
}

BOOL CDlgFilterFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FF_TABS && header->code == TCN_SELCHANGE) {
        // The notice comes after the strip has switched, so GetCurSel is already the new tab; -1
        // for no selection is turned away by GetPane.
        SelectPane(m_tabs.GetCurSel());
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
