#include "player/settings/pages/page_image_size.h"

#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

void PageImageSize::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlPage, L""),
                             ControlRow(kCtrlGroupBox, L"adjust_size"),
                             ControlRow(kCtrlText, L"adjust_size/condition"),
                             ControlRow(kCtrlCombo, L"adjust_size/condition"),
                             ControlRow(kCtrlText, L"adjust_size/condition_size"),
                             ControlRow(kCtrlText, L"adjust_size/specific/multiplyer"),
                             ControlRow(kCtrlRadio, L"adjust_size/specific/multiplyer"),
                             ControlRow(kCtrlRadio, L"adjust_size/specific/size"),
                             ControlRow(kCtrlCheck, L"adjust_size/ratio"),
                             ControlRow(kCtrlCheck, L"adjust_size/autoheight"),
                         });
}

}  // namespace OvMMPlayer::Option
