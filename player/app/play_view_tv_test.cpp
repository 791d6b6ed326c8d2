// Television channels through the view, over the test BDA chain and the test
// capture device: a stored channel tunes the player of its kind (opening it
// first), becomes the active row of the channel store and the status text,
// and the steps wrap among the channels of the current player's kind.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/playback/bda_player.h"
#include "player/playback/testing/fake_bda.h"
#include "player/playback/testing/fake_capture.h"
#include "player/playback/testing/fake_devices.h"
#include "player/playback/testing/tv_channels.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/wdm_player.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::PumpUntil;
using PlaybackTest::GetBdaLog;
using PlaybackTest::GetCaptureLog;
using PlaybackTest::Printf;

namespace {

using OvMMPlayer::Option::kDevicePage;
constexpr int kBdaDevice = 0;
constexpr int kWdmDevice = 1;
constexpr int kTvMode = 2;

void SetDeviceOption(int value, const std::wstring& text)
{
    OvMMPlayer::Option::Value* option = OvMMPlayer::Option::GetOptionValue(kDevicePage, value);
    ASSERT_NE(option, nullptr);
    option->FromString(text.c_str());
}

// Named "major-minor".
TVChannel Channel(bool cable, bool digital, int physical, const wchar_t* name, int type = 4, int major = -1,
                  int minor = -1)
{
    return PlaybackTest::MakeTVChannel(cable, digital, physical, major, minor, type,
                                       Printf(L"%d-%d", major, minor).c_str(), name);
}

void SetTvMode(int mode)
{
    // The cable and terrestrial radio buttons.
    auto* option =
        dynamic_cast<OvMMPlayer::Option::ValueGroupBase*>(OvMMPlayer::Option::GetOptionValue(kDevicePage, kTvMode));
    ASSERT_NE(option, nullptr);
    option->Select(mode);
    ASSERT_EQ(option->GetSelected(), mode);
}

std::wstring ActiveName()
{
    TVChannel active;
    return QueryActiveTVChannel(active) ? std::wstring(active.channel_name.GetString()) : L"";
}

class PlayViewTv : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        GetBdaLog().Reset();
        GetCaptureLog().tunerCalls.clear();
        ASSERT_TRUE(chain.Registered());
        ASSERT_TRUE(capture.Registered());
        ViewFrameTest::SetUp();
        ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));  // and with it the options
        SetDeviceOption(kBdaDevice, chain.TunerDisplayName());
        SetDeviceOption(kWdmDevice, capture.DisplayName());
        DeleteTVChannels(true);
        DeleteTVChannels(false);
        // Two digital cable channels, one digital terrestrial, two analog cable ones.
        for (const TVChannel& c :
             {Channel(true, true, 5, L"CABLE5", 4, 7, 1), Channel(true, true, 9, L"CABLE9", 7, 9, 2),
              Channel(false, true, 12, L"AIR12", 3, 12, 1), Channel(true, false, 3, L"ANALOG3", 1),
              Channel(true, false, 6, L"ANALOG6", 1)})
            ASSERT_TRUE(InsertTVChannel(c));
    }
    void TearDown() override
    {
        if (view)
            view->Close(true);
        ViewFrameTest::TearDown();
        DeleteTVChannels(true);
        DeleteTVChannels(false);
    }
    std::wstring LastTune() { return GetBdaLog().Tunes().empty() ? L"" : GetBdaLog().Tunes().back(); }
    std::wstring Caption() const { return view->GetCaptionText().GetString(); }

    PlaybackTest::BdaRegistration chain;
    PlaybackTest::CaptureDeviceRegistration capture;
};

}  // namespace

TEST_F(PlayViewTv, DigitalChannelsOpenTheTunerAndStepWithinTheirKind)
{
    EXPECT_FALSE(view->NextChannel()) << "no TV player";
    SetTvMode(0);  // cable
    // A file plays: the digital channel opens digital TV first.
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() && !view->IsLoading(); }, 10000));
    ASSERT_TRUE(view->TuneChannel(Channel(true, true, 5, L"CABLE5", 4, 7, 1)));
    ASSERT_NE(view->GetBDAPlayer(), nullptr);
    // Cable channels tune at frequency 0, the cable plan; type 4 is 8-VSB.
    EXPECT_EQ(LastTune(), L"freq 109250 phys 5 major 7 minor 1 mod 23");
    EXPECT_EQ(Caption(), L"Fake BDA Tuner - CABLE5");
    EXPECT_EQ(std::wstring(view->GetStatusText().GetString()), L"7-1, CABLE5");
    EXPECT_EQ(ActiveName(), L"CABLE5");

    // Steps stay among the digital cable channels and wrap; type 7 has no modulation.
    ASSERT_TRUE(view->NextChannel());
    EXPECT_EQ(LastTune(), L"freq 133250 phys 9 major 9 minor 2 mod 0");
    EXPECT_EQ(ActiveName(), L"CABLE9");
    ASSERT_TRUE(view->NextChannel());
    EXPECT_EQ(ActiveName(), L"CABLE5");
    ASSERT_TRUE(view->PrevChannel());
    EXPECT_EQ(ActiveName(), L"CABLE9");

    // Terrestrial: frequency -1, and the steps never meet a cable channel.
    SetTvMode(1);
    ASSERT_TRUE(view->TuneChannel(Channel(false, true, 12, L"AIR12", 3, 12, 1)));
    EXPECT_EQ(LastTune(), L"freq -1 phys 12 major 12 minor 1 mod 11");
    ASSERT_TRUE(view->NextChannel());
    EXPECT_EQ(ActiveName(), L"AIR12");
}

TEST_F(PlayViewTv, AnalogChannelsOpenTheCaptureDeviceAndSetItsTuner)
{
    SetTvMode(0);
    ASSERT_TRUE(view->TuneChannel(Channel(true, false, 3, L"ANALOG3", 1)));
    ASSERT_NE(view->GetWDMPlayer(), nullptr);
    const std::vector<std::wstring> calls = GetCaptureLog().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), L"channel 3 -1 -1");
    // The capture player's device name is the configured one.
    EXPECT_EQ(Caption(), view->GetWDMPlayer()->GetDeviceName() + L" - ANALOG3");
    EXPECT_EQ(std::wstring(view->GetStatusText().GetString()), L"3, ANALOG3");
    EXPECT_EQ(ActiveName(), L"ANALOG3");

    // A capture player steps through analog channels only.
    ASSERT_TRUE(view->NextChannel());
    EXPECT_EQ(ActiveName(), L"ANALOG6");
    EXPECT_EQ(GetCaptureLog().Calls().back(), L"channel 6 -1 -1");
    ASSERT_TRUE(view->NextChannel());
    EXPECT_EQ(ActiveName(), L"ANALOG3");
    EXPECT_EQ(view->GetBDAPlayer(), nullptr);
}

TEST_F(PlayViewTv, ATunerThatCannotOpenTunesNothing)
{
    SetDeviceOption(kBdaDevice, L"@device:sw:{00000000-0000-0000-0000-000000000000}\\absent");
    EXPECT_FALSE(view->TuneChannel(Channel(true, true, 5, L"CABLE5", 4, 7, 1)));
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(ActiveName(), L"");
    for (const std::wstring& tune : GetBdaLog().Tunes())
        EXPECT_EQ(tune.find(L"phys 5 "), std::wstring::npos) << tune;
}

namespace {

class PlayViewTvWithoutDevice : public AppTest::ViewFrameTest {};

}  // namespace

// With no capture device configured, a TV open takes the first video input
// device the system lists that has an input pin (a TV card's tuner input), as
// the Device page proposes it; the option stays as the user left it.
TEST_F(PlayViewTvWithoutDevice, TheOpenTakesTheSystemsFirstCaptureDeviceWithAnInput)
{
    PlaybackTest::CaptureDeviceRegistration card(L"Fake TV Card", CLSID_VideoInputDeviceCategory);
    ASSERT_TRUE(card.Registered());
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    SetDeviceOption(kWdmDevice, L"");
    ASSERT_TRUE(view->OpenWDM(0));
    ASSERT_NE(view->GetWDMPlayer(), nullptr);
    EXPECT_EQ(view->GetWDMPlayer()->GetDeviceName(), card.DisplayName());
    EXPECT_EQ(view->GetWDMPlayer()->GetFriendlyName(), L"Fake TV Card");
    auto* option =
        dynamic_cast<OvMMPlayer::Option::ValueString*>(OvMMPlayer::Option::GetOptionValue(kDevicePage, kWdmDevice));
    ASSERT_NE(option, nullptr);
    EXPECT_STREQ(option->Get(), L"");
    view->Close(true);
}
