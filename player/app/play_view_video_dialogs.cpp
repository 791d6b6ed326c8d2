// The view's video tool dialogs: the pixel-shader dialog, the output-level
// choice and the frame capture dialog.
#include "player/app/play_view.h"

#include "framework/dshow/media_queries.h"
#include "framework/system/system_queries.h"
#include "player/dialogs/settings/video_page.h"
#include "player/library/capture_dialog.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_video.h"
#include "player/video/pixel_shader_dialog.h"

namespace {

using OvMMPlayer::Option::kVideoPage;

}  // namespace

// The dialog is made on the first request to show it and afterwards only hidden, so later requests
// show the same window again.
void CPlayView::ShowPixelShaderDialog(int show)
{
    if (show) {
        if (!m_pixelShaderDialog) {
            auto dialog = std::make_unique<CPixelShaderDialog>();
            // The member takes the dialog only once its window exists. A failed Create leaves the
            // member null, and the next request tries again.
            if (dialog->Create(this)) {
                dialog->CenterWindow(this);
                m_pixelShaderDialog = std::move(dialog);
            }
        }
        if (m_pixelShaderDialog)
            m_pixelShaderDialog->ShowWindow(SW_SHOW);
        ShowMouseCursor(true);
    } else if (m_pixelShaderDialog && m_pixelShaderDialog->GetSafeHwnd()) {
        m_pixelShaderDialog->ShowWindow(SW_HIDE);
    }
}

// Returns true without asking when there is nothing to choose: neither pixel shader 2.0 nor Vista,
// or no video page or output value. Otherwise the answer is that of the selection run.
bool CPlayView::ShowImageSelectDialog()
{
    if (!SupportsPixelShader20() && !IsVistaOrLater())
        return true;
    OvMMPlayer::Option::Page* page = m_director.GetPage(kVideoPage);
    if (!page || !page->GetValue(OvMMPlayer::Option::PageVideo::kOutput))
        return true;
    return RunOutputLevelSelection(page, [this](CImageSelectDialog& dialog) {
        ShowMouseCursor(true);
        return dialog.DoModal();
    });
}

void CPlayView::ShowCaptureDialog()
{
    // Each call makes a fresh dialog; the one held before is destroyed once the new one is
    // constructed.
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
    // The window goes first, while the dialog object is still whole to handle its closing
    // messages.
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}
