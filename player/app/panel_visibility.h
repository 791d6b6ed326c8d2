// Whether a floating panel of the view exists and is on screen.
#pragma once

#include "platform/mfcwin/afxwin.h"

inline bool IsPanelShown(const CWnd* panel)
{
    return panel && panel->GetSafeHwnd() && ::IsWindowVisible(panel->GetSafeHwnd());
}
