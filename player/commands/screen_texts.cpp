// Feedback lines of the screen, video and pan-and-scan commands.
#include "player/commands/command_handler.h"

#include "player/commands/command_options.h"
#include "player/commands/command_texts.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_video.h"

namespace OvMMPlayer {

using namespace CommandText;
using Option::PageVideo;

namespace {

constexpr int kFirstScreen = 0x1601;
constexpr int kLastScreen = 0x1616;

// Item texts of 0x1601..0x1616; the group text is "//contextmenu/general/screen".
const wchar_t* const kScreenItems[] = {
    L"//contextmenu/general/screen/ratio/use_aspect_ratio",
    L"//contextmenu/general/screen/ratio/dont_use_aspect_ratio",
    L"//contextmenu/general/screen/ratio/default",
    L"//contextmenu/general/screen/ratio/ratio4x3",
    L"//contextmenu/general/screen/ratio/ratio16x9",
    L"//contextmenu/general/screen/ratio/ratio185x100",
    L"//contextmenu/general/screen/ratio/ratio235x100",
    L"//contextmenu/general/screen/ratio/ratioManual",
    L"//contextmenu/general/screen/videoSize/default",
    L"//contextmenu/general/screen/videoSize/half",
    L"//contextmenu/general/screen/videoSize/size1x",
    L"//contextmenu/general/screen/videoSize/size15",
    L"//contextmenu/general/screen/videoSize/double",
    L"//contextmenu/general/screen/videoSize/maximize",
    L"//contextmenu/general/screen/videoSize/fit",
    L"//contextmenu/general/screen/videoSize/fit",
    L"//contextmenu/general/screen/full",
    L"//contextmenu/general/screen/full_crop",
    L"//contextmenu/general/screen/full2",
    L"//contextmenu/general/screen/naked",
    L"//contextmenu/general/screen/maximize",
    L"//contextmenu/general/screen/videoSize/tracking",
};

bool IsFullScreenMode(int mode)
{
    return mode >= 2 && mode <= 4;
}

// The effect switches: label and Video value whose flag the line shows.
constexpr struct {
    int command;
    const wchar_t* label;
    int value;
} kEffects[] = {
    {0x1A03, L"//option/video/image_processing/smooth", PageVideo::kSmooth},
    {0x1A04, L"//option/video/image_processing/sharpen", PageVideo::kSharpen},
    {0x1A05, L"//option/video/image_processing/deblock", PageVideo::kDeblock},
    {0x1A06, L"//option/video/image_processing/deinterlace", PageVideo::kDeinterace},
    {0x1A07, L"//option/video/image_processing/denoise", PageVideo::kDenoise},
    {0x1A08, L"//option/video/image_processing/noise", PageVideo::kNoise},
    {0x1A09, L"//option/video/image_processing/adjust_level", PageVideo::kAdjustLevel},
};

// The colour steps, up and down: label and Video value of the percentage.
constexpr struct {
    const wchar_t* label;
    int value;
} kColours[] = {
    {L"//option/video/property/luminosity", PageVideo::kLuminosity},
    {L"//option/video/property/contrast", PageVideo::kContrast},
    {L"//option/video/property/chroma", PageVideo::kChroma},
    {L"//option/video/property/color_tone", PageVideo::kColorTone},
};

// Lines that name the command and read no state.
constexpr struct {
    int command;
    const wchar_t* path;
} kNamed[] = {
    {0x1A0A, L"//contextmenu/general/video/flip/input"},
    {0x1A0B, L"//contextmenu/general/video/flip/mirror"},
    {0x1A16, L"//common/capture/clipboard"},
    {0x1A17, L"//common/capture/image"},
};

}  // namespace

void CommandHandler::RegisterScreenTexts()
{
    RegisterOSDTexts(0x1601, 0x1608, &CommandHandler::ScreenRatioText);
    RegisterOSDTexts(0x1609, 0x1614, &CommandHandler::ScreenSizeText);
    RegisterOSDTexts(0x1A03, 0x1A17, &CommandHandler::VideoEffectText);
    RegisterOSDTexts(0x1A1B, 0x1A1B, &CommandHandler::VideoEffectText);
    RegisterOSDTexts(0x2201, 0x2215, &CommandHandler::PanScanText);
}

bool CommandHandler::ScreenRatioText(int command, std::wstring& text)
{
    if (command < kFirstScreen || command > kLastScreen)
        return false;
    return Put(text,
               LabelValue(Text(L"//contextmenu/general/screen"), Text(kScreenItems[command - kFirstScreen])));
}

bool CommandHandler::ScreenSizeText(int command, std::wstring& text)
{
    if (command < 0x1609 || command > 0x1614)
        return false;
    if (command == 0x1614)
        return Put(text, Text(L"//contextmenu/general/screen/naked"));
    HandlerView* view = GetView();
    const bool full = view && IsFullScreenMode(view->GetScreenMode());
    const std::wstring label = Text(L"//contextmenu/general/screen/videoSize");
    if (command >= 0x1611)
        return Put(text, LabelValue(label, Text(full ? kScreenItems[command - kFirstScreen] : L"//common/restore")));
    // A size is not applied full screen or maximised; "maximise" always names itself.
    if (command != 0x160E && (full || (view && view->IsMainWindowMaximized())))
        return false;
    return Put(text, LabelValue(label, Text(kScreenItems[command - kFirstScreen])));
}

bool CommandHandler::VideoEffectText(int command, std::wstring& text)
{
    int n = 0;
    for (const auto& effect : kEffects)
        if (effect.command == command)
            return ReadOptionNumber(PageOf(Option::kVideoPage), effect.value, &n) &&
                   Put(text, LabelValue(Text(effect.label), OnOff(n != 0)));
    for (const auto& named : kNamed)
        if (named.command == command)
            return Put(text, Text(named.path));
    if (command == 0x1A0C)
        return Put(text, LabelValue(Text(L"//contextmenu/general/video/adjust"),
                                    Text(L"//contextmenu/general/video/adjust/default")));
    if (command >= 0x1A0D && command <= 0x1A14) {
        const auto& colour = kColours[(command - 0x1A0D) / 2];
        return ReadOptionNumber(PageOf(Option::kVideoPage), colour.value, &n) && Put(text, LabelNumber(Text(colour.label), n));
    }
    if (command == 0x1A15) {
        // A missing value reads as off.
        ReadOptionNumber(PageOf(Option::kVideoPage), PageVideo::kUseHwOverlay, &n);
        return Put(text, LabelValue(Text(L"//contextmenu/general/video/adjust/use_hw_overlay"), OnOff(n != 0)));
    }
    return false;
}

bool CommandHandler::PanScanText(int command, std::wstring& text)
{
    if (command < 0x2201 || command > 0x2211)
        return false;
    const PlayerHandler* p = m_owner;
    const auto size = [](const wchar_t* path, int percent) {
        return L", " + Text(path) + L"(" + std::to_wstring(percent) + L")%";
    };
    return Put(text, Text(L"//common/position") + L"(" + std::to_wstring(p->GetPanScanOffsetX()) + L", " +
                         std::to_wstring(p->GetPanScanOffsetY()) + L")" +
                         size(L"//common/pan_square", p->GetPanScanSize()) +
                         size(L"//common/pan_width", p->GetPanScanWidth()) +
                         size(L"//common/pan_height", p->GetPanScanHeight()));
}

}  // namespace OvMMPlayer
