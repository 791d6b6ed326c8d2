// Which commands and submenus are greyed by the player's state.
#include "player/ui/menus/menu_generator.h"

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/handler_view.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"

namespace OvMMPlayer {

namespace {

using OvMMPlayer::Option::kVideoPage;
// Answers MF_GRAYED or 0 for a command or submenu number, ready to be combined with other menu
// flags. The state is read afresh on each call from the options, the player, the bookmarks and the
// filters. A number that no branch names gives 0, so a new command stays enabled until it gets a
// branch here.
constexpr int kUseDXVA = 35;

// A missing library or missing bookmarks count as having no marks.
bool NoMarksOfCurrentMedia(MediaHistoryManager* library)
{
    BookmarkFile* current = library ? library->GetCurrentBookmarks() : nullptr;
    return !current || current->GetCount() <= 0;
}

// Anything that keeps the channel count from being read also counts as mono: no filter, no control
// interface or a failed query. With nothing open, the submenu is therefore greyed.
bool IsMonoSource()
{
    CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetAudioTransform();
    CComQIPtr<ovavf::IAudioTransformControl, &ovavf::IID_IAudioTransformControl> control(transform.p);
    ovavf::AudioStreamInfo info = {};
    return !control || FAILED(control->GetStreamInfo(&info, 1)) || info.channels < 2;
}

}  // namespace

UINT MenuGenerator::CommandGreyFlags(int id) const
{
    const MenuSources s = Sources();
    bool grey = false;
    if (id >= 0x1611 && id <= 0x1614) {
        grey = s.IsAudioOnly();
    } else if (id >= 0x1A03 && id <= 0x1A09) {
        grey = s.IsOn(kVideoPage, kUseDXVA);
    } else if (id == 0x1E05 || id == 0x4802) {
        grey = !s.HasPlayer() || s.IsTunerPlayer();
    } else if (id == 0x1E06) {
        HandlerView* view = s.View();
        grey = !view || !view->HasUploadableSubtitle();
    } else if (id == 0x1E18) {
        CComPtr<ovavf::ISubtitleControl> control = SubtitleControl();
        int delay = 0, mul = 0, div = 0;
        // A delay of 0 greys the command even when the query succeeds; mul and div are fetched but
        // play no part.
        grey = !control || FAILED(control->GetSubtitleTiming(&delay, &mul, &div)) || delay == 0;
    } else if (id == 0x4803 || id == 0x4805) {
        grey = !s.History() || !s.History()->GetBookmarkMan();
    } else if (id == 0x4804) {
        grey = NoMarksOfCurrentMedia(s.History());
    } else if (id == 0x4806 || id == 0x4807) {
        // Stricter than 0x4804, which needs marks only: these two also need an open player that is
        // not a tuner.
        grey = !s.HasPlayer() || s.IsTunerPlayer() || NoMarksOfCurrentMedia(s.History());
    }
    return grey ? MF_GRAYED : 0;
}

UINT MenuGenerator::SubmenuGreyFlags(int id) const
{
    const MenuSources s = Sources();
    bool grey = false;
    if (id == 260 || id == 265 || id == 278 || id == 287) {
        grey = s.IsAudioOnly();
    } else if (id == 266 || id == 267) {
        // Menu 265 itself is not greyed by this option, only these submenus and the commands
        // 0x1A03 to 0x1A09.
        grey = s.IsOn(kVideoPage, kUseDXVA);
    } else if (id == 274) {
        grey = IsMonoSource();
    } else if (id >= 279 && id <= 282) {
        PlayerHandler* handler = s.Handler();
        grey = !handler || !handler->IsSubtitleShown();
    }
    return grey ? MF_GRAYED : 0;
}

}  // namespace OvMMPlayer
