/*
 * Hosts the control, shows its mouse input to the parent window first and turns its numbered
 * events into virtual hooks. OnControlEvent converts the event's arguments and calls the matching
 * hook, then hands the event on to the base class. String arguments reach a hook as fresh copies,
 * so an override of FSCommand or FlashCall has to free them or call the version here.
 */
#include "player/playback/flash_window.h"

const CLSID CFlash::kControlClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

namespace {

constexpr DISPID kEventReadyState = -609;
constexpr DISPID kEventProgress = 1958;
constexpr DISPID kEventCommand = 150;
constexpr DISPID kEventCall = 197;

// Argument i of an event in call order (DISPPARAMS holds them last first).
VARIANT* Argument(DISPPARAMS* params, UINT i)
{
    // The array is reversed, so with two arguments number 0 is rgvarg[1] and number 1 is
    // rgvarg[0].
    return params && i < params->cArgs ? &params->rgvarg[params->cArgs - 1 - i] : nullptr;
}

long LongArgument(DISPPARAMS* params, UINT i)
{
    VARIANT value;
    ::VariantInit(&value);
    VARIANT* arg = Argument(params, i);
    if (!arg || FAILED(::VariantChangeType(&value, arg, 0, VT_I4)))
        return 0;
    return value.lVal;
}

// A copy the hook frees.
BSTR StringArgument(DISPPARAMS* params, UINT i)
{
    VARIANT value;
    ::VariantInit(&value);
    VARIANT* arg = Argument(params, i);
    // A missing or unconvertible argument still gives an allocated string, so the hook can read
    // and free it without a special case.
    if (!arg || FAILED(::VariantChangeType(&value, arg, 0, VT_BSTR)))
        return ::SysAllocString(L"");
    return value.bstrVal;
}

}  // namespace

BOOL CFlash::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(kControlClassId, lpszWindowName, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                         pParentWnd, nID);
}

BOOL CFlash::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_MOUSEMOVE && pMsg->message <= 0x20D) {
        if (HWND parent = ::GetParent(m_hWnd)) {
            ::SendMessageW(parent, pMsg->message, pMsg->wParam, pMsg->lParam);
            if (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONUP)
                return TRUE;
        }
        // FALSE lets the message go on to the control as well; the base class's translation is
        // skipped for the mouse range.
        return FALSE;
    }
    return COleControlWnd::PreTranslateMessage(pMsg);
}

BOOL CFlash::OnControlEvent(DISPID dispid, DISPPARAMS* params)
{
    switch (dispid) {
    case kEventReadyState: OnReadyStateChange(LongArgument(params, 0)); break;
    case kEventProgress: OnProgress(LongArgument(params, 0)); break;
    case kEventCommand: FSCommand(StringArgument(params, 0), StringArgument(params, 1)); break;
    case kEventCall: FlashCall(StringArgument(params, 0)); break;
    default: break;
    }
    return COleControlWnd::OnControlEvent(dispid, params);
}

void CFlash::FSCommand(BSTR command, BSTR args)
{
    ::SysFreeString(command);
    ::SysFreeString(args);
}

void CFlash::FlashCall(BSTR request)
{
    ::SysFreeString(request);
}
