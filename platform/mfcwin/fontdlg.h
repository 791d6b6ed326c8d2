#pragma once
// The system's font and colour dialogs. A caller that needs a hook sets
// CF_ENABLEHOOK (CC_ENABLEHOOK) and the hook procedure in m_cf (m_cc).
#include "platform/mfcwin/afxwin.h"

#include <commdlg.h>

class CFontDialog : public CDialog {
    DECLARE_DYNAMIC(CFontDialog)

public:
    explicit CFontDialog(LPLOGFONTW lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CHOOSEFONTW m_cf{};
    LOGFONTW m_lf{};

    INT_PTR DoModal() override;
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    void GetCurrentFont(LPLOGFONTW lplf) const { *lplf = m_lf; }
};

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)

public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLORW m_cc{};

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
    // The sixteen custom colours, shared by every colour dialog of the process.
    static COLORREF* GetSavedCustomColors();
};
