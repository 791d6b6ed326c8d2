// The view's next and previous steps and its volume, as the scripts and the
// overlay ask for them.
#include "player/app/play_view.h"

#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"
#include "player/ui/widgets/xprogress.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

using OvMMPlayer::Option::kAudioPage;
constexpr int kCommandNext = 0x1807;
constexpr int kCommandPrevious = 0x1806;
constexpr int kCommandSeekRight = 0x1817;
constexpr int kCommandSeekLeft = 0x1816;

}  // namespace

// Refused while a file is loading. A playlist with no entry or just one has nowhere to step to, so
// the command becomes a seek to the right.
bool CPlayView::Next()
{
    if (IsLoading())
        return false;
    const bool list = m_playList && m_playList->GetItemCount() > 1;
    return ExecuteCommand(list ? kCommandNext : kCommandSeekRight);
}

bool CPlayView::Previous()
{
    if (IsLoading())
        return false;
    const bool list = m_playList && m_playList->GetItemCount() > 1;
    return ExecuteCommand(list ? kCommandPrevious : kCommandSeekLeft);
}

// The stored option wins over the player's own level, which is read only when the option can't be;
// with neither the answer is 0.
int CPlayView::GetVolume()
{
    int percent = 0;
    if (OvMMPlayer::Player::ReadOptionNumber(kAudioPage, OvMMPlayer::Option::PageAudio::kVolume, &percent))
        return percent;
    ScopedLock guard(m_lock);
    return m_player ? m_player->GetVolume() : 0;
}

// The slider moves even without a player: SetVolume(30) then leaves it at 30 but returns false.
bool CPlayView::SetVolume(int percent)
{
    if (m_volumeSlider)
        m_volumeSlider->SetPos(percent);
    // Held from the null check through the call, so the player can't be swapped in between by code
    // under the same lock.
    ScopedLock guard(m_lock);
    return m_player && SUCCEEDED(m_player->SetVolume(percent));
}

bool CPlayView::IsMuted()
{
    return m_playerHandler.GetMute();
}
