#include "platform/flashctl/flash_standin.h"

#include <ocidl.h>
#include <olectl.h>
#include <oleidl.h>

#include <cstdio>
#include <string>

using namespace FlashStandIn;

namespace {

constexpr wchar_t kWindowClass[] = L"VazFlashStandIn";

// Frame count of an uncompressed movie ("FWS"): after the 8-byte header a
// rectangle of 5 + 4 * n bits, the frame rate (2 bytes), then the count.
bool ReadMovieHeader(const std::wstring& path, long* frames)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    unsigned char head[32] = {};
    const size_t size = fread(head, 1, sizeof(head), file);
    fclose(file);
    if (size < 8 || head[1] != 'W' || head[2] != 'S' || (head[0] != 'F' && head[0] != 'C' && head[0] != 'Z'))
        return false;
    *frames = 0;
    if (head[0] == 'F' && size > 8) {
        const int bits = head[8] >> 3;
        const size_t at = 8 + (5 + 4 * bits + 7) / 8 + 2;
        if (at + 2 <= size)
            *frames = head[at] | (head[at + 1] << 8);
    }
    return true;
}

class EnumPoints;

class Control final : public IOleObject,
                public IOleInPlaceObject,
                public IDispatch,
                public IConnectionPointContainer,
                public IConnectionPoint {
public:
    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IDispatch)
            *ppv = static_cast<IDispatch*>(this);
        else if (riid == IID_IConnectionPointContainer)
            *ppv = static_cast<IConnectionPointContainer*>(this);
        else if (riid == IID_IConnectionPoint)
            *ppv = static_cast<IConnectionPoint*>(this);
        else
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG refs = ::InterlockedDecrement(&refs_);
        if (refs == 0)
            delete this;
        return refs;
    }

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override
    {
        if (site)
            site->AddRef();
        if (site_)
            site_->Release();
        site_ = site;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        *site = site_;
        if (site_)
            site_->AddRef();
        return S_OK;
    }
    STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP Close(DWORD) override
    {
        InPlaceDeactivate();
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** mk) override { return *mk = nullptr, E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override { return *data = nullptr, E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override
    {
        if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE)
            return OLEOBJ_S_INVALIDVERB;
        if (window_)
            return S_OK;
        IOleInPlaceSite* inPlace = nullptr;
        if (site && SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
            const bool allowed = inPlace->CanInPlaceActivate() == S_OK;
            HWND siteWindow = nullptr;
            inPlace->GetWindow(&siteWindow);
            if (allowed)
                inPlace->OnInPlaceActivate();
            inPlace->Release();
            if (!allowed)
                return E_FAIL;
            if (siteWindow)
                parent = siteWindow;
        }
        if (!parent)
            return E_INVALIDARG;
        RegisterWindowClass();
        const RECT r = rect ? *rect : RECT{};
        window_ = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, parent, nullptr, ::GetModuleHandleW(nullptr), this);
        return window_ ? S_OK : E_FAIL;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** e) override { return *e = nullptr, E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID* clsid) override { return *clsid = CLSID_ShockwaveFlashStandIn, S_OK; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR* type) override { return *type = nullptr, E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD* cookie) override { return *cookie = 0, E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** e) override { return *e = nullptr, E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    STDMETHODIMP GetWindow(HWND* window) override
    {
        *window = window_;
        return window_ ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override
    {
        if (window_) {
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            ::DestroyWindow(window_);
            window_ = nullptr;
        }
        return S_OK;
    }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT) override
    {
        if (window_ && position)
            ::MoveWindow(window_, position->left, position->top, position->right - position->left,
                         position->bottom - position->top, TRUE);
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return *info = nullptr, E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                        UINT*) override
    {
        const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
        VARIANT* arg = params && params->cArgs ? &params->rgvarg[0] : nullptr;
        auto fail = [&](const wchar_t* text) {
            if (info) {
                *info = EXCEPINFO{};
                info->scode = E_FAIL;
                info->bstrDescription = ::SysAllocString(text);
            }
            return DISP_E_EXCEPTION;
        };
        auto answer = [&](long value) {
            if (result) {
                ::VariantInit(result);
                result->vt = VT_I4;
                result->lVal = value;
            }
            return S_OK;
        };
        switch (id) {
        case kMovie: {
            if (!put || !arg || arg->vt != VT_BSTR)
                return DISP_E_TYPEMISMATCH;
            long frames = 0;
            if (!ReadMovieHeader(arg->bstrVal ? arg->bstrVal : L"", &frames))
                return fail(L"not a movie");
            movie_ = arg->bstrVal;
            frames_ = frames;
            frame_ = 0;
            playing_ = false;
            FireInt(kEventReadyState, 4);
            FireInt(kEventProgress, 100);
            return S_OK;
        }
        case kFrameNum:
            if (movie_.empty())
                return fail(L"no movie");
            if (put) {
                VARIANT value;
                ::VariantInit(&value);
                if (!arg || FAILED(::VariantChangeType(&value, arg, 0, VT_I4)))
                    return DISP_E_TYPEMISMATCH;
                if (value.lVal < 0 || (frames_ > 0 && value.lVal >= frames_))
                    return fail(L"frame out of range");
                frame_ = value.lVal;
                return S_OK;
            }
            return answer(frame_);
        case kTotalFrames: return movie_.empty() ? fail(L"no movie") : answer(frames_);
        case kPlay:
            if (movie_.empty())
                return fail(L"no movie");
            playing_ = true;
            return S_OK;
        case kStopPlay: playing_ = false; return S_OK;
        case kStop:
            playing_ = false;
            frame_ = 0;
            return S_OK;
        case kLeftClicks: return answer(leftClicks_);
        case kRightClicks: return answer(rightClicks_);
        case kPlaying: return answer(playing_ ? 1 : 0);
        case kRaiseCalls: {
            Fire(kEventCommand, {L"args", L"command"});
            Fire(kEventCall, {L"<invoke name=\"ready\"/>"});
            return S_OK;
        }
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override
    {
        if (riid != DIID_FlashStandInEvents)
            return *point = nullptr, CONNECT_E_NOCONNECTION;
        *point = this;
        AddRef();
        return S_OK;
    }

    // IConnectionPoint (one sink)
    STDMETHODIMP GetConnectionInterface(IID* iid) override { return *iid = DIID_FlashStandInEvents, S_OK; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        *container = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (sink_)
            return CONNECT_E_ADVISELIMIT;
        if (!sink || FAILED(sink->QueryInterface(DIID_FlashStandInEvents, reinterpret_cast<void**>(&sink_))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = 1;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        if (cookie != 1 || !sink_)
            return CONNECT_E_NOCONNECTION;
        IDispatch* sink = sink_;
        sink_ = nullptr;
        sink->Release();
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections** e) override { return *e = nullptr, E_NOTIMPL; }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* self = reinterpret_cast<Control*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_LBUTTONDOWN)
            ++self->leftClicks_;
        if (self && message == WM_RBUTTONDOWN)
            ++self->rightClicks_;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

private:
    ~Control()
    {
        InPlaceDeactivate();
        if (sink_)
            sink_->Release();
        if (site_)
            site_->Release();
    }

    static void RegisterWindowClass()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        ::RegisterClassW(&wc);  // fails harmlessly when already there
    }

    void FireInt(DISPID id, long value)
    {
        VARIANT arg;
        ::VariantInit(&arg);
        arg.vt = VT_I4;
        arg.lVal = value;
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        if (sink_)
            sink_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
    // Arguments last first, as DISPPARAMS holds them.
    void Fire(DISPID id, std::initializer_list<const wchar_t*> texts)
    {
        VARIANT args[2];
        UINT count = 0;
        for (const wchar_t* text : texts) {
            ::VariantInit(&args[count]);
            args[count].vt = VT_BSTR;
            args[count].bstrVal = ::SysAllocString(text);
            if (++count == 2)
                break;
        }
        DISPPARAMS params = {args, nullptr, count, 0};
        if (sink_)
            sink_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        for (UINT i = 0; i < count; ++i)
            ::VariantClear(&args[i]);
    }

    LONG refs_ = 1;
    IOleClientSite* site_ = nullptr;
    IDispatch* sink_ = nullptr;
    HWND window_ = nullptr;
    std::wstring movie_;
    long frames_ = 0;
    long frame_ = 0;
    bool playing_ = false;
    long leftClicks_ = 0;
    long rightClicks_ = 0;
};

class EnumPoints final : public IEnumConnectionPoints {
public:
    EnumPoints(IConnectionPoint* point, ULONG at) : point_(point), at_(at) { point_->AddRef(); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IEnumConnectionPoints)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG refs = ::InterlockedDecrement(&refs_);
        if (refs == 0) {
            point_->Release();
            delete this;
        }
        return refs;
    }
    STDMETHODIMP Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override
    {
        ULONG n = 0;
        if (count > 0 && at_ == 0) {
            points[0] = point_;
            point_->AddRef();
            at_ = n = 1;
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        at_ += count;
        return at_ <= 1 ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override { return at_ = 0, S_OK; }
    STDMETHODIMP Clone(IEnumConnectionPoints** e) override
    {
        *e = new EnumPoints(point_, at_);
        return S_OK;
    }

private:
    LONG refs_ = 1;
    IConnectionPoint* point_;
    ULONG at_;
};

STDMETHODIMP Control::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    *points = new EnumPoints(this, 0);
    return S_OK;
}

}  // namespace

HRESULT CreateFlashStandIn(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* control = new Control;
    const HRESULT hr = control->QueryInterface(riid, ppv);
    control->Release();
    return hr;
}
