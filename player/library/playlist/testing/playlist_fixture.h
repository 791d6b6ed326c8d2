// A playlist window of the test's own beside a player handler, the option
// Director of the playback rig and a view that records what it is asked to
// open; files and folders are made in the test's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/system/folders.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/library/playlist/playlist_dialog.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/recording_view.h"

namespace PlaylistTest {

class View : public PlaybackTest::RecordingView {
public:
    int screenMode = 1;
    int answer = 0;  // of the result messages; 2 confirms
    std::vector<int> questions;
    std::wstring mediaPath;
    int titleUpdates = 0;

    int GetScreenMode() const override { return screenMode; }
    const std::wstring& GetMediaPath() const override { return mediaPath; }
    int ShowResultMessage(int code, const wchar_t* = nullptr) override
    {
        questions.push_back(code);
        return answer;
    }
    void UpdateTitle() override { ++titleUpdates; }
};

class Fixture : public TempFolderTest {
protected:
    Fixture() : TempFolderTest(L"vaz_playlist_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(dir_.wstring());
        ASSERT_TRUE(list_.CreateFor(nullptr, false));
    }
    void TearDown() override
    {
        list_.DestroyWindow();
        SetDataFolder(std::wstring());
        TempFolderTest::TearDown();
    }
    // A file of the test with the bytes; its folders are made.
    std::wstring File(const std::wstring& name, const std::string& bytes = "x")
    {
        const std::filesystem::path path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }
    std::wstring Folder(const std::wstring& name)
    {
        std::filesystem::create_directories(dir_ / name);
        return (dir_ / name).wstring();
    }
    std::vector<std::wstring> Titles() const
    {
        std::vector<std::wstring> titles;
        for (int row = 0; row < list_.GetItemCount(); ++row)
            titles.push_back(list_.GetEntry(row)->title);
        return titles;
    }
    std::vector<std::wstring> Opened() const { return view_.calls; }

    PlaybackTest::Rig rig_;
    View view_;
    OvMMPlayer::PlayerHandler handler_{&view_};
    OvMMPlayer::CPlayListDialog list_{handler_};
};

}  // namespace PlaylistTest
