#include "framework/dshow/moniker_helpers.h"

#include "platform/atl/atlbase.h"
#include "platform/dshow/extra_interfaces.h"

#include <uuids.h>

namespace {

bool ReadProperty(IMoniker* moniker, const wchar_t* name, CComVariant& value)
{
    CComPtr<IPropertyBag> bag;
    if (!moniker ||
        FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) || !bag)
        return false;
    value.Clear();
    return SUCCEEDED(bag->Read(name, &value, nullptr));
}

// The parsed registration of a "FilterData" blob; freed with the object.
class ParsedFilterData {
public:
    explicit ParsedFilterData(IMoniker* moniker)
    {
        CComVariant data;
        if (!ReadProperty(moniker, L"FilterData", data) || data.vt != (VT_ARRAY | VT_UI1) || !data.parray)
            return;
        CComPtr<IAMFilterData> parser;
        if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IAMFilterData,
                                    reinterpret_cast<void**>(&parser))) ||
            !parser)
            return;
        void* bytes = nullptr;
        if (FAILED(SafeArrayAccessData(data.parray, &bytes)))
            return;
        const ULONG size = data.parray->rgsabound[0].cElements;
        BYTE* parsed = nullptr;
        if (SUCCEEDED(parser->ParseFilterData(static_cast<BYTE*>(bytes), size, &parsed)) && parsed)
            block_ = parsed;
        SafeArrayUnaccessData(data.parray);
    }
    ~ParsedFilterData() { CoTaskMemFree(block_); }
    ParsedFilterData(const ParsedFilterData&) = delete;
    ParsedFilterData& operator=(const ParsedFilterData&) = delete;

    // The block holds a pointer to the REGFILTER2 first.
    const REGFILTER2* Get() const { return block_ ? *reinterpret_cast<REGFILTER2* const*>(block_) : nullptr; }

private:
    BYTE* block_ = nullptr;
};

void AppendTypes(const REGPINTYPES* types, UINT count, DWORD merit, MediaTypePairList& records)
{
    for (UINT i = 0; types && i < count; ++i) {
        if (!types[i].clsMajorType || !types[i].clsMinorType)
            break;
        records.push_back(MediaTypePair{merit, *types[i].clsMajorType, *types[i].clsMinorType});
    }
}

}  // namespace

namespace {

CComPtr<IMoniker> ParseDisplayName(const wchar_t* displayName, CComPtr<IBindCtx>& context)
{
    CComPtr<IMoniker> moniker;
    ULONG eaten = 0;
    if (!displayName || !*displayName || FAILED(CreateBindCtx(0, &context)) ||
        MkParseDisplayName(context, displayName, &eaten, &moniker) != S_OK)
        moniker.Release();
    return moniker;
}

}  // namespace

bool CreateFilterFromDisplayName(const wchar_t* displayName, IBaseFilter** filter, std::wstring& friendlyName)
{
    friendlyName.clear();
    if (!filter)
        return false;
    *filter = nullptr;
    CComPtr<IBindCtx> context;
    CComPtr<IMoniker> moniker = ParseDisplayName(displayName, context);
    if (!moniker)
        return false;
    if (FAILED(moniker->BindToObject(context, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter))) ||
        !*filter) {
        *filter = nullptr;
        return false;
    }
    MonikerFriendlyName(moniker, friendlyName);
    return true;
}

std::wstring GetFriendlyNameFromDisplayName(const wchar_t* displayName)
{
    CComPtr<IBindCtx> context;
    CComPtr<IMoniker> moniker = ParseDisplayName(displayName, context);
    std::wstring name;
    if (moniker)
        MonikerFriendlyName(moniker, name);
    return name;
}

bool MonikerFriendlyName(IMoniker* moniker, std::wstring& name)
{
    CComVariant value;
    if (!ReadProperty(moniker, L"FriendlyName", value) || value.vt != VT_BSTR)
        return false;
    name = value.bstrVal ? value.bstrVal : L"";
    return true;
}

bool MonikerDisplayName(IMoniker* moniker, std::wstring& name)
{
    LPOLESTR text = nullptr;
    if (!moniker || FAILED(moniker->GetDisplayName(nullptr, nullptr, &text)) || !text)
        return false;
    name = text;
    CoTaskMemFree(text);
    return true;
}

DWORD MonikerFilterMerit(IMoniker* moniker)
{
    ParsedFilterData data(moniker);
    const REGFILTER2* filter = data.Get();
    return filter ? filter->dwMerit : 0;
}

bool MonikerFilterInfo(IMoniker* moniker, MediaTypePairList& records, DWORD minimumMerit)
{
    CComVariant clsid;
    if (!ReadProperty(moniker, L"CLSID", clsid))
        return true;
    ParsedFilterData data(moniker);
    const REGFILTER2* filter = data.Get();
    if (!filter)
        return true;
    if (filter->dwMerit < minimumMerit)
        return false;
    if (filter->dwVersion == 1) {
        for (ULONG p = 0; p < filter->cPins; ++p) {
            const REGFILTERPINS& pin = filter->rgPins[p];
            if (!pin.bOutput)
                AppendTypes(pin.lpMediaType, pin.nMediaTypes, filter->dwMerit, records);
        }
    } else if (filter->dwVersion == 2) {
        for (ULONG p = 0; p < filter->cPins2; ++p) {
            const REGFILTERPINS2& pin = filter->rgPins2[p];
            if (!(pin.dwFlags & REG_PINFLAG_B_OUTPUT))
                AppendTypes(pin.lpMediaType, pin.nMediaTypes, filter->dwMerit, records);
        }
    }
    return true;
}
