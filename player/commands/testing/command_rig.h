// A player handler over a real option tree for the audio, subtitle, window
// and bookmark command tests: a view that records what the commands ask of
// it, a player whose position the test sets, and the feedback lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/commands/command_options.h"
#include "player/commands/testing/language_fixture.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"

namespace CommandsTest {

class PositionPlayer : public OvMMPlayer::Player::Player {
public:
    double GetPosition() override { return position; }
    double position = 0;
};

class RigView : public PlaybackTest::RecordingView {
public:
    bool Pause() override
    {
        calls.push_back(L"pause");
        paused = true;
        return true;
    }
    bool Resume() override
    {
        calls.push_back(L"resume");
        paused = false;
        return true;
    }
    bool IsPaused() const override { return paused; }
    bool Seek(double seconds, int command) override
    {
        calls.push_back(L"seek " + std::to_wstring(seconds) + L" " + std::to_wstring(command));
        return true;
    }
    const std::wstring& GetMediaPath() const override { return path; }
    const std::wstring& GetMediaHash() const override { return hash; }
    const wchar_t* GetOpenTypeName() const override { return openType; }
    bool IsOverlayRunning() const override { return overlay; }
    bool StartOverlay() override
    {
        calls.push_back(L"start overlay");
        overlay = overlayStarts;
        return overlayStarts;
    }
    void StopOverlay(bool note) override
    {
        calls.push_back(note ? L"stop overlay 1" : L"stop overlay 0");
        overlay = false;
    }
    void SetDisplayState(int state) override { calls.push_back(L"display " + std::to_wstring(state)); }
    bool OpenBDA(int) override
    {
        calls.push_back(L"bda");
        return true;
    }
    bool OpenWDM(int) override
    {
        calls.push_back(L"wdm");
        return true;
    }
    bool OpenDisc(const wchar_t* root) override
    {
        calls.push_back(std::wstring(L"disc ") + root);
        return true;
    }
    int ShowResultMessage(int code, const wchar_t* = nullptr) override
    {
        messages.push_back(code);
        return answer;
    }
    bool ExecuteCommand(int id) override
    {
        if (run)
            run(id);
        return true;
    }
    SkinManager* GetSkinManager() override { return skins; }
    bool CaptureCurrentFrame(BYTE** dib, long* size) override
    {
        *dib = nullptr;
        *size = static_cast<long>(frame.size());
        if (frame.empty())
            return false;
        *dib = new BYTE[frame.size()];
        std::copy(frame.begin(), frame.end(), *dib);
        return true;
    }
    std::vector<std::wstring> Take() { return std::exchange(calls, {}); }
    // The on-screen lines, without their brackets.
    std::vector<std::wstring> TakeLines()
    {
        std::vector<std::wstring> lines;
        for (const std::wstring& call : Take())
            if (call.rfind(L"osd [ ", 0) == 0)
                lines.push_back(call.substr(6, call.size() - 8));
        return lines;
    }

    bool paused = false;
    bool overlay = false;
    bool overlayStarts = true;
    std::wstring path;
    std::wstring hash;
    const wchar_t* openType = L"none";
    int answer = 0;
    std::vector<int> messages;
    std::function<void(int)> run;
    SkinManager* skins = nullptr;
    std::vector<BYTE> frame;  // a packed DIB, empty for none
};

class CommandRig : public ::testing::Test {
protected:
    explicit CommandRig(const wchar_t* texts) : language(texts) {}
    void SetUp() override
    {
        OptionTest::ClearOptionKeys();
        ASSERT_TRUE(director.BuildPages());
        director.SetPlayerHandler(&handler);
        SetPlayView(&anchor, &director);
        view.run = [this](int id) { handler.GetCommandHandler()->Execute(id); };
        view.Take();
    }
    void TearDown() override
    {
        SetPlayView(nullptr);
        director.SetPlayerHandler(nullptr);
        director.DeletePages();
    }
    OvMMPlayer::CommandHandler* Commands() { return handler.GetCommandHandler(); }
    int Number(int page, int value) { return OptionTest::NumberOf(director.GetValue(page, value)); }
    void Set(int page, int value, int number) { OvMMPlayer::SetOptionNumber(director.GetPage(page), value, number); }
    // A player at the position, as the view's current one.
    void Play(double seconds)
    {
        auto player = std::make_unique<PositionPlayer>();
        player->position = seconds;
        view.player = std::move(player);
    }

    LanguageFixture language;
    CPlayView anchor;
    OptionTest::TestFrame frame;
    OvMMPlayer::Option::Director director{&frame};
    RigView view;
    OvMMPlayer::PlayerHandler handler{&view};
};

}  // namespace CommandsTest
