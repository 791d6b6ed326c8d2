// Handle maps: permanent window objects (all threads) and temporary wrappers.
#include "platform/mfcwin/afxwin.h"
#include "platform/mfcwin/afxstate.h"
#include "platform/mfcwin/thread_store.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace vaz_afx {

namespace {
// Guards both maps below. It is not recursive, so no function holding it may call another one here
// that locks.
std::shared_mutex g_mapLock;
std::unordered_map<HWND, CWnd*>& Permanent()
{
    // Allocated once and never freed, so windows destroyed during program exit can still be looked
    // up and removed.
    static auto* map = new std::unordered_map<HWND, CWnd*>;  // outlives static destructors
    return *map;
}
std::unordered_map<HWND, WNDPROC>& Orphans()
{
    static auto* map = new std::unordered_map<HWND, WNDPROC>;
    return *map;
}
struct TempCleanups {
    std::vector<void (*)()> list;
};
}  // namespace

ThreadState& State()
{
    return ThreadStore::Get<ThreadState>();
}

CWnd* LookupPermanent(HWND hWnd)
{
    // A shared lock lets threads look up at the same time. It protects the map only, not the
    // lifetime of the object returned.
    std::shared_lock lock(g_mapLock);
    auto it = Permanent().find(hWnd);
    return it == Permanent().end() ? nullptr : it->second;
}

// Returns a copy of the handles, so the caller can destroy or detach windows while walking it
// without holding the lock or upsetting the map.
std::vector<HWND> PermanentWindowsOfThisThread()
{
    const DWORD self = ::GetCurrentThreadId();
    std::vector<HWND> windows;
    std::shared_lock lock(g_mapLock);
    for (const auto& [hWnd, pWnd] : Permanent()) {
        if (::GetWindowThreadProcessId(hWnd, nullptr) == self)
            windows.push_back(hWnd);
    }
    return windows;
}

bool AddPermanent(HWND hWnd, CWnd* pWnd)
{
    std::unique_lock lock(g_mapLock);
    // An existing entry is kept and false returned, so one window cannot have two permanent
    // objects.
    return Permanent().emplace(hWnd, pWnd).second;
}

void RemovePermanent(HWND hWnd)
{
    std::unique_lock lock(g_mapLock);
    Permanent().erase(hWnd);
}

void AddOrphan(HWND hWnd, WNDPROC pfnSuper)
{
    std::unique_lock lock(g_mapLock);
    // Unlike AddPermanent, this replaces an earlier entry for the same window.
    Orphans()[hWnd] = pfnSuper;
}

WNDPROC TakeOrphan(HWND hWnd, bool remove)
{
    // Exclusive even when remove is false, because the same path may erase the entry.
    std::unique_lock lock(g_mapLock);
    auto it = Orphans().find(hWnd);
    if (it == Orphans().end())
        return nullptr;
    WNDPROC proc = it->second;
    if (remove)
        Orphans().erase(it);
    return proc;
}

void RegisterTempCleanup(void (*cleanup)())
{
    ThreadStore::Get<TempCleanups>().list.push_back(cleanup);
}

}  // namespace vaz_afx

void AfxDeleteTempMaps()
{
    // Each registered type clears its own map, so one call empties them all.
    for (auto cleanup : vaz_afx::ThreadStore::Get<vaz_afx::TempCleanups>().list)
        cleanup();
}

using CTempWndMap = vaz_afx::TempMap<CWnd, CWnd, HWND, &CWnd::m_hWnd>;

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? vaz_afx::LookupPermanent(hWnd) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = vaz_afx::LookupPermanent(hWnd))
        return pWnd;
    return CTempWndMap::FromHandle(hWnd);
}

void CWnd::DeleteTempMap()
{
    AfxDeleteTempMaps();
}

HWND CWnd::SafeHandle(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    CTempWndMap::Remove(hWndNew);  // a permanent object supersedes a temporary one
    if (!vaz_afx::AddPermanent(hWndNew, this))
        return FALSE;
    // Set only once the map has accepted the window, so a failed Attach leaves this object empty.
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd)
        vaz_afx::RemovePermanent(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}
