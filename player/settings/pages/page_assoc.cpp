/*
 * Describes the page's five control rows in id order from 0x8001; the empty last row completes the
 * declared range, which ends before 0x8006.
 */
#include "player/settings/pages/page_assoc.h"

#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

void PageAssoc::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlGroupBox, L"ext"), ControlRow(kCtrlButton, L"apply"),
                             ControlRow(kCtrlButton, L"select_all"), ControlRow(kCtrlButton, L"clear_all"),
                             ControlTableRow{},  // no control
                         });
}

}  // namespace OvMMPlayer::Option
