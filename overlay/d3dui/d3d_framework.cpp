#include "overlay/d3dui/d3d_framework.h"

#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"

#include <d3d9.h>

namespace {

D3DFramework* g_framework = nullptr;

bool InRect(const RECT& r, POINT p)
{
    return PtInRect(&r, p) != FALSE;
}

bool Inside(const D3DWindow* container, const D3DWindow* window)
{
    return container && window && (container == window || container->IsChild(window, true));
}

bool ShowCursorAlways()
{
    auto setting = GetD3DUiNeighbours().showCursorAlways;
    return setting && setting();
}

UINT EdgesAt(const RECT& r, POINT p)
{
    if (!InRect(r, p))
        return 0;
    UINT edges = 0;
    bool left8 = p.x < r.left + 8, right8 = p.x >= r.right - 8;
    bool top8 = p.y < r.top + 8, bottom8 = p.y >= r.bottom - 8;
    if (left8 && top8) edges |= kEdgeLeft | kEdgeTop;
    if (left8 && bottom8) edges |= kEdgeLeft | kEdgeBottom;
    if (right8 && top8) edges |= kEdgeRight | kEdgeTop;
    if (right8 && bottom8) edges |= kEdgeRight | kEdgeBottom;
    if (edges)
        return edges;
    if (p.x < r.left + 3) edges |= kEdgeLeft;
    if (p.y < r.top + 3) edges |= kEdgeTop;
    if (p.x >= r.right - 3) edges |= kEdgeRight;
    if (p.y >= r.bottom - 3) edges |= kEdgeBottom;
    return edges;
}

int ShapeOf(UINT edges)
{
    switch (edges) {
    case 1: case 4: return kCursorSizeWE;
    case 2: case 8: return kCursorSizeNS;
    case 3: case 12: return kCursorSizeNWSE;
    case 6: case 9: return kCursorSizeNESW;
    default: return kCursorArrow;
    }
}

void CollectTopmost(D3DWindow* window, std::vector<D3DWindow*>& out)
{
    for (D3DWindow* child : window->Children())
        CollectTopmost(child, out);
    if (window->HasStyle(kTopmost))
        out.push_back(window);
}

}  // namespace

D3DFramework* GetD3DFramework()
{
    return g_framework;
}

D3DFramework::D3DFramework() : root_(kPlainKind)
{
    root_.SetKind(kRootKind);
    g_framework = this;
}

D3DFramework::~D3DFramework()
{
    if (g_framework == this)
        g_framework = nullptr;
}

void D3DFramework::ClaimProcessRoot()
{
    if (!g_framework || !g_framework->IsInitialised())
        g_framework = this;
}

void D3DFramework::RunAtNextFrame(std::function<void()> work)
{
    ScopedTreeLock tree;
    nextFrame_.push_back(std::move(work));
}

void D3DFramework::RunNextFrameWork()
{
    ScopedTreeLock tree;
    while (!nextFrame_.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(nextFrame_);
        for (auto& step : work)
            step();
    }
}

D3DResLoader* D3DFramework::GetResLoader()
{
    return renderer_ ? renderer_->GetResLoader() : nullptr;
}

D3DWindow* D3DFramework::SetFocus(D3DWindow* window)
{
    D3DWindow* old = focus_;
    if (window == focus_ || !root_.IsDescendant(window))
        return old;
    if (old)
        old->OnKillFocus();
    focus_ = window;
    window->OnSetFocus();
    return old;
}

D3DWindow* D3DFramework::HitTest(POINT point)
{
    D3DWindow* modal = ModalDialog();
    D3DWindow* found = (modal ? modal : &root_)->HitTest(point);
    if (!found && modal && InRect(modal->Rect(), point))
        found = modal;
    return found;
}

bool D3DFramework::IsModal(const D3DWindow* window) const
{
    return window == ModalDialog();
}

void D3DFramework::RaiseTopmostWindows()
{
    std::vector<D3DWindow*> topmost;
    CollectTopmost(&root_, topmost);
    for (D3DWindow* w : topmost)
        root_.BringToTop(w);
}

void D3DFramework::CloseMenus(D3DWindow* window)
{
    while (window && window->Kind() == kMenuKind) {
        window->Hide();
        window = window->Parent();
    }
}

int D3DFramework::SendInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = {};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return HandleMessage(m);
}

UINT D3DFramework::FrameEdges(POINT point, D3DWindow* window, D3DWindow** frame)
{
    for (D3DWindow* w = window; w && w != &root_; w = w->HasStyle(kChild) ? w->Parent() : nullptr) {
        if (!w->HasStyle(kMovableFrame))
            continue;
        if (UINT edges = EdgesAt(w->Rect(), point)) {
            *frame = w;
            return edges;
        }
    }
    *frame = window;
    return 0;
}

int D3DFramework::HandleMessage(const MSG& m)
{
    ScopedTreeLock tree;
    if (root_.Children().empty() || !HasDevice())
        return 0;
    UINT message = m.message;
    if ((message >= WM_MOUSEMOVE && message <= 526) || message == WM_NCMOUSEMOVE)
        return MouseRoutine(message, m.wParam, m.lParam);
    if (message >= WM_KEYDOWN && message <= 265) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            auto toggle = GetD3DUiNeighbours().isOverlayToggleKey;
            if (toggle && toggle(m.wParam))
                return 0;
        }
        return KeyRoutine(message, m.wParam, m.lParam);
    }
    if ((message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) || message == WM_IME_SETCONTEXT ||
        message == WM_IME_NOTIFY)
        return KeyRoutine(message, m.wParam, m.lParam);
    if (message == WM_SETCURSOR)
        CursorRoutine();
    return 0;
}

int D3DFramework::KeyRoutine(UINT message, WPARAM wParam, LPARAM lParam)
{
    D3DWindow* modal = ModalDialog();
    D3DWindow* target = (!modal || modal->IsChild(focus_, true)) ? focus_ : modal;
    if (!target || !target->IsWindowVisible())
        return 0;
    target->DispatchMessage(message, wParam, lParam);
    return 1;
}

void D3DFramework::HoverTrack()
{
    D3DWindow* windows[2] = {HitTest(last_), HitTest(current_)};
    POINT points[2] = {last_, current_};
    for (int i = 0; i < 2; ++i) {
        if (!windows[i])
            continue;
        D3DWindow* frame = nullptr;
        if (FrameEdges(points[i], windows[i], &frame) && frame->IsChild(windows[i], true))
            windows[i] = frame;
    }
    if (windows[0] == windows[1])
        return;
    if (windows[1])
        windows[1]->OnMouseEnter(current_);
    if (windows[0])
        windows[0]->OnMouseLeave(current_);
}

void D3DFramework::UpdateCursorShape()
{
    D3DWindow* w = root_.WindowFromPoint(current_);
    if (!w)
        return;
    cursorInside_ = true;
    cursorShape_ = kCursorArrow;
    D3DWindow* frame = nullptr;
    UINT edges = FrameEdges(current_, w, &frame);
    D3DWindow* modal = ModalDialog();
    if (!modal || frame == modal)
        cursorShape_ = ShapeOf(edges);
}

void D3DFramework::BeginDragOn(D3DWindow* window)
{
    D3DWindow* frame = nullptr;
    if (UINT edges = FrameEdges(current_, window, &frame)) {
        capture_.BeginDrag(window, current_.x, current_.y, edges);
        return;
    }
    if (window->Kind() == kPlainKind || window->Kind() == kDialogKind) {
        RECT caption;
        window->GetCaptionRect(&caption);
        if (window->HasStyle(kCaption) && InRect(caption, current_))
            capture_.BeginDrag(window, current_.x, current_.y, 0);
        return;
    }
    capture_.BeginDrag(window, current_.x, current_.y, 0);
}

int D3DFramework::MouseRoutine(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCMOUSEMOVE) {
        if (savedCursor_)
            ::SetCursor(savedCursor_);
        return 0;
    }
    current_ = {static_cast<INT16>(LOWORD(lParam)), static_cast<INT16>(HIWORD(lParam))};
    // A drag that began over the game stays with the game.
    if (message == WM_MOUSEMOVE && wParam != 0 && !root_.WindowFromPoint(last_))
        return 0;

    D3DWindow* modal = ModalDialog();
    D3DWindow* target = focus_;
    D3DWindow* pressed = nullptr;  // the widget a press or double click fell on
    bool press = false;

    switch (message) {
    case WM_MOUSEMOVE:
        if (current_.x == last_.x && current_.y == last_.y)
            return 0;
        if (capture_.window) {
            if (!modal || Inside(modal, capture_.window)) {
                if (capture_.edges)
                    capture_.DragFrame(current_.x, current_.y);
                else
                    capture_.DragWindow(current_.x, current_.y);
            }
        } else if (wParam == 0) {
            HoverTrack();
        }
        if (!(wParam & MK_LBUTTON))
            UpdateCursorShape();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        press = true;
        if (!focus_)
            focus_ = modal;
        target = focus_;
        D3DWindow* under = HitTest(current_);
        pressed = root_.WindowFromPoint(current_);
        if (!under) {
            CloseMenus(focus_);
            if (!Inside(modal, focus_)) {
                if (focus_)
                    focus_->OnKillFocus();
                focus_ = nullptr;
            }
            target = nullptr;
        } else if (under != focus_) {
            if (under->Kind() != kMenuKind)
                CloseMenus(focus_);
            if (focus_ && !focus_->IsChild(under, true))
                focus_->OnKillFocus();
            focus_ = under;
            target = under;
            under->OnSetFocus();
            root_.BringToTop(under);
            RaiseTopmostWindows();
        }
        if (message == WM_LBUTTONDOWN) {
            if (!modal) {
                if (focus_) {
                    D3DWindow* frame = nullptr;
                    FrameEdges(current_, focus_, &frame);
                    bool frameOfFocus = frame != focus_ && frame->HasStyle(kMovableFrame) &&
                                        focus_->Parent() == frame;
                    BeginDragOn(frameOfFocus ? frame : focus_);
                }
            } else if (Inside(modal, under)) {
                BeginDragOn(under);
            }
        }
        RaiseTopmostWindows();
        break;
    }
    case WM_LBUTTONUP:
        capture_.Clear();
        UpdateCursorShape();
        break;
    case WM_LBUTTONDBLCLK: {
        press = true;
        D3DWindow* under = HitTest(current_);
        pressed = root_.WindowFromPoint(current_);
        if (!under || under->Kind() != kMenuKind)
            CloseMenus(focus_);
        if (under) {
            focus_ = under;
            target = under;
        } else if (!Inside(modal, focus_)) {
            if (focus_)
                focus_->OnKillFocus();
            focus_ = nullptr;
            target = nullptr;
        } else {
            target = nullptr;
        }
        break;
    }
    case WM_RBUTTONUP:
        if (focus_ && focus_->Kind() == kMenuKind && !InRect(focus_->Rect(), current_))
            CloseMenus(focus_);
        break;
    case WM_MOUSEWHEEL:
        if (focus_ && focus_->Kind() == kMenuKind)
            break;
        ScreenToClient(deviceWindow_, &current_);
        if (D3DWindow* under = HitTest(current_)) {
            if (under != focus_) {
                if (!modal) {
                    if (focus_)
                        focus_->OnKillFocus();
                    focus_ = under;
                    under->OnSetFocus();
                } else if (Inside(modal, under)) {
                    focus_ = under;
                }
            }
        } else {
            last_ = current_;
            return 0;
        }
        break;
    default:
        break;
    }

    if (target && target->IsWindowVisible() && target->IsWindowEnabled()) {
        const RECT& r = target->Rect();
        target->DispatchMessage(message, wParam, MAKELPARAM(current_.x - r.left, current_.y - r.top));
    }

    last_ = current_;
    if (press && modal && pressed && !Inside(modal, pressed)) {
        D3DWindow* reference = target ? target : focus_;
        if (!reference || !InRect(reference->Rect(), current_)) {
            modal->SetBlinkCount(10);
            MessageBeep(static_cast<UINT>(-1));
        }
    }
    D3DWindow* hit = HitTest(current_);
    return hit && InRect(hit->Rect(), current_) ? 1 : 0;
}

void D3DFramework::CursorRoutine()
{
    auto ask = [this](D3DWindow* w, int shape) {
        for (; w; w = w->Parent()) {
            if (w->OnSetCursor(shape)) {
                // A second hide returns no cursor; keep the one saved first.
                if (HCURSOR previous = ::SetCursor(nullptr))
                    savedCursor_ = previous;
                return true;
            }
        }
        return false;
    };
    D3DWindow* under = HitTest(current_);
    if (under) {
        if (ask(under, cursorShape_))
            return;
    } else if (playerWindow_ && ShowCursorAlways()) {
        if (ask(playerWindow_, 0))
            return;
    }
    if (savedCursor_)
        ::SetCursor(savedCursor_);
}

HRESULT D3DFramework::DrawWindowTree(D3DWindow* window, int pass)
{
    if (!window->HasStyle(kVisible) || (window->HasStyle(kChild) && window->Parent() &&
                                        !window->Parent()->IsWindowVisible()))
        return 0;
    HRESULT hr = window->Paint(painter_ ? painter_ : renderer_);
    if (FAILED(hr))
        return hr;
    for (D3DWindow* child : std::vector<D3DWindow*>(window->Children())) {
        hr = DrawWindowTree(child, pass);
        if (FAILED(hr))
            return hr;
    }
    return 0;
}

HRESULT D3DFramework::DrawCursor()
{
    if (!cursorVisible_ || !root_.IsWindowVisible())
        return 0;
    D3DWindow* under = root_.WindowFromPoint(current_);
    int shape = cursorShape_;
    if (ShowCursorAlways()) {
        if (!under)
            shape = kCursorArrow;
    } else if (!under) {
        cursorInside_ = false;
        return 0;
    } else {
        cursorInside_ = true;
    }
    D3DResLoader* loader = GetResLoader();
    if (!loader)
        return 0;
    ImageRef image = cursorImage_;
    if (image == kNoImage && GetD3DUiNeighbours().skinCursorImage)
        image = GetD3DUiNeighbours().skinCursorImage();
    D3DTexture* picture = image != kNoImage ? loader->GetTexture(image) : nullptr;
    if (!picture)
        picture = loader->GetBuiltinTexture(kBuiltinCursorStrip);
    if (!picture)
        return 0;
    int width = static_cast<int>(picture->ImageWidth()), height = static_cast<int>(picture->ImageHeight());
    int cell = width / 5;
    RECT source = {shape * cell, 0, shape * cell + cell, height};
    POINT p = current_;
    RECT dest = shape == kCursorArrow ? RECT{p.x, p.y, p.x + cell, p.y + height}
                                      : RECT{p.x - width / 10, p.y - height / 2, p.x + width / 10, p.y + height / 2};
    return renderer_->DrawTexture(picture, dest, &source, true);
}

void D3DFramework::Render(double, float)
{
    ScopedTreeLock tree;
    if (!HasDevice() || !renderer_ || root_.Children().empty())
        return;
    HRESULT hr = renderer_->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        OnLostDevice();
        return;
    }
    if (hr == D3DERR_DEVICENOTRESET) {
        OnResetDevice(nullptr);
        return;
    }
    if (FAILED(hr))
        return;
    RunNextFrameWork();
    if (FAILED(renderer_->BeginDraw()))
        return;
    // The tree paints into a recording; what did not change since the last
    // frame comes from the layers the renderer keeps.
    D3DRecordingRenderer recording(renderer_);
    painter_ = &recording;
    frameNumber_ = ++framesDrawn_ ? framesDrawn_ : ++framesDrawn_;
    DrawWindowTree(&root_, 0);
    DrawWindowTree(&root_, 1);
    if (D3DWindow* modal = ModalDialog())
        DrawWindowTree(modal, 0);
    if (openMenu_)
        DrawWindowTree(openMenu_, 0);
    frameNumber_ = 0;
    painter_ = nullptr;
    layers_.Present(*renderer_, recording.Ops());
    DrawCursor();
    renderer_->EndDraw();
}

void D3DFramework::TreeLostDevice(D3DWindow* window)
{
    for (D3DWindow* child : std::vector<D3DWindow*>(window->Children()))
        TreeLostDevice(child);
    window->OnLostDevice(renderer_);
}

void D3DFramework::TreeResetDevice(D3DWindow* window)
{
    for (D3DWindow* child : std::vector<D3DWindow*>(window->Children()))
        TreeResetDevice(child);
    window->OnResetDevice(renderer_);
}

void D3DFramework::DestroyTree(D3DWindow* window)
{
    std::vector<D3DWindow*> children = window->Children();
    for (D3DWindow* child : children)
        DestroyTree(child);
    window->OnDestroy();
    window->ClearChildren();
}

void D3DFramework::Shutdown()
{
    ScopedTreeLock tree;
    nextFrame_.clear();
    layers_.Invalidate();
    DestroyTree(&root_);
    focus_ = nullptr;
    openMenu_ = nullptr;
    capture_.Clear();
    delete renderer_;
    renderer_ = nullptr;
}

void D3DFramework::Uninitialize()
{
    Shutdown();
    initialised_ = false;
}
