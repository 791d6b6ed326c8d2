// The feedback lines of the audio and audio output commands.
#include "player/commands/command_handler.h"

#include <cwchar>

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_options.h"
#include "player/commands/command_texts.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"

namespace OvMMPlayer {

namespace {

using namespace CommandText;

constexpr int kFirstLayout = 0x1C91;
// The plain layouts take 0x1C91 to 0x1C9B and their twins 0x1C9C to 0x1CA6, in the same order.
// AudioText relies on that to find a twin's layout with a remainder.
constexpr int kLayouts = 11;  // then their LFE twins
// The identifier before this one, 0x1CA8, keeps the original rate and has its own case in
// AudioText.
constexpr int kFirstRate = 0x1CA9;

struct EffectLine {
    int command;
    const wchar_t* label;
    int value;
};
// The option in each row must be the one the command switches in kEffects of audio_commands.cpp,
// or the line would report the state of another effect.
constexpr EffectLine kEffectLines[] = {
    {0x1C09, L"//common/audio_effect/equalizer", Option::PageAudio::kUseEqualizer},
    {0x1C0A, L"//common/audio_effect/normalizer", Option::PageAudio::kUseNewNormalizer},
    {0x1C0B, L"//common/audio_effect/freeverb", Option::PageAudio::kUseFreeverb},
    {0x1C0C, L"//common/audio_effect/echo", Option::PageAudio::kUseEcho},
};

// Indexed by command minus kFirstRate, so the order must follow the identifiers: 0x1CAB is index
// 2, 44,100hz. The option stores 3 for it, because 0 there is the original rate.
constexpr const wchar_t* kRates[] = {L"96,000hz", L"48,000hz", L"44,100hz", L"24,000hz",
                                     L"22,050hz", L"12,000hz", L"11,025hz", L"8,000hz"};

// The two texts are joined without a space, so any space between them has to come from the
// language document: "Out" and "Channels" give "OutChannels".
std::wstring OutputLabel(const wchar_t* what)
{
    return Text(L"//common/output_audio") + Text(what);
}

// Takes 0 to 10, which the remainder in AudioText guarantees; the default case is therefore layout
// 10 alone. The digits and the ProLogic names are the same in every language, and the words around
// them are looked up.
std::wstring LayoutValue(int layout)
{
    switch (layout) {
    case 0: return Text(L"//common/mono");
    case 1: return Text(L"//common/stereo");
    case 2: return L"3 " + Text(L"//common/channel");
    case 3: return L"3 " + Text(L"//common/surround");
    case 4: return L"4 " + Text(L"//common/surround");
    case 5: return L"4 " + Text(L"//common/channel");
    case 6: return L"5 " + Text(L"//common/channel");
    case 7: return L"6 " + Text(L"//common/channel");
    case 8: return L"7 " + Text(L"//common/channel");
    case 9: return Text(L"//common/dolby") + Text(L"//common/surround") + L"/ProLogic";
    default: return Text(L"//common/dolby") + L"/ProLogic II";
    }
}

// Turns milliseconds into seconds with one decimal: 100 gives "+0.1", -100 gives "-0.1" and 0
// gives "0.0". The format writes a minus by itself, so only the plus has to be added.
std::wstring AudioSyncLine(int delayMs)
{
    const float seconds = static_cast<float>(delayMs) / 1000.0f;
    wchar_t number[32];
    swprintf(number, 32, L"%s%.1f", seconds > 0 ? L"+" : L"", static_cast<double>(seconds));
    // The parentheses matter: they make a std::wstring first, which the character array can then
    // be added to.
    return LabelValue(Text(L"//common/audio_sync"), number + (L" " + Text(L"//common/sec")));
}

}  // namespace

// Each range is inclusive and ties its commands to the function that words their line. The last
// range runs on through the audio devices, so AudioText has to sort out several kinds of command.
void CommandHandler::RegisterAudioTexts()
{
    RegisterOSDTexts(0x1C02, 0x1C03, &CommandHandler::VolumeText);
    RegisterOSDTexts(0x1C04, 0x1C05, &CommandHandler::MasterVolumeText);
    RegisterOSDTexts(0x1C06, 0x1C07, &CommandHandler::WaveVolumeText);
    RegisterOSDTexts(0x1C08, 0x1C0F, &CommandHandler::AudioText);
    RegisterOSDTexts(0x1C8B, ItemId::kLastAudioDevice, &CommandHandler::AudioText);
}

// Reads the option after the command has run, so the line shows the volume actually reached: a
// step from 98 by 5 reads 100. The line also appears when the volume was already at its bound.
bool CommandHandler::VolumeText(int command, std::wstring& text)
{
    int volume = 0;
    if ((command != 0x1C02 && command != 0x1C03) ||
        !ReadOptionNumber(PageOf(Option::kAudioPage), Option::PageAudio::kVolume, &volume))
        return false;
    // The same words in every interface language.
    return Put(text, L"Volume : " + std::to_wstring(volume));
}

// Returning false means that there is no line to show.
bool CommandHandler::MasterVolumeText(int, std::wstring&)
{
    return false;
}

bool CommandHandler::WaveVolumeText(int, std::wstring&)
{
    return false;
}

// The blocks of consecutive identifiers are worked out by arithmetic or table first, and the
// switch handles the single ones left over. A false result shows nothing, as for an identifier
// that none of the branches knows.
bool CommandHandler::AudioText(int command, std::wstring& text)
{
    if (command >= ItemId::kFirstAudioDevice && command <= ItemId::kLastAudioDevice) {
        const CString name =
            Singleton<AudioRendererList>::Instance()->GetFriendlyName(command - ItemId::kFirstAudioDevice);
        // An index beyond the device list has an empty name and gives no line, matching
        // SelectAudioDevice, which then leaves the option alone.
        return !name.IsEmpty() && Put(text, LabelValue(OutputLabel(L"//common/device"), name.GetString()));
    }
    for (const EffectLine& e : kEffectLines) {
        int on = 0;
        if (e.command == command)
            return ReadOptionNumber(PageOf(Option::kAudioPage), e.value, &on) && Put(text, LabelValue(Text(e.label), OnOff(on)));
    }
    if (command >= kFirstLayout && command < kFirstLayout + 2 * kLayouts) {
        // For 0x1C91 + 15, the remainder of 15 by 11 is 4 and 15 is not below 11, so the line is
        // that of layout 4 with the suffix: "OutChannels : 4 Surround + LFE".
        const int layout = (command - kFirstLayout) % kLayouts;
        const wchar_t* lfe = command - kFirstLayout >= kLayouts ? L" + LFE" : L"";
        return Put(text, LabelValue(OutputLabel(L"//common/channel"), LayoutValue(layout)) + lfe);
    }
    if (command >= kFirstRate && command < kFirstRate + 8)
        return Put(text, LabelValue(Text(L"//common/resampling"), kRates[command - kFirstRate]));
    switch (command) {
    case 0x1C08: return Put(text, LabelValue(Text(L"//common/audio_effect/mute"), OnOff(m_owner->GetMute())));
    case 0x1C0D:
    case 0x1C0E:
    // The delay is read back from the player, so the line shows what it holds and not what was
    // asked for. Without an audio transform it stays at 0.0.
    case 0x1C0F: return Put(text, AudioSyncLine(m_owner->GetAudioDelay()));
    case 0x1C8B:
    case 0x1C8C:
    case 0x1C8D: {
        static const wchar_t* const kSides[] = {L"//contextmenu/general/audio/channel/both",
                                                L"//contextmenu/general/audio/channel/left",
                                                L"//contextmenu/general/audio/channel/right"};
        return Put(text, LabelValue(Text(L"//contextmenu/general/audio/channel"), Text(kSides[command - 0x1C8B])));
    }
    case 0x1C8E: return Put(text, LabelValue(OutputLabel(L"//common/method"), L"PCM"));
    case 0x1C8F: return Put(text, LabelValue(OutputLabel(L"//common/method"), L"LPCM"));
    case 0x1C90:
        return Put(text, LabelValue(OutputLabel(L"//common/method"), Text(L"//common/output_ac3_after_encode")));
    // This is 0x1C91 + 22, the first identifier after both sets of layouts, so the arithmetic
    // above does not reach it.
    case 0x1CA7:
        return Put(text,
                   LabelValue(OutputLabel(L"//common/channel"), Text(L"//audio/output/channel/sameasinput")));
    case 0x1CA8: return Put(text, LabelValue(Text(L"//common/resampling"), Text(L"//common/basedonorg")));
    case 0x1CB1: return Put(text, LabelValue(OutputLabel(L"//common/device"), Text(L"//common/auto_select")));
    default: return false;
    }
}

}  // namespace OvMMPlayer
