#include "overlay/view/render_wnd.h"

namespace {
constexpr DWORD kFourCCYUY2 = 0x32595559;  // "YUY2"
}  // namespace

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/view/content_mouse.h"
#include "overlay/view/xelo_view.h"

void ComputeLetterbox(int W, int H, int w, int h, int* widthAdjust, int* heightAdjust)
{
    int fullHeightWidth = h ? w * H / h : 0;
    int fullWidthHeight = w ? h * W / w : 0;
    if (W < fullHeightWidth) {
        *heightAdjust = fullWidthHeight - H;
        *widthAdjust = 0;
    } else {
        *widthAdjust = fullHeightWidth - W;
        *heightAdjust = 0;
    }
}

RenderWnd::RenderWnd() : D3DWindow(kPlainKind) {}

RenderWnd::~RenderWnd()
{
    reader_.Close();
}

int RenderWnd::OnLButtonDblClk(WPARAM, POINT&)
{
    if (auto* view = dynamic_cast<XeloView*>(parent_))
        view->FitToVideo();
    return 1;
}

int RenderWnd::OnRButtonUp(WPARAM, POINT& point)
{
    return ContentMouse::ContextMenu(this, point);
}

int RenderWnd::OnMouseMove(WPARAM keys, POINT& point)
{
    return ContentMouse::Drag(this, keys, point);
}

int RenderWnd::OnMouseWheel(UINT16 delta, POINT&)
{
    return ContentMouse::Wheel(this, delta);
}

void RenderWnd::OnSize(int width, int)
{
    letterboxDirty_ = true;
    RECT r = rect_;
    int fontHeight = FontHeight(osd_.GetFont());
    RECT osdRect = osd_.Rect();
    int bottom = fontHeight ? r.top + 5 + fontHeight : osdRect.bottom;
    osd_.SetWindowRect(RECT{r.left + 5, r.top + 5, r.left + width + 5, bottom});
}

int RenderWnd::OnLostDevice(D3DWindowRenderer*)
{
    if (texture_)
        texture_->OnLostDevice();
    texture_.reset();
    previous_.reset();
    return 0;
}

int RenderWnd::OnResetDevice(D3DWindowRenderer*)
{
    // A dynamic texture cannot be restored: made again from the next frame.
    texture_.reset();
    previous_.reset();
    return 0;
}

bool RenderWnd::OnCreate()
{
    SetStyle(Style() | kChild);
    return osd_.Create(this, nullptr, -1, nullptr);
}

void RenderWnd::UpdateLetterbox()
{
    int w = texture_ ? static_cast<int>(texture_->ImageWidth()) : 0;
    int h = texture_ ? static_cast<int>(texture_->ImageHeight()) : 0;
    ComputeLetterbox(Width(), Height(), w, h, &widthAdjust_, &heightAdjust_);
    letterboxDirty_ = false;
}

void RenderWnd::ReadFrame(D3DWindowRenderer* renderer)
{
    // A writer that holds the mutex too long costs one frame, not the game.
    if (!reader_.Lock(kMutexWait))
        return;
    const KW::TxRenderPacket* header = reader_.Head();
    const BYTE* data = reader_.DataView();
    if (header && data && (header->frameCounter != lastCounter_ || !texture_)) {
        lastCounter_ = header->frameCounter;
        int width = header->width, height = header->height;
        DWORD format = header->format == kFourCCYUY2 ? kFourCCYUY2 : 22;  // else X8R8G8B8
        // A frame that would not fit the mapped view is skipped.
        uint64_t bytes = static_cast<uint64_t>(SourcePitch(format, width > 0 ? width : 0)) * (height > 0 ? height : 0);
        if (width > 0 && height > 0 && bytes <= reader_.DataSize()) {
            videoWidth_ = width;
            videoHeight_ = height;
            // A frame of the last one's size goes into the same texture.
            if (texture_ && texture_->ImageWidth() == static_cast<UINT>(width) &&
                texture_->ImageHeight() == static_cast<UINT>(height) &&
                SUCCEEDED(renderer->LoadTexture(texture_.get(), data, format))) {
                ++framesLoaded_;
            } else {
                previous_ = std::move(texture_);
                texture_.reset(renderer->CreateTexture(width, height, data, format, false, 0));
                if (texture_) {
                    texture_->SetLive(true);
                    ++texturesMade_;
                    letterboxDirty_ = true;
                }
            }
        }
    }
    reader_.Unlock();
}

HRESULT RenderWnd::DrawBackground(D3DWindowRenderer* renderer)
{
    if (!IsWindowVisible() || !IsWindowEnabled())
        return 0;
    HRESULT hr = renderer->FillRect(rect_, 0xff000000, false);
    if (FAILED(hr))
        return hr;
    if (!open_) {
        open_ = reader_.Open(KW::kTxRenderName);
        return 0;
    }
    // The tree is painted twice a frame: the frame is read once. Painted
    // outside a frame (0), it is read each time.
    D3DFramework* framework = renderer->GetFramework();
    unsigned frame = framework ? framework->FrameNumber() : 0;
    if (!frame || frame != readInFrame_ || !texture_)
        ReadFrame(renderer);
    readInFrame_ = frame;
    if (!texture_)
        return 0;
    if (letterboxDirty_)
        UpdateLetterbox();
    RECT source = {0, 0, static_cast<LONG>(texture_->ImageWidth()), static_cast<LONG>(texture_->ImageHeight())};
    RECT dest = {rect_.left - widthAdjust_ / 2, rect_.top - heightAdjust_ / 2, rect_.right + widthAdjust_ / 2,
                 rect_.bottom + heightAdjust_ / 2};
    return renderer->DrawTexture(texture_.get(), dest, &source, true);
}
