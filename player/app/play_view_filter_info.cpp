// The play view's filter information dialog.
#include "player/app/play_view.h"

#include "player/dialogs/codecs/filter_info_dialog.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"

// The delete stands here because the dialog's header is included, so the type is complete and its
// destructor runs.
void CPlayView::FilterInfoDeleter::operator()(CFilterInfoDialog* dialog) const
{
    delete dialog;
}

bool CPlayView::IsFilterInfoVisible() const
{
    return m_filterInfo && m_filterInfo->m_hWnd && m_filterInfo->IsWindowVisible();
}

void CPlayView::ShowFilterInfoDialog()
{
    // The old dialog goes first, so at most one exists.
    m_filterInfo.reset();
    auto* dialog = new (std::nothrow) CFilterInfoDialog(this);
    if (!dialog)
        return;
    // Owned before Create, so the failure path frees it with a reset.
    m_filterInfo.reset(dialog);
    if (!dialog->Create(IDD_FILTER_INFO, this)) {
        m_filterInfo.reset();
        return;
    }
    dialog->CenterWindow(this);
    dialog->ShowWindow(SW_SHOW);
}

void CPlayView::CloseFilterInfoDialog()
{
    m_filterInfo.reset();
}

void CPlayView::RefreshFilterInfoDialog(bool onlyVisible)
{
    // With onlyVisible false a hidden dialog is refreshed too, as OnMediaOpened asks; one without
    // a window never is.
    if (!m_filterInfo || !m_filterInfo->m_hWnd || (onlyVisible && !m_filterInfo->IsWindowVisible()))
        return;
    m_filterInfo->RefreshAll();
}
