/*
 * Answers size and position questions by turning them into calls on the inner renderer's
 * windowless control. Each query fetches the control, uses it and releases it, so nothing is
 * cached between calls. Without a control the result is E_NOTIMPL and the outputs stay as they
 * were. Reference counts and interface queries go to the wrapper's owner, so the facades have no
 * lifetime of their own.
 */
#include "player/video/vmr9_renderer_facades.h"

#include "player/video/vmr9_renderer_wrapper.h"

namespace {

// The inner's windowless control, asked at every call.
IVMRWindowlessControl9* Windowless(VMR9RendererWrapper* owner)
{
    // Stays null when there is no inner renderer or it lacks the interface. A non-null result
    // carries a reference that the caller must release.
    IVMRWindowlessControl9* control = nullptr;
    if (owner->Inner() &&
        FAILED(owner->Inner()->QueryInterface(IID_IVMRWindowlessControl9, reinterpret_cast<void**>(&control))))
        control = nullptr;
    return control;
}

// The callers read E_NOTIMPL as "no control" and leave their outputs alone. Any other result, even
// a failure, is passed on after the outputs are filled from a rectangle that began as zeros.
HRESULT Destination(VMR9RendererWrapper* owner, RECT* destination)
{
    IVMRWindowlessControl9* control = Windowless(owner);
    if (!control)
        return E_NOTIMPL;
    RECT source;
    const HRESULT hr = control->GetVideoPosition(&source, destination);
    control->Release();
    return hr;
}

}  // namespace

STDMETHODIMP VideoWindowFacade::QueryInterface(REFIID riid, void** ppv)
{
    // GetOwner is the controlling unknown: the outer object if the wrapper is aggregated,
    // otherwise the wrapper itself. Forwarding there keeps one COM identity for all the
    // interfaces.
    return m_owner->GetOwner()->QueryInterface(riid, ppv);
}
STDMETHODIMP_(ULONG) VideoWindowFacade::AddRef()
{
    return m_owner->GetOwner()->AddRef();
}
STDMETHODIMP_(ULONG) VideoWindowFacade::Release()
{
    return m_owner->GetOwner()->Release();
}

STDMETHODIMP VideoWindowFacade::get_Width(LONG* width)
{
    RECT r = {};
    const HRESULT hr = Destination(m_owner, &r);
    if (hr == E_NOTIMPL)
        return hr;
    if (width)
        *width = r.right - r.left;
    return hr;
}

STDMETHODIMP VideoWindowFacade::get_Height(LONG* height)
{
    RECT r = {};
    const HRESULT hr = Destination(m_owner, &r);
    if (hr == E_NOTIMPL)
        return hr;
    if (height)
        *height = r.bottom - r.top;
    return hr;
}

STDMETHODIMP BasicVideoFacade::QueryInterface(REFIID riid, void** ppv)
{
    return m_owner->GetOwner()->QueryInterface(riid, ppv);
}
STDMETHODIMP_(ULONG) BasicVideoFacade::AddRef()
{
    return m_owner->GetOwner()->AddRef();
}
STDMETHODIMP_(ULONG) BasicVideoFacade::Release()
{
    return m_owner->GetOwner()->Release();
}

STDMETHODIMP BasicVideoFacade::GetSourcePosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    if (left)
        *left = 0;
    if (top)
        *top = 0;
    return GetVideoSize(width, height);
}

STDMETHODIMP BasicVideoFacade::GetDestinationPosition(LONG* left, LONG* top, LONG* width, LONG* height)
{
    RECT r = {};
    const HRESULT hr = Destination(m_owner, &r);
    if (hr == E_NOTIMPL)
        return hr;
    if (left)
        *left = r.left;
    if (top)
        *top = r.top;
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
    return hr;
}

STDMETHODIMP BasicVideoFacade::GetVideoSize(LONG* width, LONG* height)
{
    IVMRWindowlessControl9* control = Windowless(m_owner);
    if (!control)
        return E_NOTIMPL;
    LONG w = 0, h = 0, ax = 0, ay = 0;
    const HRESULT hr = control->GetNativeVideoSize(&w, &h, &ax, &ay);
    control->Release();
    // The width is rebuilt from the height and the aspect ratio: 576 lines at 16:9 give 576 * 16 /
    // 9 = 1024, whatever the stored width. A zero ay keeps the native width and avoids a division
    // by zero.
    if (ay > 0)
        w = h * ax / ay;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return hr;
}

STDMETHODIMP BasicVideoFacade::GetPreferredAspectRatio(LONG* x, LONG* y)
{
    IVMRWindowlessControl9* control = Windowless(m_owner);
    if (!control)
        return E_NOTIMPL;
    LONG w = 0, h = 0, ax = 0, ay = 0;
    const HRESULT hr = control->GetNativeVideoSize(&w, &h, &ax, &ay);
    control->Release();
    if (x)
        *x = ax;
    if (y)
        *y = ay;
    return hr;
}
