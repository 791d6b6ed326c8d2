// IDispatch call helpers of the compiler COM support (as used by wrappers
// that #import generates). Arguments follow pwParamInfo, one VARTYPE per
// character: integers narrower than int and float arrive promoted, VT_BSTR
// as BSTR, VT_LPSTR/VT_LPWSTR as C strings (passed on as BSTR), VT_VARIANT
// as const VARIANT*, any VT_BYREF type as a pointer. The result is coerced
// to vtRet and stored in *pvRet; BSTR and interface results belong to the
// caller. Property puts use DISPATCH_PROPERTYPUTREF for VT_DISPATCH and
// VT_UNKNOWN, DISPATCH_PROPERTYPUT otherwise.
#include <comdef.h>

#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// Turns the exception record of a failed Invoke into an error object.
HRESULT FromExcepInfo(EXCEPINFO& ei, IErrorInfo** perr)
{
    // A server may put off filling the record until asked, so this must run before any field is
    // read.
    if (ei.pfnDeferredFillIn)
        ei.pfnDeferredFillIn(&ei);
    // A server sets either scode or the 16-bit wCode; the latter is mapped into an HRESULT.
    HRESULT hr = ei.scode ? ei.scode : _com_error::WCodeToHRESULT(ei.wCode);
    ICreateErrorInfo* create = nullptr;
    // If no error object can be made, *perr stays null and just the HRESULT reaches the caller.
    if (SUCCEEDED(::CreateErrorInfo(&create))) {
        create->SetDescription(ei.bstrDescription);
        create->SetSource(ei.bstrSource);
        create->SetHelpFile(ei.bstrHelpFile);
        create->SetHelpContext(ei.dwHelpContext);
        // Gives the caller a reference of its own, which is why `create` can be released right
        // after.
        create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(perr));
        create->Release();
    }
    ::SysFreeString(ei.bstrDescription);
    ::SysFreeString(ei.bstrSource);
    ::SysFreeString(ei.bstrHelpFile);
    return hr;
}

// Takes exactly one argument off the list, so calls must follow the order of the type string.
// Values are borrowed from the caller, except strings converted here, which are noted in `owned`
// for Invoke to free. On false nothing was taken, and the arguments after it can no longer be
// located.
bool ReadArg(VARTYPE t, va_list& args, VARIANT& v, std::vector<BSTR>& owned)
{
    // Tested first because a type with this flag matches no case below; whatever it points to, the
    // argument is one pointer.
    if (t & VT_BYREF) {
        v.vt = t;
        v.byref = va_arg(args, void*);
        return true;
    }
    v.vt = t;
    switch (t) {
    case VT_I1: v.cVal = static_cast<CHAR>(va_arg(args, int)); break;
    case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(args, int)); break;
    case VT_I2: v.iVal = static_cast<SHORT>(va_arg(args, int)); break;
    case VT_UI2: v.uiVal = static_cast<USHORT>(va_arg(args, int)); break;
    case VT_BOOL: v.boolVal = static_cast<VARIANT_BOOL>(va_arg(args, int)); break;
    case VT_I4: v.lVal = va_arg(args, LONG); break;
    case VT_UI4: v.ulVal = va_arg(args, ULONG); break;
    case VT_INT: v.intVal = va_arg(args, INT); break;
    case VT_UINT: v.uintVal = va_arg(args, UINT); break;
    case VT_ERROR: v.scode = va_arg(args, SCODE); break;
    case VT_I8: v.llVal = va_arg(args, LONGLONG); break;
    case VT_UI8: v.ullVal = va_arg(args, ULONGLONG); break;
    case VT_R4: v.fltVal = static_cast<FLOAT>(va_arg(args, double)); break;
    case VT_R8: v.dblVal = va_arg(args, double); break;
    case VT_DATE: v.date = va_arg(args, DATE); break;
    case VT_CY: v.cyVal = va_arg(args, CY); break;
    case VT_BSTR: v.bstrVal = va_arg(args, BSTR); break;
    case VT_DISPATCH: v.pdispVal = va_arg(args, IDispatch*); break;
    case VT_UNKNOWN: v.punkVal = va_arg(args, IUnknown*); break;
    case VT_VARIANT: {
        const VARIANT* src = va_arg(args, const VARIANT*);
        if (src)
            v = *src;  // shallow: the caller keeps ownership
        else
            v.vt = VT_EMPTY;
        break;
    }
    case VT_LPWSTR:
        // The C string types do not belong in a VARIANT, so the callee is shown a BSTR.
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocString(va_arg(args, const wchar_t*));
        owned.push_back(v.bstrVal);
        break;
    case VT_LPSTR:
        v.vt = VT_BSTR;
        v.bstrVal = _com_util::ConvertStringToBSTR(va_arg(args, const char*));
        owned.push_back(v.bstrVal);
        break;
    default: return false;
    }
    return true;
}

// Bytes to copy out of the variant's value. 0 marks a type that cannot be copied this way; Invoke
// deals with VT_VARIANT and VT_DECIMAL before asking.
size_t ResultSize(VARTYPE t)
{
    switch (t) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
    case VT_CY: return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN: return sizeof(void*);
    default: return 0;
    }
}

HRESULT Invoke(IDispatch* disp, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet, const wchar_t* info, va_list* args,
               IErrorInfo** perr)
{
    *perr = nullptr;
    if (!disp)
        return E_POINTER;
    // Without a type string there are no arguments and `args` is never touched, so PropGet can
    // pass null for both.
    size_t n = info ? wcslen(info) : 0;
    std::vector<VARIANT> argv(n);
    std::vector<BSTR> owned;
    HRESULT hr = S_OK;
    for (size_t i = 0; i < n; ++i) {
        // Reading still runs left to right: with three arguments, the first one read lands in
        // argv[2].
        VARIANT& v = argv[n - 1 - i];  // Invoke takes arguments last first
        ::VariantInit(&v);
        if (!ReadArg(static_cast<VARTYPE>(info[i]), *args, v, owned)) {
            // Skips the call itself but not the cleanup, so strings converted before the bad type
            // are still freed.
            hr = E_INVALIDARG;
            break;
        }
    }
    VARIANT result;
    ::VariantInit(&result);
    if (SUCCEEDED(hr)) {
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS dp = {argv.data(), nullptr, static_cast<UINT>(n), 0};
        // A put has to name its new value DISPID_PROPERTYPUT. Named arguments come first in the
        // array, so the name applies to argv[0], the last argument in the type string; earlier
        // ones act as indexes.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            dp.rgdispidNamedArgs = &putId;
            dp.cNamedArgs = 1;
        }
        EXCEPINFO ei = {};
        hr = disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, vtRet == VT_EMPTY ? nullptr : &result, &ei,
                          nullptr);
        // Only this code says that the callee filled in the record, whose strings FromExcepInfo
        // then frees.
        if (hr == DISP_E_EXCEPTION)
            hr = FromExcepInfo(ei, perr);
    }
    // Frees just the converted strings. Clearing argv instead would release values that still
    // belong to the caller.
    for (BSTR b : owned)
        ::SysFreeString(b);
    // An unwanted result is cleared here, so a returned string or interface does not leak.
    if (FAILED(hr) || vtRet == VT_EMPTY || !pvRet) {
        ::VariantClear(&result);
        return hr;
    }
    // Moves the result as it is, without coercion. It is not cleared, because its contents now
    // belong to the caller.
    if (vtRet == VT_VARIANT) {
        *static_cast<VARIANT*>(pvRet) = result;
        return hr;
    }
    // Converts in place: a VT_I4 of 5 asked for as VT_BSTR becomes the string "5". A failed
    // conversion is returned as the error although the call itself has been made.
    if (result.vt != vtRet) {
        HRESULT hc = ::VariantChangeType(&result, &result, 0, vtRet);
        if (FAILED(hc)) {
            ::VariantClear(&result);
            return hc;
        }
    }
    // A DECIMAL overlays the whole VARIANT, including the type field, so copying from the value
    // union would miss its start.
    if (vtRet == VT_DECIMAL) {
        *static_cast<DECIMAL*>(pvRet) = result.decVal;
    } else if (size_t size = ResultSize(vtRet)) {
        // Copying the raw pointer of a BSTR or interface hands over its ownership, so the result
        // must not be cleared afterwards.
        memcpy(pvRet, &result.bVal, size);  // the value union starts at bVal
    } else {
        ::VariantClear(&result);
        return E_INVALIDARG;
    }
    return hr;
}

// Uses the error object from the exception record if there is one. Otherwise _com_issue_errorex
// asks the object itself for error details. Finish does not release `perr` after this call.
void Raise(HRESULT hr, IDispatch* disp, IErrorInfo* perr)
{
    if (perr)
        __mingw_com_error_handler(hr, perr);
    else
        _com_issue_errorex(hr, disp, IID_IDispatch);
}

// Raw calls leave the error object of a failed call for GetErrorInfo; the
// others raise it.
HRESULT Finish(HRESULT hr, IDispatch* disp, IErrorInfo* perr, bool raise)
{
    if (raise && FAILED(hr)) {
        Raise(hr, disp, perr);
    } else if (perr) {
        // SetErrorInfo takes its own reference, so the release below is still due. With no new
        // error object, the one already set for the thread is left alone.
        if (!raise)
            ::SetErrorInfo(0, perr);
        perr->Release();
    }
    return hr;
}

HRESULT PropGet(IDispatch* disp, DISPID id, VARTYPE vtProp, void* pvProp, bool raise)
{
    IErrorInfo* perr = nullptr;
    // The property's type doubles as the result type, so Invoke coerces the value before storing
    // it.
    HRESULT hr = Invoke(disp, id, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, nullptr, &perr);
    return Finish(hr, disp, perr, raise);
}

HRESULT PropPut(IDispatch* disp, DISPID id, VARTYPE vtProp, va_list* args, bool raise)
{
    // A type string of one character sends the value through the same ReadArg path as method
    // arguments: for VT_BSTR it is {8, 0}.
    const wchar_t info[2] = {static_cast<wchar_t>(vtProp), 0};
    WORD flags = (vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    IErrorInfo* perr = nullptr;
    HRESULT hr = Invoke(disp, id, flags, VT_EMPTY, nullptr, info, args, &perr);
    return Finish(hr, disp, perr, raise);
}

// The caller's wFlags go through unchanged. Put flags therefore work here too, which is how a
// property with index arguments can be set.
HRESULT Method(IDispatch* disp, DISPID id, WORD wFlags, VARTYPE vtRet, void* pvRet, const wchar_t* info, va_list* args,
               bool raise)
{
    IErrorInfo* perr = nullptr;
    HRESULT hr = Invoke(disp, id, wFlags, vtRet, pvRet, info, args, &perr);
    return Finish(hr, disp, perr, raise);
}

}  // namespace

// Must pass false: the function is declared throw(), so an error raised through it would end the
// program instead of reaching a handler.
HRESULT WINAPI _com_dispatch_raw_propget(IDispatch* disp, DISPID id, VARTYPE vtProp, void* pvProp) throw()
{
    return PropGet(disp, id, vtProp, pvProp, false);
}

// Failure goes to Raise instead of coming back as a plain code; the same holds for the other two
// helpers without "raw" in their names.
HRESULT WINAPI _com_dispatch_propget(IDispatch* disp, DISPID id, VARTYPE vtProp, void* pvProp)
{
    return PropGet(disp, id, vtProp, pvProp, true);
}

HRESULT __cdecl _com_dispatch_raw_propput(IDispatch* disp, DISPID id, VARTYPE vtProp, ...) throw()
{
    va_list args;
    va_start(args, vtProp);
    // The list is passed by address so that each ReadArg call moves this same list on.
    HRESULT hr = PropPut(disp, id, vtProp, &args, false);
    va_end(args);
    return hr;
}

HRESULT __cdecl _com_dispatch_propput(IDispatch* disp, DISPID id, VARTYPE vtProp, ...)
{
    va_list args;
    va_start(args, vtProp);
    HRESULT hr = PropPut(disp, id, vtProp, &args, true);
    va_end(args);
    return hr;
}

HRESULT __cdecl _com_dispatch_raw_method(IDispatch* disp, DISPID id, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                         const wchar_t* pwParamInfo, ...) throw()
{
    va_list args;
    // The list starts after pwParamInfo, whose length alone decides how many arguments are read; a
    // string that does not match the call would misread the rest.
    va_start(args, pwParamInfo);
    HRESULT hr = Method(disp, id, wFlags, vtRet, pvRet, pwParamInfo, &args, false);
    va_end(args);
    return hr;
}

HRESULT __cdecl _com_dispatch_method(IDispatch* disp, DISPID id, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                     const wchar_t* pwParamInfo, ...)
{
    va_list args;
    va_start(args, pwParamInfo);
    // Differs from the raw form only in this last argument, which makes Finish raise a failure.
    HRESULT hr = Method(disp, id, wFlags, vtRet, pvRet, pwParamInfo, &args, true);
    va_end(args);
    return hr;
}
