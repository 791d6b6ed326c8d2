/*
 * Holds one counted reference to a Direct3D 9 object behind a lock, so threads can replace it or
 * take their own reference.
 */
#include "framework/dshow/kept_direct3d.h"

#include <d3d9.h>

#include <mutex>

namespace {

std::mutex g_lock;
IDirect3D9* g_kept = nullptr;

}  // namespace

void KeepDirect3D9(IDirect3D9* d3d)
{
    // The new reference is taken before the old one goes, so keeping the same object again cannot
    // destroy it.
    if (d3d)
        d3d->AddRef();
    IDirect3D9* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        old = g_kept;
        g_kept = d3d;
    }
    if (old)
        old->Release();
}

IDirect3D9* TakeKeptDirect3D9()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_kept)
        g_kept->AddRef();
    return g_kept;
}
