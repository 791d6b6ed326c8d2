// Source filter choice for a path (the registry's check bytes, extensions and
// protocols), loading a source, and whole-file rendering.
#include "player/graph/fg_manager.h"

#include "framework/dshow/graph_text.h"
#include "framework/dshow/graph_utils.h"
#include "framework/text/plain_text.h"

#include <shlwapi.h>

#include <cwctype>

namespace {

constexpr CLSID kStreamBufferSource = {0xC9F5FE02, 0xF851, 0x4EB5, {0x99, 0xEE, 0xAD, 0x60, 0x2A, 0xF1, 0xE6, 0x19}};
constexpr CLSID kUrlReader = {0xE436EBB6, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
// Sources whose first output offers one of these subtypes hand the path on to
// the network show source.
constexpr GUID kHandOverSubtypes[] = {
    {0x640999A0, 0xA946, 0x11D0, {0xA5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0x640999A1, 0xA946, 0x11D0, {0xA5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {0xD51BD5AE, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}},
};
constexpr CLSID kNetShowSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

// Only a well-formed scheme names a registry key: anything else (a
// backslash above all) could reach other keys of HKEY_CLASSES_ROOT.
bool IsSchemeName(const std::wstring& text)
{
    // The first character must be a letter and an empty protocol is refused, so the key opened in
    // CollectProtocolCandidates can't end up being HKEY_CLASSES_ROOT itself. Digits, plus, dot and
    // hyphen are accepted from the second character on.
    if (text.empty() || !((text[0] >= L'a' && text[0] <= L'z') || (text[0] >= L'A' && text[0] <= L'Z')))
        return false;
    for (wchar_t c : text) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'+' ||
                        c == L'.' || c == L'-';
        if (!ok)
            return false;
    }
    return true;
}

// On failure the caller's guid keeps its old value. CollectExtensionCandidate relies on this: a
// missing major type or subtype stays GUID_NULL there instead of becoming garbage.
bool ReadGuidValue(HKEY key, const wchar_t* name, GUID& guid, bool acceptInvalidData = false)
{
    wchar_t buffer[64] = {};
    // Registry text may be stored without a terminator. Of the buffer's 128 bytes only 126 are
    // offered to the query, so the last wchar_t stays zero and the parser always finds an end.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    const LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc != ERROR_SUCCESS && !(acceptInvalidData && rc == ERROR_INVALID_DATA))
        return false;
    buffer[63] = 0;
    GUID parsed;
    if (FAILED(TryGuidFromString(buffer, &parsed)))
        return false;
    // With acceptInvalidData the text may come from a query that reported an error, so a null GUID
    // is not believed then. After a clean read it is passed on, and CollectCheckByteCandidates
    // does its own test for it.
    if (rc != ERROR_SUCCESS && parsed == GUID_NULL)
        return false;
    guid = parsed;
    return true;
}

// The type pair is attached only when both pointers are given. LoadSourceCandidate later reads
// that pair back to decide whether Load gets a media type, so protocol candidates, which carry
// none, are loaded untyped.
void AddRegistryCandidate(CFGFilterList& list, const CLSID& clsid, int group, const GUID* major = nullptr,
                          const GUID* subtype = nullptr, uint64_t merit = kMeritUsable)
{
    auto* candidate = new CFGFilterRegistry(clsid, merit);
    if (major && subtype)
        candidate->AddMediaTypePair(*major, *subtype);
    list.AddCandidate(candidate, group, false, true);
}

// A protocol key can yield two candidates: one listed for the extension under Extensions, whose
// value names include the dot, and the protocol's general source. The URL reader is added even if
// the scheme is malformed or has no key.
void CollectProtocolCandidates(const std::wstring& protocol, const std::wstring& extension, CFGFilterList& list)
{
    HKEY key = nullptr;
    if (IsSchemeName(protocol) &&
        RegOpenKeyExW(HKEY_CLASSES_ROOT, protocol.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        CLSID clsid;
        HKEY extensions = nullptr;
        if (RegOpenKeyExW(key, L"Extensions", 0, KEY_READ, &extensions) == ERROR_SUCCESS) {
            if (!extension.empty() && ReadGuidValue(extensions, extension.c_str(), clsid))
                AddRegistryCandidate(list, clsid, 4);
            RegCloseKey(extensions);
        }
        if (ReadGuidValue(key, L"Source Filter", clsid))
            AddRegistryCandidate(list, clsid, 5);
        RegCloseKey(key);
    }
    AddRegistryCandidate(list, kUrlReader, 6);
}

// Every subkey whose name is a GUID, opened for reading.
template <class Visit>
void ForEachGuidSubkey(HKEY parent, Visit visit)
{
    wchar_t name[257];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExW overwrites length with the size of the name it returned, so it has to be
        // reset on each round or a longer name after a short one would not fit.
        DWORD length = 257;
        if (RegEnumKeyExW(parent, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        GUID guid;
        HKEY key = nullptr;
        // Subkeys with other names are skipped, not treated as the end. Under Media Type this
        // passes over the Extensions key, which CollectExtensionCandidate reads by itself.
        if (FAILED(TryGuidFromString(name, &guid)) || RegOpenKeyExW(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        visit(guid, key);
        RegCloseKey(key);
    }
}

// The subtype key's first check-bytes value the file matches chooses its source.
void CollectCheckByteCandidates(HANDLE file, CFGFilterList& list)
{
    HKEY mediaTypes = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Media Type", 0, KEY_READ, &mediaTypes) != ERROR_SUCCESS)
        return;
    ForEachGuidSubkey(mediaTypes, [&](const GUID& major, HKEY majorKey) {
        ForEachGuidSubkey(majorKey, [&](const GUID& subtype, HKEY subKey) {
            CLSID source;
            // Returning from the visitor leaves just this subtype; the enumeration goes on with
            // the next one. Testing the source first also saves reading the file for a subtype
            // that couldn't produce a candidate.
            if (!ReadGuidValue(subKey, L"Source Filter", source) || source == GUID_NULL)
                return;
            for (DWORD v = 0;; ++v) {
                wchar_t valueName[257];
                DWORD nameLength = 257;
                wchar_t data[257] = {};
                DWORD dataSize = 256 * sizeof(wchar_t);
                DWORD type = 0;
                if (RegEnumValueW(subKey, v, valueName, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data),
                                  &dataSize) != ERROR_SUCCESS)
                    break;
                // The Source Filter value is enumerated here along with the patterns. It does no
                // harm, as a GUID has no commas and MatchCheckBytes refuses text with fewer than
                // four parts.
                if (type == REG_SZ && MatchCheckBytes(file, data)) {
                    AddRegistryCandidate(list, source, 9, &major, &subtype);
                    break;
                }
            }
        });
    });
    RegCloseKey(mediaTypes);
}

void CollectExtensionCandidate(const std::wstring& extension, CFGFilterList& list)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"Media Type\\Extensions\\" + extension).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return;
    CLSID source;
    // The source may come from a read that reported invalid data, but the two types below may not.
    // They then stay GUID_NULL, and if both do, LoadSourceCandidate passes no type to Load.
    if (ReadGuidValue(key, L"Source Filter", source, true)) {
        GUID major = GUID_NULL, subtype = GUID_NULL;
        ReadGuidValue(key, L"Media Type", major);
        ReadGuidValue(key, L"Subtype", subtype);
        AddRegistryCandidate(list, source, 7, &major, &subtype);
    }
    RegCloseKey(key);
}

}  // namespace

// The text is a list of offset, byte count, mask and value, four parts to an entry, and all
// entries must match. For example, "0,2,FF00,4D00" accepts a file whose first byte is 4D, whatever
// the second is. The file position is moved, so callers can't count on it afterwards.
bool MatchCheckBytes(HANDLE file, const wchar_t* text)
{
    if (!text || file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<CStringW> parts;
    SplitString(text, parts, L',');
    if (parts.size() < 4)
        return false;
    size_t at = 0;
    for (; parts.size() - at >= 4; at += 4) {
        const CStringW& offsetText = parts[at];
        const CStringW& countText = parts[at + 1];
        CStringW mask = parts[at + 2];
        const CStringW& valueText = parts[at + 3];
        // The count is in bytes and the value in hex digits, so a count of 4 needs exactly 8
        // digits. The mask isn't tested here because a short or empty one is filled up below.
        if (offsetText.IsEmpty() || countText.IsEmpty() || valueText.IsEmpty() || valueText.GetLength() % 2 != 0 ||
            _wtoi(countText) * 2 != valueText.GetLength())
            return false;
        LONGLONG offset = _wtoi64(offsetText);
        // A negative offset counts back from the end: -128 in a file of 1000 bytes becomes 872. In
        // a file of 100 bytes it becomes -28, which the check before the seek turns into a
        // mismatch.
        if (offset < 0) {
            LARGE_INTEGER size;
            if (!GetFileSizeEx(file, &size))
                return false;
            offset += size.QuadPart;
        }
        LARGE_INTEGER position;
        position.QuadPart = offset;
        if (offset < 0 || !SetFilePointerEx(file, position, nullptr, FILE_BEGIN))
            return false;
        // Missing mask digits become F, so bytes without a mask are compared in full.
        while (mask.GetLength() < valueText.GetLength())
            mask += L'F';
        std::vector<BYTE> maskBytes, valueBytes;
        HexStringToBytes(mask, maskBytes);
        HexStringToBytes(valueText, valueBytes);
        if (valueBytes.size() * 2 != size_t(valueText.GetLength()))
            return false;
        for (size_t i = 0; i < valueBytes.size(); ++i) {
            BYTE byte = 0;
            DWORD read = 0;
            // Seeking beyond the end succeeds, and reading there succeeds with zero bytes, so the
            // count must be checked as well for a short file to be a mismatch.
            if (!ReadFile(file, &byte, 1, &read, nullptr) || read != 1)
                return false;
            const BYTE m = i < maskBytes.size() ? maskBytes[i] : 0xFF;
            // The mask is applied to the file's byte alone. A value with bits set outside its mask
            // can therefore never match.
            if ((byte & m) != valueBytes[i])
                return false;
        }
    }
    // Left-over parts make the whole text fail: with five parts the first entry may match, but at
    // is 4 and not 5.
    return at == parts.size();
}

HRESULT CFGManager::CollectSourceCandidates(LPCWSTR path, CFGFilterList& candidates)
{
    if (!path)
        return E_POINTER;
    candidates.Clear();
    std::wstring trimmed = path;
    trimmed.erase(0, trimmed.find_first_not_of(L" \t\r\n"));
    const size_t colon = trimmed.find(L':');
    const std::wstring protocol = Lower(colon == std::wstring::npos ? std::wstring() : trimmed.substr(0, colon));
    const std::wstring extension = Lower(PathFindExtensionW(trimmed.c_str()));

    HANDLE file = INVALID_HANDLE_VALUE;
    // A single letter before the colon is a drive, so "C:\a.avi" gives "c" and counts as local, as
    // does a path without a colon. "http" has four letters and goes to the protocol lookup.
    const bool local = protocol.size() <= 1 || protocol == L"file";
    if (local) {
        file = CreateFileW(trimmed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return VFW_E_NOT_FOUND;
    }
    if (extension == L".dvr-ms" || extension == L".wtv")
        AddRegistryCandidate(candidates, kStreamBufferSource, 0, nullptr, nullptr, kMeritPreferred);
    if (local)
        CollectCheckByteCandidates(file, candidates);
    else
        CollectProtocolCandidates(protocol, extension, candidates);
    if (!extension.empty())
        CollectExtensionCandidate(extension, candidates);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    // Added last for local paths and URLs alike, so a successful call never leaves the list empty.
    // The stream major type makes the pair count as typed in LoadSourceCandidate although its
    // subtype is null.
    AddRegistryCandidate(candidates, CLSID_AsyncReader, 9, &MEDIATYPE_Stream, &GUID_NULL);
    return S_OK;
}

// On success the source is in the graph, loaded, and the caller owns the reference in filter. On
// failure filter is null once the arguments have passed, and a source that was added is taken out
// again.
HRESULT CFGManager::LoadSourceCandidate(CFGFilter* candidate, LPCWSTR path, LPCWSTR name, IBaseFilter** filter)
{
    if (!path || !filter || !candidate)
        return E_POINTER;
    *filter = nullptr;
    CComPtr<IBaseFilter> source;
    CollectedObjects extras;
    HRESULT hr = candidate->Create(&source, extras);
    if (FAILED(hr))
        return hr;
    if (!source)
        return E_FAIL;
    CComQIPtr<IFileSourceFilter> loader(source);
    if (!loader)
        return E_NOINTERFACE;
    hr = AddFilter(source, name);
    if (FAILED(hr))
        return hr;
    const std::vector<GUID>& pair = candidate->GetMediaTypePairs();
    CMediaType mt;
    const bool typed = pair.size() == 2 && (pair[0] != GUID_NULL || pair[1] != GUID_NULL);
    if (typed) {
        mt.SetType(&pair[0]);
        mt.SetSubtype(&pair[1]);
    }
    hr = loader->Load(path, typed ? &mt : nullptr);
    if (FAILED(hr)) {
        RemoveFilter(source);
        return hr;
    }
    // Only a different class takes over, so a source that offers the type
    // itself cannot send this round in circles.
    if (candidate->clsid_ != kNetShowSource) {
        CComPtr<IEnumMediaTypes> types;
        IPin* first = FindFirstPin(source, PINDIR_OUTPUT);
        bool handOver = false;
        if (first && SUCCEEDED(first->EnumMediaTypes(&types)) && types) {
            for (AM_MEDIA_TYPE* offered = nullptr; !handOver && types->Next(1, &offered, nullptr) == S_OK && offered;
                 offered = nullptr) {
                for (const GUID& subtype : kHandOverSubtypes)
                    handOver = handOver || offered->subtype == subtype;
                DeleteMediaType(offered);
            }
        }
        // The first source leaves the graph before its replacement is added under the same name.
        // The nested call skips this block because its candidate already has the network show
        // class, so the recursion is one level deep.
        if (handOver) {
            RemoveFilter(source);
            CFGFilterRegistry replacement(kNetShowSource);
            return LoadSourceCandidate(&replacement, path, name, filter);
        }
    }
    *filter = source.Detach();
    // Extra objects from Create are kept by the manager only once the source has loaded; on the
    // earlier returns they go with the local collection.
    collected_.insert(collected_.end(), extras.begin(), extras.end());
    return S_OK;
}

STDMETHODIMP CFGManager::AddSourceFilter(LPCWSTR path, LPCWSTR name, IBaseFilter** filter)
{
    GuardAwareScope guard(lock_);
    if (FAILED(abandoned_))
        return abandoned_;
    CFGFilterList candidates;
    HRESULT hr = CollectSourceCandidates(path, candidates);
    if (FAILED(hr))
        return hr;
    // The first candidate that loads wins. Individual errors are dropped, so a caller sees one
    // general code when all of them fail.
    for (CFGFilter* candidate : candidates.GetOrdered()) {
        if (SUCCEEDED(LoadSourceCandidate(candidate, path, name ? name : path, filter)))
            return S_OK;
    }
    return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
}

STDMETHODIMP CFGManager::RenderFile(LPCWSTR path, LPCWSTR)
{
    GuardAwareScope guard(lock_);
    ClearPathAndDeadEnds();
    if (FAILED(abandoned_))
        return abandoned_;
    CFGFilterList candidates;
    HRESULT hr = CollectSourceCandidates(path, candidates);
    if (FAILED(hr))
        return hr;
    // This value is returned if no candidate loads. Otherwise the result is that of the last
    // source whose outputs were tried.
    HRESULT result = VFW_E_CANNOT_RENDER;
    std::vector<std::unique_ptr<DeadEnd>> allDeadEnds;
    for (CFGFilter* candidate : candidates.GetOrdered()) {
        CComPtr<IBaseFilter> source;
        if (FAILED(LoadSourceCandidate(candidate, path, path, &source)))
            continue;
        ClearPathAndDeadEnds();
        result = ConnectFilterOutputs(source, nullptr);
        if (SUCCEEDED(result))
            return result;
        // Downstream filters go first, while the source is still connected to them; removing the
        // source breaks the connections that lead there.
        RemoveDownstream(source);
        RemoveFilter(source);
        // The dead ends are moved aside because the next loaded candidate clears deadEnds_. After
        // a total failure the member holds those of all candidates, after a success only those of
        // the winning one.
        for (auto& end : deadEnds_)
            allDeadEnds.push_back(std::move(end));
        deadEnds_.clear();
        if (FAILED(abandoned_))
            break;
    }
    deadEnds_ = std::move(allDeadEnds);
    return FAILED(abandoned_) ? abandoned_ : result;
}
