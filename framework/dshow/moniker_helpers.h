// Properties of filter monikers: friendly names, merits and the input media
// types of a filter's registration data.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

// One input media type of a registered filter, with the filter's merit.
struct MediaTypePair {
    DWORD merit;
    GUID majorType;
    GUID subType;
};
using MediaTypePairList = std::vector<MediaTypePair>;

// Parses and binds a moniker display name: a new filter reference for the
// caller and the moniker's friendly name (empty when it has none). False,
// with both cleared, when the name does not parse or bind.
bool CreateFilterFromDisplayName(const wchar_t* displayName, IBaseFilter** filter, std::wstring& friendlyName);
// Empty when the name cannot be parsed or bound or has no friendly name.
std::wstring GetFriendlyNameFromDisplayName(const wchar_t* displayName);
// 0 when "FilterData" is missing, unreadable or does not parse.
DWORD MonikerFilterMerit(IMoniker* moniker);
// Appends the input types; false only when the merit is below the minimum.
bool MonikerFilterInfo(IMoniker* moniker, MediaTypePairList& records, DWORD minimumMerit);
bool MonikerFriendlyName(IMoniker* moniker, std::wstring& name);
bool MonikerDisplayName(IMoniker* moniker, std::wstring& name);
