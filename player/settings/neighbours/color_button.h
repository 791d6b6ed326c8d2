#pragma once
// The colour swatch button of the option dialogs.
#include <windows.h>

#include "platform/mfcwin/stdctrl.h"

class CColorButton : public CButton {
public:
    // The caller invalidates the button.
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color = 0;
};
