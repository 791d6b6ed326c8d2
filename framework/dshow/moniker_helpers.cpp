#include "framework/dshow/moniker_helpers.h"

#include "framework/dshow/filter_data_blob.h"
#include "framework/dshow/filter_identity.h"
#include "platform/atl/atlbase.h"
#include "platform/dshow/extra_interfaces.h"

#include <uuids.h>

#include <mutex>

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

}  // namespace

ParsedFilterData::ParsedFilterData(IMoniker* moniker)
{
    CComVariant data;
    if (!ReadProperty(moniker, L"FilterData", data) || data.vt != (VT_ARRAY | VT_UI1) || !data.parray)
        return;
    void* bytes = nullptr;
    if (FAILED(SafeArrayAccessData(data.parray, &bytes)))
        return;
    Parse(static_cast<const BYTE*>(bytes), data.parray->rgsabound[0].cElements);
    SafeArrayUnaccessData(data.parray);
}

ParsedFilterData::ParsedFilterData(const BYTE* data, ULONG size)
{
    Parse(data, size);
}

namespace {

// Wine's filter mapper answers the address of a single static pointer to a
// REGFILTER2 it allocated piece by piece, where Windows answers one block
// holding both. So parses run one at a time, the pointer is read at once,
// and Wine's pieces are freed one by one (never its static).
std::mutex g_parseLock;

bool IsInsideModule(const void* address)
{
    HMODULE module = nullptr;
    return ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCWSTR>(address), &module) != FALSE;
}

void FreeWineFilter(REGFILTER2* filter)
{
    if (filter->dwVersion == 2) {
        for (ULONG p = 0; p < filter->cPins2; ++p) {
            const REGFILTERPINS2& pin = filter->rgPins2[p];
            CoTaskMemFree(const_cast<CLSID*>(pin.clsPinCategory));
            // Each type's major and minor GUIDs share one allocation.
            for (UINT t = 0; pin.lpMediaType && t < pin.nMediaTypes; ++t)
                CoTaskMemFree(const_cast<CLSID*>(pin.lpMediaType[t].clsMajorType));
            CoTaskMemFree(const_cast<REGPINTYPES*>(pin.lpMediaType));
            CoTaskMemFree(const_cast<REGPINMEDIUM*>(pin.lpMedium));
        }
        CoTaskMemFree(const_cast<REGFILTERPINS2*>(filter->rgPins2));
    }
    CoTaskMemFree(filter);
}

}  // namespace

ParsedFilterData::~ParsedFilterData()
{
    if (block_)
        CoTaskMemFree(block_);
    else if (filter_)
        FreeWineFilter(filter_);
}

void ParsedFilterData::Parse(const BYTE* data, ULONG size)
{
    // Wine's parser reads a version 2 blob without looking at its length, so
    // one that does not hold together is not handed to it.
    if (!data || size < sizeof(DWORD))
        return;
    FilterDataBlob checked = ReadFilterDataBlob(data, size);
    if (checked.version == 2 && !checked.complete)
        return;
    CComPtr<IAMFilterData> parser;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IAMFilterData,
                                reinterpret_cast<void**>(&parser))) ||
        !parser)
        return;
    // The parser takes a non-const buffer but does not write it.
    std::lock_guard<std::mutex> guard(g_parseLock);
    BYTE* parsed = nullptr;
    if (FAILED(parser->ParseFilterData(const_cast<BYTE*>(data), size, &parsed)) || !parsed)
        return;
    // The answer holds a pointer to the REGFILTER2 first.
    filter_ = *reinterpret_cast<REGFILTER2**>(parsed);
    if (!IsInsideModule(parsed))
        block_ = parsed;
}

const REGFILTER2* ParsedFilterData::Get() const
{
    return filter_;
}

namespace {

void AppendTypes(const REGPINTYPES* types, UINT count, std::vector<GUID>& pairs)
{
    for (UINT i = 0; types && i < count; ++i) {
        if (!types[i].clsMajorType || !types[i].clsMinorType)
            break;
        pairs.push_back(*types[i].clsMajorType);
        pairs.push_back(*types[i].clsMinorType);
    }
}

}  // namespace

void RegisteredInputTypes(const REGFILTER2* filter, std::vector<GUID>& pairs)
{
    if (!filter)
        return;
    if (filter->dwVersion == 1) {
        for (ULONG p = 0; p < filter->cPins; ++p) {
            const REGFILTERPINS& pin = filter->rgPins[p];
            if (!pin.bOutput)
                AppendTypes(pin.lpMediaType, pin.nMediaTypes, pairs);
        }
    } else if (filter->dwVersion == 2) {
        for (ULONG p = 0; p < filter->cPins2; ++p) {
            const REGFILTERPINS2& pin = filter->rgPins2[p];
            if (!(pin.dwFlags & REG_PINFLAG_B_OUTPUT))
                AppendTypes(pin.lpMediaType, pin.nMediaTypes, pairs);
        }
    }
}

namespace {

CComPtr<IMoniker> ParseDisplayName(const wchar_t* displayName, CComPtr<IBindCtx>& context)
{
    CComPtr<IMoniker> moniker;
    ULONG eaten = 0;
    if (!IsDeviceMonikerName(displayName) || FAILED(CreateBindCtx(0, &context)) ||
        MkParseDisplayName(context, displayName, &eaten, &moniker) != S_OK)
        moniker.Release();
    return moniker;
}

}  // namespace

bool ParseDeviceMoniker(const wchar_t* displayName, IMoniker** moniker, IBindCtx** context)
{
    CComPtr<IBindCtx> bindContext;
    CComPtr<IMoniker> parsed = ParseDisplayName(displayName, bindContext);
    if (!parsed || !moniker || !context)
        return false;
    *moniker = parsed.Detach();
    *context = bindContext.Detach();
    return true;
}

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
    std::vector<GUID> pairs;
    RegisteredInputTypes(filter, pairs);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        records.push_back(MediaTypePair{filter->dwMerit, pairs[i], pairs[i + 1]});
    return true;
}
