#include "player/app/view_routing.h"

#include "platform/atl/atlbase.h"
#include "player/commands/dvd_commands.h"

namespace {

constexpr DWORD kDvdFlags = DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block;

}  // namespace

bool RunDvdMenuCommand(IDvdControl2* control, int id, ovavf::ISubtitleControl* subtitles)
{
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control);
    if (!control || !info)
        return false;
    if (id >= kDvdFirstChapterCommand && id <= kDvdLastChapterCommand) {
        control->PlayChapterInTitle(((id - kDvdFirstChapterCommand) >> 8) + 1, (id & 0xFF) + 1, kDvdFlags, nullptr);
        return true;
    }
    if (id == kDvdPrevChapterCommand) {
        control->PlayPrevChapter(kDvdFlags, nullptr);
        return true;
    }
    // The next chapter, the menus, the sub-picture switch and the stream
    // choices are the DVD commands' own view messages.
    return OvMMPlayer::RunDvdViewCommand(control, id, subtitles);
}
