// The main frame's sizing step: while the user drags an edge, the frame keeps
// the shape the video needs when VideoSizeTracking is on.
#include "player/app/play_view.h"

#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/page_index.h"

namespace {

using OvMMPlayer::Option::kVideoPage;
constexpr int kVideoSizeTracking = 68;
constexpr int kCompactMode = 5;

bool VideoSizeTracking()
{
    // A number that cannot be read counts as off, so the frame is then sized freely.
    int on = 0;
    return OvMMPlayer::Player::ReadOptionNumber(kVideoPage, kVideoSizeTracking, &on) && on != 0;
}

}  // namespace

// Scales the video's w by h plus what surrounds it. With a 640 by 360 layout, margins of 16 and 40
// and no subtitle band, a frame dragged to 1312 wide becomes 1312 * 400 / 656 = 800 high.
void CPlayView::AdjustSizingRect(UINT edge, RECT* rect)
{
    if (!rect || !VideoSizeTracking() || !GetMainWindow() || !m_player)
        return;
    const RECT area = m_player->GetLayoutRect();
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (w < 1 || h <= 0)
        return;
    const bool compact = m_screenMode == kCompactMode;
    const int mw = compact ? 0 : m_frameMarginWidth;
    const int mh = compact ? 0 : m_frameMarginHeight;
    const int band = m_player->GetDisplaySize().cy == 0 ? 0 : m_player->CalcSubtitleBandHeight(w);
    const int extra = band + mh;
    // Dragging the top or bottom edge derives the width from the height; the side edges and all
    // four corners derive the height from the width.
    if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM)
        rect->right = rect->left + (rect->bottom - rect->top) * (w + mw) / (h + extra);
    else
        rect->bottom = rect->top + (rect->right - rect->left) * (h + extra) / (w + mw);
}
