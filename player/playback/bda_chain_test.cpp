// The digital TV player over a test BDA chain standing under the system's
// class ids and categories, in a graph of the graph director.
#include "player/playback/bda_player.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/fake_bda.h"
#include "player/playback/testing/fake_devices.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"
#include "player/settings/page_index.h"

#include <gtest/gtest.h>

#include <memory>

using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Util::FilterDirector;
using PlaybackTest::BdaChannel;
using PlaybackTest::GetBdaLog;
using PlaybackTest::Printf;
using PlaybackTest::VirtualChannelSection;

namespace {

using OvMMPlayer::Option::kDevicePage;
// Slots on the Device page: slot 0 holds the tuner's display name, slot 2 the TV mode, where the
// scans below use 0 for cable and 1 for terrestrial.
constexpr int kBdaDevice = 0;
constexpr int kTvMode = 2;

// The director is one object shared by the tests and the player, so a graph left in it would reach
// the next test; TearDown resets it for that reason.
FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// Builds the line the BDA log is expected to hold for one tune request. The comparison is by whole
// string, so the layout must match the log's text exactly. A value of -1 stands for one that was
// not set in the request.
std::wstring TuneText(long frequency, long physical, long major = -1, long minor = -1)
{
    return Printf(L"freq %ld phys %ld major %ld minor %ld mod %d", frequency, physical, major, minor,
                  static_cast<int>(BDA_MOD_8VSB));
}

// Looks a filter up by the name it was added to the graph under; null when there is no graph or no
// such filter.
CComPtr<IBaseFilter> Find(const wchar_t* name)
{
    CComPtr<IBaseFilter> filter;
    if (Director()->GetGraph())
        Director()->GetGraph()->FindFilterByName(name, &filter);
    return filter;
}

// The filter the first connected output pin of upstream leads to, or null.
CComPtr<IBaseFilter> Downstream(IBaseFilter* upstream)
{
    CComPtr<IEnumPins> pins;
    if (!upstream || FAILED(upstream->EnumPins(&pins)))
        return nullptr;
    CComPtr<IPin> pin;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction = PINDIR_INPUT;
        CComPtr<IPin> peer;
        // ConnectedTo fails on a free pin, so free output pins are passed over and the search goes
        // on.
        if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT &&
            SUCCEEDED(pin->ConnectedTo(&peer)) && peer) {
            PIN_INFO info = {};
            peer->QueryPinInfo(&info);
            CComPtr<IBaseFilter> filter;
            // QueryPinInfo hands out pFilter with a reference already counted. Attach takes that
            // reference over; a plain assignment would count a second one and leak the first.
            filter.Attach(info.pFilter);
            return filter;
        }
        // The pointer must be empty before Next writes the next pin into it, or the old reference
        // is lost.
        pin.Release();
    }
    return nullptr;
}

// Members are destroyed in reverse order, so the player goes before the registration of the test
// filters and before the rig that owns its windows.
class BdaChainTest : public ::testing::Test {
protected:
    // The graph must exist before a test calls Open, which takes it from the director and fails
    // without one. The tuner's display name is stored first too, because Open reads it from the
    // options.
    void SetUp() override
    {
        GetBdaLog().Reset();
        ASSERT_TRUE(chain_.Registered());
        ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
        rig_.SetText(kDevicePage, kBdaDevice, chain_.TunerDisplayName().c_str());
        player_ = std::make_unique<BDAPlayer>();
        player_->SetWindows(rig_.Owner(), rig_.Video());
        player_->SetNotifyMessage(0x76F3);
    }
    // The player stops and lets go of its filters before the director drops the graph. The log is
    // cleared last, so settings such as a cancel pointer into a test's stack do not outlive the
    // test.
    void TearDown() override
    {
        if (player_)
            player_->Stop();
        player_.reset();
        Director()->Reset();
        GetBdaLog().Reset();
    }
    // Runs a whole scan and then collects its results. This works on one thread because the scan
    // posts its messages instead of sending them: they wait in the queue until the loop here
    // drains it. Each wParam is the key that takes one record out of the results, and lParam names
    // the player that scanned.
    std::vector<TVChannel> Scan(const volatile char* cancel)
    {
        TVScanResults results;
        EXPECT_EQ(player_->ScanChannels(rig_.Owner(), results, cancel), 0);
        std::vector<TVChannel> records;
        MSG msg;
        while (PeekMessageW(&msg, rig_.Owner(), OvMMPlayer::Player::kMsgDigitalScanResult,
                            OvMMPlayer::Player::kMsgDigitalScanResult, PM_REMOVE)) {
            TVChannel record;
            EXPECT_TRUE(results.Take(msg.wParam, record));
            EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(player_.get()));
            records.push_back(record);
        }
        return records;
    }
    // Channels of the test broadcast: both tables on 5, a weak 9, a 11 without
    // tables, only the terrestrial table on 12.
    static void Broadcast()
    {
        // The two tables on 5 carry different names, so the name in a record tells which table was
        // read first. Qualities 39 and 40 stand on either side of the scan's limit. Major 1023 on
        // the terrestrial table exercises the numbers shown in one part.
        auto& channels = GetBdaLog().channels;
        channels[5].cableTable = VirtualChannelSection(0xC9, L"CABLE5", 7, 1, 4);
        channels[5].terrestrialTable = VirtualChannelSection(0xC8, L"AIR5", 1023, 3, 4);
        channels[9].quality = 39;
        channels[9].cableTable = VirtualChannelSection(0xC9, L"WEAK", 9, 1, 4);
        channels[11].quality = 40;
        channels[12].terrestrialTable = VirtualChannelSection(0xC8, L"ONLYAIR", 12, 2, 3);
    }

    PlaybackTest::Rig rig_;
    PlaybackTest::BdaRegistration chain_;
    std::unique_ptr<BDAPlayer> player_;
};

}  // namespace

TEST_F(BdaChainTest, OpenBuildsTheChainInOrderAndRendersTheDemultiplexer)
{
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    EXPECT_EQ(player_->GetDeviceName(), L"Fake BDA Tuner");
    const CComPtr<IBaseFilter> provider = Find(L"Network Provider");
    const CComPtr<IBaseFilter> tuner = Find(L"Fake BDA Tuner");
    const CComPtr<IBaseFilter> receiver = Find(L"Fake BDA Receiver");
    const CComPtr<IBaseFilter> demux = Find(L"MPEG-2 Demultiplexer");
    ASSERT_TRUE(provider && tuner && receiver && demux);
    EXPECT_TRUE(Find(L"Fake Transport Information"));
    EXPECT_EQ(Downstream(provider), tuner);
    EXPECT_EQ(Downstream(tuner), receiver);
    EXPECT_EQ(Downstream(receiver), demux);
    EXPECT_TRUE(Downstream(demux)) << "the demultiplexer's picture is rendered";
    // The stored values (nothing tuned yet) go to the provider before the tuner joins.
    EXPECT_EQ(GetBdaLog().Tunes(), std::vector<std::wstring>{TuneText(-1, -1)});

    // Clears what was counted so far, so the 1 below belongs to Setup alone.
    rig_.ResetGraphReadyCount();
    EXPECT_HRESULT_SUCCEEDED(player_->Setup(true));
    EXPECT_EQ(rig_.GraphReadyCount(), 1);
    EXPECT_EQ(player_->GetState(), OvMMPlayer::Player::kStateRunning);
}

TEST_F(BdaChainTest, OpenFailsWithoutItsPieces)
{
    rig_.SetText(kDevicePage, kBdaDevice, L"");
    EXPECT_EQ(player_->Open(), E_FAIL) << "no tuner chosen";

    rig_.SetText(kDevicePage, kBdaDevice, chain_.TunerDisplayName().c_str());
    // With no tuning space of the wanted name, Open already stops while loading the network
    // provider.
    GetBdaLog().spaceName = L"DVB-T";
    player_ = std::make_unique<BDAPlayer>();
    EXPECT_EQ(player_->Open(), E_FAIL) << "no ATSC tuning space";

    GetBdaLog().spaceName = L"ATSC";
    GetBdaLog().withReceiver = false;
    Director()->Reset();
    ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
    player_ = std::make_unique<BDAPlayer>();
    // Open gives this same code whether the receiver category is empty or none of its filters
    // connects.
    EXPECT_EQ(player_->Open(), E_NOINTERFACE);
    EXPECT_FALSE(Find(L"Fake BDA Receiver")) << "a receiver that did not connect leaves the graph";
    // A failing Open returns at once without taking out the filters that earlier steps added, so
    // the tuner is still found.
    EXPECT_TRUE(Find(L"Fake BDA Tuner"));
}

TEST_F(BdaChainTest, TuneValuesFollowTheCablePlanAndTheNotSetRule)
{
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    // Frequency 0 asks for the cable plan: channel 23 gives 23 * 6000 + 79250 = 217250. A
    // frequency of -1 is not sent at all. With 0 and 0 the plan yields 79250, while physical
    // channel 0 is left unset and logged as -1.
    struct Case {
        long frequency, physical, major, minor;
        std::wstring sent;
    } cases[] = {
        {0, 23, -1, -1, TuneText(23 * 6000 + 79250, 23)},
        {-1, 23, -1, -1, TuneText(-1, 23)},
        {0, 0, -1, -1, TuneText(79250, -1)},
        {-1, -1, 7, 1, TuneText(-1, -1, 7, 1)},
        {575000, 31, 31, 2, TuneText(575000, 31, 31, 2)},
    };
    for (const Case& c : cases) {
        const size_t before = GetBdaLog().Tunes().size();
        EXPECT_HRESULT_SUCCEEDED(player_->Tune(c.frequency, c.physical, c.major, c.minor, BDA_MOD_8VSB));
        const std::vector<std::wstring> tunes = GetBdaLog().Tunes();
        // Each Tune must reach the provider exactly once.
        ASSERT_EQ(tunes.size(), before + 1);
        EXPECT_EQ(tunes.back(), c.sent);
        // The getter returns the argument as it was given, so the row with physical channel 0
        // reads back 0 although the request left it out.
        EXPECT_EQ(player_->GetPhysicalChannel(), c.physical);
    }
    // A later open tunes the last channel again.
    Director()->Reset();
    ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
    // The same player is opened on a new graph; the values come from its own fields, last written
    // by the final row above.
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    EXPECT_EQ(GetBdaLog().Tunes().back(), TuneText(575000, 31, 31, 2));
}

TEST_F(BdaChainTest, CableScanNamesChannelsFromTheCableTableFirst)
{
    Broadcast();
    rig_.SetOption(kDevicePage, kTvMode, 0);
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    const volatile char cancel = 0;
    const std::vector<TVChannel> records = Scan(&cancel);
    // Every channel gets a record, with or without a signal, so record i belongs to channel i + 1.
    ASSERT_EQ(records.size(), 130u);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].physical_channel, static_cast<int>(i + 1));
        EXPECT_TRUE(records[i].is_cable);
        EXPECT_TRUE(records[i].is_digital);
    }
    EXPECT_EQ(records[4].name, L"CABLE5");
    EXPECT_EQ(records[4].channel_name, L"D7-1");
    EXPECT_EQ(records[4].signal, 80);
    EXPECT_EQ(records[8].name, L"") << "quality 39 reads no table";
    EXPECT_EQ(records[8].signal, 0);
    // Quality 40 just passes the limit; with no table to read, the name is made from the physical
    // channel.
    EXPECT_EQ(records[10].name, L"DTV - 11");
    EXPECT_EQ(records[10].channel_name, L"D11");
    EXPECT_EQ(records[11].name, L"ONLYAIR") << "the terrestrial table after the cable one";
    EXPECT_EQ(records[11].type, 3);
    EXPECT_EQ(records[0].name, L"");
    const std::vector<std::wstring> tunes = GetBdaLog().Tunes();
    // One request from Open and 130 from the scan. Index 0 is Open's, so index n is channel n:
    // tunes[1] carries 85250 and the last one 859250.
    ASSERT_EQ(tunes.size(), 131u);
    EXPECT_EQ(tunes[1], TuneText(79250 + 6000, 1));
    EXPECT_EQ(tunes.back(), TuneText(79250 + 130 * 6000, 130));
    EXPECT_EQ(player_->GetState(), OvMMPlayer::Player::kStateRunning);
}

TEST_F(BdaChainTest, TerrestrialScanTakesItsOwnTableAndLeavesTheFrequencyToTheProvider)
{
    Broadcast();
    rig_.SetOption(kDevicePage, kTvMode, 1);
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    const volatile char cancel = 0;
    const std::vector<TVChannel> records = Scan(&cancel);
    ASSERT_EQ(records.size(), 130u);
    EXPECT_FALSE(records[4].is_cable);
    EXPECT_EQ(records[4].name, L"AIR5");
    // Major 1023 is above 98, so the minor number 3 stands alone and the sub-channel is -1.
    EXPECT_EQ(records[4].channel_name, L"D3") << "a one-part number";
    EXPECT_EQ(records[4].virtual_channel, 3);
    EXPECT_EQ(records[4].virtual_channel_sub, -1);
    EXPECT_EQ(GetBdaLog().Tunes()[5], TuneText(-1, 5));
}

TEST_F(BdaChainTest, CancelDuringTheScanEndsAfterThatChannel)
{
    rig_.SetOption(kDevicePage, kTvMode, 0);
    ASSERT_HRESULT_SUCCEEDED(player_->Open());
    volatile char cancel = 0;
    GetBdaLog().cancelAt = &cancel;
    // The flag is raised while channel 5 is being handled. The scan looks at it before each
    // channel, so 5 is still posted and 6 is not tuned: five records, and six tunes with the one
    // from Open.
    GetBdaLog().cancelChannel = 5;
    const std::vector<TVChannel> records = Scan(&cancel);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.back().physical_channel, 5);
    EXPECT_EQ(GetBdaLog().Tunes().size(), 6u);
}
