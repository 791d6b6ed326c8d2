#include "player/app/overlay_script_player.h"

#include <algorithm>
#include <atomic>

#include "player/app/play_view.h"
#include "player/commands/command_options.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"

namespace OvMMPlayer {

namespace {

using OvMMPlayer::Option::kAudioPage;
constexpr int kStepBackward = 0x1816;  // by the first seek step
constexpr int kStepForward = 0x1817;
constexpr int kVolumeText = 0x1C02;

std::atomic<OverlayScriptPlayer*> g_player{nullptr};

class ViewScriptPlayer : public OverlayScriptPlayer {
public:
    bool IsBoundToView() const override { return GetPlayView() != nullptr; }
    void Stop() override
    {
        if (CPlayView* view = GetPlayView())
            view->GetPlayerHandler()->StopPlayback();
    }
    void Pause() override
    {
        if (CPlayView* view = GetPlayView(); view && view->IsPlaying())
            view->Pause();
    }
    void Forward() override { Run(kStepForward); }
    void Backward() override { Run(kStepBackward); }
    void Seek(int seconds) override
    {
        if (CPlayView* view = GetPlayView())
            view->Seek(seconds, 0);
    }
    void SetVolume(int percent) override
    {
        CPlayView* view = GetPlayView();
        if (!view)
            return;
        SetOptionNumber(view->GetDirector()->GetPage(kAudioPage), Option::PageAudio::kVolume,
                        std::clamp(percent, 0, 100));
        view->GetPlayerHandler()->GetCommandHandler()->ShowCommandOSD(kVolumeText);
    }
    void Mute() override
    {
        if (CPlayView* view = GetPlayView())
            view->GetPlayerHandler()->ToggleMute();
    }

private:
    static void Run(int command)
    {
        if (CPlayView* view = GetPlayView())
            view->ExecuteCommand(command);
    }
};

}  // namespace

void SetOverlayScriptPlayer(OverlayScriptPlayer* player)
{
    g_player = player;
}

OverlayScriptPlayer* GetOverlayScriptPlayer()
{
    return g_player.load();
}

OverlayScriptPlayer* GetViewScriptPlayer()
{
    static ViewScriptPlayer player;
    return &player;
}

}  // namespace OvMMPlayer
