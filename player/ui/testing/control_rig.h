#pragma once
// A visible parent window for the common controls that records what the
// controls tell it, a bounded pump through the class library's
// pre-translation, and real mouse clicks and key states.
#include <vector>

#include "platform/mfcwin/afxwin.h"

namespace UiTest {

struct Told {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class ControlParent : public CWnd {
public:
    ControlParent(int width = 400, int height = 300);
    ~ControlParent() override;
    std::vector<Told> Heard(UINT message) const;
    void Forget() { told_.clear(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<Told> told_;
};

// Dispatches what is queued for this thread for about the given time.
void PumpFor(DWORD ms);
// Presses and releases the left button at the window's client point through
// the system's input queue (the cursor moves there first).
void RealClick(HWND window, POINT client);
// Moves the cursor to the window's client point through the input queue; a
// button held stays held (RealButton).
void RealMove(HWND window, POINT client);
void RealButton(bool down);
// Sets the keyboard state of the keys as held (true) or up.
void HoldKeys(std::initializer_list<std::pair<BYTE, bool>> keys);
// The colour of a window's client pixel as it stands on the window's surface.
COLORREF ClientPixel(HWND window, int x, int y);

}  // namespace UiTest
