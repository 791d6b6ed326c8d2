#include "player/app/shell_standins.h"

#include <atomic>

namespace {
std::atomic<SkinService*> g_skins{nullptr};
std::atomic<SkinScript*> g_script{nullptr};
}  // namespace

void SetSkinService(SkinService* service)
{
    g_skins.store(service);
}

SkinService* GetSkinService()
{
    return g_skins.load();
}

void SetSkinScript(SkinScript* script)
{
    g_script.store(script);
}

bool ApplySkin(CPlayView* view, const wchar_t* name)
{
    SkinService* skins = g_skins.load();
    return skins ? skins->SetSkin(view, name) : true;
}

bool CallSkinScript(const wchar_t* name)
{
    SkinScript* script = g_script.load();
    return script ? script->CallFunction(name) : false;
}
