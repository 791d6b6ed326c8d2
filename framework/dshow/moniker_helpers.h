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

// The system filter mapper's parse of a "FilterData" blob, freed with the
// object. A version 2 blob whose fields do not lie inside it is not parsed.
class ParsedFilterData {
public:
    explicit ParsedFilterData(IMoniker* moniker);
    ParsedFilterData(const BYTE* data, ULONG size);
    ~ParsedFilterData();
    ParsedFilterData(const ParsedFilterData&) = delete;
    ParsedFilterData& operator=(const ParsedFilterData&) = delete;

    // Null when the blob is missing, does not parse or there is no mapper.
    const REGFILTER2* Get() const;

private:
    void Parse(const BYTE* data, ULONG size);
    BYTE* block_ = nullptr;  // the parser's answer when it is a block of its own
    REGFILTER2* filter_ = nullptr;
};
// Appends (major, subtype) of every input pin's types, up to a null entry.
void RegisteredInputTypes(const REGFILTER2* filter, std::vector<GUID>& pairs);

// Parses and binds a moniker display name: a new filter reference for the
// caller and the moniker's friendly name (empty when it has none). False,
// with both cleared, when the name does not parse or bind.
bool CreateFilterFromDisplayName(const wchar_t* displayName, IBaseFilter** filter, std::wstring& friendlyName);
// A device moniker of a display name and the bind context it was parsed
// in, both for the caller; false when the name does not parse.
bool ParseDeviceMoniker(const wchar_t* displayName, IMoniker** moniker, IBindCtx** context);
// Empty when the name cannot be parsed or bound or has no friendly name.
std::wstring GetFriendlyNameFromDisplayName(const wchar_t* displayName);
// 0 when "FilterData" is missing, unreadable or does not parse.
DWORD MonikerFilterMerit(IMoniker* moniker);
// Appends the input types; false only when the merit is below the minimum.
bool MonikerFilterInfo(IMoniker* moniker, MediaTypePairList& records, DWORD minimumMerit);
bool MonikerFriendlyName(IMoniker* moniker, std::wstring& name);
bool MonikerDisplayName(IMoniker* moniker, std::wstring& name);
