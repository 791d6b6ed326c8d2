#pragma once
// A small key editor that the menu list keeps hidden inside itself: shown at
// a point, it takes a key; a click elsewhere, Enter or Escape hides it, and
// it is dragged by any point inside.
#include "platform/mfcwin/afxwin.h"
#include "player/ui/controls/key_code_edit.h"

class CDlgPopupShortcut : public CDialog {
public:
    CDlgPopupShortcut();

    // Moves to the screen point, clears the key and shows itself; with fit,
    // first sizes itself around its controls.
    void ShowAt(POINT screen, bool fit);
    void Hide();
    // Escape hides the editor here, also over a captured key.
    class CaptureBox : public CKeyCodeEdit {
    public:
        BOOL PreTranslateMessage(MSG* msg) override;
    };
    CaptureBox& GetCaptureBox() { return m_capture; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }

private:
    void FitToControls();
    void OnLeftDown(POINT point);
    void OnDrag(POINT point);

    CaptureBox m_capture;
    bool m_dragging = false;
    POINT m_dragFrom{};
};
