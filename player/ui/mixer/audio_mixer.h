#pragma once
// The system mixer's master and wave volumes in percent. The mixer is opened
// with window notification, so control changes reach that window as
// MM_MIXM_CONTROL_CHANGE. Every line is read and written as one uniform
// channel, whatever its channel count.
#include <windows.h>
#include <mmsystem.h>

struct MixerApi {
    MMRESULT(WINAPI* open)(LPHMIXER, UINT, DWORD_PTR, DWORD_PTR, DWORD) = nullptr;
    MMRESULT(WINAPI* close)(HMIXER) = nullptr;
    MMRESULT(WINAPI* getLineInfo)(HMIXEROBJ, LPMIXERLINEW, DWORD) = nullptr;
    MMRESULT(WINAPI* getLineControls)(HMIXEROBJ, LPMIXERLINECONTROLSW, DWORD) = nullptr;
    MMRESULT(WINAPI* getControlDetails)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD) = nullptr;
    MMRESULT(WINAPI* setControlDetails)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD) = nullptr;
};

class AudioMixer {
public:
    static constexpr DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;  // 4, the master volume
    static constexpr DWORD kWaveOut = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;    // 0x1008

    // Null api: the system's own functions.
    explicit AudioMixer(HWND window, const MixerApi* api = nullptr);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    virtual ~AudioMixer();

    bool IsOpen() const { return m_mixer != nullptr; }
    // Percent 0 to 100, -1 on any failure.
    int GetVolume(DWORD componentType) const;
    // The mixer's result, MMSYSERR_NOERROR on success.
    MMRESULT SetVolume(int percent, DWORD componentType);

private:
    MMRESULT FindVolumeControl(DWORD componentType, MIXERCONTROLW* control) const;

    MixerApi m_api;
    HMIXER m_mixer = nullptr;
    HWND m_window;
};
