/*
 * Hosts one control per window through a reference-counted site object that the control calls
 * back. CreateControl makes the object, then the window, then the site, activates the control and
 * connects to its events; ReleaseControl takes all this down in a fixed order and can be run again
 * at no cost. Events come in through Site::Invoke and go to the virtual OnControlEvent. Calls go
 * out through CallDispatch, which InvokeHelper and SetProperty share and which turns a failed
 * HRESULT into a thrown exception.
 */
#include "platform/mfcwin/olecontrol.h"

#include <cstdarg>
#include <vector>

// The control's client and in-place site, and the sink of its events.
class COleControlWnd::Site : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    explicit Site(COleControlWnd* host) : m_host(host) {}

    void Detach() { m_host = nullptr; }
    // IID_NULL until CreateControl stores the control's event interface here, which it does before
    // Advise.
    IID m_eventIid = IID_NULL;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Each base brings its own IUnknown, so one is picked for good: COM identity needs the
        // same pointer for every IID_IUnknown query.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *ppv = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IDispatch || (riid == m_eventIid && riid != IID_NULL))
            *ppv = static_cast<IDispatch*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because m_refs is gone after the delete.
        const LONG refs = ::InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override { return *ppmk = nullptr, E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override { return *ppContainer = nullptr, E_NOINTERFACE; }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override
    {
        if (!phwnd)
            return E_POINTER;
        *phwnd = m_host ? m_host->m_hWnd : nullptr;
        // After Detach there is no window to report, so the call fails instead of succeeding with
        // null.
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return m_host ? S_OK : S_FALSE; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override
    {
        // No frame or document of its own: the host window is all there is.
        if (ppFrame)
            *ppFrame = nullptr;
        if (ppDoc)
            *ppDoc = nullptr;
        // Position and clip are both the whole client area, so a 300 by 200 host gives {0, 0, 300,
        // 200} twice; without a host both stay empty.
        RECT client = {};
        if (m_host)
            ::GetClientRect(m_host->m_hWnd, &client);
        if (lprcPosRect)
            *lprcPosRect = client;
        if (lprcClipRect)
            *lprcClipRect = client;
        if (lpFrameInfo) {
            lpFrameInfo->fMDIApp = FALSE;
            lpFrameInfo->hwndFrame = m_host ? m_host->m_hWnd : nullptr;
            lpFrameInfo->haccel = nullptr;
            lpFrameInfo->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override
    {
        // The control gets whatever rectangle it asks for, also as its clip. While DoVerb is still
        // running in CreateControl, m_inPlace is null and the request is passed over.
        if (m_host && m_host->m_inPlace && lprcPosRect)
            m_host->m_inPlace->SetObjectRects(lprcPosRect, lprcPosRect);
        return S_OK;
    }

    // IDispatch: the control's events.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override { return *pctinfo = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override { return *ppTInfo = nullptr, E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Gives OnControlEvent a non-null params even for an event without any; its BOOL result is
        // not passed on to the control.
        DISPPARAMS none = {};
        if (m_host)
            m_host->OnControlEvent(dispid, params ? params : &none);
        return S_OK;
    }

private:
    // Not owned. The control may hold the site longer than the host lives, so Detach clears this
    // and each use tests it.
    COleControlWnd* m_host;
    // Starts at 1 for the host's own reference, which ReleaseControl gives up.
    LONG m_refs = 1;
};

BEGIN_MESSAGE_MAP(COleControlWnd, CWnd)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

COleControlWnd::~COleControlWnd()
{
    // Covers a window that was never destroyed through OnDestroy; after OnDestroy the pointers are
    // null and nothing happens.
    ReleaseControl();
}

BOOL COleControlWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                   CWnd* pParentWnd, UINT nID)
{
    // An object can be used again: the former control goes first, so its pointers are not
    // overwritten.
    ReleaseControl();
    IOleObject* object = nullptr;
    // The control is created before the window, so an unregistered class leaves no window behind.
    if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&object))))
        return FALSE;
    if (!CreateEx(0, nullptr, lpszWindowName, dwStyle, rect, pParentWnd, nID)) {
        // m_object does not own the reference yet, so ReleaseControl would not drop it.
        object->Release();
        return FALSE;
    }
    m_object = object;
    m_site = new Site(this);
    // The site must be set before DoVerb, since the control asks it for the window and rectangles
    // while activating.
    m_object->SetClientSite(m_site);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, m_hWnd, &client))) {
        // OnDestroy normally releases the control here already; the next call then finds only null
        // pointers.
        DestroyWindow();
        ReleaseControl();
        return FALSE;
    }
    // Both interfaces are optional. Without the first, resizing does nothing and GetControlWindow
    // gives null; without the second, InvokeHelper throws.
    m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlace));
    m_object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_dispatch));

    // The events of the control's first (default) source interface.
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
        IEnumConnectionPoints* points = nullptr;
        if (SUCCEEDED(container->EnumConnectionPoints(&points)) && points) {
            IConnectionPoint* point = nullptr;
            if (points->Next(1, &point, nullptr) == S_OK && point) {
                // Must come before Advise, during which the control may query the sink for this
                // very id.
                point->GetConnectionInterface(&m_site->m_eventIid);
                // On success m_events takes over the reference from Next, and the cookie is valid
                // as long as m_events is set.
                if (SUCCEEDED(point->Advise(static_cast<IDispatch*>(m_site), &m_eventCookie)))
                    m_events = point;
                else
                    point->Release();
            }
            points->Release();
        }
        container->Release();
    }
    return TRUE;
}

HWND COleControlWnd::GetControlWindow() const
{
    HWND window = nullptr;
    if (m_inPlace)
        m_inPlace->GetWindow(&window);
    return window;
}

void COleControlWnd::ReleaseControl()
{
    // Events are cut off first, so that nothing the control fires while closing reaches the host.
    if (m_events) {
        m_events->Unadvise(m_eventCookie);
        m_events->Release();
        m_events = nullptr;
    }
    if (m_inPlace) {
        // Deactivation comes while the site is still attached, as the control may call it back.
        m_inPlace->InPlaceDeactivate();
        m_inPlace->Release();
        m_inPlace = nullptr;
    }
    if (m_dispatch) {
        m_dispatch->Release();
        m_dispatch = nullptr;
    }
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        // Makes the control drop its reference to the site; Detach below covers anyone who still
        // holds one.
        m_object->SetClientSite(nullptr);
        m_object->Release();
        m_object = nullptr;
    }
    if (m_site) {
        m_site->Detach();
        m_site->Release();
        m_site = nullptr;
    }
}

void COleControlWnd::OnSize(UINT, int cx, int cy)
{
    if (m_inPlace) {
        const RECT rect = {0, 0, cx, cy};
        m_inPlace->SetObjectRects(&rect, &rect);
    }
}

void COleControlWnd::OnDestroy()
{
    // WM_DESTROY arrives while the window and its children still exist, so the control can
    // deactivate in a live window.
    ReleaseControl();
    CWnd::OnDestroy();
}

BOOL COleControlWnd::OnControlEvent(DISPID, DISPPARAMS*)
{
    return FALSE;
}

namespace {

[[noreturn]] void ThrowDispatch(HRESULT hr, EXCEPINFO* info)
{
    CString description;
    if (info) {
        // The control may put off filling in the texts until asked, so this must run before they
        // are read.
        if (info->pfnDeferredFillIn)
            info->pfnDeferredFillIn(info);
        if (info->bstrDescription)
            description = info->bstrDescription;
        // DISP_E_EXCEPTION only says that details are in info; the control's own scode, if set, is
        // the more exact error.
        if (hr == DISP_E_EXCEPTION && info->scode)
            hr = info->scode;
        ::SysFreeString(info->bstrSource);
        ::SysFreeString(info->bstrDescription);
        ::SysFreeString(info->bstrHelpFile);
    }
    // Thrown by pointer, so handlers must catch COleDispatchException*. The description was copied
    // before its BSTR was freed.
    throw new COleDispatchException(hr, description);
}

void CallDispatch(IDispatch* dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                  const char* paramInfo, va_list args)
{
    if (!dispatch)
        throw new COleDispatchException(E_NOINTERFACE, L"");
    const size_t count = paramInfo ? strlen(paramInfo) : 0;
    std::vector<VARIANT> values(count);
    // DISPPARAMS holds the arguments last first.
    for (size_t i = 0; i < count; ++i) {
        // Arguments are read in call order but stored from the back: for VTS_I4 VTS_BSTR the long
        // goes to values[1] and the string to values[0].
        VARIANT& v = values[count - 1 - i];
        ::VariantInit(&v);
        switch (static_cast<VARTYPE>(paramInfo[i])) {
        case VT_I4:
            v.vt = VT_I4;
            v.lVal = va_arg(args, long);
            break;
        case VT_BSTR:
            v.vt = VT_BSTR;
            v.bstrVal = ::SysAllocString(va_arg(args, const wchar_t*));
            break;
        default: break;
        }
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(count), 0};
    // A property put must name its new value DISPID_PROPERTYPUT. The name applies to values[0],
    // the last parameter in the type string.
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO info = {};
    UINT badArg = 0;
    const HRESULT hr = dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                        vtRet == VT_EMPTY ? nullptr : &result, &info, &badArg);
    // Frees the strings allocated above, and does so before the throw, which would skip it.
    for (VARIANT& v : values)
        ::VariantClear(&v);
    if (FAILED(hr))
        ThrowDispatch(hr, &info);
    if (vtRet != VT_EMPTY && pvRet) {
        // Converts in place, so a control that returns a short still satisfies a caller who asked
        // for VT_I4.
        if (FAILED(::VariantChangeType(&result, &result, 0, vtRet))) {
            ::VariantClear(&result);
            throw new COleDispatchException(DISP_E_TYPEMISMATCH, L"");
        }
        if (vtRet == VT_I4)
            *static_cast<long*>(pvRet) = result.lVal;
        else if (vtRet == VT_BSTR)
            *static_cast<CString*>(pvRet) = result.bstrVal;
    }
    ::VariantClear(&result);
}

}  // namespace

void COleControlWnd::InvokeHelper(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo,
                                  ...)
{
    va_list args;
    va_start(args, pbParamInfo);
    try {
        CallDispatch(m_dispatch, dispid, wFlags, vtRet, pvRet, pbParamInfo, args);
    } catch (...) {
        // va_end must run in the function that called va_start, also when CallDispatch throws.
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleControlWnd::SetProperty(DISPID dispid, VARTYPE vtProp, ...)
{
    // Builds a type string of one parameter: VT_I4 becomes the same bytes as VTS_I4.
    const char info[2] = {static_cast<char>(vtProp), 0};
    va_list args;
    va_start(args, vtProp);
    try {
        CallDispatch(m_dispatch, dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleControlWnd::GetProperty(DISPID dispid, VARTYPE vtProp, void* pvProp)
{
    InvokeHelper(dispid, DISPATCH_PROPERTYGET, vtProp, pvProp, VTS_NONE);
}
