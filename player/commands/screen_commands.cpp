// The screen commands: aspect ratio and stretch, the video sizes applied
// once, fitting, the three full-screen kinds, the frameless window, size
// tracking and the skin script's "Maximize".
#include "player/commands/command_handler.h"

#include "framework/threading/singleton.h"
#include "player/commands/command_options.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/values.h"
#include "player/ui/script/script_manager.h"

namespace OvMMPlayer {

using Option::PageVideo;

namespace {

constexpr int kFirstRatio = 0x1603;
constexpr int kRatios = 6;
constexpr int kFirstVideoSize = 0x1609;
constexpr int kVideoSizes = 7;

}  // namespace

void CommandHandler::RegisterScreenHandlers()
{
    PlayerHandler* p = m_owner;
    const auto video = [this] { return PageOf(Option::kVideoPage); };
    RegisterHandler(0x1601, [video] { SetOptionNumber(video(), PageVideo::kUseAspectRatio, 0); });
    RegisterHandler(0x1602, [video] { SetOptionNumber(video(), PageVideo::kUseAspectRatio, 1); });
    for (int ratio = 0; ratio < kRatios; ++ratio)
        RegisterHandler(kFirstRatio + ratio,
                        [video, ratio] { SetOptionNumber(video(), PageVideo::kScreenRatio, ratio); });
    for (int size = 0; size < kVideoSizes; ++size)
        RegisterHandler(kFirstVideoSize + size, [this, size] { ApplyScreenSizeOnce(size); });
    RegisterHandler(0x1610, [p] { p->FitVideoSize(); });
    RegisterHandler(0x1611, [p] { p->ToggleFullScreen(); });
    RegisterHandler(0x1612, [p] { p->ToggleFullScreenKeepAspect(); });
    RegisterHandler(0x1613, [p] { p->ToggleFullScreen2(); });
    RegisterHandler(0x1614, [video] { ToggleOption(video(), PageVideo::kScreenNaked); });
    RegisterHandler(0x1615, [] { Singleton<ScriptManager>::Instance()->CallFunction(L"Maximize"); });
    RegisterHandler(0x1616, [video] { ToggleOption(video(), PageVideo::kVideoSizeTracking); });
}

void CommandHandler::ApplyScreenSizeOnce(int size)
{
    // Cleared before anything else, so that the apply callback resizes.
    if (PlaylistPeer* playlist = m_owner->GetPlaylist())
        playlist->ClearContinuation();
    Option::Page* page = PageOf(Option::kPlayPage);
    auto* value = page ? dynamic_cast<Option::ValueInt*>(page->GetValue(Option::PagePlay::kScreenSize)) : nullptr;
    if (!value)
        return;
    // Never committed: the size media opens with stays as stored.
    const int stored = value->Get();
    value->Set(size);
    page->ApplyValue(value);
    value->Set(stored);
}

}  // namespace OvMMPlayer
