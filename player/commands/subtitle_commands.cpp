// The subtitle commands: show, output, extension past the video, position,
// font, timing, the next language, the web service's subtitle pages and the
// character-set range.
#include "player/commands/command_handler.h"

#include "framework/shell/shell_helpers.h"
#include "player/commands/command_options.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer {

namespace {

constexpr int kOutputDevice = 0;
constexpr int kShowSubtitle = 1;
constexpr int kExtendVideo = 4;
constexpr int kExtendVideoBySize = 5;
constexpr int kCharSet = 9;
constexpr int kFontSize = 10;
constexpr int kBold = 11;
constexpr int kHorz = 25;
constexpr int kVert = 26;

struct Toggle {
    int command;
    int value;
};
constexpr Toggle kToggles[] = {
    {0x1E02, kShowSubtitle}, {0x1E0A, kExtendVideo}, {0x1E0B, kExtendVideoBySize}, {0x1E12, kBold}};

struct Step {
    int command;
    int value;
    int delta;
};
constexpr Step kSteps[] = {
    {0x1E0D, kVert, -1},    {0x1E0E, kVert, 1},     {0x1E0F, kHorz, -1},
    {0x1E10, kHorz, 1},     {0x1E13, kFontSize, 1}, {0x1E14, kFontSize, -1},
};

}  // namespace

void CommandHandler::RegisterSubtitleHandlers()
{
    PlayerHandler* p = m_owner;
    RegisterHandler(0x1E01, [p] { p->ShowSubtitleSettings(); });
    for (const Toggle& t : kToggles)
        RegisterHandler(t.command, [this, t] { ToggleOption(PageOf(Option::kSubtitlePage), t.value); });
    for (const Step& s : kSteps)
        RegisterHandler(s.command, [this, s] { StepOption(PageOf(Option::kSubtitlePage), s.value, s.delta); });
    for (int id : {0x1E04, 0x1E11})
        RegisterHandler(id, [] {});
    RegisterHandler(0x1E05, [this] {
        if (HandlerView* view = GetView())
            view->OpenSubtitleViewPage();
    });
    RegisterHandler(0x1E06, [this] {
        if (HandlerView* view = GetView())
            view->CheckSubtitleOnServer();
    });
    RegisterHandler(0x1E07, [] { OpenURL(Web::SubtitleListPage().c_str()); });
    RegisterHandler(0x1E08, [this] { SetOptionNumber(PageOf(Option::kSubtitlePage), kOutputDevice, 0); });
    RegisterHandler(0x1E09, [this] { SetOptionNumber(PageOf(Option::kSubtitlePage), kOutputDevice, 1); });
    RegisterHandler(0x1E0C, [this] { ResetSubtitlePosition(); });
    RegisterHandler(0x1E15, [p] { p->ResetSubtitleTiming(); });
    RegisterHandler(0x1E16, [p] { p->SubtitleTimingEarlier(); });
    RegisterHandler(0x1E17, [p] { p->SubtitleTimingLater(); });
    RegisterHandler(0x1E18, [p] { p->SaveSubtitleTiming(); });
    RegisterHandler(0x1E19, [this] { CycleMenuItem(MenuId::kSubtitleLanguages); });
}

void CommandHandler::ResetSubtitlePosition()
{
    Option::Page* page = PageOf(Option::kSubtitlePage);
    ResetOption(page, kVert);
    ResetOption(page, kHorz);
}

void CommandHandler::SelectSubtitleCharset(int index)
{
    SetOptionNumber(PageOf(Option::kSubtitlePage), kCharSet, index);
}

}  // namespace OvMMPlayer
