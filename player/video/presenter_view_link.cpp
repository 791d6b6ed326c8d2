/*
 * Keeps the view's window handle in an atomic shared across threads.
 */
#include "player/video/presenter_view_link.h"

#include <atomic>

namespace {
std::atomic<HWND> g_view{nullptr};
}

void SetPresenterViewWindow(HWND view)
{
    g_view.store(view);
}

HWND PresenterViewWindow()
{
    return g_view.load();
}
