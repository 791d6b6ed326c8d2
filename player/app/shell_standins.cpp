#include "player/app/shell_standins.h"

#include <atomic>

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

bool IsOverlayServerRunning()
{
    return false;
}
