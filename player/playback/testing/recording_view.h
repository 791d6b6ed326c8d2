// A play view for the opening, subtitle and pan-and-scan tests: it plays the
// player the test hands it and records what the handler asks of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/playback/testing/null_handler_view.h"
#include "player/playback/player.h"

namespace PlaybackTest {

// Stands in for the play view: a request to open, close or show something adds one line of text to
// calls in the order it came, so a test can compare the whole sequence. Nothing is opened or
// drawn. The queries answer from the public fields, which a test may set beforehand and which the
// show and close methods update, so a toggle asked for twice sees the result of the first.
class RecordingView : public OvMMPlayer::NullHandlerView {
public:
    // Owned by the view. GetPlayer lends out the bare pointer, which is null before a test fills
    // this and again after Close.
    std::unique_ptr<OvMMPlayer::Player::Player> player;
    std::vector<std::wstring> calls;  // "open <path>", "url <address>", "playlist 1", ...
    // The answer of OpenFile, OpenURL and OpenDVD alike. The call is recorded before the answer is
    // given, so a refused open still shows in calls.
    bool opens = true;
    bool playlistShown = false;
    bool controlBoxShown = false;
    bool filterInfoShown = false;

    OvMMPlayer::Player::Player* GetPlayer() const override { return player.get(); }
    bool Close(bool sendStatus) override
    {
        // Recorded before the player is destroyed, so the entry precedes whatever the destruction
        // sets off. Pointers taken from GetPlayer earlier are dangling afterwards.
        calls.push_back(sendStatus ? L"close 1" : L"close 0");
        player.reset();
        return true;
    }
    bool OpenFile(const wchar_t* path, bool webCheck) override
    {
        // The web check shows only in the prefix: a.avi gives "open1 a.avi" with it and "open
        // a.avi" without. The path is appended as a C string and must not be null.
        calls.push_back(std::wstring(webCheck ? L"open1 " : L"open ") + path);
        return opens;
    }
    bool OpenURL(const wchar_t* address) override
    {
        calls.push_back(std::wstring(L"url ") + address);
        return opens;
    }
    bool OpenDVD(const wchar_t* folder) override
    {
        calls.push_back(std::wstring(L"dvd ") + folder);
        return opens;
    }
    void ShowOsdMessage(const CString& text, UINT, bool) override { calls.push_back(L"osd " + std::wstring(text)); }
    void SendSubtitleLanguages(IUnknown*, bool fit) override { calls.push_back(fit ? L"languages 1" : L"languages 0"); }
    bool IsPlayListVisible() const override { return playlistShown; }
    void ShowPlayList(bool show) override
    {
        playlistShown = show;
        calls.push_back(show ? L"playlist 1" : L"playlist 0");
    }
    bool IsControlBoxVisible() const override { return controlBoxShown; }
    void ShowControlBox(bool show) override
    {
        controlBoxShown = show;
        calls.push_back(show ? L"controlbox 1" : L"controlbox 0");
    }
    bool IsFilterInfoVisible() const override { return filterInfoShown; }
    void ShowFilterInfoDialog() override
    {
        // The flag changes here because no dialog exists that could report itself visible.
        filterInfoShown = true;
        calls.push_back(L"filterinfo show");
    }
    void CloseFilterInfoDialog() override
    {
        filterInfoShown = false;
        calls.push_back(L"filterinfo close");
    }
    void ShowSettingFrame(int page) override { calls.push_back(L"settings " + std::to_wstring(page)); }
    void ShowFilterSettings() override { calls.push_back(L"filter settings"); }
    void ShowMouseCursor(bool force) override { calls.push_back(force ? L"cursor 1" : L"cursor 0"); }
    void ShowAbout() override { calls.push_back(L"about"); }
};

}  // namespace PlaybackTest
