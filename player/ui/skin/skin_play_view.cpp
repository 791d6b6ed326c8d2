/*
 * Keeps one pointer to the registered play view, which is null while none is set.
 */
#include "player/ui/skin/skin_play_view.h"

namespace KW::Window::UI {
namespace {
SkinPlayView* g_view = nullptr;  // UI thread only
}

void SetSkinPlayView(SkinPlayView* view)
{
    g_view = view;
}

SkinPlayView* GetSkinPlayView()
{
    return g_view;
}

}  // namespace KW::Window::UI
