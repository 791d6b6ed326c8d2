#include "overlay/client/overlay_content.h"

namespace {
OverlayContent g_content;
}

void BindOverlayContent(const OverlayContent& content)
{
    g_content = content;
}

const OverlayContent& GetOverlayContent()
{
    return g_content;
}
