/*
 * Converts between percentages and the raw volume values of a mixer line. FindVolumeControl goes
 * from a component type to its line and from there to the line's volume control; GetVolume and
 * SetVolume both start with it to learn the control's identifier and bounds, then read or write a
 * single value. Each mixer call goes through the function table chosen in the constructor, so a
 * fake can stand in for the device.
 */
#include "player/ui/mixer/audio_mixer.h"

namespace {

MixerApi SystemMixer()
{
    MixerApi api;
    api.open = mixerOpen;
    api.close = mixerClose;
    api.getLineInfo = mixerGetLineInfoW;
    api.getLineControls = mixerGetLineControlsW;
    api.getControlDetails = mixerGetControlDetailsW;
    api.setControlDetails = mixerSetControlDetails;
    return api;
}

HMIXEROBJ Object(HMIXER mixer)
{
    return reinterpret_cast<HMIXEROBJ>(mixer);
}

// One uniform channel: mono, stereo and six-channel lines alike.
MIXERCONTROLDETAILS Details(const MIXERCONTROLW& control, MIXERCONTROLDETAILS_UNSIGNED* value)
{
    // Keeps a pointer to the caller's value, which must stay alive until the mixer call is done.
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof(details);
    details.dwControlID = control.dwControlID;
    details.cChannels = 1;
    details.cMultipleItems = 0;
    details.cbDetails = sizeof(*value);
    details.paDetails = value;
    return details;
}

}  // namespace

// The table is copied, so the caller's need not outlive the constructor. When the open fails the
// handle stays null, and both volume methods then fail without calling the mixer.
AudioMixer::AudioMixer(HWND window, const MixerApi* api) : m_api(api ? *api : SystemMixer()), m_window(window)
{
    HMIXER mixer = nullptr;
    if (m_api.open(&mixer, 0, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW) == MMSYSERR_NOERROR)
        m_mixer = mixer;
}

AudioMixer::~AudioMixer()
{
    if (m_mixer)
        m_api.close(m_mixer);
}

MMRESULT AudioMixer::FindVolumeControl(DWORD componentType, MIXERCONTROLW* control) const
{
    if (!m_mixer)
        return MMSYSERR_INVALHANDLE;
    MIXERLINEW line{};
    line.cbStruct = sizeof(line);
    line.dwComponentType = componentType;
    MMRESULT result =
        m_api.getLineInfo(Object(m_mixer), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
    if (result != MMSYSERR_NOERROR)
        return result;
    MIXERLINECONTROLSW controls{};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // Room for exactly one control, written straight into the caller's structure.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(*control);
    controls.pamxctrl = control;
    return m_api.getLineControls(Object(m_mixer), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
}

int AudioMixer::GetVolume(DWORD componentType) const
{
    MIXERCONTROLW control{};
    control.cbStruct = sizeof(control);
    if (FindVolumeControl(componentType, &control) != MMSYSERR_NOERROR)
        return -1;
    MIXERCONTROLDETAILS_UNSIGNED value{};
    MIXERCONTROLDETAILS details = Details(control, &value);
    if (m_api.getControlDetails(Object(m_mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return -1;
    const double minimum = control.Bounds.dwMinimum;
    const double maximum = control.Bounds.dwMaximum;
    // A control without a range has no percentage.
    if (maximum <= minimum)
        return -1;
    // Adding 0.5 before the cast rounds to the nearest percent: 49151 of 0 to 65535 is 74.9996,
    // becomes 75.4996 and is cut to 75.
    return static_cast<int>((value.dwValue - minimum) * 100.0 / (maximum - minimum) + 0.5);
}

MMRESULT AudioMixer::SetVolume(int percent, DWORD componentType)
{
    MIXERCONTROLW control{};
    control.cbStruct = sizeof(control);
    const MMRESULT found = FindVolumeControl(componentType, &control);
    if (found != MMSYSERR_NOERROR)
        return found;
    const double minimum = control.Bounds.dwMinimum;
    const double maximum = control.Bounds.dwMaximum;
    MIXERCONTROLDETAILS_UNSIGNED value{};
    // For bounds 100 and 200, 33 percent gives 133.5, stored as 133; 150 percent gives 250.5 and
    // is held at 200. With equal bounds every percentage writes that one value.
    double raw = percent * (maximum - minimum) / 100.0 + minimum + 0.5;
    // Out-of-range percentages would wrap around as unsigned values.
    raw = raw < minimum ? minimum : (raw > maximum ? maximum : raw);
    value.dwValue = static_cast<DWORD>(raw);
    MIXERCONTROLDETAILS details = Details(control, &value);
    return m_api.setControlDetails(Object(m_mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}
