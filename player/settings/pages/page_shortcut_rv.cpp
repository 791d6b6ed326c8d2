#include "player/settings/pages/page_shortcut_rv.h"

#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

void PageShortcutRV::FillValueTable()
{
    FillRows(m_rows, {ValueRow(kTypeInt, L"ToogleKeyCode", VK_F10, 0, &PlayerHandler::ApplyToogleKeyCode, 0)});
}

void PageShortcutRV::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlPage, L""),
                             ControlRow(kCtrlGroupBox, L"toggle_key"),
                             ControlRow(kCtrlText, L"toggle_key/desc"),
                             ControlRow(kCtrlButton, L"//common/ok"),
                             ControlRow(kCtrlButton, L"//common/cancel"),
                         });
}

}  // namespace OvMMPlayer::Option
