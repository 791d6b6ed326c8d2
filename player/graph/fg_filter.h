// Filter descriptors: filters the graph builder could create, with their class
// id, name, 64-bit merit and accepted input types, and the candidate list the
// builder orders them in.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <string>
#include <vector>

// A DirectShow merit m is held as m << 16, so the player can rank its own
// choices between and above the registered ones.
inline constexpr uint64_t MeritFromDirectShow(DWORD merit)
{
    return uint64_t(merit) << 16;
}
// MERIT_DO_NOT_USE + 1; as a constructor argument it means "the registered merit".
inline constexpr uint64_t kMeritUsable = 0x0000002000010000ull;
inline constexpr uint64_t kMeritPreferred = 0x0000008000000000ull;

using CollectedObjects = std::vector<CComPtr<IUnknown>>;

class CFGFilter {
public:
    CFGFilter(const CLSID& clsid, const std::wstring& name, uint64_t merit);
    virtual bool IsKindOf(LONG typeId) const { return typeId == TypeId(); }
    virtual ~CFGFilter() = default;
    // Extra objects created along with the filter go to extras.
    virtual HRESULT Create(IBaseFilter** filter, CollectedObjects& extras) = 0;
    static LONG TypeId();

    void AddMediaTypePair(const GUID& major, const GUID& subtype);
    const std::vector<GUID>& GetMediaTypePairs() const { return types_; }
    const std::wstring& GetName() const { return name_; }
    // Pin types come in (major, subtype) pairs; GUID_NULL is a wildcard unless exact.
    bool MatchesTypes(const std::vector<GUID>& pinTypes, bool exact) const;

    CLSID clsid_;
    uint64_t merit_;

protected:
    std::wstring name_;
    std::vector<GUID> types_;
};

// A filter known to the system: through a moniker, or by class id from the registry.
class CFGFilterRegistry : public CFGFilter {
public:
    explicit CFGFilterRegistry(IMoniker* moniker, uint64_t merit = kMeritUsable);
    explicit CFGFilterRegistry(const CLSID& clsid, uint64_t merit = kMeritUsable);
    bool IsKindOf(LONG typeId) const override { return typeId == TypeId() || CFGFilter::IsKindOf(typeId); }
    HRESULT Create(IBaseFilter** filter, CollectedObjects& extras) override;
    static LONG TypeId();

    const std::wstring& GetDisplayName() const { return displayName_; }
    IMoniker* GetMoniker() const { return moniker_; }
    // The registered merit and input types of a "FilterData" blob.
    void ReadFilterData(const BYTE* data, size_t size);

private:
    void ApplyCallerMerit(uint64_t merit);

    std::wstring displayName_;
    CComPtr<IMoniker> moniker_;
};

// A class inside a filter library loaded by path, without COM registration.
class CFGFilterFile : public CFGFilter {
public:
    CFGFilterFile(const CLSID& clsid, const std::wstring& path, const std::wstring& name,
                  uint64_t merit = kMeritUsable);
    bool IsKindOf(LONG typeId) const override { return typeId == TypeId() || CFGFilter::IsKindOf(typeId); }
    HRESULT Create(IBaseFilter** filter, CollectedObjects& extras) override;
    static LONG TypeId();

    const std::wstring& GetPath() const { return path_; }

private:
    std::wstring path_;
    HMODULE module_ = nullptr;
};

// One of the player's own filter classes, constructed directly; T takes
// (outer unknown, HRESULT*) like the DirectShow base classes.
template <class T>
class CFGFilterInternal : public CFGFilter {
public:
    CFGFilterInternal(const CLSID& clsid, const std::wstring& name, uint64_t merit = kMeritUsable)
        : CFGFilter(clsid, name, merit)
    {}
    HRESULT Create(IBaseFilter** filter, CollectedObjects&) override
    {
        if (!filter)
            return E_POINTER;
        *filter = nullptr;
        HRESULT hr = S_OK;
        T* object = new (std::nothrow) T(nullptr, &hr);
        if (!object)
            return E_OUTOFMEMORY;
        object->AddRef();
        if (FAILED(hr)) {
            object->Release();
            return hr;
        }
        *filter = static_cast<IBaseFilter*>(object);
        return S_OK;
    }
};

class CFGFilterList {
public:
    CFGFilterList() = default;
    ~CFGFilterList() { Clear(); }
    CFGFilterList(const CFGFilterList&) = delete;
    CFGFilterList& operator=(const CFGFilterList&) = delete;

    // A duplicate is not added (and deleted when owned).
    void AddCandidate(CFGFilter* filter, int group, bool exact, bool owned);
    void Clear();
    // Sorted, without the candidates below the usable merit; valid until the next change.
    const std::vector<CFGFilter*>& GetOrdered();

private:
    struct Record {
        int index;
        CFGFilter* filter;
        int group;
        bool exact;
        bool owned;
    };
    static int CompareCandidates(const Record& a, const Record& b);

    std::vector<Record> records_;
    std::vector<CFGFilter*> ordered_;
};
