// What the in-game overlay asks of the video transform: its set-up for the
// overlay, and the subtitle languages sent over the control link.
#include "player/app/play_view.h"

#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/subtitle_menu_text.h"
#include "player/graph/filter_director.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/menus/menu_item_desc.h"

using OvMMPlayer::Util::FilterDirector;

namespace {

// The video transform's set-up for the overlay, in this order.
constexpr std::pair<int, int> kOverlayFeatures[] = {{7000, 0x8000}, {702, 640}, {705, 480}, {740, 640 * 480}, {739, 1},
                                                    {733, 2},       {704, 0},   {703, 1},   {728, 4},         {701, 1}};

}  // namespace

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
    if (OvMMPlayer::MenuGenerator(GetDirector())
            .AppendMenuTo(menu.GetSafeHmenu(), OvMMPlayer::MenuId::kSubtitleLanguages)) {
        const std::wstring text = SubtitleMenuText(menu.GetSafeHmenu());
        if (!text.empty())
            SendOverlayMessage(GetOverlayServer(), L"<subtitle languages='%s'/>", text.c_str());
    }
    menu.DestroyMenu();
}
