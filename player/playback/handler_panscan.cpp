// Pan-and-scan (zooming and moving the picture inside the video area) and
// the commands that open, close or toggle the program's windows.
#include <algorithm>
#include <climits>

#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "framework/threading/singleton.h"
#include "player/ui/script/script_bindings.h"
#include "player/ui/script/script_manager.h"

namespace OvMMPlayer {

namespace {

// Keeps the zoom and offset percentages in m_panScan, whose slots this enum names, and carries
// them to the current player; it also runs the window commands of the play view. Single changes go
// through SetScale or SetAxisOffset, while ApplyPanScan replays the stored values on a player. The
// player's setters are followed by RefreshVideoPosition, which makes the new layout take effect.
// Without a player the pan-and-scan methods leave the stored values alone.
enum { kSize, kWidth, kHeight, kOffsetX, kOffsetY };

constexpr int kMinScale = 20;
constexpr int kMaxScale = 500;
// The height has no upper bound; below this the picture would vanish or
// turn over (a zero or negative height has no layout).
constexpr int kMinHeightScale = 1;

// Offsets past the range are pulled to its edge, unlike scales, which are refused: -300 becomes
// -100.
int ClampOffset(int percent)
{
    return std::clamp(percent, -100, 100);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// Stores an accepted scale in the slot and hands it to the player.
void SetScale(Player::Player* player, int& stored, int percent, int low, int high, void (Player::Player::*set)(int))
{
    // A scale outside the bounds is dropped rather than clamped. With bounds 20 and 500, asking
    // for 501 while 499 is stored leaves 499.
    if (!player || percent < low || percent > high || percent == stored)
        return;
    stored = percent;
    (player->*set)(percent);
    player->RefreshVideoPosition(0);
}

// Moves along one axis by a percent of the picture's size on it; the other
// axis keeps the player's pixel offset.
void SetAxisOffset(Player::Player* player, int& stored, int percent, bool horizontal)
{
    if (!player)
        return;
    percent = ClampOffset(percent);
    // Compared after clamping, so a further step at the edge causes no refresh: with -100 stored,
    // -102 becomes -100 and ends here.
    if (percent == stored)
        return;
    stored = percent;
    const RECT r = player->GetDestinationRect();
    const POINT now = player->GetOffset();
    // Multiplying before dividing matters in integer arithmetic: 10 * 641 / 100 gives 64 pixels,
    // whereas 10 / 100 would already be 0.
    if (horizontal)
        player->SetOffset(percent * Width(r) / 100, now.y);
    else
        player->SetOffset(now.x, percent * Height(r) / 100);
    player->RefreshVideoPosition(0);
}

}  // namespace

void PlayerHandler::SetPanScanSize(int percent)
{
    SetScale(CurrentPlayer(), m_panScan[kSize], percent, kMinScale, kMaxScale, &Player::Player::SetScale);
}

void PlayerHandler::SetPanScanWidth(int percent)
{
    SetScale(CurrentPlayer(), m_panScan[kWidth], percent, kMinScale, kMaxScale, &Player::Player::SetScaleWidth);
}

void PlayerHandler::SetPanScanHeight(int percent)
{
    SetScale(CurrentPlayer(), m_panScan[kHeight], percent, kMinHeightScale, INT_MAX, &Player::Player::SetScaleHeight);
}

void PlayerHandler::SetPanScanOffsetX(int percent)
{
    SetAxisOffset(CurrentPlayer(), m_panScan[kOffsetX], percent, true);
}

void PlayerHandler::SetPanScanOffsetY(int percent)
{
    SetAxisOffset(CurrentPlayer(), m_panScan[kOffsetY], percent, false);
}

void PlayerHandler::SetPanScanOffset(int x, int y)
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    x = ClampOffset(x);
    y = ClampOffset(y);
    // Returns only if neither axis changes, so a diagonal step at one edge still moves along the
    // other. With -100 and 0 stored, asking for -102 and 2 stores -100 and 2.
    if (x == m_panScan[kOffsetX] && y == m_panScan[kOffsetY])
        return;
    m_panScan[kOffsetX] = x;
    m_panScan[kOffsetY] = y;
    const RECT r = player->GetDestinationRect();
    player->SetOffset(x * Width(r) / 100, y * Height(r) / 100);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::ResetPanScan()
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    // The setters are called directly because SetScale would skip a slot that already holds 100,
    // although the player itself may have another scale.
    player->SetScale(100);
    player->SetScaleWidth(100);
    player->SetScaleHeight(100);
    player->SetOffset(0, 0);
    player->RefreshVideoPosition(0);
    m_panScan[kSize] = m_panScan[kWidth] = m_panScan[kHeight] = 100;
    m_panScan[kOffsetX] = m_panScan[kOffsetY] = 0;
}

void PlayerHandler::CenterPanScan()
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    // Only the offsets return to zero; the three scales stay as they are.
    player->SetOffset(0, 0);
    player->RefreshVideoPosition(0);
    m_panScan[kOffsetX] = m_panScan[kOffsetY] = 0;
}

void PlayerHandler::ApplyPanScan()
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    player->SetScale(m_panScan[kSize]);
    player->SetScaleWidth(m_panScan[kWidth]);
    player->SetScaleHeight(m_panScan[kHeight]);
    const RECT r = player->GetLayoutRect();
    // The offsets are percents of the layout rectangle here, not of the destination rectangle that
    // the single setters use. For a layout 641 pixels wide, 10 percent gives 64 pixels.
    player->SetOffset(Width(r) * m_panScan[kOffsetX] / 100, Height(r) * m_panScan[kOffsetY] / 100);
    player->RefreshVideoPosition(0);
}

// ---- window commands

void PlayerHandler::CloseMedia()
{
    // The script player's stop closes the medium, then the buttons follow.
    if (!m_playView)
        return;
    // The shared script player is used when it is bound to this view. Otherwise a temporary one is
    // bound to the view and this handler just for the stop.
    if (GetScriptPlayer()->GetView() == m_playView) {
        GetScriptPlayer()->Stop();
    } else {
        ScriptPlayer player;
        player.SetView(m_playView, this);
        player.Stop();
    }
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
}

void PlayerHandler::TogglePlaylist()
{
    if (m_playView)
        m_playView->ShowPlayList(!m_playView->IsPlayListVisible());
}

void PlayerHandler::ShowConfiguration()
{
    if (m_playView)
        m_playView->ShowSettingFrame(-1);
}

void PlayerHandler::ToggleControlBox()
{
    if (m_playView)
        m_playView->ShowControlBox(!m_playView->IsControlBoxVisible());
}

void PlayerHandler::ToggleFilterInfo()
{
    if (!m_playView)
        return;
    // The view is asked for the present state each time, so no flag here can fall out of step when
    // the dialog is closed another way.
    if (m_playView->IsFilterInfoVisible())
        m_playView->CloseFilterInfoDialog();
    else
        m_playView->ShowFilterInfoDialog();
}

void PlayerHandler::ShowAbout()
{
    if (!m_playView)
        return;
    m_playView->ShowMouseCursor(true);
    m_playView->ShowAbout();
}

void PlayerHandler::ShowFilterSettings()
{
    if (m_playView)
        m_playView->ShowFilterSettings();
}

}  // namespace OvMMPlayer
