#include "player/settings/pages/page_seek_time.h"

#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

void PageSeekTime::FillValueTable()
{
    FillRows(m_rows,
             {
                 ValueRow(kTypeInt, L"Seek1", 5, 9227),
                 ValueRow(kTypeInt, L"Seek2", 10, 9228),
                 ValueRow(kTypeInt, L"Seek3", 30, 9229),
                 ValueRow(kTypeInt, L"Seek4", 60, 9230),
                 ValueRow(kTypeBool, L"MoveKeyFrameUnit", 1, 9235, &PlayerHandler::ApplyMoveKeyFrameUnit, kPhaseOpened),
             });
}

void PageSeekTime::FillControlTable()
{
    static const wchar_t* const kKeyPaths[] = {L"seektime/key/left_right", L"seektime/key/ctrl_left_right",
                                               L"seektime/key/ctrl_shift_left_right",
                                               L"seektime/key/ctrl_alt_left_right"};
    static const wchar_t* const kSecPaths[] = {L"seektime/sec/left_right", L"seektime/sec/ctrl_left_right",
                                               L"seektime/sec/ctrl_shift_left_right",
                                               L"seektime/sec/ctrl_alt_left_right"};
    m_controls[0] = ControlRow(kCtrlPage, L"");
    m_controls[1] = ControlRow(kCtrlGroupBox, L"seektime");
    m_controls[2] = ControlRow(kCtrlText, L"seektime/desc");
    for (int i = 0; i < 4; ++i) {
        m_controls[3 + i] = ControlRow(kCtrlText, kKeyPaths[i]);     // 9219..9222
        m_controls[7 + i] = ControlRow(kCtrlText, kSecPaths[i]);     // 9223..9226
        m_controls[11 + i] = ControlRow(kCtrlSpin, kKeyPaths[i]);    // 9227..9230
        m_controls[15 + i] = ControlRow(kCtrlButton, kKeyPaths[i]);  // 9231..9234
    }
    m_controls[19] = ControlRow(kCtrlCheck, L"seektime/move_keyframe/use");
    m_controls[20] = ControlRow(kCtrlText, L"seektime/move_keyframe/desc");
    m_controls[21] = ControlRow(kCtrlButton, L"//common/ok");
    m_controls[22] = ControlRow(kCtrlButton, L"//common/cancel");
}

}  // namespace OvMMPlayer::Option
