// What the pool needs to know of a registered filter, read from its
// moniker: class, names, merit and input types, and how to make it. A small
// stand-in for the graph builder's registry filter descriptor; the entry
// operations take their data from it alone.
#pragma once

#include "platform/atl/atlbase.h"

#include <strmif.h>

#include <string>
#include <vector>

// Merit with the DirectShow merit in bits 16 to 47; this value as the
// requested merit keeps the registered one.
inline constexpr ULONGLONG kUsableMerit64 = 0x0000002000010000ull;

struct RegisteredFilterInfo {
    CLSID clsid = GUID_NULL;
    std::wstring name;
    std::wstring displayName;
    ULONGLONG merit = kUsableMerit64;
    std::vector<GUID> types;  // major, subtype pairs of the input pins
    CComPtr<IMoniker> moniker;

    // Reads "FriendlyName", "CLSID" and "FilterData"; missing values leave
    // the fields as they are. A merit other than kUsableMerit64 replaces
    // the registered one.
    void ReadFrom(IMoniker* source, ULONGLONG requestedMerit = kUsableMerit64);
    DWORD DirectShowMerit() const { return static_cast<DWORD>(merit >> 16); }
    // Through the moniker, else by class; E_FAIL when neither works.
    HRESULT Create(IBaseFilter** filter) const;
};
