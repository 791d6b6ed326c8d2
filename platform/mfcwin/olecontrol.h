#pragma once
// Hosting an ActiveX control in a child window: the window creates the
// control by class id, activates it in place inside itself, listens to the
// control's default event interface and calls it by dispatch id. A control
// that reports an error from a call raises a COleDispatchException.
#include "platform/mfcwin/wnd.h"
#include "platform/mfc/afxexcept.h"

#include <oaidl.h>
#include <ocidl.h>
#include <oleidl.h>

// Parameter type strings of InvokeHelper, one byte per parameter.
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"

class COleDispatchException : public CException {
public:
    COleDispatchException(SCODE code, const wchar_t* description) : m_scError(code), m_strDescription(description)
    {}
    SCODE m_scError;
    CString m_strDescription;
};

class COleControlWnd : public CWnd {
public:
    COleControlWnd() = default;
    ~COleControlWnd() override;

    // Creates the host window and the control in it; FALSE when the class is
    // not there or refuses to be activated in place (the window is gone then).
    BOOL CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);
    // Calls the control; parameters as the type string gives them (long for
    // VTS_I4, LPCWSTR for VTS_BSTR). vtRet VT_I4 writes a long, VT_BSTR a
    // CString, VT_EMPTY nothing. Throws COleDispatchException* on failure.
    void InvokeHelper(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...);
    void SetProperty(DISPID dispid, VARTYPE vtProp, ...);
    void GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp);

    IDispatch* GetControlDispatch() const { return m_dispatch; }
    HWND GetControlWindow() const;

    // An event of the control (arguments in reverse order, as DISPPARAMS
    // holds them); TRUE when it was taken.
    virtual BOOL OnControlEvent(DISPID dispid, DISPPARAMS* params);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    class Site;
    void ReleaseControl();

    Site* m_site = nullptr;
    IOleObject* m_object = nullptr;
    IOleInPlaceObject* m_inPlace = nullptr;
    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_events = nullptr;
    DWORD m_eventCookie = 0;
};
