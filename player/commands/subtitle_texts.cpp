// The feedback lines of the subtitle commands.
#include "player/commands/command_handler.h"

#include <cwchar>

#include "platform/ovavf/ovavf_interfaces.h"
#include "player/commands/command_options.h"
#include "player/commands/command_texts.h"
#include "player/playback/handler_video_features.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_subtitle.h"

namespace OvMMPlayer {

namespace {

using namespace CommandText;
using Option::PageSubtitle;

struct FlagLine {
    int command;
    const wchar_t* label;
    int value;
};
constexpr FlagLine kFlagLines[] = {
    {0x1E02, L"//common/subtitle/show", PageSubtitle::kShowSubtitle},
    {0x1E0A, L"//common/subtitle/video_ext", PageSubtitle::kExtendVideo},
    {0x1E0B, L"//common/subtitle/video_ext_by_size", PageSubtitle::kExtendVideoBySize},
    {0x1E12, L"//common/subtitle/bold", PageSubtitle::kBold},
};

// The transform's current delay, as "speed : seconds"; empty without it.
std::wstring TimingLine()
{
    CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
    int delay = 0, multiplier = 0, divisor = 0;
    if (!control || FAILED(control->GetSubtitleTiming(&delay, &multiplier, &divisor)))
        return {};
    wchar_t seconds[32];
    swprintf(seconds, 32, L"%.1f", static_cast<double>(static_cast<float>(delay) / 1000.0f));
    return LabelValue(Text(L"//common/subtitle/speed"), seconds);
}

}  // namespace

void CommandHandler::RegisterSubtitleTexts()
{
    RegisterOSDTexts(0x1E02, 0x1E02, &CommandHandler::SubtitleText);
    RegisterOSDTexts(0x1E04, 0x1E04, &CommandHandler::SubtitleText);
    RegisterOSDTexts(0x1E08, 0x1E18, &CommandHandler::SubtitleText);
}

bool CommandHandler::SubtitleText(int command, std::wstring& text)
{
    Option::Page* page = PageOf(Option::kSubtitlePage);
    int number = 0;
    for (const FlagLine& f : kFlagLines)
        if (f.command == command)
            return ReadOptionNumber(page, f.value, &number) && Put(text, LabelValue(Text(f.label), OnOff(number)));
    switch (command) {
    case 0x1E08:
    case 0x1E09: {
        if (!ReadOptionNumber(page, PageSubtitle::kOutputDevice, &number) || (number != 0 && number != 1))
            return false;
        const wchar_t* output = number == 0 ? L"//common/subtitle/output/image" : L"//common/subtitle/output/vmr_evr";
        return Put(text, LabelValue(Text(L"//common/subtitle/output"), Text(output)));
    }
    case 0x1E0C: return Put(text, LabelValue(Text(L"//common/subtitle/pos"), Text(L"//common/subtitle/org")));
    case 0x1E0D:
    case 0x1E0E:
    case 0x1E0F:
    case 0x1E10: {
        int horz = 0, vert = 0;
        if (!ReadOptionNumber(page, PageSubtitle::kHorz, &horz) || !ReadOptionNumber(page, PageSubtitle::kVert, &vert))
            return false;
        const std::wstring pair = L"(" + std::to_wstring(horz) + L", " + std::to_wstring(vert) + L")";
        return Put(text, LabelValue(Text(L"//common/subtitle/pos"), pair));
    }
    case 0x1E13:
    case 0x1E14:
        return ReadOptionNumber(page, PageSubtitle::kFontSize, &number) &&
               Put(text, LabelValue(Text(L"//common/subtitle/weight"), std::to_wstring(number)));
    case 0x1E15: return Put(text, LabelValue(Text(L"//common/subtitle/speed"), Text(L"//common/subtitle/org")));
    case 0x1E16:
    case 0x1E17: return Put(text, TimingLine());
    default: return false;  // 0x1E04, 0x1E11 and 0x1E18 have no line
    }
}

}  // namespace OvMMPlayer
