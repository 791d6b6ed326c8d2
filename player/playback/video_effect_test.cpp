// Colour and volume controls reaching the outside transforms of a real graph.
#include "player/playback/video_effect.h"
#include "player/playback/volume_control.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/audio_transform_sink.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/testing/playback_rig.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"

#include <gtest/gtest.h>

#include <dshow.h>

#include <atomic>
#include <vector>

using OvMMPlayer::VideoEffect;
using OvMMPlayer::VideoEffectOverlay;
using OvMMPlayer::VolumeAMP;
using OvMMPlayer::VolumeBasic;
using OvMMPlayer::Option::ValuePercent;
using PlaybackTest::ClipPath;
using PlaybackTest::Rig;

namespace {

using OvMMPlayer::Option::kVideoPage;

FilterDirector* Director()
{
    return Singleton<FilterDirector>::Instance();
}

// A null filter gives a null control, so callers can pass on whatever the director returns.
CComPtr<ovavf::ITransformControl> ControlOf(IBaseFilter* filter)
{
    CComPtr<ovavf::ITransformControl> control;
    if (filter)
        filter->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    return control;
}

// Despite its name, IsFeatureOn serves here to read the feature's current value, which the tests
// compare with exact numbers. The graph must hold a video transform, since the control is used
// unchecked.
int Feature(int id)
{
    return ControlOf(Director()->GetVideoTransform())->IsFeatureOn(id);
}

int AudioFeature(int id)
{
    return ControlOf(Director()->GetAudioTransform())->IsFeatureOn(id);
}

// The mixer control that belongs to the transform in the open graph, or null if the transform does
// not offer one.
CComPtr<ovavf::IMixerColorControl> Mixer()
{
    CComPtr<ovavf::IVideoTransformInfo> info;
    Director()->GetVideoTransform()->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info));
    CComPtr<ovavf::IMixerColorControl> mixer;
    if (info)
        info->GetMixerColorControl(&mixer);
    return mixer;
}

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi"))); }
    Rig rig_;
};

}  // namespace

TEST_F(EffectTest, PercentsMapOntoTheTransformsFeatureRanges)
{
    ASSERT_NE(Director()->GetVideoTransformFeatures(), nullptr);
    // Holds a pointer to the setter, so one loop covers all four adjustments. The expected values
    // follow from the ranges: hue runs from -180 to 180, so 75 percent is -180 + 360 * 75 / 100 =
    // 90.
    struct Case {
        bool (VideoEffect::*set)(OvMMPlayer::Option::Value*);
        int feature;
        int percent;
        int value;
    } const cases[] = {
        {&VideoEffect::SetBrightness, 202, 0, -128}, {&VideoEffect::SetBrightness, 202, 100, 128},
        {&VideoEffect::SetBrightness, 202, 50, 0},   {&VideoEffect::SetBrightness, 202, 25, -64},
        {&VideoEffect::SetContrast, 201, 25, 50},    {&VideoEffect::SetContrast, 201, 100, 200},
        {&VideoEffect::SetHue, 203, 75, 90},         {&VideoEffect::SetHue, 203, 0, -180},
        {&VideoEffect::SetSaturation, 204, 10, 20},  {&VideoEffect::SetSaturation, 204, 50, 100},
    };
    {
        // The inner scope ends the effect before the last two checks, which look at what its
        // destructor did.
        VideoEffect effect;
        EXPECT_EQ(Feature(205), 0);  // colour processing waits for the first adjustment
        for (const Case& c : cases) {
            ValuePercent value(0, L"", c.percent);
            EXPECT_TRUE((effect.*c.set)(&value)) << c.feature << " " << c.percent;
            EXPECT_EQ(Feature(c.feature), c.value) << c.feature << " " << c.percent;
        }
        EXPECT_NE(Feature(205), 0);
        // Ten adjustments were made, yet the switch counts a single user.
        EXPECT_EQ(Director()->GetVideoTransformFeatures()->UserCount(205), 1);
        ValuePercent any(0, L"", 30);
        EXPECT_FALSE(effect.SetExtra1(&any));
        EXPECT_FALSE(effect.SetExtra2(&any));
    }
    // The effect's end switches colour processing off again.
    EXPECT_EQ(Feature(205), 0);
    EXPECT_EQ(Director()->GetVideoTransformFeatures()->UserCount(205), 0);
}

TEST_F(EffectTest, TheMixerPathSetsTheMixersOwnValues)
{
    CComPtr<ovavf::IMixerColorControl> mixer = Mixer();
    ASSERT_TRUE(mixer);
    // Must be set before the effect is made, because its constructor reads the option.
    rig_.SetOption(kVideoPage, 7, 1);  // "UseHwOverlay"
    VideoEffectOverlay effect(mixer);
    EXPECT_TRUE(effect.UsesOverlay());
    int minimum = 0, maximum = 0, standard = 0;
    // Property 2 is the mixer's contrast; the same adjustment is read back below as transform
    // feature 201.
    ASSERT_EQ(mixer->GetRange(2, &minimum, &maximum), S_OK);
    ASSERT_EQ(mixer->GetDefault(2, &standard), S_OK);
    // The expected values rest on the mixer's own default: 80 percent lies 30/50 of the way from
    // the default to the maximum.
    struct Case {
        int percent;
        int value;
    } const cases[] = {
        {50, standard},
        {0, minimum},
        {100, maximum},
        {25, minimum + (standard - minimum) * 25 / 50},
        {80, standard + (maximum - standard) * 30 / 50},
    };
    for (const Case& c : cases) {
        ValuePercent value(0, L"", c.percent);
        EXPECT_TRUE(effect.SetContrast(&value));
        EXPECT_EQ(Feature(201), c.value) << c.percent;
    }
    // The mixer switched processing on by itself; the player's switch was not used.
    EXPECT_NE(Feature(205), 0);
    EXPECT_EQ(Director()->GetVideoTransformFeatures()->UserCount(205), 0);
}

TEST_F(EffectTest, SwitchingTheOverlayResetsBothPathsAndReappliesTheOptions)
{
    rig_.SetOption(kVideoPage, 3, 80);  // "Luminosity"
    rig_.SetOption(kVideoPage, 4, 30);  // "Contrast"
    rig_.SetOption(kVideoPage, 5, 70);  // "Chroma"
    rig_.SetOption(kVideoPage, 6, 20);  // "ColorTone"
    // The overlay option is off, so the effect starts on the feature path although it was given a
    // mixer.
    rig_.SetOption(kVideoPage, 7, 0);
    VideoEffectOverlay effect(Mixer());
    ASSERT_FALSE(effect.UsesOverlay());
    // A percent that differs from the stored 80, to show whether the stored options were applied
    // again.
    ValuePercent odd(0, L"", 10);
    effect.SetBrightness(&odd);
    effect.SetUseOverlay(false);  // no change: nothing happens
    // Still the 10 percent value, -128 + 25 = -103; applying the stored 80 percent would have
    // given 76.
    EXPECT_EQ(Feature(202), -128 + 256 * 10 / 100);

    // Goes to the mixer path and back. Both must end on the same numbers: brightness 76, contrast
    // 60, saturation 140 and hue -108.
    for (bool use : {true, false}) {
        effect.SetUseOverlay(use);
        EXPECT_EQ(effect.UsesOverlay(), use);
        EXPECT_EQ(Feature(202), -128 + 256 * 80 / 100) << use;
        EXPECT_EQ(Feature(201), 200 * 30 / 100) << use;
        EXPECT_EQ(Feature(204), 200 * 70 / 100) << use;
        EXPECT_EQ(Feature(203), -180 + 360 * 20 / 100) << use;
    }
}

TEST_F(EffectTest, WithoutTheVideoTransformColoursDoNothing)
{
    // Opens the clip a second time, now with a graph that has no video transform.
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi"), {1, false}));
    ASSERT_FALSE(Director()->GetVideoTransform());
    // The constructor and destructor meet the missing transform as well, not only the setters.
    VideoEffect effect;
    ValuePercent value(0, L"", 70);
    EXPECT_FALSE(effect.SetBrightness(&value));
    EXPECT_FALSE(effect.SetHue(&value));
}

TEST_F(EffectTest, VolumeGoesToTheViewAndToTheAmplifierWhenTheViewRefuses)
{
    std::vector<int> asked;
    // The hook below captures this by reference, so changing it later changes the view's answer.
    bool accept = true;
    // These hooks are kept outside the test and refer to its local variables, so they have to be
    // cleared before it ends.
    auto& n = OvMMPlayer::Player::GetPlayerNeighbours();
    n.setViewVolume = [&](int percent) {
        asked.push_back(percent);
        return accept;
    };
    n.getViewVolume = [] { return 42; };

    VolumeBasic basic;
    EXPECT_TRUE(basic.SetVolume(60));
    EXPECT_EQ(basic.GetVolume(), 42);
    accept = false;
    EXPECT_FALSE(basic.SetVolume(61));

    ASSERT_NE(Director()->GetAudioTransformFeatures(), nullptr);
    {
        // The scope sets the amplifier's lifetime: feature 2401 is on while it exists and must be
        // 0 afterwards.
        VolumeAMP amp;
        EXPECT_NE(AudioFeature(2401), 0);
        EXPECT_TRUE(amp.SetVolume(70));  // refused by the view: the amplifier takes it
        EXPECT_EQ(AudioFeature(2403), 70);
        accept = true;
        EXPECT_TRUE(amp.SetVolume(20));  // the view took it; the amplifier keeps its level
        EXPECT_EQ(AudioFeature(2403), 70);
        // The level is the view's 42, not the 70 the amplifier still holds.
        EXPECT_EQ(amp.GetVolume(), 42);
    }
    EXPECT_EQ(AudioFeature(2401), 0);
    // The view is asked first each time, so the two volumes it refused, 61 and 70, are in the list
    // too.
    EXPECT_EQ(asked, (std::vector<int>{60, 61, 70, 20}));

    // Without a play view nothing takes the volume.
    n = {};
    EXPECT_FALSE(VolumeBasic().SetVolume(50));
    EXPECT_EQ(VolumeBasic().GetVolume(), 0);
}

namespace {

// Counts what the audio transform asks of a DSP module.
class CountingDsp : public OvMMPlayer::IWinamp2dspBridge {
public:
    bool Start() override { return ++starts, true; }
    void Configure(HWND) override {}
    // Reports as many frames as it was given and leaves the samples unchanged.
    int ProcessSamples(short*, int frames, int, int, int) override { return ++blocks, frames; }
    void Stop() override { ++stops; }
    // Atomic because the audio may be processed on a streaming thread while the test reads the
    // counts.
    std::atomic<int> starts{0}, blocks{0}, stops{0};
};

}  // namespace

TEST_F(EffectTest, TheDspModuleOfTheOptionsRunsInTheAudioTransform)
{
    ASSERT_NE(Director()->GetAudioTransformFeatures(), nullptr);
    // Declared before the sink, so it is destroyed after it and the sink never holds a dead
    // module.
    CountingDsp dsp;
    OvMMPlayer::GraphAudioTransformSink sink;
    sink.SetDspBridge(&dsp);
    EXPECT_EQ(AudioFeature(2461), 1);
    EXPECT_EQ(AudioFeature(2462), AudioFeature(2484) + 10);
    auto player = rig_.MakePlayer();
    ASSERT_TRUE(SUCCEEDED(player->Run()));
    // Waits at most 100 * 20 ms, two seconds, for the first block to reach the module.
    for (int i = 0; i < 100 && dsp.blocks == 0; ++i)
        Sleep(20);
    EXPECT_GE(dsp.starts, 1);
    EXPECT_GT(dsp.blocks, 0);
    // The module is taken out while the player still runs; every start must then have been matched
    // by a stop.
    sink.SetDspBridge(nullptr);
    EXPECT_EQ(AudioFeature(2461), 0);
    EXPECT_EQ(dsp.stops, dsp.starts);
    player->Stop();
}
