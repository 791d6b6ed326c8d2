#include "overlay/d3dui/d3d_dialog.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>

namespace {

bool InTree(const D3DWindow* window)
{
    D3DFramework* framework = GetD3DFramework();
    return framework && framework->Root().IsDescendant(window);
}

}  // namespace

D3DDialog::D3DDialog() : D3DWindow(kDialogKind) {}

int D3DDialog::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN) {
        OnOK();
        return 1;
    }
    if (key == VK_ESCAPE) {
        OnCancel();
        return 1;
    }
    return 0;
}

int D3DDialog::OnCommand(int id, int code, bool bubble)
{
    if (id == kDialogOk) {
        OnOK();
        return 1;
    }
    if (id == kDialogCancel) {
        OnCancel();
        return 1;
    }
    if (bubble && parent_)
        return parent_->OnCommand(id, code, bubble);
    return 0;
}

void D3DDialog::GetMinSize(int* width, int* height)
{
    *width = std::max(*width, 200);
    *height = std::max(*height, 150);
}

bool D3DDialog::OnCreate()
{
    return InitDialog();
}

bool D3DDialog::Create(int controlId, D3DWindow* parent)
{
    return D3DWindow::Create(parent, nullptr, controlId, nullptr);
}

bool D3DDialog::InitDialog()
{
    if (!OnInitDialog())
        return false;
    return LayoutControls();
}

void D3DDialog::OnCancel()
{
    Finish(kDialogCancel);
}

void D3DDialog::OnOK()
{
    Finish(kDialogOk);
}

void D3DDialog::Finish(int result)
{
    D3DFramework* framework = GetD3DFramework();
    if (framework && framework->ModalDialog() == this)
        EndModal(&framework->ModalStack(), result);
    else
        Hide();
}

bool D3DDialog::DoModal(D3DModalStack* stack)
{
    if (!stack || !InTree(this))
        return false;
    D3DFramework* framework = GetD3DFramework();
    stack->Push(this);
    Show();
    framework->SetFocus(this);
    framework->Root().BringToTop(this);
    framework->RaiseTopmostWindows();
    return true;
}

void D3DDialog::EndModal(D3DModalStack* stack, int result)
{
    if (!stack || !InTree(this))
        return;
    Hide();
    if (parent_)
        parent_->OnCommand(controlId_, result, true);
    stack->Remove(this);
    stack->result = result;
}

int D3DDialog::DragOnMouseMove(WPARAM keys, const POINT& point)
{
    D3DFramework* framework = GetD3DFramework();
    if ((keys & MK_LBUTTON) && framework && framework->Capture().window != this)
        framework->Capture().BeginDrag(this, point.x + rect_.left, point.y + rect_.top, 0);
    return 1;
}

HRESULT D3DDialog::DrawCaption(D3DWindowRenderer* renderer, bool active)
{
    D3DFont* font = GetFont();
    if (text_.empty() || !font)
        return 0;
    RECT inner = {rect_.left + 5, rect_.top + 2, rect_.right - 5, rect_.top + kCaptionHeight - 2};
    HRESULT hr = renderer->FillRect(inner, background_, false);
    if (FAILED(hr))
        return hr;
    hr = renderer->DrawText(font, text_.c_str(), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            active ? 0xff000000 : 0xff909090);
    if (FAILED(hr))
        return hr;
    hr = renderer->DrawHLine(rect_.top + 22, rect_.left + 7, rect_.right - 7, 0xffc0c0c0, 1);
    if (FAILED(hr))
        return hr;
    return renderer->DrawHLine(rect_.top + 23, rect_.left + 7, rect_.right - 7, 0xffeeeeee, 1);
}

HRESULT D3DDialog::DrawBackground(D3DWindowRenderer* renderer)
{
    RECT r = rect_;
    if (!(style_ & kChild)) {
        HRESULT hr = renderer->FillRect(r, 0xffffffff, false);
        if (FAILED(hr))
            return hr;
        InflateRect(&r, -1, -1);
    }
    return renderer->FillRect(r, background_, false);
}
