// What the video commands ask of the play view: the frame capture dialog.
#include "player/app/play_view.h"

#include "player/library/capture_dialog.h"

void CPlayView::ShowCaptureDialog()
{
    m_captureDialog.reset(new CCaptureDialog(&m_playerHandler, this));
    if (!m_captureDialog->Create(this)) {
        m_captureDialog.reset();
        return;
    }
    m_captureDialog->ShowWindow(SW_SHOWNORMAL);
    ShowMouseCursor(false);
}

void CPlayView::CaptureDialogDeleter::operator()(CCaptureDialog* dialog) const
{
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}
