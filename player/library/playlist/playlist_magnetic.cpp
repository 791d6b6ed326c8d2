// The playlist window snaps to the main window and is carried with it.
#include "player/library/playlist/playlist_dialog.h"

namespace OvMMPlayer {

LRESULT CPlayListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    if (MagneticWnd::FilterMessage(m_hWnd, message, wParam, lParam, &answer))
        return answer;
    return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace OvMMPlayer
