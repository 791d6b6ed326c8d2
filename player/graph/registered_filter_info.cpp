/*
 * Fills a filter description from a moniker and later creates the filter from it. The moniker is
 * kept, so creation binds the same object; the class ID serves when there is none.
 */
#include "player/graph/registered_filter_info.h"

#include "framework/dshow/moniker_helpers.h"

void RegisteredFilterInfo::ReadFrom(IMoniker* source, ULONGLONG requestedMerit)
{
    moniker = source;
    merit = requestedMerit;
    if (!source || !MonikerDisplayName(source, displayName))
        return;
    name = displayName;
    MonikerFriendlyName(source, name);
    // Parsed into a local, because CLSIDFromString can write its output even when it fails; clsid
    // then keeps its old value.
    CLSID fromBag = GUID_NULL;
    CComPtr<IPropertyBag> bag;
    if (SUCCEEDED(source->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) && bag) {
        CComVariant value;
        if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal &&
            SUCCEEDED(CLSIDFromString(value.bstrVal, &fromBag)))
            clsid = fromBag;
    }
    // The registered merit, when "FilterData" parses.
    if (const DWORD registered = MonikerFilterMerit(source)) {
        // With a registered merit of 0x00600000, 0x0000002000010000 becomes 0x0000006000000000,
        // and DirectShowMerit gives 0x00600000 back.
        merit = (merit & ~0x0000FFFFFFFF0000ull) | (static_cast<ULONGLONG>(registered) << 16);
        MediaTypePairList pins;
        MonikerFilterInfo(source, pins, 0);
        types.clear();
        for (const MediaTypePair& p : pins) {
            types.push_back(p.majorType);
            types.push_back(p.subType);
        }
    }
    // Comes last, because the registered merit above has already overwritten part of the requested
    // one.
    if (requestedMerit != kUsableMerit64)
        merit = requestedMerit;
}

HRESULT RegisteredFilterInfo::Create(IBaseFilter** filter) const
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (moniker)
        return moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
    if (IsEqualGUID(clsid, GUID_NULL))
        return E_FAIL;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IBaseFilter, reinterpret_cast<void**>(filter))))
        return E_FAIL;
    return S_OK;
}
