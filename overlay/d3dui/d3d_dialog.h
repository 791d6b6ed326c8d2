// The base of every dialog the overlay draws inside the game. Modality is the
// framework's modal stack, not a loop: DoModal returns at once and the parent
// learns the result later through its OnCommand.
#pragma once

#include "overlay/d3dui/d3d_window.h"

class D3DModalStack;

enum : int { kDialogOk = 0, kDialogCancel = 1 };

class D3DDialog : public D3DWindow {
public:
    D3DDialog();

    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnCommand(int id, int code, bool bubble) override;
    void GetMinSize(int* width, int* height) override;
    bool OnCreate() override;
    HRESULT DrawCaption(D3DWindowRenderer* renderer, bool active) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;

    using D3DWindow::Create;
    // Attached at the parent's top-left corner with no size; the caller sizes it.
    virtual bool Create(int controlId, D3DWindow* parent);
    virtual bool InitDialog();
    virtual void OnCancel();
    virtual void OnOK();
    virtual bool DoModal(D3DModalStack* stack);
    virtual void EndModal(D3DModalStack* stack, int result);
    virtual bool OnInitDialog() { return true; }
    virtual bool LayoutControls() { return true; }

    // A mouse-move behaviour subclasses install so that a drag on any empty
    // spot moves the dialog; point is relative to the dialog.
    int DragOnMouseMove(WPARAM keys, const POINT& point);

private:
    // OK and Cancel end the dialog only while it is the oldest modal entry.
    void Finish(int result);
};
