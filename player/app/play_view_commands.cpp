// What the playback and video commands ask of the play view: the current
// frame and the frame capture dialog.
#include "player/app/play_view.h"

#include "player/library/capture_dialog.h"
#include "player/library/frame_capture.h"

bool CPlayView::CaptureCurrentFrame(BYTE** dib, long* size)
{
    *dib = nullptr;
    *size = 0;
    if (!m_playerHandler.HasPlayer())
        return false;
    *dib = OvMMPlayer::TakeCurrentImage(size);
    return *dib != nullptr;
}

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
