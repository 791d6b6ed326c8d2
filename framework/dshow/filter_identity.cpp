#include "framework/dshow/filter_identity.h"

#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "framework/dshow/device_entry_retry.h"
#include "framework/dshow/graph_text.h"
#include "framework/dshow/moniker_helpers.h"
#include "framework/dshow/ovs_class_ids.h"
#include "platform/ovavf/ovavf_interfaces.h"

#include <algorithm>

#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

constexpr wchar_t kPrefix[] = L"@ext:";

// Reads tokens: skips delimiters, takes the run up to the next one, and
// moves one past the character that ended the run.
class TokenCursor {
public:
    explicit TokenCursor(const CString& text) : text_(text) {}
    CString Next(const wchar_t* delimiters)
    {
        const int n = text_.GetLength();
        while (pos_ < n && wcschr(delimiters, text_[pos_]))
            ++pos_;
        const int start = pos_;
        while (pos_ < n && !wcschr(delimiters, text_[pos_]))
            ++pos_;
        CString token = text_.Mid(start, pos_ - start);
        if (pos_ < n)
            ++pos_;
        else
            pos_ = n;
        return token;
    }
    int Position() const { return pos_; }
    void MoveTo(int pos) { pos_ = pos; }

private:
    const CString& text_;
    int pos_ = 0;
};

// Only the braced registry form: CLSIDFromString would also look a bare
// text up as a program id.
bool TextToGuid(const CString& text, GUID* guid)
{
    if (text.GetLength() != 38 || text[0] != L'{' || text[37] != L'}')
        return false;
    return SUCCEEDED(CLSIDFromString(const_cast<LPOLESTR>(text.GetString()), guid));
}

constexpr GUID kOwnFilters[] = {
    ovavf::CLSID_VideoTransform, ovavf::CLSID_AudioTransform, CLSID_MorvaAviSource, CLSID_MorvaAviSplitter,
    CLSID_MorvaFlvSource,        CLSID_MorvaMkvSource,        CLSID_MorvaMp4Source, CLSID_MorvaMpegSource,
    CLSID_MorvaShoutcastSource,  CLSID_MorvaOggSource,
};

}  // namespace

bool ExternalFilterDesc::Parse(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    const CString all(text);
    TokenCursor cursor(all);
    if (cursor.Next(L":") != L"@ext")
        return false;
    const int open = all.Find(L'"', cursor.Position());
    const int close = open < 0 ? -1 : all.Find(L'"', open + 1);
    if (close < 0)
        return false;
    const CString path = all.Mid(open + 1, close - open - 1);
    cursor.MoveTo(std::min(close + 2, all.GetLength()));
    if (path.IsEmpty() || !PathExists(path.GetString()))
        return false;

    const CString name = cursor.Next(L":");
    GUID clsid, mediaType;
    if (!TextToGuid(cursor.Next(L"\\"), &clsid) || !TextToGuid(cursor.Next(L":"), &mediaType))
        return false;

    text_ = all;
    path_ = path;
    clsid_ = clsid;
    mediaType_ = mediaType;
    name_ = name;
    merit_ = static_cast<int>(wcstol(cursor.Next(L":"), nullptr, 10));
    flag_ = cursor.Next(L":").CompareNoCase(L"true") == 0;
    return true;
}

bool ExternalFilterDesc::Format(const wchar_t* path, const wchar_t* name, const GUID& clsid, const GUID& mediaType,
                                int merit, bool flag)
{
    const CString clsidText = GuidToString(clsid);
    const CString typeText = GuidToString(mediaType);
    if (clsidText.IsEmpty() || typeText.IsEmpty())
        return false;
    path_ = path ? path : L"";
    name_ = name ? name : L"";
    clsid_ = clsid;
    mediaType_ = mediaType;
    merit_ = merit;
    flag_ = flag;
    text_.Format(L"@ext:\"%s\":%s:%s\\%s:%d:%s", path_.GetString(), name_.GetString(), clsidText.GetString(),
                 typeText.GetString(), merit, flag ? L"true" : L"false");
    return true;
}

bool ExternalFilterDesc::GetClsid(CLSID* clsid) const
{
    if (IsEqualGUID(clsid_, GUID_NULL) || !clsid)
        return false;
    *clsid = clsid_;
    return true;
}

bool IsExternalFilterName(const wchar_t* name)
{
    return name && wcsncmp(name, kPrefix, 5) == 0;
}

bool IsDeviceMonikerName(const wchar_t* displayName)
{
    return displayName && _wcsnicmp(displayName, L"@device:", 8) == 0;
}

HRESULT ParseMonikerName(const wchar_t* displayName, IMoniker** moniker)
{
    if (!moniker)
        return E_POINTER;
    *moniker = nullptr;
    if (!IsDeviceMonikerName(displayName))
        return MK_E_SYNTAX;
    CComPtr<IBindCtx> context;
    HRESULT hr = CreateBindCtx(0, &context);
    if (FAILED(hr))
        return hr;
    ULONG eaten = 0;
    return MkParseDisplayName(context, displayName ? displayName : L"", &eaten, moniker);
}

HRESULT AddDeviceFilter(IFilterGraph2* graph, const wchar_t* displayName, IBaseFilter** filter)
{
    if (!graph || !filter)
        return E_POINTER;
    *filter = nullptr;
    HRESULT hr = E_FAIL;
    RetryWhileDeviceEntriesChange([&] {
        CComPtr<IMoniker> moniker;
        hr = ParseMonikerName(displayName, &moniker);
        if (SUCCEEDED(hr) && !moniker)
            hr = E_FAIL;
        if (FAILED(hr))
            return false;
        CString friendly;
        GetMonikerFriendlyName(moniker, friendly);
        hr = graph->AddSourceFilterForMoniker(moniker, nullptr, friendly, filter);
        if (SUCCEEDED(hr) && !*filter)
            hr = E_FAIL;
        return SUCCEEDED(hr);
    });
    return hr;
}

bool GetMonikerClsid(IMoniker* moniker, CLSID* clsid)
{
    if (!moniker || !clsid)
        return false;
    CComPtr<IPropertyBag> bag;
    if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) && bag) {
        CComVariant value;
        if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
            CLSIDFromString(value.bstrVal, clsid);
            return true;
        }
    }
    CComPtr<IBaseFilter> filter;
    if (FAILED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&filter))) || !filter)
        return false;
    return SUCCEEDED(filter->GetClassID(clsid));
}

bool GetMonikerFriendlyName(IMoniker* moniker, CString& name)
{
    std::wstring text;
    if (!MonikerFriendlyName(moniker, text))
        return false;
    name = text.c_str();
    return true;
}

bool GetFilterClsidFromName(const wchar_t* name, CLSID* clsid)
{
    if (IsExternalFilterName(name)) {
        ExternalFilterDesc desc;
        return desc.Parse(name) && desc.GetClsid(clsid);
    }
    CComPtr<IMoniker> moniker;
    return SUCCEEDED(ParseMonikerName(name, &moniker)) && moniker && GetMonikerClsid(moniker, clsid);
}

bool GetFilterNameFromName(const wchar_t* name, CString& friendlyName)
{
    if (IsExternalFilterName(name)) {
        ExternalFilterDesc desc;
        if (!desc.Parse(name))
            return false;
        friendlyName = desc.GetName();
        return true;
    }
    CComPtr<IMoniker> moniker;
    return SUCCEEDED(ParseMonikerName(name, &moniker)) && moniker && GetMonikerFriendlyName(moniker, friendlyName);
}

bool IsOwnSourceFilter(REFCLSID clsid)
{
    for (const GUID& own : kOwnFilters)
        if (IsEqualGUID(own, clsid))
            return true;
    return false;
}
