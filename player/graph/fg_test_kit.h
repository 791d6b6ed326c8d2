// Filters for the graph builder tests, made to order from a description and
// registered in the test's Wine prefix: class objects in this process, their
// registration data with the filter mapper, their names under HKCR\CLSID.
#pragma once

#include "framework/text/plain_text.h"
#include "platform/dshow/streams.h"
#include "platform/dshow/testkit/module_fixture/fixture_com.h"

#include <uuids.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace fg_kit {

// A private major type, so only the kit's filters match the kit's pins.
inline constexpr GUID kMajor = {0x7c1e4a90, 0x3d2b, 0x4f61, {0x8a, 0x10, 0x52, 0x6e, 0x11, 0x90, 0x00, 0x01}};
// The GUIDs of the kit share their first fourteen bytes with kMajor and differ in the last two.
// Sub(5) ends in 01 05, Clsid(5) in 02 05 and kMajor in 00 01, so a subtype can't collide with a
// class id or with the major type, whatever n is.
inline GUID Sub(BYTE n)
{
    return GUID{0x7c1e4a90, 0x3d2b, 0x4f61, {0x8a, 0x10, 0x52, 0x6e, 0x11, 0x90, 0x01, n}};
}
inline CLSID Clsid(BYTE n)
{
    return CLSID{0x7c1e4a90, 0x3d2b, 0x4f61, {0x8a, 0x10, 0x52, 0x6e, 0x11, 0x90, 0x02, n}};
}

struct PinPlan {
    std::wstring name;
    PIN_DIRECTION dir;
    // Outputs offer these; inputs accept them (a GUID_NULL subtype takes any).
    std::vector<std::pair<GUID, GUID>> types;
};

// A plan is copied by value into the factory, the filter and its input pins, so the vector a test
// builds it from may go away or change after registration without touching live filters.
struct FilterPlan {
    CLSID clsid;
    std::wstring name;
    std::vector<PinPlan> pins;
    // Zero still gets a class object and a name under HKCR\CLSID, so such a filter can be created
    // by its class id but isn't found through the mapper.
    DWORD merit = 0x00800000;  // 0: never registered with the mapper
    // Lets the filter answer for IFileSourceFilter; without it Load can't be reached through
    // QueryInterface.
    bool fileSource = false;
    bool renderer = false;
    bool faultOnConnect = false;  // an input pin that crashes when offered a type
    bool probeOnConnect = false;  // an input pin that probes a bad address under its own handler
    bool refuseAll = false;       // registered for the types but accepts none
};

// What the kit saw, in order.
struct Log {
    // Guards the three containers below. KitFilter takes it when it is constructed and in Load; a
    // test that reads the log while a graph may still be building needs it too.
    std::mutex lock;
    // One entry for each construction, so a filter that is created, rejected and created again
    // shows up twice.
    std::vector<CLSID> created;
    // GUID has no operator<, so the map is given a bytewise order. The key is the class id of the
    // filter, and a later Load on the same class replaces the earlier path.
    std::map<GUID, std::wstring, bool (*)(const GUID&, const GUID&)> loadedPath{
        [](const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof(GUID)) < 0; }};
    std::map<GUID, std::pair<GUID, GUID>, bool (*)(const GUID&, const GUID&)> loadedType{
        [](const GUID& a, const GUID& b) { return memcmp(&a, &b, sizeof(GUID)) < 0; }};
    // The log lives as long as the process, not as long as a Registration, so a test that counts
    // entries must clear what earlier tests left behind.
    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        created.clear();
        loadedPath.clear();
        loadedType.clear();
    }
};
// The static inside an inline function gives every source file that includes this header the same
// log, built on first use.
inline Log& TheLog()
{
    static Log log;
    return log;
}

class KitFilter;

class KitOutPin : public CBaseOutputPin {
public:
    KitOutPin(CBaseFilter* f, CCritSec* lock, HRESULT* hr, const PinPlan& plan)
        : CBaseOutputPin(L"kit out", f, lock, hr, plan.name.c_str()), spec_(plan)
    {}
    // Compares both GUIDs exactly. GUID_NULL is no wildcard on this side, unlike in
    // KitInPin::CheckMediaType.
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        for (const auto& [major, sub] : spec_.types) {
            if (mt->majortype == major && mt->subtype == sub)
                return S_OK;
        }
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Positions count from zero in plan order. With two types, 0 and 1 are filled in and 2 returns
    // VFW_S_NO_MORE_ITEMS, a success code that ends the enumeration, so callers must not test it
    // with SUCCEEDED alone.
    HRESULT GetMediaType(int pos, CMediaType* mt) override
    {
        if (pos < 0)
            return E_INVALIDARG;
        if (size_t(pos) >= spec_.types.size())
            return VFW_S_NO_MORE_ITEMS;
        mt->InitMediaType();
        mt->SetType(&spec_.types[size_t(pos)].first);
        mt->SetSubtype(&spec_.types[size_t(pos)].second);
        mt->SetFormatType(&GUID_NULL);
        mt->SetSampleSize(1024);
        return S_OK;
    }
    // Asks for one buffer of 1024 bytes, the same size that GetMediaType announces for a sample.
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES* p) override
    {
        p->cBuffers = 1;
        p->cbBuffer = 1024;
        ALLOCATOR_PROPERTIES actual;
        return a->SetProperties(p, &actual);
    }

private:
    PinPlan spec_;
};

class KitInPin : public CBaseInputPin {
public:
    KitInPin(CBaseFilter* f, CCritSec* lock, HRESULT* hr, const PinPlan& plan, const FilterPlan& filter)
        : CBaseInputPin(L"kit in", f, lock, hr, plan.name.c_str()), spec_(plan), filter_(filter)
    {}
    // The order matters: the crash comes first, then the probe, then the blanket refusal, and only
    // then the type list. The probe address 16 lies in the unmapped start of the address space, so
    // IsBadReadPtr reports it as bad and the check goes on to the types as if nothing had
    // happened.
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        if (filter_.faultOnConnect) {
            // Volatile keeps the compiler from dropping the write, so the access violation really
            // happens inside the connection attempt.
            volatile int* nowhere = nullptr;
            *nowhere = 1;
        }
        // The system's probe faults and takes the fault itself.
        if (filter_.probeOnConnect && !IsBadReadPtr(reinterpret_cast<const void*>(16), 4))
            return E_UNEXPECTED;
        if (filter_.refuseAll)
            return VFW_E_TYPE_NOT_ACCEPTED;
        for (const auto& [major, sub] : spec_.types) {
            if (mt->majortype == major && (sub == GUID_NULL || mt->subtype == sub))
                return S_OK;
        }
        return VFW_E_TYPE_NOT_ACCEPTED;
    }

private:
    PinPlan spec_;
    FilterPlan filter_;
};

class KitFilter : public CBaseFilter, public IFileSourceFilter, public IAMFilterMiscFlags {
public:
    explicit KitFilter(const FilterPlan& plan) : CBaseFilter(L"kit filter", nullptr, &lock_, plan.clsid), spec_(plan)
    {
        HRESULT hr = S_OK;
        for (const PinPlan& pin : plan.pins) {
            if (pin.dir == PINDIR_OUTPUT)
                pins_.push_back(new KitOutPin(this, &lock_, &hr, pin));
            else
                pins_.push_back(new KitInPin(this, &lock_, &hr, pin, plan));
        }
        // Logged on construction, not on joining a graph, so the list shows each attempt to create
        // a filter, in order.
        std::lock_guard<std::mutex> guard(TheLog().lock);
        TheLog().created.push_back(plan.clsid);
    }
    // The base pins pass their reference counts on to the filter, so nobody else deletes them. The
    // body runs before the members are destroyed, which keeps lock_ alive while the pins go.
    ~KitFilter() override
    {
        for (CBasePin* pin : pins_)
            delete pin;
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The class implements both interfaces in every case; the plan decides here whether a
        // caller can see them. A filter without the flag answers as one that never had the
        // interface.
        if (riid == IID_IFileSourceFilter && spec_.fileSource)
            return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
        if (riid == IID_IAMFilterMiscFlags && spec_.renderer)
            return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return int(pins_.size()); }
    CBasePin* GetPin(int n) override { return n >= 0 && n < GetPinCount() ? pins_[size_t(n)] : nullptr; }
    // Opens nothing: it only records what it was given and succeeds, so paths in tests need not
    // exist. A null path is stored as an empty string and a null media type as a pair of
    // GUID_NULL. One lock covers both writes, so a reader under the lock sees a matching path and
    // type.
    STDMETHODIMP Load(LPCOLESTR path, const AM_MEDIA_TYPE* mt) override
    {
        std::lock_guard<std::mutex> guard(TheLog().lock);
        TheLog().loadedPath[spec_.clsid] = path ? path : L"";
        TheLog().loadedType[spec_.clsid] =
            mt ? std::make_pair(mt->majortype, mt->subtype) : std::make_pair(GUID_NULL, GUID_NULL);
        return S_OK;
    }
    STDMETHODIMP GetCurFile(LPOLESTR*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

private:
    CCritSec lock_;
    FilterPlan spec_;
    std::vector<CBasePin*> pins_;
};

class KitFactory final : public FixtureObject<IClassFactory, IID_IClassFactory> {
public:
    explicit KitFactory(const FilterPlan& plan) : spec_(plan) {}
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        // KitFilter is always built with a null outer unknown, so aggregation has to be refused
        // here.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return HandOutFixture(new KitFilter(spec_), riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    FilterPlan spec_;
};

// A null name writes the default value of the key. The size is in bytes and includes the
// terminator: a three-character value is stored as (3 + 1) * 2 = 8 bytes.
inline void SetRegString(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY k = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }
}

// Registers the filters for the life of the object.
class Registration {
public:
    // COM must be initialized on this thread first. If the mapper can't be created, mapper_ stays
    // null and the mapper steps are skipped here and in the destructor, while class objects and
    // names are still registered.
    explicit Registration(const std::vector<FilterPlan>& plans) : specs_(plans)
    {
        CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                         reinterpret_cast<void**>(&mapper_));
        for (const FilterPlan& plan : specs_) {
            DWORD cookie = 0;
            auto* factory = new KitFactory(plan);
            CoRegisterClassObject(plan.clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
            // Drops the creator's reference; COM's class table holds its own until the cookie is
            // revoked.
            factory->Release();
            cookies_.push_back(cookie);
            SetRegString(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidText(plan.clsid), nullptr, plan.name);
            if (plan.merit && mapper_)
                RegisterWithMapper(plan);
        }
    }
    // Class objects are revoked first, so no new filter can be created through them while the
    // registration data is being removed.
    ~Registration()
    {
        for (DWORD cookie : cookies_)
            CoRevokeClassObject(cookie);
        for (const FilterPlan& plan : specs_) {
            if (plan.merit && mapper_)
                mapper_->UnregisterFilter(nullptr, nullptr, plan.clsid);
            RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + GuidText(plan.clsid)).c_str());
        }
        if (mapper_)
            mapper_->Release();
    }
    // A copy would revoke the same cookies and release the same mapper a second time.
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    void RegisterWithMapper(const FilterPlan& plan)
    {
        std::vector<std::vector<REGPINTYPES>> types(plan.pins.size());
        std::vector<REGFILTERPINS2> pins(plan.pins.size());
        // REGPINTYPES holds pointers to GUIDs, not the GUIDs. The outer vectors get their full
        // size up front and keep[i] is filled before its addresses are taken, so the pointers stay
        // valid until RegisterFilter returns.
        std::vector<std::vector<std::pair<GUID, GUID>>> keep(plan.pins.size());
        for (size_t i = 0; i < plan.pins.size(); ++i) {
            keep[i] = plan.pins[i].types;
            for (const auto& t : keep[i])
                types[i].push_back(REGPINTYPES{&t.first, &t.second});
            pins[i] = {};
            pins[i].dwFlags = plan.pins[i].dir == PINDIR_OUTPUT ? REG_PINFLAG_B_OUTPUT : 0;
            pins[i].nMediaTypes = UINT(types[i].size());
            pins[i].lpMediaType = types[i].data();
            pins[i].clsPinCategory = nullptr;
        }
        REGFILTER2 reg = {};
        // Version 2 tells the mapper to read the cPins2 and rgPins2 members of the union.
        reg.dwVersion = 2;
        reg.dwMerit = plan.merit;
        reg.cPins2 = ULONG(pins.size());
        reg.rgPins2 = pins.data();
        mapper_->RegisterFilter(plan.clsid, plan.name.c_str(), nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &reg);
    }

    std::vector<FilterPlan> specs_;
    std::vector<DWORD> cookies_;
    IFilterMapper2* mapper_ = nullptr;
};

}  // namespace fg_kit
