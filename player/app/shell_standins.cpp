#include "player/app/shell_standins.h"

#include <atomic>

#include "player/playback/player_neighbours.h"

namespace {
std::atomic<SkinService*> g_skins{nullptr};
}  // namespace

void SetSkinService(SkinService* service)
{
    g_skins.store(service);
}

SkinService* GetSkinService()
{
    return g_skins.load();
}

bool ApplySkin(CPlayView* view, const wchar_t* name)
{
    SkinService* skins = g_skins.load();
    return skins ? skins->SetSkin(view, name) : true;
}

bool CallSkinScript(const wchar_t* name)
{
    auto& call = OvMMPlayer::Player::GetPlayerNeighbours().callScript;
    return call && call(name);
}

bool IsOverlayServerRunning()
{
    return false;
}
