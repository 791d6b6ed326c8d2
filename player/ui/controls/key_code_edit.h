#pragma once
// The edit field in which the user presses a key combination to assign it as
// a shortcut: it captures the combination as a key code and shows its name
// instead of typed characters. Owners read and write m_dwKeyCode directly.
#include "platform/mfcwin/afxwin.h"

class CKeyCodeEdit : public CEdit {
    DECLARE_DYNAMIC(CKeyCodeEdit)

public:
    // Stores the code without changing the text.
    void SetKeyCode(DWORD code) { m_dwKeyCode = code; }
    // Shows the stored code's name, or "//common/none" for no combination.
    void UpdateText();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    DWORD m_dwKeyCode = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

private:
    void Capture(UINT key);
};
