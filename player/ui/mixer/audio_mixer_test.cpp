// The mixer's percent maths over a fake mixer function table (test prefixes
// have no mixer device): one uniform channel whatever the line's count.
#include "player/ui/mixer/audio_mixer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The bounds and the value are in the control's raw units, not in percent.
struct FakeLine {
    DWORD channels;
    DWORD minimum;
    DWORD maximum;
    DWORD value;
};

// The device's settings and a record of what the mixer asked of it. A test sets the first part
// before the call and checks the second after it.
struct FakeMixer {
    bool opens = true;
    bool closed = false;
    HWND notified = nullptr;
    DWORD openFlags = 0;
    std::map<DWORD, FakeLine> lines;  // by component type
    DWORD asked = 0;                  // the last component type asked for
    DWORD channelsAsked = 0;
    DWORD controlType = 0;
    DWORD written = 0;
};

// Global because the function table holds plain function pointers, which have no room for a
// context.
FakeMixer g_fake;
const HMIXER kHandle = reinterpret_cast<HMIXER>(0x5150);

// A refused open records nothing and leaves the caller's handle untouched.
MMRESULT WINAPI Open(LPHMIXER mixer, UINT, DWORD_PTR window, DWORD_PTR, DWORD flags)
{
    if (!g_fake.opens)
        return MMSYSERR_BADDEVICEID;
    g_fake.notified = reinterpret_cast<HWND>(window);
    g_fake.openFlags = flags;
    *mixer = kHandle;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Close(HMIXER)
{
    g_fake.closed = true;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI LineInfo(HMIXEROBJ, LPMIXERLINEW line, DWORD)
{
    g_fake.asked = line->dwComponentType;
    auto it = g_fake.lines.find(line->dwComponentType);
    if (it == g_fake.lines.end())
        return MIXERR_INVALLINE;
    line->dwLineID = line->dwComponentType + 1000;
    line->cChannels = it->second.channels;
    return MMSYSERR_NOERROR;
}

// The line identifier doubles as the control identifier, which lets the detail functions use the
// same subtraction. at() would throw for an identifier that LineInfo did not hand out.
MMRESULT WINAPI LineControls(HMIXEROBJ, LPMIXERLINECONTROLSW controls, DWORD)
{
    g_fake.controlType = controls->dwControlType;
    const FakeLine& line = g_fake.lines.at(controls->dwLineID - 1000);
    controls->pamxctrl->dwControlID = controls->dwLineID;
    controls->pamxctrl->Bounds.dwMinimum = line.minimum;
    controls->pamxctrl->Bounds.dwMaximum = line.maximum;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI GetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD)
{
    // Recorded before the check, so a test can see the count even when the call is refused.
    g_fake.channelsAsked = details->cChannels;
    if (details->cChannels == 0)
        return MMSYSERR_INVALPARAM;
    static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue =
        g_fake.lines.at(details->dwControlID - 1000).value;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI SetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD)
{
    g_fake.channelsAsked = details->cChannels;
    if (details->cChannels == 0)
        return MMSYSERR_INVALPARAM;
    g_fake.written = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue;
    // Stored in the line too, so a later read gives back what was written.
    g_fake.lines.at(details->dwControlID - 1000).value = g_fake.written;
    return MMSYSERR_NOERROR;
}

MixerApi FakeApi()
{
    MixerApi api;
    api.open = Open;
    api.close = Close;
    api.getLineInfo = LineInfo;
    api.getLineControls = LineControls;
    api.getControlDetails = GetDetails;
    api.setControlDetails = SetDetails;
    return api;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // Replaces the shared state before each test, so no line or record carries over from the one
    // before.
    void SetUp() override { g_fake = FakeMixer{}; }
    MixerApi api = FakeApi();
};

}  // namespace

TEST_F(AudioMixerTest, OpensWithWindowNotificationAndClosesAtTheEnd)
{
    // An invented handle: the fake only stores it for comparison and never uses it as a window.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    {
        // The inner block ends the mixer's life, so the destructor's close can be checked after
        // it.
        AudioMixer mixer(window, &api);
        EXPECT_TRUE(mixer.IsOpen());
        EXPECT_EQ(g_fake.notified, window);
        EXPECT_EQ(g_fake.openFlags, static_cast<DWORD>(CALLBACK_WINDOW));
        EXPECT_FALSE(g_fake.closed);
    }
    EXPECT_TRUE(g_fake.closed);
}

// Any channel count reads and writes as one channel; the percentages at the
// ends of the range and between them round as the maths says.
TEST_F(AudioMixerTest, PercentOfTheRangeForEveryChannelCount)
{
    // The pairs near a half show the rounding. 327 of 65535 is 0.499 percent and gives 0, while
    // 328 is 0.5005 and gives 1; 994 of 1000 is 99.4 and gives 99, while 995 is 99.5 and gives
    // 100. The first three rows differ only in their channel count.
    struct Case {
        DWORD channels, minimum, maximum, value;
        int percent;
    } const reads[] = {
        {2, 0, 65535, 49151, 75}, {1, 0, 65535, 49151, 75}, {6, 0, 65535, 49151, 75}, {2, 0, 65535, 0, 0},
        {2, 0, 65535, 65535, 100}, {2, 100, 200, 150, 50}, {2, 100, 200, 100, 0}, {2, 100, 200, 200, 100},
        {2, 0, 65535, 327, 0},    {2, 0, 65535, 328, 1},   {2, 0, 1000, 994, 99},  {2, 0, 1000, 995, 100},
    };
    for (const Case& c : reads) {
        g_fake.lines[AudioMixer::kSpeakers] = {c.channels, c.minimum, c.maximum, c.value};
        AudioMixer mixer(nullptr, &api);
        EXPECT_EQ(mixer.GetVolume(AudioMixer::kSpeakers), c.percent) << c.channels << " " << c.value;
        EXPECT_EQ(g_fake.channelsAsked, 1u);
        // The plain number also pins the value of the constant.
        EXPECT_EQ(g_fake.asked, 4u);
        EXPECT_EQ(g_fake.controlType, static_cast<DWORD>(MIXERCONTROL_CONTROLTYPE_VOLUME));
    }
    // 33 percent comes to 133.5 and is cut to 133; 150 and -10 percent are held at the bounds.
    struct Write {
        int percent;
        DWORD written;
    } const writes[] = {{0, 100}, {100, 200}, {50, 150}, {33, 133}, {150, 200}, {-10, 100}};
    for (const Write& w : writes) {
        g_fake.lines[AudioMixer::kWaveOut] = {6, 100, 200, 0};
        AudioMixer mixer(nullptr, &api);
        EXPECT_EQ(mixer.SetVolume(w.percent, AudioMixer::kWaveOut), MMSYSERR_NOERROR);
        EXPECT_EQ(g_fake.written, w.written) << w.percent;
        EXPECT_EQ(g_fake.asked, 0x1008u);
        EXPECT_EQ(g_fake.channelsAsked, 1u);
    }
}

TEST_F(AudioMixerTest, FailuresGiveMinusOneAndTheMixersCode)
{
    g_fake.lines[AudioMixer::kSpeakers] = {2, 5, 5, 5};  // a control without a range
    AudioMixer mixer(nullptr, &api);
    EXPECT_EQ(mixer.GetVolume(AudioMixer::kSpeakers), -1);
    // No wave line was set up, so LineInfo answers MIXERR_INVALLINE. GetVolume turns that into -1,
    // and SetVolume passes it on unchanged.
    EXPECT_EQ(mixer.GetVolume(AudioMixer::kWaveOut), -1);
    EXPECT_EQ(mixer.SetVolume(50, AudioMixer::kWaveOut), static_cast<MMRESULT>(MIXERR_INVALLINE));

    // Affects only mixers made from here on. The next one has a null handle, so its calls end
    // before they reach the fake.
    g_fake.opens = false;
    AudioMixer none(nullptr, &api);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.GetVolume(AudioMixer::kSpeakers), -1);
    EXPECT_NE(none.SetVolume(50, AudioMixer::kSpeakers), static_cast<MMRESULT>(MMSYSERR_NOERROR));
}
