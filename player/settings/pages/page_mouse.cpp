#include "player/settings/pages/page_mouse.h"

#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

void PageMouse::FillValueTable()
{
    static const wchar_t* const kKeys[] = {L"LButtonClick", L"LButtonDblClick", L"WButtonClick", L"RButtonClick",
                                           L"WheelUp",      L"WheelDown",       L"XButton1Click", L"XButton2Click"};
    // Each is the position of the chosen action in its combo box.
    for (int i = 0; i < 8; ++i)
        m_rows[i] = ValueRow(kTypeInt, kKeys[i], 0, 0x150A + i);
}

void PageMouse::FillControlTable()
{
    m_controls[0] = ControlRow(kCtrlPage, L"");
    m_controls[1] = ControlRow(kCtrlGroupBox);
    for (int i = 0; i < 8; ++i) {
        m_controls[2 + i] = ControlRow(kCtrlText);    // 0x1502..0x1509
        m_controls[10 + i] = ControlRow(kCtrlCombo);  // 0x150A..0x1511
    }
}

}  // namespace OvMMPlayer::Option
