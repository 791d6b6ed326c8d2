// The view's tool windows and small duties: the pixel-shader dialog, the
// output-level dialog, the overlay's transform set-up and subtitle list, the
// presenter's device-reset notice and the system mixer's change notice.
#include "player/app/play_view.h"

#include <mmsystem.h>

#include "framework/dshow/media_queries.h"
#include "framework/system/system_queries.h"
#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/ov_player_app.h"
#include "player/app/subtitle_menu_text.h"
#include "player/dialogs/settings/video_page.h"
#include "player/graph/filter_director.h"
#include "player/playback/flash_window.h"
#include "player/playback/swf_player.h"
#include "player/settings/pages/page_video.h"
#include "player/ui/menus/menu_generator.h"
#include "player/video/pixel_shader_dialog.h"

using OvMMPlayer::Util::FilterDirector;

namespace {

constexpr int kPageVideo = 14;
constexpr int kSubtitleMenu = 282;

// The video transform's set-up for the overlay, in this order.
constexpr std::pair<int, int> kOverlayFeatures[] = {{7000, 0x8000}, {702, 640}, {705, 480}, {740, 640 * 480},
                                                     {739, 1},      {733, 2},   {704, 0},   {703, 1},
                                                     {728, 4},      {701, 1}};

}  // namespace

void CPlayView::ShowPixelShaderDialog(int show)
{
    if (show) {
        if (!m_pixelShaderDialog) {
            auto dialog = std::make_unique<CPixelShaderDialog>();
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

bool CPlayView::ShowImageSelectDialog()
{
    if (!SupportsPixelShader20() && !IsVistaOrLater())
        return true;
    OvMMPlayer::Option::Page* page = m_director.GetPage(kPageVideo);
    if (!page || !page->GetValue(OvMMPlayer::Option::PageVideo::kOutput))
        return true;
    return RunOutputLevelSelection(page, [this](CImageSelectDialog& dialog) {
        ShowMouseCursor(true);
        return dialog.DoModal();
    });
}

void CPlayView::ConfigureTransformForOverlay()
{
    if (!IsOverlayRunning())
        return;
    CComPtr<ovavf::ITransformControl> features;
    if (CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetVideoTransform())
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&features));
    if (!features)
        return;
    for (const auto& [feature, value] : kOverlayFeatures)
        features->SetFeature(feature, value);
}

void CPlayView::SendSubtitleLanguages(IUnknown*, bool fit)
{
    if (fit)
        FitWindowToVideo(1, 1);
    if (!IsOverlayRunning())
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (OvMMPlayer::MenuGenerator(GetDirector()).AppendMenuTo(menu.GetSafeHmenu(), kSubtitleMenu)) {
        const std::wstring text = SubtitleMenuText(menu.GetSafeHmenu());
        if (!text.empty())
            SendOverlayMessage(GetOverlayServer(), L"<subtitle languages='%s'/>", text.c_str());
    }
    menu.DestroyMenu();
}

LRESULT CPlayView::OnPresenterNotify(WPARAM, LPARAM)
{
    m_playerHandler.NotifyState(0x1600);
    return 0;
}


bool CPlayView::IsPrivateFontLoaded() const
{
    auto* app = dynamic_cast<COvPlayerApp*>(AfxGetApp());
    return app && app->GetPrivateFont() != nullptr;
}

bool CPlayView::HasFlashWindow() const
{
    auto* player = dynamic_cast<OvMMPlayer::Player::SWFPlayer*>(m_player);
    CFlash* flash = player ? player->GetFlashWindow() : nullptr;
    return flash && ::IsWindow(flash->GetSafeHwnd());
}
