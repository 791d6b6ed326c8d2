// The subtitle commands: show, output, extension past the video, position,
// font, timing, the next language, the web service's subtitle pages and the
// character-set range.
#include "player/commands/command_handler.h"

#include "framework/shell/shell_helpers.h"
#include "player/commands/command_options.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer {

using Option::PageSubtitle;

namespace {

struct Toggle {
    int command;
    int value;
};
constexpr Toggle kToggles[] = {{0x1E02, PageSubtitle::kShowSubtitle},
                               {0x1E0A, PageSubtitle::kExtendVideo},
                               {0x1E0B, PageSubtitle::kExtendVideoBySize},
                               {0x1E12, PageSubtitle::kBold}};

struct Step {
    int command;
    int value;
    int delta;
};
constexpr Step kSteps[] = {
    {0x1E0D, PageSubtitle::kVert, -1}, {0x1E0E, PageSubtitle::kVert, 1},     {0x1E0F, PageSubtitle::kHorz, -1},
    {0x1E10, PageSubtitle::kHorz, 1},  {0x1E13, PageSubtitle::kFontSize, 1}, {0x1E14, PageSubtitle::kFontSize, -1},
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
    RegisterHandler(0x1E08, [this] { SetOptionNumber(PageOf(Option::kSubtitlePage), PageSubtitle::kOutputDevice, 0); });
    RegisterHandler(0x1E09, [this] { SetOptionNumber(PageOf(Option::kSubtitlePage), PageSubtitle::kOutputDevice, 1); });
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
    ResetOption(page, PageSubtitle::kVert);
    ResetOption(page, PageSubtitle::kHorz);
}

void CommandHandler::SelectSubtitleCharset(int index)
{
    SetOptionNumber(PageOf(Option::kSubtitlePage), PageSubtitle::kCharSet, index);
}

}  // namespace OvMMPlayer
