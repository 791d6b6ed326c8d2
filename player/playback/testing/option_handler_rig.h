// A player handler over a real graph for the option callback tests: the
// rig's graph and option Director, a light play view that records what the
// callbacks ask of it, and the handler registered with the Director.
#pragma once

#include "player/playback/player_handler.h"

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PlaybackTest {

// Our video transform's own control, past the feature set.
inline CComPtr<ovavf::ITransformControl> VideoTransformControl()
{
    CComPtr<ovavf::ITransformControl> control;
    if (CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetVideoTransform())
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control;
}

class OptionView : public OvMMPlayer::NullHandlerView {
public:
    OvMMPlayer::Player::Player* player = nullptr;
    bool overlay = false;
    int mode = 1;
    int previousMode = 1;
    int answer = 0;
    std::vector<int> modes;
    std::vector<std::pair<int, int>> skips;
    std::vector<int> messages;
    std::vector<int> settingPages;
    std::vector<int> shaderDialogs;
    int layouts = 0;
    int introRefreshes = 0;

    OvMMPlayer::Player::Player* GetPlayer() const override { return player; }
    bool IsPlaying() const override { return player && player->GetState() == OvMMPlayer::Player::kStateRunning; }
    bool IsPaused() const override { return player && player->GetState() == OvMMPlayer::Player::kStatePaused; }
    bool Resume() override { return player && SUCCEEDED(player->Resume()); }
    bool Pause() override { return player && SUCCEEDED(player->Pause()); }
    bool IsOverlayRunning() const override { return overlay; }
    int GetScreenMode() const override { return mode; }
    int GetPreviousScreenMode() const override { return previousMode; }
    void SetScreenMode(int m) override
    {
        previousMode = mode;
        mode = m;
        modes.push_back(m);
    }
    void LayoutVideo() override { ++layouts; }
    void ShowSettingFrame(int page) override { settingPages.push_back(page); }
    void ShowPixelShaderDialog(int flag) override { shaderDialogs.push_back(flag); }
    int ShowResultMessage(int code, const wchar_t* = nullptr) override
    {
        messages.push_back(code);
        return answer;
    }
    void RefreshOverlayIntro() override { ++introRefreshes; }
    void SetSkipSetting(SkipSetting which, int value) override { skips.emplace_back(which, value); }
};

class OverlayRecorder : public OvMMPlayer::OverlaySender {
public:
    void Send(const CString& element) override { sent.push_back(element.GetString()); }
    std::vector<std::wstring> sent;
};

class OptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.Open(ClipPath(L"keys.avi")));
        // The counts outlive a graph; playback stopping clears them.
        if (TransformFeatureSet* features = Singleton<FilterDirector>::Instance()->GetVideoTransformFeatures())
            features->Clear();
        player = rig.MakePlayer();
        view.player = player.get();
        Director()->SetPlayerHandler(&handler);
        handler.SetOverlaySender(&overlay);
    }
    void TearDown() override
    {
        if (Director())
            Director()->SetPlayerHandler(nullptr);
    }
    OvMMPlayer::Option::Director* Director() { return rig.Option(0, 0)->GetOwner()->GetDirector(); }
    OvMMPlayer::Option::Page* Page(int index) { return Director()->GetPage(index); }
    // A user change: the value set, then its callback outside any phase.
    void Change(int page, int row, int number)
    {
        rig.SetOption(page, row, number);
        Page(page)->Apply(row);
    }

    Rig rig;
    OptionView view;
    OvMMPlayer::PlayerHandler handler{&view};
    OverlayRecorder overlay;
    std::unique_ptr<OvMMPlayer::Player::Player> player;
};

}  // namespace PlaybackTest
