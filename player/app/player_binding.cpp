/*
 * Connects the player code to the play view by filling a table of callbacks, and sets up the
 * overlay's script player and agreement prompt. The callbacks that need the view look it up when
 * they are called instead of capturing it, so the binding doesn't depend on the view existing yet.
 * Without a view they answer with a neutral value such as 0, null or an empty name.
 */
#include "player/app/player_binding.h"

#include "player/app/overlay_script_player.h"
#include "player/app/play_view.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/web/overlay/rv_agreement_dialog.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/pages/page_audio.h"
#include "player/video/osd.h"
#include "player/video/osd_host.h"

namespace {

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::Player;

// The name of the enabled subtitle stream of the view's graph.
std::wstring CurrentSubtitleName()
{
    CPlayView* view = GetPlayView();
    if (!view)
        return {};
    // GetCurrentSubtitleName takes no lock itself, so the view's lock is held here while it reads
    // the player's graph.
    ScopedLock guard(view->GetLock());
    return view->GetCurrentSubtitleName();
}

void ScaleOsds(float scale)
{
    OsdHost* host = GetOsdHost();
    OsdLock lock(host);
    if (!host)
        return;
    // A slot without an OSD is skipped; the other one is still scaled.
    for (int slot : {1, 2})
        if (OvMMPlayer::OSD* osd = host->GetOsd(slot))
            osd->SetScale(scale);
}

// No lock here: the view's SetVolume takes it around its use of the player.
bool SetViewVolume(int percent)
{
    CPlayView* view = GetPlayView();
    return view && view->SetVolume(percent);
}

int GetViewVolume()
{
    CPlayView* view = GetPlayView();
    return view ? view->GetVolume() : 0;
}

}  // namespace

void BindPlayerToView()
{
    auto& n = OvMMPlayer::Player::GetPlayerNeighbours();
    n.screenMode = [] {
        CPlayView* view = GetPlayView();
        return view ? view->GetScreenMode() : 0;
    };
    n.viewWindow = []() -> HWND {
        CPlayView* view = GetPlayView();
        return view ? view->m_hWnd : nullptr;
    };
    n.currentSubtitleName = CurrentSubtitleName;
    n.scaleOsds = ScaleOsds;
    n.setViewVolume = SetViewVolume;
    n.getViewVolume = GetViewVolume;
    // The overlay: its commands through the view's own operations, its start
    // after the terms were agreed to.
    OvMMPlayer::SetOverlayScriptPlayer(OvMMPlayer::GetViewScriptPlayer());
    OvMMPlayer::GetCommandBindings().overlayAgreement = [] {
        CPlayView* view = GetPlayView();
        OvMMPlayer::Web::CRVAgreementDialog dialog;
        // Without a view the dialog runs with no owner window.
        return static_cast<int>(dialog.DoModal(view ? view->GetMainWindow() : nullptr));
    };
}
