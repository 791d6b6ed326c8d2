// Out-of-line parts of the compiler COM support that mingw-w64 declares in
// comdef.h/comutil.h but ships no library for.
#include <comdef.h>

#include "platform/atl/atlconv.h"

namespace _com_util {

// ANSI code page text to a new BSTR; null stays null.
BSTR WINAPI ConvertStringToBSTR(const char* pSrc)
{
    if (!pSrc)
        return nullptr;
    std::wstring w = vaz_conv::ToWide(pSrc, -1, CP_ACP);
    BSTR b = ::SysAllocStringLen(w.c_str(), static_cast<UINT>(w.size()));
    if (!b)
        _com_issue_error(E_OUTOFMEMORY);
    return b;
}

// BSTR to a new[]-allocated ANSI string (the caller delete[]s it).
char* WINAPI ConvertBSTRToString(BSTR pSrc)
{
    if (!pSrc)
        return nullptr;
    std::string s = vaz_conv::ToNarrow(pSrc, static_cast<int>(::SysStringLen(pSrc)), CP_ACP);
    char* out = new (std::nothrow) char[s.size() + 1];
    if (!out)
        _com_issue_error(E_OUTOFMEMORY);
    memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

}  // namespace _com_util

// Raises hr with the error object that punk left for interface riid, when
// punk says that interface reports rich errors.
void WINAPI _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid)
{
    IErrorInfo* info = nullptr;
    if (punk) {
        ISupportErrorInfo* support = nullptr;
        if (SUCCEEDED(punk->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
            if (support->InterfaceSupportsErrorInfo(riid) == S_OK && ::GetErrorInfo(0, &info) != S_OK)
                info = nullptr;
            support->Release();
        }
    }
    __mingw_com_error_handler(hr, info);
}

// The "omitted optional argument" value.
_variant_t vtMissing(DISP_E_PARAMNOTFOUND, VT_ERROR);
