/*
 * Fetches the audio switcher from the filter director and hands it the playback rate, notify
 * window or pitch correction. Each setter asks for the interface anew, so no pointer outlives a
 * graph here, and a value set without a switcher is dropped, not remembered.
 */
#include "player/playback/handler_audio.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
// After the class library's strings, which the DirectShow headers' safe-string
// macros would otherwise rename.
#include "player/filters/audio/audio_switcher.h"

namespace OvMMPlayer {

CComPtr<IAudioSwitcherFilter> AudioSwitcherControl()
{
    CComPtr<IAudioSwitcherFilter> switcher;
    // A filter that lacks the interface leaves the pointer null, just like no filter.
    if (CComPtr<IBaseFilter> filter = Singleton<FilterDirector>::Instance()->GetAudioSwitcher())
        filter->QueryInterface(IID_IAudioSwitcherFilter, reinterpret_cast<void**>(&switcher));
    return switcher;
}

void SetAudioSwitcherRate(float rate)
{
    if (CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl())
        switcher->SetPlaybackRate(rate);
}

void SetAudioSwitcherNotice(HWND window, UINT message)
{
    if (CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl())
        switcher->SetNotifyWindow(window, message);
}

void SetAudioSwitcherTempoCorrection(bool on)
{
    if (CComPtr<IAudioSwitcherFilter> switcher = AudioSwitcherControl())
        switcher->SetPitchCorrection(on);
}

}  // namespace OvMMPlayer
