// Pan-and-scan (zooming and moving the picture inside the video area) and
// the commands that open, close or toggle the program's windows.
#include <algorithm>

#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/player_neighbours.h"

namespace OvMMPlayer {

namespace {

enum { kSize, kWidth, kHeight, kOffsetX, kOffsetY };

constexpr int kMinScale = 20;
constexpr int kMaxScale = 500;
// The height has no upper bound; below this the picture would vanish or
// turn over (a zero or negative height has no layout).
constexpr int kMinHeightScale = 1;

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

}  // namespace

void PlayerHandler::SetPanScanSize(int percent)
{
    Player::Player* player = CurrentPlayer();
    if (!player || percent < kMinScale || percent > kMaxScale || percent == m_panScan[kSize])
        return;
    m_panScan[kSize] = percent;
    player->SetScale(percent);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::SetPanScanWidth(int percent)
{
    Player::Player* player = CurrentPlayer();
    if (!player || percent < kMinScale || percent > kMaxScale || percent == m_panScan[kWidth])
        return;
    m_panScan[kWidth] = percent;
    player->SetScaleWidth(percent);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::SetPanScanHeight(int percent)
{
    Player::Player* player = CurrentPlayer();
    if (!player || percent < kMinHeightScale || percent == m_panScan[kHeight])
        return;
    m_panScan[kHeight] = percent;
    player->SetScaleHeight(percent);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::SetPanScanOffsetX(int percent)
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    percent = ClampOffset(percent);
    if (percent == m_panScan[kOffsetX])
        return;
    m_panScan[kOffsetX] = percent;
    player->SetOffset(percent * Width(player->GetDestinationRect()) / 100, player->GetOffset().y);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::SetPanScanOffsetY(int percent)
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    percent = ClampOffset(percent);
    if (percent == m_panScan[kOffsetY])
        return;
    m_panScan[kOffsetY] = percent;
    player->SetOffset(player->GetOffset().x, percent * Height(player->GetDestinationRect()) / 100);
    player->RefreshVideoPosition(0);
}

void PlayerHandler::SetPanScanOffset(int x, int y)
{
    Player::Player* player = CurrentPlayer();
    if (!player)
        return;
    x = ClampOffset(x);
    y = ClampOffset(y);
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
    player->SetOffset(Width(r) * m_panScan[kOffsetX] / 100, Height(r) * m_panScan[kOffsetY] / 100);
    player->RefreshVideoPosition(0);
}

// ---- window commands

void PlayerHandler::CloseMedia()
{
    // The script player's stop closes the medium and resets the buttons.
    StopPlayback();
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
