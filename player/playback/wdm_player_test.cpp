// The capture player over a test capture device reached by its device
// moniker, in a graph of the graph director, and Wine's capture graph builder.
#include "player/playback/wdm_player.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/fake_capture.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"
#include "player/settings/page_index.h"

#include <gtest/gtest.h>

#include <memory>

using OvMMPlayer::Player::WDMPlayer;
using OvMMPlayer::Util::FilterDirector;
using PlaybackTest::CaptureDeviceRegistration;
using PlaybackTest::ConnectedOutputs;
using PlaybackTest::GetCaptureLog;

namespace {

using OvMMPlayer::Option::kDevicePage;
constexpr int kTvMode = 2;

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// The capture log is shared by reference between the tests and the fake device, so SetUp puts each
// setting back before a test changes it.
class WdmPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& log = GetCaptureLog();
        log.minChannel = 2;
        log.maxChannel = 69;
        log.withTuner = true;
        log.withAudio = true;
        log.previewFirst = false;
        log.tunerCalls.clear();
        ASSERT_TRUE(device_.Registered());
        // BuildGraph takes its graph from the director and fails without one.
        ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
        player_ = std::make_unique<WDMPlayer>();
        player_->SetWindows(rig_.Owner(), rig_.Video());
        player_->SetNotifyMessage(0x76F3);
        player_->SetDeviceNames(device_.DisplayName(), L"");
    }
    void TearDown() override
    {
        // The player is stopped and destroyed before the director resets, so its device interfaces
        // are gone by then. The pointer is null when an assertion ended SetUp early, as TearDown
        // runs even then.
        if (player_)
            player_->Stop();
        player_.reset();
        Director()->Reset();
    }
    CComPtr<IBaseFilter> Device() { return Director()->GetGraph() ? FindDevice() : nullptr; }
    // Needs a graph; the result is null when no filter bears this name.
    CComPtr<IBaseFilter> FindDevice()
    {
        CComPtr<IBaseFilter> device;
        Director()->GetGraph()->FindFilterByName(L"Fake Capture", &device);
        return device;
    }
    // Runs the scan to its end and takes the records it posted.
    std::vector<TVChannel> Scan(const volatile char* cancel, HRESULT* result = nullptr)
    {
        // The messages carry only a key to the records, so they are drained while this object
        // still lives.
        TVScanResults results;
        const HRESULT hr = player_->ScanChannels(rig_.Owner(), results, cancel);
        if (result)
            *result = hr;
        std::vector<TVChannel> records;
        MSG msg;
        // Equal lower and upper bounds take out the scan messages alone and leave others in the
        // queue.
        while (PeekMessageW(&msg, rig_.Owner(), OvMMPlayer::Player::kMsgAnalogScanResult,
                            OvMMPlayer::Player::kMsgAnalogScanResult, PM_REMOVE)) {
            TVChannel record;
            EXPECT_TRUE(results.Take(msg.wParam, record));
            EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(player_.get()));
            records.push_back(record);
        }
        return records;
    }

    PlaybackTest::Rig rig_;
    CaptureDeviceRegistration device_;
    std::unique_ptr<WDMPlayer> player_;
};

}  // namespace

TEST_F(WdmPlayerTest, BuildRendersTheFirstVideoPinAndNeverVbi)
{
    // Capture and Preview both offer video, so only the one enumerated first may end up connected.
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    EXPECT_EQ(player_->GetFriendlyName(), L"Fake Capture");
    const std::vector<std::wstring> connected = ConnectedOutputs(FindDevice());
    ASSERT_FALSE(connected.empty());
    EXPECT_EQ(connected.front(), L"Capture");
    for (const std::wstring& name : connected) {
        EXPECT_NE(name, L"Preview");
        EXPECT_NE(name, L"VBI");
    }
    EXPECT_TRUE(player_->HasTuner());
    EXPECT_TRUE(player_->DeliversAudio());
}

TEST_F(WdmPlayerTest, PreviewPinFirstIsTheOneRendered)
{
    // Set before the build, which walks the pins in the device's order.
    GetCaptureLog().previewFirst = true;
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    const std::vector<std::wstring> connected = ConnectedOutputs(FindDevice());
    ASSERT_FALSE(connected.empty());
    EXPECT_EQ(connected.front(), L"Preview");
    EXPECT_EQ(std::count(connected.begin(), connected.end(), L"Capture"), 0);
}

TEST_F(WdmPlayerTest, MissingOrUnknownDeviceIsNoInterface)
{
    // The empty name is refused before any filter is created, the second one when its creation
    // fails. Both end in the same code.
    player_->SetDeviceNames(L"", L"");
    EXPECT_EQ(player_->BuildGraph(), E_NOINTERFACE);
    player_->SetDeviceNames(L"@device:sw:{00000000-0000-0000-0000-000000000000}\\nothing", L"");
    EXPECT_EQ(player_->BuildGraph(), E_NOINTERFACE);
}

TEST_F(WdmPlayerTest, NoTimelineAndNoTunerMeansNoTuning)
{
    // The build succeeds without a tuner; only the calls that need one fail.
    GetCaptureLog().withTuner = false;
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    EXPECT_FALSE(player_->HasTuner());
    EXPECT_EQ(player_->Seek(5), E_NOTIMPL);
    EXPECT_EQ(player_->SetRate(2), E_NOTIMPL);
    EXPECT_EQ(player_->GetPosition(), 0);
    EXPECT_EQ(player_->GetDuration(), 0);
    EXPECT_EQ(player_->SetChannel(5, -1, -1), E_FAIL);
    long low = 0, high = 0;
    EXPECT_FALSE(player_->GetChannelRange(&low, &high));
    TVScanResults results;
    // The tuner is tested before anything else, so a null cancel does not matter here.
    EXPECT_EQ(player_->ScanChannels(rig_.Owner(), results, nullptr), E_FAIL);
}

TEST_F(WdmPlayerTest, SetupTellsTheOwnerAndRuns)
{
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    // Cleared after the build, so that the counts of 1 below belong to Setup alone.
    rig_.ResetGraphReadyCount();
    rig_.ResetScriptCalls();
    EXPECT_HRESULT_SUCCEEDED(player_->Setup(true));
    EXPECT_EQ(rig_.GraphReadyCount(), 1);
    EXPECT_EQ(rig_.ScriptCalls(), 1);
    EXPECT_EQ(player_->GetState(), OvMMPlayer::Player::kStateRunning);
}

TEST_F(WdmPlayerTest, TuningAlwaysSetsTvModeAndCountryFirst)
{
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    // Drops whatever the build did to the tuner, leaving just the calls of SetChannel.
    GetCaptureLog().tunerCalls.clear();
    EXPECT_HRESULT_SUCCEEDED(player_->SetChannel(7, -1, -1));
    // Mode 1 is AMTUNER_MODE_TV, 82 is the initial value of countryCode_, and -1 is
    // AMTUNER_SUBCHAN_DEFAULT.
    EXPECT_EQ(GetCaptureLog().Calls(), (std::vector<std::wstring>{L"mode 1", L"country 82", L"channel 7 -1 -1"}));
    // 500 lies outside the 2 to 69 given in SetUp, and the tuner's failure is passed on.
    EXPECT_HRESULT_FAILED(player_->SetChannel(500, -1, -1));
    long low = 0, high = 0;
    EXPECT_TRUE(player_->GetChannelRange(&low, &high));
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 69);
}

TEST_F(WdmPlayerTest, ScanPostsEveryChannelOfTheRange)
{
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    // Any selection other than 0 makes IsCableTvMode false, hence is_cable is false in each
    // record.
    rig_.SetOption(kDevicePage, kTvMode, 1);  // terrestrial
    const volatile char cancel = 0;
    HRESULT hr = E_FAIL;
    const std::vector<TVChannel> records = Scan(&cancel, &hr);
    EXPECT_EQ(hr, S_OK);
    // Channels 2 to 69 with both ends included: 69 - 2 + 1 = 68.
    ASSERT_EQ(records.size(), 68u);
    EXPECT_EQ(records.front().name, L"CATV-2");
    EXPECT_EQ(records.front().channel_name, L"2");
    EXPECT_EQ(records.back().name, L"CATV-69");
    EXPECT_EQ(records.back().physical_channel, 69);
    EXPECT_EQ(records.back().virtual_channel, 69);
    for (const TVChannel& record : records) {
        EXPECT_FALSE(record.is_cable);
        EXPECT_FALSE(record.is_digital);
        EXPECT_EQ(record.type, 1);
        // The fake has a signal on multiples of three: channel 3 is posted with a strength,
        // channel 2 with 0. A scan that dropped silent channels would also fail the count above.
        EXPECT_EQ(record.signal != 0, record.physical_channel % 3 == 0) << record.physical_channel;
    }
    // Nothing here called Run, so the scan itself started the graph.
    EXPECT_EQ(player_->GetState(), OvMMPlayer::Player::kStateRunning);
}

TEST_F(WdmPlayerTest, CancelledScanTunesNothingMoreAndSucceeds)
{
    ASSERT_HRESULT_SUCCEEDED(player_->BuildGraph());
    rig_.SetOption(kDevicePage, kTvMode, 0);  // cable
    GetCaptureLog().tunerCalls.clear();
    // Set from the start, so the loop ends before its first channel.
    const volatile char cancel = 1;
    HRESULT hr = E_FAIL;
    EXPECT_TRUE(Scan(&cancel, &hr).empty());
    EXPECT_EQ(hr, S_OK);
    // Mode and country are set before the flag is first read, so they appear even though no
    // channel call does.
    EXPECT_EQ(GetCaptureLog().Calls(), (std::vector<std::wstring>{L"mode 1", L"country 82"}));

    // The range is asked of the tuner at each scan, so a change after the build counts: 2 to 4
    // gives three records.
    GetCaptureLog().maxChannel = 4;
    const volatile char go = 0;
    const std::vector<TVChannel> records = Scan(&go);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].is_cable);
}
