#include "overlay/d3dui/d3d_framework.h"

#include <algorithm>

namespace {

D3DWindow* NearestFrame(D3DWindow* window)
{
    for (D3DWindow* w = window; w; w = w->Parent())
        if (w->HasStyle(kMovableFrame))
            return w;
    return nullptr;
}

}  // namespace

void D3DModalStack::Remove(D3DWindow* dialog)
{
    auto it = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    if (it != dialogs_.end())
        dialogs_.erase(it);
}

D3DWindow* D3DMouseCapture::BeginDrag(D3DWindow* target, int x, int y, UINT edgeFlags)
{
    D3DWindow* previous = window;
    window = target;
    start = {x, y};
    edges = edgeFlags;
    frame = {};
    if (D3DWindow* f = NearestFrame(target))
        f->GetWindowRect(&frame);
    return previous;
}

void D3DMouseCapture::Clear()
{
    window = nullptr;
    start = {};
    edges = 0;
}

bool D3DMouseCapture::DragFrame(int x, int y)
{
    D3DWindow* f = NearestFrame(window);
    if (f) {
        int dx = x - start.x, dy = y - start.y;
        // The frame rectangle follows the pointer even past the minimum size,
        // so the edge meets the pointer again on the way back.
        if (edges & kEdgeLeft) frame.left += dx;
        if (edges & kEdgeRight) frame.right += dx;
        if (edges & kEdgeTop) frame.top += dy;
        if (edges & kEdgeBottom) frame.bottom += dy;
        f->SetWindowPos(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    }
    start = {x, y};
    return f != nullptr;
}

bool D3DMouseCapture::DragWindow(int x, int y)
{
    if (!window)
        return false;
    switch (window->Kind()) {
    case kPlainKind: case kStaticKind: case kSliderKind: case kDialogKind: case kScrollBarKind: case kGroupKind:
        if (window->MoveBy(x - start.x, y - start.y, POINT{x, y})) {
            start = {x, y};
            return true;
        }
        return false;
    default:
        return false;
    }
}
