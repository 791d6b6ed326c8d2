// Television channels: tuning a stored channel, opening the player of its
// kind first, and stepping to the next or previous channel of that kind.
#include "player/app/play_view.h"

#include "framework/ui/caption.h"
#include "player/playback/bda_player.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/wdm_player.h"
#include "player/app/tv_modulation.h"

using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Player::WDMPlayer;

BDAPlayer* CPlayView::GetBDAPlayer() const
{
    return dynamic_cast<BDAPlayer*>(m_player);
}

WDMPlayer* CPlayView::GetWDMPlayer() const
{
    return dynamic_cast<WDMPlayer*>(m_player);
}

void CPlayView::ShowTvCaption(const std::wstring& device, const CString& channel)
{
    CString caption;
    caption.Format(L"%s - %s", device.c_str(), channel.GetString());
    SetCaption(caption);
}

bool CPlayView::TuneChannel(const TVChannel& channel)
{
    bool tuned = false;
    if (channel.is_digital) {
        if (!GetBDAPlayer())
            OpenBDA(0);
        BDAPlayer* bda = GetBDAPlayer();
        if (!bda)
            return false;
        ShowTvCaption(bda->GetDeviceName(), channel.channel_name);
        // The scan's plan: frequency 0 for cable, -1 for terrestrial.
        bda->Tune(channel.is_cable ? 0 : -1, channel.physical_channel, channel.virtual_channel,
                  channel.virtual_channel_sub, TvModulationOfType(channel.type));
        tuned = bda->Run() >= 0;
    } else {
        if (!GetWDMPlayer())
            OpenWDM(0);
        WDMPlayer* wdm = GetWDMPlayer();
        if (!wdm)
            return false;
        ShowTvCaption(wdm->GetDeviceName(), channel.channel_name);
        wdm->SetChannel(channel.physical_channel, -1, -1);
        tuned = wdm->Run() >= 0;
    }
    if (!tuned)
        return false;
    ActivateTVChannel(channel);
    CString status;
    if (channel.is_digital)
        status.Format(L"%s, %s", channel.name.GetString(), channel.channel_name.GetString());
    else
        status.Format(L"%d, %s", channel.physical_channel, channel.channel_name.GetString());
    SetStatusText(status);
    return true;
}

bool CPlayView::StepChannel(bool next)
{
    bool digital;
    if (GetBDAPlayer())
        digital = true;
    else if (GetWDMPlayer())
        digital = false;
    else
        return false;
    const bool cable = OvMMPlayer::Player::IsCableTvMode();
    TVChannel channel;
    const bool found =
        next ? QueryNextTVChannel(cable, digital, channel) : QueryPrevTVChannel(cable, digital, channel);
    return found && TuneChannel(channel);
}

bool CPlayView::NextChannel()
{
    return StepChannel(true);
}

bool CPlayView::PrevChannel()
{
    return StepChannel(false);
}
