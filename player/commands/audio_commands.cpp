// The audio commands (volume, system volumes, mute, effects, delay, next
// stream), the audio output choices (speakers, method, channel layout,
// resampling) and the audio device range.
#include "player/commands/command_handler.h"

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_options.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_set_audio_codec.h"

namespace OvMMPlayer {

using Option::PageSetAudioCodec;

namespace {

// Stored in the sound renderer option by command 0x1CB1, in the same place where SelectAudioDevice
// stores a device's display name.
constexpr wchar_t kAutoSelect[] = L"##AUTOSELECT##";

// One run of consecutive command identifiers, each storing its own choice number in a single
// option. The runs lie end to end: 0x1C8E with 3 choices ends at 0x1C90 and the next begins at
// 0x1C91, so raising a count without moving the later runs would make two choices claim one
// identifier.
struct Choice {
    int first;  // command of choice 0
    int page;
    int value;
    int count;
};
// Choice n of each block sets its option to n.
constexpr Choice kChoices[] = {
    {0x1C8B, Option::kAudioPage, Option::PageAudio::kUseChannel, 3},
    {0x1C8E, Option::kSetAudioPage, PageSetAudioCodec::kOutput, 3},
    {0x1C91, Option::kSetAudioPage, PageSetAudioCodec::kChannel, 23},
    {0x1CA8, Option::kSetAudioPage, PageSetAudioCodec::kResampling, 9},
};

struct Effect {
    int command;
    int value;
};
// The feedback lines have their own table of these four commands in audio_texts.cpp, so a new
// effect needs a row in both to be switched and confirmed.
constexpr Effect kEffects[] = {
    {0x1C09, Option::PageAudio::kUseEqualizer},
    {0x1C0A, Option::PageAudio::kUseNewNormalizer},
    {0x1C0B, Option::PageAudio::kUseFreeverb},
    {0x1C0C, Option::PageAudio::kUseEcho},
};

}  // namespace

void CommandHandler::RegisterAudioHandlers()
{
    // The lambdas copy this pointer, so m_owner must be set before the handlers are registered; a
    // later change to m_owner would not reach them.
    PlayerHandler* p = m_owner;
    RegisterHandler(0x1C01, [p] { p->ShowAudioSettings(); });
    RegisterHandler(0x1C02, [this] { StepVolume(1); });
    RegisterHandler(0x1C03, [this] { StepVolume(-1); });
    RegisterHandler(0x1C04, [this] { StepSpeakerVolume(1); });
    RegisterHandler(0x1C05, [this] { StepSpeakerVolume(-1); });
    RegisterHandler(0x1C06, [this] { StepWaveOutVolume(1); });
    RegisterHandler(0x1C07, [this] { StepWaveOutVolume(-1); });
    RegisterHandler(0x1C08, [p] { p->ToggleMute(); });
    for (const Effect& e : kEffects)
        RegisterHandler(e.command, [this, value = e.value] { ToggleOption(PageOf(Option::kAudioPage), value); });
    // The delay is in milliseconds, so each command moves it by a tenth of a second from whatever
    // the player reports at that moment.
    RegisterHandler(0x1C0D, [p] { p->SetAudioDelay(p->GetAudioDelay() - 100); });
    RegisterHandler(0x1C0E, [p] { p->SetAudioDelay(p->GetAudioDelay() + 100); });
    RegisterHandler(0x1C0F, [p] { p->SetAudioDelay(0); });
    RegisterHandler(0x1C10, [this] { CycleMenuItem(MenuId::kAudioStreams); });
    // For the run at 0x1CA8, n = 3 registers 0x1CAB, which stores 3 in the resampling option. Both
    // c and n are captured by copy because the loops are long over when a command runs.
    for (const Choice& c : kChoices)
        for (int n = 0; n < c.count; ++n)
            RegisterHandler(c.first + n, [this, c, n] { SetOptionNumber(PageOf(c.page), c.value, n); });
    RegisterHandler(
        0x1CB1, [this] { SetOptionText(PageOf(Option::kAudioPage), Option::PageAudio::kSoundRenderer, kAutoSelect); });
}

// The stored step is one less than the amount moved, so a stored 4 steps by 5 and a stored 0 still
// moves by 1. StepOption holds the result within the option's range: 98 stepped up by 5 ends at
// 100. If either option can't be read, nothing changes.
void CommandHandler::StepVolume(int direction)
{
    Option::Page* audio = PageOf(Option::kAudioPage);
    int step = 0, volume = 0;
    if (!ReadOptionNumber(audio, Option::PageAudio::kVolumeStep, &step) ||
        !ReadOptionNumber(audio, Option::PageAudio::kVolume, &volume))
        return;
    StepOption(audio, Option::PageAudio::kVolume, direction * (step + 1));
}

void CommandHandler::StepSpeakerVolume(int direction)
{
    int step = 0;
    const int volume = m_owner->GetSpeakerVolume();
    // Without a master line there is nothing to step.
    if (volume >= 0 && ReadOptionNumber(PageOf(Option::kAudioPage), Option::PageAudio::kVolumeStep, &step))
        m_owner->SetSpeakerVolume(volume + direction * (step + 1));
}

// Works as StepSpeakerVolume does and shares its step option, with a negative volume again meaning
// that there is no line to move.
void CommandHandler::StepWaveOutVolume(int direction)
{
    int step = 0;
    const int volume = m_owner->GetWaveOutVolume();
    if (volume >= 0 && ReadOptionNumber(PageOf(Option::kAudioPage), Option::PageAudio::kVolumeStep, &step))
        m_owner->SetWaveOutVolume(volume + direction * (step + 1));
}

// The index counts from 0 in the renderer list. What is stored is the display name, so the setting
// does not depend on the device's place in the list.
void CommandHandler::SelectAudioDevice(int index)
{
    const CString name = Singleton<AudioRendererList>::Instance()->GetDisplayName(index);
    // Beyond the device list: no device to choose, the stored one stays.
    if (!name.IsEmpty())
        SetOptionText(PageOf(Option::kAudioPage), Option::PageAudio::kSoundRenderer, name.GetString());
}

}  // namespace OvMMPlayer
