#include "player/graph/fg_filter.h"

#include "framework/dshow/filter_data_blob.h"
#include "framework/dshow/graph_text.h"
#include "framework/dshow/module_cache.h"
#include "framework/dshow/moniker_helpers.h"
#include "framework/util/class_type_id.h"

#include <uuids.h>

namespace {

// Bits 16 to 47 of a merit take the registered DirectShow merit.
uint64_t WithRegisteredMerit(uint64_t merit, DWORD registered)
{
    return (merit & ~(0xFFFFFFFFull << 16)) | MeritFromDirectShow(registered);
}

bool ReadRegistryString(HKEY key, const wchar_t* name, std::wstring& value)
{
    wchar_t buffer[512] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    value = buffer;
    return true;
}

// The instance key of a class in the DirectShow filter category: by its own
// name, else the first whose "CLSID" value names the class.
HKEY OpenFilterInstanceKey(const CLSID& clsid, const std::wstring& clsidText)
{
    HKEY instances = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{083863F1-70DE-11d0-BD40-00A0C911CE86}\\Instance", 0, KEY_READ,
                      &instances) != ERROR_SUCCESS)
        return nullptr;
    HKEY found = nullptr;
    if (RegOpenKeyExW(instances, clsidText.c_str(), 0, KEY_READ, &found) != ERROR_SUCCESS) {
        found = nullptr;
        for (DWORD i = 0; !found; ++i) {
            wchar_t name[257];
            DWORD length = 257;
            if (RegEnumKeyExW(instances, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY sub = nullptr;
            if (RegOpenKeyExW(instances, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
                continue;
            std::wstring text;
            if (ReadRegistryString(sub, L"CLSID", text) && GuidFromString(text.c_str()) == clsid)
                found = sub;
            else
                RegCloseKey(sub);
        }
    }
    RegCloseKey(instances);
    return found;
}

}  // namespace

// ---- CFGFilter

CFGFilter::CFGFilter(const CLSID& clsid, const std::wstring& name, uint64_t merit)
    : clsid_(clsid), merit_(merit), name_(name)
{}

LONG CFGFilter::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

void CFGFilter::AddMediaTypePair(const GUID& major, const GUID& subtype)
{
    types_.push_back(major);
    types_.push_back(subtype);
}

bool CFGFilter::MatchesTypes(const std::vector<GUID>& pinTypes, bool exact) const
{
    for (size_t i = 0; i + 1 < types_.size(); i += 2) {
        const GUID& M = types_[i];
        const GUID& S = types_[i + 1];
        for (size_t j = 0; j + 1 < pinTypes.size(); j += 2) {
            const GUID& m = pinTypes[j];
            const GUID& s = pinTypes[j + 1];
            if (exact) {
                if (M == m && M != GUID_NULL && S == s && S != GUID_NULL)
                    return true;
            } else if ((M == GUID_NULL || m == GUID_NULL || M == m) && (S == GUID_NULL || s == GUID_NULL || S == s)) {
                return true;
            }
        }
    }
    return false;
}

// ---- CFGFilterRegistry

CFGFilterRegistry::CFGFilterRegistry(IMoniker* moniker, uint64_t merit)
    : CFGFilter(GUID_NULL, L"", merit), moniker_(moniker)
{
    if (!moniker_ || !MonikerDisplayName(moniker_, displayName_))
        return;
    name_ = displayName_;
    CComPtr<IPropertyBag> bag;
    if (SUCCEEDED(moniker_->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) && bag) {
        CComVariant value;
        if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal)
            name_ = value.bstrVal;
        value.Clear();
        if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
            CLSID clsid;
            if (SUCCEEDED(TryGuidFromString(value.bstrVal, &clsid)))
                clsid_ = clsid;
        }
        value.Clear();
        if (SUCCEEDED(bag->Read(L"FilterData", &value, nullptr)) && value.vt == (VT_ARRAY | VT_UI1) && value.parray) {
            void* bytes = nullptr;
            if (SUCCEEDED(SafeArrayAccessData(value.parray, &bytes))) {
                ReadFilterData(static_cast<const BYTE*>(bytes), value.parray->rgsabound[0].cElements);
                SafeArrayUnaccessData(value.parray);
            }
        }
    }
    ApplyCallerMerit(merit);
}

CFGFilterRegistry::CFGFilterRegistry(const CLSID& clsid, uint64_t merit) : CFGFilter(clsid, L"", merit)
{
    if (clsid_ == GUID_NULL)
        return;
    const std::wstring clsidText = static_cast<const wchar_t*>(GuidToString(clsid_));
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsidText).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadRegistryString(key, nullptr, name_);
        RegCloseKey(key);
    }
    if (HKEY instance = OpenFilterInstanceKey(clsid_, clsidText)) {
        ReadRegistryString(instance, L"FriendlyName", name_);
        DWORD size = 0, type = 0;
        if (RegQueryValueExW(instance, L"FilterData", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_BINARY && size > 0) {
            std::vector<BYTE> data(size);
            if (RegQueryValueExW(instance, L"FilterData", nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
                ReadFilterData(data.data(), size);
        }
        RegCloseKey(instance);
    }
    ApplyCallerMerit(merit);
}

LONG CFGFilterRegistry::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

void CFGFilterRegistry::ApplyCallerMerit(uint64_t merit)
{
    if (merit != kMeritUsable)
        merit_ = merit;
}

void CFGFilterRegistry::ReadFilterData(const BYTE* data, size_t size)
{
    if (!data || size > 0xFFFFFFFFu)
        return;
    ParsedFilterData parsed(data, static_cast<ULONG>(size));
    if (const REGFILTER2* filter = parsed.Get()) {
        merit_ = WithRegisteredMerit(merit_, filter->dwMerit);
        RegisteredInputTypes(filter, types_);
        return;
    }
    FilterDataBlob blob = ReadFilterDataBlob(data, size);
    if (!blob.hasMerit)
        return;
    merit_ = WithRegisteredMerit(merit_, blob.merit);
    types_ = blob.inputTypes;
}

HRESULT CFGFilterRegistry::Create(IBaseFilter** filter, CollectedObjects&)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    if (moniker_) {
        HRESULT hr = moniker_->BindToObject(nullptr, nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter));
        if (FAILED(hr)) {
            *filter = nullptr;
            return hr;
        }
        if (!*filter)
            return E_FAIL;
        CLSID clsid;
        if (SUCCEEDED((*filter)->GetClassID(&clsid)))
            clsid_ = clsid;
        return hr;
    }
    if (clsid_ == GUID_NULL)
        return E_FAIL;
    if (FAILED(CoCreateInstance(clsid_, nullptr, CLSCTX_ALL, IID_IBaseFilter, reinterpret_cast<void**>(filter))) ||
        !*filter) {
        *filter = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

// ---- CFGFilterFile

CFGFilterFile::CFGFilterFile(const CLSID& clsid, const std::wstring& path, const std::wstring& name, uint64_t merit)
    : CFGFilter(clsid, name, merit), path_(path)
{}

LONG CFGFilterFile::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

HRESULT CFGFilterFile::Create(IBaseFilter** filter, CollectedObjects&)
{
    if (!filter)
        return E_POINTER;
    *filter = nullptr;
    return LoadFilterFromModule(path_.c_str(), clsid_, filter);
}

// ---- CFGFilterList

void CFGFilterList::AddCandidate(CFGFilter* filter, int group, bool exact, bool owned)
{
    if (!filter)
        return;
    bool duplicate = false;
    if (filter->IsKindOf(CFGFilterRegistry::TypeId())) {
        auto* added = static_cast<CFGFilterRegistry*>(filter);
        for (const Record& r : records_) {
            if (r.group != group || !r.filter->IsKindOf(CFGFilterRegistry::TypeId()))
                continue;
            auto* other = static_cast<CFGFilterRegistry*>(r.filter);
            if ((added->GetMoniker() && other->GetMoniker() &&
                 added->GetMoniker()->IsEqual(other->GetMoniker()) == S_OK) ||
                (added->clsid_ != GUID_NULL && added->clsid_ == other->clsid_)) {
                duplicate = true;
                break;
            }
        }
    }
    for (const Record& r : records_)
        duplicate = duplicate || r.filter == filter;
    if (duplicate) {
        if (owned)
            delete filter;
        return;
    }
    records_.push_back(Record{static_cast<int>(records_.size()), filter, group, exact, owned});
    ordered_.clear();
}

void CFGFilterList::Clear()
{
    for (Record& r : records_) {
        if (r.owned)
            delete r.filter;
    }
    records_.clear();
    ordered_.clear();
}

int CFGFilterList::CompareCandidates(const Record& a, const Record& b)
{
    if (a.group != b.group)
        return a.group < b.group ? -1 : 1;
    if (a.filter->clsid_ == b.filter->clsid_) {
        const bool aFile = a.filter->IsKindOf(CFGFilterFile::TypeId());
        const bool bFile = b.filter->IsKindOf(CFGFilterFile::TypeId());
        if (aFile != bFile)
            return aFile ? -1 : 1;
    }
    if (a.filter->merit_ != b.filter->merit_)
        return a.filter->merit_ > b.filter->merit_ ? -1 : 1;
    if (a.exact != b.exact)
        return a.exact ? -1 : 1;
    if (a.index != b.index)
        return a.index < b.index ? -1 : 1;
    return 0;
}

const std::vector<CFGFilter*>& CFGFilterList::GetOrdered()
{
    if (ordered_.empty() && !records_.empty()) {
        // Insertion sort: the class-id rule does not make the order transitive,
        // and this stays in bounds whatever the comparisons say.
        std::vector<const Record*> sorted;
        for (const Record& r : records_) {
            auto at = sorted.begin();
            while (at != sorted.end() && CompareCandidates(**at, r) <= 0)
                ++at;
            sorted.insert(at, &r);
        }
        for (const Record* r : sorted) {
            if (r->filter->merit_ >= kMeritUsable)
                ordered_.push_back(r->filter);
        }
    }
    return ordered_;
}
