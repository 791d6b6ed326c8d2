// The DVD player over a test navigator in a real graph, and the position
// file as a real compound file in the test's own folder.
#include "player/playback/dvd_player.h"

#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/testkit/class_registration.h"
#include "player/graph/filter_director.h"
#include "player/playback/dvd_position_file.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/fake_navigator.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/recording_view.h"
#include "player/settings/values.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <uuids.h>

#include <algorithm>
#include <filesystem>

using OvMMPlayer::Player::DVDPlayer;
using OvMMPlayer::Player::DvdPositionFile;
using OvMMPlayer::Player::Player;
using OvMMPlayer::Player::SecondsTimeCode;
using OvMMPlayer::Util::FilterDirector;
using PlaybackTest::FakeDvdState;
using PlaybackTest::FakeNavigator;
using vaz::dshow::testkit::ScopedClassRegistration;

namespace {

constexpr DWORD kFlags = DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block;

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// A folder of the test's own for "DVDPosition.bmk".
class DataFolder {
public:
    DataFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = std::filesystem::path(temp) / (L"vaz_dvd_" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        SetDataFolder(path_.wstring());
    }
    ~DataFolder()
    {
        SetDataFolder(L"");
        std::error_code ignored;
        // The overload with an error code is used so that a file still in use does not throw out
        // of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    std::wstring File() const { return (path_ / L"DVDPosition.bmk").wstring(); }

private:
    std::filesystem::path path_;
};

// Loading a stored position goes through OleLoadFromStream, which creates the object from the
// class id in the stream; this function supplies the fake state for that. The creation reference
// is dropped after the query, so the caller's reference is the one that remains.
HRESULT CreateState(IUnknown* outer, REFIID riid, void** ppv)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    FakeDvdState* state = FakeDvdState::Create(0, 0, 0);
    const HRESULT hr = state->QueryInterface(riid, ppv);
    state->Release();
    return hr;
}

// Names of the streams in the position file, empty when it does not open.
std::vector<std::wstring> StreamNames(const std::wstring& file)
{
    std::vector<std::wstring> names;
    CComPtr<IStorage> storage;
    if (FAILED(StgOpenStorage(file.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &storage)))
        return names;
    CComPtr<IEnumSTATSTG> items;
    storage->EnumElements(0, nullptr, 0, &items);
    STATSTG stat = {};
    while (items && items->Next(1, &stat, nullptr) == S_OK) {
        names.push_back(stat.pwcsName);
        // The enumerator allocates each name and leaves freeing it to the caller.
        CoTaskMemFree(stat.pwcsName);
    }
    // Sorted because storage enumeration promises no order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a real graph with the fake navigator as its source filter. Both must be in the director
// before Setup, which fetches them from there. Each test starts with an empty data folder, so no
// position file exists until the test writes one.
class DvdPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registration_.Registered());
        ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
        navigator_ = FakeNavigator::Create();
        ASSERT_HRESULT_SUCCEEDED(Director()->GetGraph()->AddFilter(navigator_, L"DVD Navigator"));
        Director()->SetSourceFilter(navigator_);
        player_ = std::make_unique<DVDPlayer>();
        player_->SetWindows(rig_.Owner(), rig_.Video());
        player_->SetNotifyMessage(0x76F3);
    }
    // The player goes first, while the graph and navigator it refers to still exist; the fixture's
    // own navigator reference goes last. The null check covers a set-up that stopped before the
    // navigator was created.
    void TearDown() override
    {
        player_.reset();
        Director()->Reset();
        if (navigator_)
            navigator_->Release();
    }
    // Set up, with the calls of the set-up forgotten.
    void SetUpPlayer()
    {
        ASSERT_HRESULT_SUCCEEDED(player_->Setup(false));
        navigator_->calls.clear();
    }
    std::wstring LastCall() const { return navigator_->calls.empty() ? L"" : navigator_->calls.back(); }

    PlaybackTest::Rig rig_;
    DataFolder folder_;
    ScopedClassRegistration registration_{PlaybackTest::CLSID_FakeDvdState, CreateState};
    FakeNavigator* navigator_ = nullptr;
    std::unique_ptr<DVDPlayer> player_;
};

}  // namespace

TEST(DvdTimeCode, SecondsAndBack)
{
    // The fraction .9 is dropped, leaving 3725 = 1 * 3600 + 2 * 60 + 5. On the way back the 29
    // frames add nothing.
    const DVD_HMSF_TIMECODE code = SecondsTimeCode(3725.9);
    EXPECT_EQ(code.bHours, 1);
    EXPECT_EQ(code.bMinutes, 2);
    EXPECT_EQ(code.bSeconds, 5);
    EXPECT_EQ(code.bFrames, 0);
    EXPECT_DOUBLE_EQ(OvMMPlayer::Player::TimeCodeSeconds({1, 2, 5, 29}), 3725.0);
}

TEST_F(DvdPlayerTest, SetupTakesTheNavigatorAndTellsTheOwnerOnce)
{
    rig_.ResetGraphReadyCount();
    rig_.ResetScriptCalls();
    EXPECT_HRESULT_SUCCEEDED(player_->Setup(true));
    EXPECT_EQ(rig_.GraphReadyCount(), 1);
    EXPECT_EQ(rig_.ScriptCalls(), 1);
    EXPECT_TRUE(player_->GetDvdControl() != nullptr);
    EXPECT_TRUE(player_->IsTypeOf(DVDPlayer::TypeId()));
    EXPECT_TRUE(player_->IsTypeOf(Player::TypeId()));
    // The relation runs one way: a plain player does not answer to the derived class's id.
    EXPECT_FALSE(Player().IsTypeOf(DVDPlayer::TypeId()));
    // The navigator plays by itself: the set-up never runs the graph.
    EXPECT_EQ(player_->GetState(), OvMMPlayer::Player::kStateStopped);
}

// The owner's message precedes the directory check, hence a count of 1 despite the failure. The
// graph reads null afterwards because the failing set-up closes the player.
TEST_F(DvdPlayerTest, UnreadableDirectoryFailsTheSetupAfterGraphReady)
{
    navigator_->directory.clear();
    rig_.ResetGraphReadyCount();
    EXPECT_HRESULT_FAILED(player_->Setup(false));
    EXPECT_EQ(rig_.GraphReadyCount(), 1);
    EXPECT_TRUE(player_->GetGraph() == nullptr);
}

// The graph still exists here, but without a source filter no control is obtained, and each later
// call stops at its null check.
TEST_F(DvdPlayerTest, WithoutNavigatorEverythingFailsOrReadsZero)
{
    Director()->SetSourceFilter(nullptr);
    EXPECT_EQ(player_->Setup(false), E_FAIL);
    EXPECT_EQ(player_->Seek(10), E_FAIL);
    EXPECT_EQ(player_->SetRate(2), E_FAIL);
    EXPECT_EQ(player_->GetPosition(), 0);
    EXPECT_EQ(player_->GetDuration(), 0);
    EXPECT_FALSE(player_->SaveOrDeletePosition());
}

TEST_F(DvdPlayerTest, SeekPlaysAtTheTimeCodeThenAtTheRate)
{
    SetUpPlayer();
    // Two hours, so that 3725.9 s lies inside the title and does not lead to the menu.
    navigator_->total = {2, 0, 0, 0};
    EXPECT_HRESULT_SUCCEEDED(player_->Seek(3725.9));
    ASSERT_EQ(navigator_->calls.size(), 2u);
    // The recorded text ends with the command flags: Flush (1) and Block (4) give 5. The frames
    // are 0 since the time code is built from whole seconds.
    EXPECT_EQ(navigator_->calls[0], L"at 1:02:05.0/5");
    EXPECT_EQ(navigator_->calls[1], L"forwards 1.00/5");
    // The fake does not move its location on a seek, so the position is its own 65 s and not the
    // 3725 s asked for.
    EXPECT_DOUBLE_EQ(player_->GetPosition(), 65.0);  // the location's frames do not count
    EXPECT_DOUBLE_EQ(player_->GetDuration(), 7200.0);
    EXPECT_DOUBLE_EQ(player_->GetStopTime(), 7200.0);
}

TEST_F(DvdPlayerTest, SeekAtOrPastTheEndShowsTheRootMenu)
{
    SetUpPlayer();
    EXPECT_EQ(player_->Seek(2400), E_FAIL);
    // DVD_MENU_Root is 3. The seek still reports failure although the menu command went through.
    EXPECT_EQ(LastCall(), L"menu 3/5");
    // With the menu refused, the player falls back to stopping the disc.
    navigator_->menuFails = true;
    EXPECT_EQ(player_->Seek(9999), E_FAIL);
    EXPECT_EQ(LastCall(), L"stop");
}

TEST_F(DvdPlayerTest, RateIsKeptOnlyWhenTheNavigatorTakesIt)
{
    SetUpPlayer();
    EXPECT_HRESULT_SUCCEEDED(player_->SetRate(2.0));
    EXPECT_DOUBLE_EQ(player_->GetRate(), 2.0);
    // The fake refuses a negative rate, so the 2.0 from the accepted call must survive.
    EXPECT_HRESULT_FAILED(player_->SetRate(-1.0));
    EXPECT_DOUBLE_EQ(player_->GetRate(), 2.0);
}

TEST_F(DvdPlayerTest, PositionsOfTwoDiscsLiveSideBySide)
{
    SetUpPlayer();
    EXPECT_EQ(player_->GetDiscKey(), L"1A2B3C4D5E6F");
    EXPECT_TRUE(player_->SaveOrDeletePosition());
    navigator_->disc = 0xFF;
    navigator_->seconds = 300;
    EXPECT_TRUE(player_->SaveOrDeletePosition());
    // The second save adds a stream to the existing file. The keys are upper-case hex without
    // padding, and "1..." sorts before "FF".
    EXPECT_EQ(StreamNames(folder_.File()), (std::vector<std::wstring>{L"1A2B3C4D5E6F", L"FF"}));

    // Back on the first disc: its own position comes back.
    navigator_->disc = 0x1A2B3C4D5E6FULL;
    navigator_->calls.clear();
    EXPECT_TRUE(player_->RestoreDiscPosition());
    // The navigator still stands at 300 s here, so the 65 can only have come from the first disc's
    // stream.
    EXPECT_EQ(LastCall(), L"state 1A2B3C4D5E6F 1 65/5");
}

TEST_F(DvdPlayerTest, MenusAndShortTitlesRemoveOnlyTheirDisc)
{
    SetUpPlayer();
    ASSERT_TRUE(player_->SaveOrDeletePosition());
    navigator_->disc = 0xFF;
    ASSERT_TRUE(player_->SaveOrDeletePosition());

    // In a menu the title length no longer matters: the stream "FF" is removed and the other
    // disc's stays.
    navigator_->domain = DVD_DOMAIN_VideoTitleSetMenu;
    EXPECT_TRUE(player_->SaveOrDeletePosition());
    EXPECT_EQ(StreamNames(folder_.File()), std::vector<std::wstring>{L"1A2B3C4D5E6F"});

    navigator_->disc = 0x1A2B3C4D5E6FULL;
    navigator_->domain = DVD_DOMAIN_Title;
    // 4 s and 20 frames count as 4.0 s, below the limit of 5, so this save turns into a removal as
    // well.
    navigator_->total = {0, 0, 4, 20};
    EXPECT_TRUE(player_->SaveOrDeletePosition());
    EXPECT_TRUE(StreamNames(folder_.File()).empty());
    // With its stream gone the disc has nothing to load, and the restore reports false.
    EXPECT_FALSE(player_->RestoreDiscPosition());
}

// A failing GetState leaves the key empty, and an empty key is turned away before the position
// file is opened, so the file is not even created.
TEST_F(DvdPlayerTest, NoStateMeansNoKeyAndNothingWritten)
{
    SetUpPlayer();
    navigator_->hasState = false;
    EXPECT_EQ(player_->GetDiscKey(), L"");
    EXPECT_FALSE(player_->SaveOrDeletePosition());
    EXPECT_EQ(GetFileAttributesW(folder_.File().c_str()), INVALID_FILE_ATTRIBUTES);
}

// Opening the storage fails, but the file exists, so saving gives up instead of creating a new
// one. The text read back at the end proves that nothing was overwritten.
TEST_F(DvdPlayerTest, DamagedFileIsNeitherReplacedNorRead)
{
    SetUpPlayer();
    {
        FILE* file = _wfopen(folder_.File().c_str(), L"wb");
        ASSERT_TRUE(file);
        fputs("not a compound file", file);
        fclose(file);
    }
    EXPECT_FALSE(player_->SaveOrDeletePosition());
    EXPECT_FALSE(player_->RestoreDiscPosition());
    FILE* file = _wfopen(folder_.File().c_str(), L"rb");
    ASSERT_TRUE(file);
    char text[32] = {};
    fgets(text, sizeof(text), file);
    fclose(file);
    EXPECT_STREQ(text, "not a compound file");
}

TEST_F(DvdPlayerTest, StreamOfAnotherClassIsNotLoaded)
{
    SetUpPlayer();
    {
        // The inner scope releases the stream and storage before the restore, which needs to open
        // the file exclusively.
        CComPtr<IStorage> storage;
        ASSERT_HRESULT_SUCCEEDED(StgCreateDocfile(folder_.File().c_str(),
                                                  STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage));
        CComPtr<IStream> stream;
        // The stream carries the fake disc's own key, so the load finds it and gets as far as
        // comparing classes.
        ASSERT_HRESULT_SUCCEEDED(storage->CreateStream(L"1A2B3C4D5E6F",
                                                       STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                                       &stream));
        // A class the file names but the navigator's state is not.
        ASSERT_HRESULT_SUCCEEDED(WriteClassStm(stream, CLSID_FilterGraph));
        const ULONG junk[4] = {};
        stream->Write(junk, sizeof(junk), nullptr);
    }
    EXPECT_FALSE(player_->RestoreDiscPosition());
    // No recorded call means that the refused stream never reached SetState.
    EXPECT_EQ(LastCall(), L"");
}

TEST_F(DvdPlayerTest, DefaultLanguagesPickTheMatchingStreams)
{
    SetUpPlayer();
    struct DvdView : PlaybackTest::RecordingView {
        Player* current = nullptr;
        Player* GetPlayer() const override { return current; }
    } view;
    view.current = player_.get();
    OvMMPlayer::PlayerHandler handler(&view);
    // The wanted 0x412 appears twice; the expected "audio 1" is the first match, counted from 0.
    navigator_->audioLanguages = {0x409, 0x412, 0x412};
    navigator_->menuLanguages = {0x409};
    OvMMPlayer::Option::ValueInt korean(0, L"LangAudio", 0x412);
    OvMMPlayer::Option::ValueInt english(0, L"LangMenu", 0x409);
    OvMMPlayer::Option::ValueInt french(0, L"LangMenu", 0x40C);
    handler.ApplyDvdAudioLanguage(&korean);
    // French is not among the menu languages, so this call must leave no trace in the record.
    handler.ApplyDvdMenuLanguage(&french);
    handler.ApplyDvdMenuLanguage(&english);
    // 0x409 is 1033 in decimal, the form in which the fake records the menu language.
    EXPECT_EQ(navigator_->calls, (std::vector<std::wstring>{L"audio 1/5", L"menu language 1033"}));
}
