// The system mixer's change notice through the view: the control box hears
// both volumes and, when both lines answer, the volumes show over the logo.
// Wine has no mixer device here, so the view's mixer reads a fake function
// table with a speaker line and a wave-out line.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <map>

#include "player/app/logo_window.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/ui/mixer/audio_mixer.h"

using AppTest::PumpUntil;

namespace {

// Percent by component type; a type that is missing has no line.
std::map<DWORD, DWORD> g_lines;

MMRESULT WINAPI Open(LPHMIXER mixer, UINT, DWORD_PTR, DWORD_PTR, DWORD)
{
    *mixer = reinterpret_cast<HMIXER>(0x77);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Close(HMIXER)
{
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Line(HMIXEROBJ, LPMIXERLINEW line, DWORD)
{
    if (!g_lines.count(line->dwComponentType))
        return MIXERR_INVALLINE;
    line->dwLineID = line->dwComponentType;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Controls(HMIXEROBJ, LPMIXERLINECONTROLSW controls, DWORD)
{
    controls->pamxctrl->dwControlID = controls->dwLineID;
    controls->pamxctrl->Bounds.dwMinimum = 0;
    controls->pamxctrl->Bounds.dwMaximum = 100;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI Details(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD)
{
    static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue = g_lines.at(details->dwControlID);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI SetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS details, DWORD)
{
    g_lines[details->dwControlID] = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails)->dwValue;
    return MMSYSERR_NOERROR;
}

// The view's mixer member, reached as the view's own code reaches it.
struct MixerOf : CPlayView {
    static constexpr AudioMixer* CPlayView::*kMember = &MixerOf::m_mixer;
};

class PlayViewMixer : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        ViewFrameTest::SetUp();
        frame->ShowWindow(SW_SHOW);
        // The options, and the start-up over: on-screen messages show.
        ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
        view->SendMessage(kMsgRestorePanels);
        api.open = Open;
        api.close = Close;
        api.getLineInfo = Line;
        api.getLineControls = Controls;
        api.getControlDetails = Details;
        api.setControlDetails = SetDetails;
        AudioMixer*& mixer = view->*MixerOf::kMember;
        delete mixer;
        mixer = new AudioMixer(view->m_hWnd, &api);
        ASSERT_TRUE(mixer->IsOpen());
    }
    std::vector<DWORD> LogoPixels() const
    {
        CLogoWindow* logo = view->GetLogoWindow();
        logo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect rc;
        logo->GetWindowRect(&rc);
        return AppTest::CaptureScreen(rc);
    }
    MixerApi api;
};

}  // namespace

TEST_F(PlayViewMixer, BothVolumesShowOverTheLogo)
{
    view->SetDisplayState(kDisplayLogo);
    CLogoWindow* logo = view->GetLogoWindow();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->IsWindowVisible());
    const std::vector<DWORD> plain = LogoPixels();

    g_lines = {{AudioMixer::kSpeakers, 50}, {AudioMixer::kWaveOut, 25}};
    view->SendMessage(MM_MIXM_CONTROL_CHANGE);
    EXPECT_EQ(view->GetOsdSlots().GetOsdMessage(), L"[ MASTER : 50%, WAVE : 25% ]");
    EXPECT_NE(LogoPixels(), plain) << "the text is drawn on the logo";
}

TEST_F(PlayViewMixer, AMissingLineShowsNothing)
{
    view->SetDisplayState(kDisplayLogo);
    view->ShowOsdMessage(L"before", 3000, true);
    for (const DWORD missing : {AudioMixer::kSpeakers, AudioMixer::kWaveOut}) {
        g_lines = {{AudioMixer::kSpeakers, 50}, {AudioMixer::kWaveOut, 25}};
        g_lines.erase(missing);
        view->SendMessage(MM_MIXM_CONTROL_CHANGE);
        EXPECT_EQ(view->GetOsdSlots().GetOsdMessage(), L"before") << missing;
    }
}
