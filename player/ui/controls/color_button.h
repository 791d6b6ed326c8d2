#pragma once
// A push button that shows a colour swatch over its normal face.
#include "platform/mfcwin/afxwin.h"

class CColorButton : public CButton {
    DECLARE_DYNAMIC(CColorButton)

public:
    // The caller invalidates the button.
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_color = RGB(255, 255, 255);
};
