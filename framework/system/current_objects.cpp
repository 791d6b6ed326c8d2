#include "framework/system/current_objects.h"

#include "framework/files/tv_channel_db.h"
#include "framework/threading/sync.h"
#include "platform/cppsqlite3/CppSQLite3.h"

#include <atomic>

namespace {

std::atomic<CPlayView*> g_playView{nullptr};
std::atomic<OvMMPlayer::Option::Director*> g_director{nullptr};
std::atomic<PlayViewHooks*> g_hooks{nullptr};

CppSQLite3DB g_tvChannelDb;
bool g_tvChannelDbOpened = false;
KW::System::Threading::Sync::CriticalSection g_tvChannelDbLock;

}  // namespace

void SetPlayView(CPlayView* view, OvMMPlayer::Option::Director* director, PlayViewHooks* hooks)
{
    g_director.store(view ? director : nullptr);
    g_hooks.store(view ? hooks : nullptr);
    g_playView.store(view);
}

CPlayView* GetPlayView()
{
    return g_playView.load();
}

OvMMPlayer::Option::Director* GetOptionDirector()
{
    return g_playView.load() ? g_director.load() : nullptr;
}

PlayViewHooks* GetPlayViewHooks()
{
    return g_playView.load() ? g_hooks.load() : nullptr;
}

CppSQLite3DB& GetTvChannelDb()
{
    KW::System::Threading::Sync::ScopedLock guard(g_tvChannelDbLock);
    if (!g_tvChannelDbOpened)
        g_tvChannelDbOpened = OpenTvChannelDb(g_tvChannelDb);
    return g_tvChannelDb;
}
