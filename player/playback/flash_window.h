// The window that hosts the Flash control in the play view. Mouse messages
// over the movie go to the parent first; right buttons stop there, so the
// view's menu opens instead of the control's.
#pragma once

#include "platform/mfcwin/olecontrol.h"

class CFlash : public COleControlWnd {
public:
    static const CLSID kControlClassId;

    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnControlEvent(DISPID dispid, DISPPARAMS* params) override;

    // The control's events; the strings belong to the hook.
    virtual void OnReadyStateChange(long /*state*/) {}
    virtual void OnProgress(long /*percent*/) {}
    virtual void FSCommand(BSTR command, BSTR args);
    virtual void FlashCall(BSTR request);
};
