// The player window's size and place: fitting into the game's area, fit to
// the video, zoom, the framed and compact modes and the compact bars.
#include "overlay/view/xelo_view.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/settings/xos_option.h"
#include "overlay/skin/overlay_skin.h"
#include "overlay/view/xos_option_dlg.h"

using KW::System::Threading::Sync::ScopedLock;

bool XeloView::FitIntoGameWindow(RECT* r)
{
    D3DFramework* framework = GetD3DFramework();
    RECT area;
    SIZE screen;
    if (!framework || !GetClientRect(framework->DeviceWindow(), &area) || !framework->GetScreenSize(&screen))
        return false;
    int w = r->right - r->left, h = r->bottom - r->top;
    bool shrunk = false;
    if (area.right - area.left < w) {
        w = (area.right - area.left) / 2;
        shrunk = true;
    }
    if (area.bottom - area.top < h) {
        h = (area.bottom - area.top) / 2;
        shrunk = true;
    }
    int left = r->left;
    bool outside = false;
    if (r->right > area.right) {
        left = area.right - w;
        outside = true;
    } else if (r->left < area.left) {
        left = area.left;
        outside = true;
    }
    int top = r->top;
    bool moved = shrunk || outside;
    if (r->top < area.top) {
        top = area.top;
        moved = true;
    }
    if (r->bottom > area.bottom)
        top = area.bottom - h;
    else if (!moved)
        return false;
    *r = RECT{left, top, left + w, top + h};
    return true;
}

void XeloView::FitToVideo()
{
    if (!video_.IsWindowVisible() || !video_.IsWindowEnabled())
        return;
    RECT r = rect_;
    r.right += video_.WidthAdjust();
    r.bottom += video_.HeightAdjust();
    FitIntoGameWindow(&r);
    SetWindowRect(r);
}

void XeloView::Zoom(int percent)
{
    const RECT& video = video_.Rect();
    RECT r = rect_;
    r.right = percent * video_.VideoWidth() / 100 + video.left + (rect_.right - video.right);
    r.bottom = percent * video_.VideoHeight() / 100 + video.top + (rect_.bottom - video.bottom);
    FitIntoGameWindow(&r);
    SetWindowRect(r);
}

void XeloView::SetFrameMode(int mode, bool keepRect)
{
    ScopedLock lock(this);
    D3DSkinWnd* top = FindSkinWindow(L"top");
    D3DSkinWnd* control = FindSkinWindow(L"control");
    D3DSkinWnd* left = FindSkinWindow(L"left");
    D3DSkinWnd* right = FindSkinWindow(L"right");
    if (!top || !control || !left || !right)
        return;
    frameMode_ = mode;
    RECT r;
    if (mode == 1) {
        for (D3DSkinWnd* section : SkinWindows())
            section->Hide();
        r = logo_.Rect();
    } else {
        for (D3DSkinWnd* section : SkinWindows())
            section->Show();
        r = rect_;
        if (!keepRect) {
            r.top -= top->Height();
            r.bottom += control->Height();
            r.left -= left->Width();
            r.right += right->Width();
        }
    }
    FitIntoGameWindow(&r);
    SetWindowRect(r);
}

void XeloView::ToggleFrame()
{
    if (!settings_)
        return;
    bool wasKept = settings_->GetKeepFrame();
    settings_->SetKeepFrame(!wasKept);
    if (optionDlg_)
        optionDlg_->RefreshPage();
    SetFrameMode(wasKept ? 1 : 0, false);
}

void XeloView::RecalcChildren()
{
    std::vector<D3DWindow*> children;
    {
        ScopedLock lock(this);
        children = children_;
    }
    for (D3DWindow* child : children)
        if (child != &fileDialog_)
            child->RecalcLayout();
    if (frameMode_ != 1)
        return;
    for (D3DSkinWnd* section : SkinWindows())
        section->Hide();
    for (D3DWindow* content : {static_cast<D3DWindow*>(&logo_), static_cast<D3DWindow*>(&video_),
                               static_cast<D3DWindow*>(&loading_)})
        content->SetWindowRect(rect_);
}

void XeloView::UpdateCompactBars()
{
    D3DFramework* framework = GetD3DFramework();
    if (!framework || (framework->OpenMenu() && framework->OpenMenu()->Kind() == kMenuKind) ||
        framework->ModalDialog())
        return;
    POINT pt = framework->CurrentPoint();
    D3DWindow* under = framework->Root().WindowFromPoint(pt);
    bool overThis = under && (under == this || IsDescendant(under));
    for (const wchar_t* name : {L"top", L"control"}) {
        D3DSkinWnd* section = FindSkinWindow(name);
        if (!section)
            continue;
        // A hidden bar is not hit: its place is tested by its rectangle.
        if (overThis && PtInRect(&section->Rect(), pt))
            section->Show();
        else
            section->Hide();
    }
}
