/*
 * Registers in-process COM classes that imitate a digital television receiving chain, from the
 * tuning spaces and the network provider to the demultiplexer. A tune request put to the provider
 * is noted in the shared BdaLog together with its physical channel. From then on the signal
 * statistics and the section tables are answered from the entry the log holds for that channel. A
 * test fills the log first, keeps a BdaRegistration alive while the classes are needed and reads
 * the noted tunes back afterwards.
 */
#include "player/playback/testing/fake_bda.h"

#include "platform/dshow/mpeg2_sections.h"
#include "platform/dshow/streams.h"
#include "platform/dshow/testkit/class_registration.h"
#include "platform/atl/atlbase.h"
#include "player/playback/testing/fake_devices.h"

#include <bdaiface.h>
#include <tuner.h>

namespace PlaybackTest {

namespace {

using vaz::dshow::testkit::ScopedClassRegistration;

// BdaRegistration registers its fakes under the first three ids, so code that creates these
// classes gets the fakes. The two categories after them take the device entries of the fake
// receiver and the fake transport information filter.
constexpr CLSID kSystemTuningSpaces = {0xD02AAC50, 0x027E, 0x11D3, {0x9D, 0x8E, 0x00, 0xC0, 0x4F, 0x72, 0xD9, 0x80}};
constexpr CLSID kAtscLocator = {0x8872FF1B, 0x98FA, 0x4D7A, {0x8D, 0x93, 0xC9, 0xF1, 0x05, 0x5F, 0x85, 0xBB}};
constexpr CLSID kMpeg2Demultiplexer = {0xAFB6C280, 0x2C41, 0x11D3, {0x8A, 0x60, 0x00, 0x00, 0xF8, 0x1E, 0x0E, 0x4A}};
constexpr GUID kReceiverCategory = {0xFD0A5AF4, 0xB41D, 0x11D2, {0x9C, 0x95, 0x00, 0xC0, 0x4F, 0x79, 0x71, 0xE0}};
constexpr GUID kTransportInfoCategory = {
    0xA2E3074F, 0x6C3D, 0x11D3, {0xB6, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0x49, 0x8E}};
// The tests' own classes and tuner category.
constexpr CLSID kFakeProvider = {0x6d1c40a1, 0x52e7, 0x4b0c, {0x9a, 0x3e, 0x27, 0x81, 0xc4, 0x5f, 0x10, 0x01}};
constexpr CLSID kFakeTuner = {0x6d1c40a1, 0x52e7, 0x4b0c, {0x9a, 0x3e, 0x27, 0x81, 0xc4, 0x5f, 0x10, 0x02}};
constexpr CLSID kFakeReceiver = {0x6d1c40a1, 0x52e7, 0x4b0c, {0x9a, 0x3e, 0x27, 0x81, 0xc4, 0x5f, 0x10, 0x03}};
constexpr CLSID kFakeTransportInfo = {0x6d1c40a1, 0x52e7, 0x4b0c, {0x9a, 0x3e, 0x27, 0x81, 0xc4, 0x5f, 0x10, 0x04}};
constexpr GUID kTunerCategory = {0x6d1c40a1, 0x52e7, 0x4b0c, {0x9a, 0x3e, 0x27, 0x81, 0xc4, 0x5f, 0x10, 0x05}};
// GetTable looks for a table on this PID alone; a request for another one ends as a timeout.
constexpr PID kPsipBasePid = 0x1FFB;

// IUnknown for an object whose interfaces form one chain of single inheritance.
template <class Self, class Top>
class Counted : public Top {
public:
    // Release deletes through this base class, so the destructor has to be virtual for the members
    // of Self, such as a held locator, to be released.
    virtual ~Counted() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Answers is looked up in Self at compile time and lists the interfaces of its chain. With
        // single inheritance they share one address, so the same Top pointer is right for each of
        // them. An object with a second interface base could not use this class.
        if (riid == IID_IUnknown || static_cast<Self*>(this)->Answers(riid)) {
            *ppv = static_cast<Top*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because refs_ is gone once the object has deleted itself.
        const LONG left = ::InterlockedDecrement(&refs_);
        if (!left)
            delete this;
        return left;
    }

private:
    // A new object already carries its creator's reference. It must be handed to the caller,
    // attached to a smart pointer or released; a further AddRef on creation would keep the object
    // alive for good.
    LONG refs_ = 1;
};

template <class I>
class Dispatch : public I {
public:
    // Reports that there is no type information, and the methods below refuse names and Invoke, so
    // callers have to use the interface methods directly.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

template <class T>
HRESULT Hand(T* made, REFIID riid, void** ppv)
{
    // The query takes a reference for the caller and Release gives up the creator's: the count
    // goes 1, 2, 1. When the interface is refused it goes from 1 to 0 and the object is destroyed.
    const HRESULT hr = made->QueryInterface(riid, ppv);
    made->Release();
    return hr;
}

// Keeps the three values that the network provider reads back when it is tuned; the remaining
// properties are refused.
class Locator final : public Counted<Locator, Dispatch<IATSCLocator>> {
public:
    bool Answers(REFIID riid) const
    {
        return riid == IID_IDispatch || riid == __uuidof(ILocator) || riid == __uuidof(IDigitalLocator) ||
               riid == __uuidof(IATSCLocator);
    }
    // A value that was not set stays -1 and appears in the log, for example as "freq -1", so a
    // forgotten setter is visible in the noted tune.
    long frequency = -1;
    long physical = -1;
    ModulationType modulation = BDA_MOD_NOT_SET;

    // The comma expression does the assignment first and then yields S_OK as the result; the
    // accessors below follow the same pattern.
    STDMETHODIMP get_CarrierFrequency(LONG* value) override { return *value = frequency, S_OK; }
    STDMETHODIMP put_CarrierFrequency(LONG value) override { return frequency = value, S_OK; }
    STDMETHODIMP get_Modulation(ModulationType* value) override { return *value = modulation, S_OK; }
    STDMETHODIMP put_Modulation(ModulationType value) override { return modulation = value, S_OK; }
    STDMETHODIMP get_PhysicalChannel(LONG* value) override { return *value = physical, S_OK; }
    STDMETHODIMP put_PhysicalChannel(LONG value) override { return physical = value, S_OK; }

    STDMETHODIMP get_InnerFEC(FECMethod*) override { return E_NOTIMPL; }
    STDMETHODIMP put_InnerFEC(FECMethod) override { return E_NOTIMPL; }
    STDMETHODIMP get_InnerFECRate(BinaryConvolutionCodeRate*) override { return E_NOTIMPL; }
    STDMETHODIMP put_InnerFECRate(BinaryConvolutionCodeRate) override { return E_NOTIMPL; }
    STDMETHODIMP get_OuterFEC(FECMethod*) override { return E_NOTIMPL; }
    STDMETHODIMP put_OuterFEC(FECMethod) override { return E_NOTIMPL; }
    STDMETHODIMP get_OuterFECRate(BinaryConvolutionCodeRate*) override { return E_NOTIMPL; }
    STDMETHODIMP put_OuterFECRate(BinaryConvolutionCodeRate) override { return E_NOTIMPL; }
    STDMETHODIMP get_SymbolRate(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_SymbolRate(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(ILocator**) override { return E_NOTIMPL; }
    STDMETHODIMP get_TSID(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_TSID(LONG) override { return E_NOTIMPL; }
};

// Carries the channel numbers and the locator from the caller to the provider. Without a locator
// the provider refuses the request.
class TuneRequest final : public Counted<TuneRequest, Dispatch<IATSCChannelTuneRequest>> {
public:
    bool Answers(REFIID riid) const
    {
        return riid == IID_IDispatch || riid == __uuidof(ITuneRequest) || riid == __uuidof(IChannelTuneRequest) ||
               riid == __uuidof(IATSCChannelTuneRequest);
    }
    long major = -1;
    long minor = -1;
    CComPtr<ILocator> locator;

    STDMETHODIMP get_Channel(LONG* value) override { return *value = major, S_OK; }
    STDMETHODIMP put_Channel(LONG value) override { return major = value, S_OK; }
    STDMETHODIMP get_MinorChannel(LONG* value) override { return *value = minor, S_OK; }
    STDMETHODIMP put_MinorChannel(LONG value) override { return minor = value, S_OK; }
    // The caller gets a reference of its own. If no locator was put, the call still succeeds and
    // hands out null.
    STDMETHODIMP get_Locator(ILocator** value) override
    {
        *value = locator;
        if (*value)
            (*value)->AddRef();
        return S_OK;
    }
    // The smart pointer takes a reference to the new locator and releases the former one, so the
    // caller may release its own right after the call.
    STDMETHODIMP put_Locator(ILocator* value) override { return locator = value, S_OK; }
    STDMETHODIMP get_TuningSpace(ITuningSpace**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Components(IComponents**) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(ITuneRequest**) override { return E_NOTIMPL; }
};

class TuningSpace final : public Counted<TuningSpace, Dispatch<IATSCTuningSpace>> {
public:
    explicit TuningSpace(std::wstring name) : name_(std::move(name)) {}
    bool Answers(REFIID riid) const
    {
        return riid == IID_IDispatch || riid == __uuidof(ITuningSpace) || riid == __uuidof(IAnalogTVTuningSpace) ||
               riid == __uuidof(IATSCTuningSpace);
    }
    STDMETHODIMP get_UniqueName(BSTR* name) override { return *name = ::SysAllocString(name_.c_str()), S_OK; }
    // The network type is the text of the fake provider's class id, so a caller that creates the
    // provider from this string ends up with NetworkProvider.
    STDMETHODIMP get_NetworkType(BSTR* type) override
    {
        return *type = ::SysAllocString(GuidText(kFakeProvider).c_str()), S_OK;
    }
    // The new request's first reference passes to the caller. It has no locator yet, so the caller
    // has to put one before tuning.
    STDMETHODIMP CreateTuneRequest(ITuneRequest** request) override
    {
        *request = new TuneRequest;
        return S_OK;
    }

    STDMETHODIMP put_UniqueName(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_FriendlyName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_FriendlyName(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_CLSID(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_NetworkType(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get__NetworkType(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP put__NetworkType(REFCLSID) override { return E_NOTIMPL; }
    STDMETHODIMP EnumCategoryGUIDs(IEnumGUID**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDeviceMonikers(IEnumMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP get_DefaultPreferredComponentTypes(IComponentTypes**) override { return E_NOTIMPL; }
    STDMETHODIMP put_DefaultPreferredComponentTypes(IComponentTypes*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FrequencyMapping(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_FrequencyMapping(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_DefaultLocator(ILocator**) override { return E_NOTIMPL; }
    STDMETHODIMP put_DefaultLocator(ILocator*) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(ITuningSpace**) override { return E_NOTIMPL; }
    STDMETHODIMP get_MinChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MinChannel(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MaxChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MaxChannel(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_InputType(TunerInputType*) override { return E_NOTIMPL; }
    STDMETHODIMP put_InputType(TunerInputType) override { return E_NOTIMPL; }
    STDMETHODIMP get_CountryCode(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_CountryCode(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MinMinorChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MinMinorChannel(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MaxMinorChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MaxMinorChannel(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MinPhysicalChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MinPhysicalChannel(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_MaxPhysicalChannel(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MaxPhysicalChannel(LONG) override { return E_NOTIMPL; }

private:
    std::wstring name_;
};

class SpaceEnum final : public Counted<SpaceEnum, IEnumTuningSpaces> {
public:
    bool Answers(REFIID riid) const { return riid == __uuidof(IEnumTuningSpaces); }
    std::vector<CComPtr<ITuningSpace>> spaces;
    // Continues where the last call stopped. With two spaces, Next(3) hands out both, reports 2
    // and returns S_FALSE, and a further Next(1) reports 0 and S_FALSE.
    STDMETHODIMP Next(ULONG count, ITuningSpace** out, ULONG* fetched) override
    {
        ULONG n = 0;
        for (; n < count && next_ < spaces.size(); ++n, ++next_) {
            out[n] = spaces[next_];
            // Assigning to the raw pointer takes no reference, so the one the caller will release
            // is added here.
            out[n]->AddRef();
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    // The index may run past the end, since Next compares it with the size before it reads.
    STDMETHODIMP Skip(ULONG count) override { return next_ += count, S_OK; }
    STDMETHODIMP Reset() override { return next_ = 0, S_OK; }
    STDMETHODIMP Clone(IEnumTuningSpaces**) override { return E_NOTIMPL; }

private:
    size_t next_ = 0;
};

class SpaceContainer final : public Counted<SpaceContainer, Dispatch<ITuningSpaceContainer>> {
public:
    bool Answers(REFIID riid) const { return riid == IID_IDispatch || riid == __uuidof(ITuningSpaceContainer); }
    // Each call builds a new enumerator, which starts at the first space and belongs to the
    // caller.
    STDMETHODIMP get_EnumTuningSpaces(IEnumTuningSpaces** out) override
    {
        auto* spaces = new SpaceEnum;
        // A space of another name first: only the named one may be taken.
        spaces->spaces.emplace_back().Attach(new TuningSpace(L"Digital Cable"));
        // Attach takes over the first reference of the new space without adding one. The name is
        // read from the log at this moment, so a test can change it up to the enumeration.
        spaces->spaces.emplace_back().Attach(new TuningSpace(GetBdaLog().spaceName));
        *out = spaces;
        return S_OK;
    }
    STDMETHODIMP get_Count(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get__NewEnum(IEnumVARIANT**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Item(VARIANT, ITuningSpace**) override { return E_NOTIMPL; }
    STDMETHODIMP put_Item(VARIANT, ITuningSpace*) override { return E_NOTIMPL; }
    STDMETHODIMP TuningSpacesForCLSID(BSTR, ITuningSpaces**) override { return E_NOTIMPL; }
    STDMETHODIMP _TuningSpacesForCLSID(REFCLSID, ITuningSpaces**) override { return E_NOTIMPL; }
    STDMETHODIMP TuningSpacesForName(BSTR, ITuningSpaces**) override { return E_NOTIMPL; }
    STDMETHODIMP FindID(ITuningSpace*, LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP Add(ITuningSpace*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP Remove(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_MaxCount(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MaxCount(LONG) override { return E_NOTIMPL; }
};

// Holds no signal state of its own: each reading looks up the channel tuned at that time, so a
// node fetched before a new tune reports the new channel.
class SignalNode final : public Counted<SignalNode, IBDA_SignalStatistics> {
public:
    bool Answers(REFIID riid) const { return riid == __uuidof(IBDA_SignalStatistics); }
    // A channel that the log does not know has quality 0, is not locked and is not present, as if
    // nothing were broadcast there.
    STDMETHODIMP get_SignalQuality(LONG* quality) override
    {
        const BdaChannel* channel = Tuned();
        return *quality = channel ? channel->quality : 0, S_OK;
    }
    STDMETHODIMP get_SignalLocked(BOOLEAN* locked) override
    {
        const BdaChannel* channel = Tuned();
        return *locked = channel && channel->locked, S_OK;
    }
    // Two fixed levels tell a known channel from an empty one; the quality and the lock come from
    // the channel's entry instead.
    STDMETHODIMP get_SignalStrength(LONG* strength) override { return *strength = Tuned() ? -30 : -90, S_OK; }
    STDMETHODIMP get_SignalPresent(BOOLEAN* present) override { return *present = Tuned() != nullptr, S_OK; }
    STDMETHODIMP put_SignalStrength(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_SignalQuality(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP put_SignalPresent(BOOLEAN) override { return E_NOTIMPL; }
    STDMETHODIMP put_SignalLocked(BOOLEAN) override { return E_NOTIMPL; }
    STDMETHODIMP put_SampleTime(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_SampleTime(LONG*) override { return E_NOTIMPL; }

private:
    // Looks up the physical channel of the last tune. The pointer leads into the log's own entry,
    // so it must not be kept across a reset, which clears the channels.
    static const BdaChannel* Tuned()
    {
        auto& channels = GetBdaLog().channels;
        auto found = channels.find(GetBdaLog().Tuned());
        return found == channels.end() ? nullptr : &found->second;
    }
};

// The section services are laid out by hand in the system's slot order, so a
// caller declaring them in any other order reaches a method that refuses.
using Slot = void (*)();
// The error differs from the E_NOTIMPL used by the other refusing methods, so a call that landed
// in the wrong slot can be told from one that is just not supported.
HRESULT STDMETHODCALLTYPE WrongSlot(void*, ...)
{
    return E_UNEXPECTED;
}

struct RawSections {
    // Has to stay the first member, and the struct must not gain virtual functions: a COM caller
    // takes the first pointer of the object as its method table.
    const Slot* table;
    LONG refs;
    std::vector<BYTE> bytes;

    // The object arrives as an ordinary first parameter, just as a COM call passes it. Only
    // IUnknown and the section list interface are answered, both with the same address.
    static HRESULT STDMETHODCALLTYPE QueryInterface(RawSections* self, REFIID riid, void** ppv)
    {
        if (riid != IID_IUnknown && riid != vaz::dshow::IID_ISectionListSystem)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = self;
        ::InterlockedIncrement(&self->refs);
        return S_OK;
    }
    static ULONG STDMETHODCALLTYPE AddRef(RawSections* self) { return ::InterlockedIncrement(&self->refs); }
    static ULONG STDMETHODCALLTYPE Release(RawSections* self)
    {
        const LONG left = ::InterlockedDecrement(&self->refs);
        if (!left)
            delete self;
        return left;
    }
    static HRESULT STDMETHODCALLTYPE GetNumberOfSections(RawSections*, WORD* count) { return *count = 1, S_OK; }
    // There is exactly one section, so any number but 0 is refused. The returned pointer leads
    // into this object's bytes and is valid while the caller holds a reference to the list.
    static HRESULT STDMETHODCALLTYPE GetSectionData(RawSections* self, WORD number, DWORD* size, PSECTION* section)
    {
        if (number != 0)
            return E_INVALIDARG;
        *size = static_cast<DWORD>(self->bytes.size());
        *section = reinterpret_cast<PSECTION>(self->bytes.data());
        return S_OK;
    }
    static const Slot kTable[10];
};

// The position in this array decides which method a caller reaches. Slots 0 to 2 are those of
// IUnknown, slot 6 answers the count and slot 7 the data. Moving an entry would make the fake
// agree with a wrong declaration.
const Slot RawSections::kTable[10] = {
    reinterpret_cast<Slot>(&RawSections::QueryInterface),
    reinterpret_cast<Slot>(&RawSections::AddRef),
    reinterpret_cast<Slot>(&RawSections::Release),
    reinterpret_cast<Slot>(&WrongSlot),  // Initialize
    reinterpret_cast<Slot>(&WrongSlot),  // InitializeWithRawSections
    reinterpret_cast<Slot>(&WrongSlot),  // CancelPendingRequest
    reinterpret_cast<Slot>(&RawSections::GetNumberOfSections),
    reinterpret_cast<Slot>(&RawSections::GetSectionData),
    reinterpret_cast<Slot>(&WrongSlot),  // GetProgramIdentifier
    reinterpret_cast<Slot>(&WrongSlot),  // GetTableIdentifier
};

// The data service of a filter: its IUnknown is the filter's.
struct RawMpeg2Data {
    // As in RawSections, the method table pointer has to come first.
    const Slot* table;
    // No reference is held: this struct is a member of the filter it points to, and a reference to
    // its own owner would keep the filter from ever being destroyed.
    IUnknown* owner;

    // Forwarding the three IUnknown methods gives the service and the filter one identity and one
    // reference count, so holding the service keeps the filter alive.
    static HRESULT STDMETHODCALLTYPE QueryInterface(RawMpeg2Data* self, REFIID riid, void** ppv)
    {
        return self->owner->QueryInterface(riid, ppv);
    }
    static ULONG STDMETHODCALLTYPE AddRef(RawMpeg2Data* self) { return self->owner->AddRef(); }
    static ULONG STDMETHODCALLTYPE Release(RawMpeg2Data* self) { return self->owner->Release(); }
    // Answers from the channel tuned at the time of the call. An unknown channel, another PID or a
    // table with a different id yields an error that reads as a wait that ran out.
    static HRESULT STDMETHODCALLTYPE GetTable(RawMpeg2Data*, PID pid, TID tid, PMPEG2_FILTER, DWORD, void** sections)
    {
        if (!sections)
            return E_POINTER;
        *sections = nullptr;
        std::vector<BYTE> bytes = pid == kPsipBasePid ? GetBdaLog().TableFor(tid) : std::vector<BYTE>{};
        if (bytes.empty())
            return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        *sections = new RawSections{RawSections::kTable, 1, std::move(bytes)};
        return S_OK;
    }
    static const Slot kTable[6];
};

// GetTable sits in slot 4, after the three IUnknown methods and GetSection.
const Slot RawMpeg2Data::kTable[6] = {
    reinterpret_cast<Slot>(&RawMpeg2Data::QueryInterface),
    reinterpret_cast<Slot>(&RawMpeg2Data::AddRef),
    reinterpret_cast<Slot>(&RawMpeg2Data::Release),
    reinterpret_cast<Slot>(&WrongSlot),  // GetSection
    reinterpret_cast<Slot>(&RawMpeg2Data::GetTable),
    reinterpret_cast<Slot>(&WrongSlot),  // GetStreamOfSections
};

// ---- filters of the chain: each passes an MPEG-2 transport stream on

CMediaType TransportType()
{
    CMediaType type = PlainType(MEDIATYPE_Stream);
    type.SetSubtype(&MEDIASUBTYPE_MPEG2_TRANSPORT);
    return type;
}

// Offers and accepts one single media type, given at construction. The comparison covers the major
// type and the subtype, not the format block.
class ChainOutput : public CBaseOutputPin {
public:
    ChainOutput(CBaseFilter* filter, CCritSec* lock, const CMediaType& type, HRESULT* hr)
        : CBaseOutputPin(L"chain output", filter, lock, hr, L"Out"), type_(type)
    {}
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        return *type->Type() == *type_.Type() && *type->Subtype() == *type_.Subtype() ? S_OK : E_FAIL;
    }
    // Position 0 is the only type there is; a negative position is an error and a later one ends
    // the enumeration.
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        *type = type_;
        return S_OK;
    }
    // Asks for one buffer as large as the sample size in the media type. The allocator fills in
    // what it really granted, which is not looked at further.
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = 1;
        request->cbBuffer = static_cast<long>(type_.GetSampleSize());
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }

private:
    CMediaType type_;
};

class ChainInput : public CBaseInputPin {
public:
    // Takes a pointer to the flag rather than its value, so the flag is read at each connection
    // attempt. Null means that the pin does not refuse on demand.
    ChainInput(CBaseFilter* filter, CCritSec* lock, bool* refuse, HRESULT* hr)
        : CBaseInputPin(L"chain input", filter, lock, hr, L"In"), refuse_(refuse)
    {}
    HRESULT CheckMediaType(const CMediaType* type) override
    {
        if (refuse_ && *refuse_)
            return E_FAIL;
        return *type->Type() == MEDIATYPE_Stream && *type->Subtype() == MEDIASUBTYPE_MPEG2_TRANSPORT ? S_OK : E_FAIL;
    }

private:
    bool* refuse_;
};

// A filter with at most one input and one output, enough to be connected into a graph. Its parts
// decide by the constructor arguments where in the chain they can stand.
class ChainFilter : public CBaseFilter {
public:
    enum class Output { None, Transport, Picture };
    ChainFilter(const wchar_t* name, const CLSID& clsid, bool input, Output output, bool* refuseInput = nullptr)
        : CBaseFilter(name, nullptr, &lock_, clsid)
    {
        HRESULT hr = S_OK;
        // The input is added first, so with both pins present the input is pin 0 and the output
        // pin 1. The control node of Tuner is asked for with the same two numbers.
        if (input)
            pins_.push_back(new ChainInput(this, &lock_, refuseInput, &hr));
        if (output != Output::None)
            pins_.push_back(new ChainOutput(this, &lock_, output == Output::Picture ? VideoType() : TransportType(), &hr));
    }
    ~ChainFilter() override
    {
        // The pins belong to the filter and live exactly as long as it does.
        for (CBasePin* pin : pins_)
            delete pin;
    }
    int GetPinCount() override { return static_cast<int>(pins_.size()); }
    CBasePin* GetPin(int n) override { return n >= 0 && n < GetPinCount() ? pins_[n] : nullptr; }

private:
    CCritSec lock_;
    std::vector<CBasePin*> pins_;
};

// Head of the chain: it has no input, and its output offers the transport stream that the tuner's
// input accepts.
class NetworkProvider final : public ChainFilter, public IScanningTuner {
public:
    NetworkProvider() : ChainFilter(L"Fake Network Provider", kFakeProvider, false, Output::Transport) {}
    // Both bases bring in IUnknown, so this macro supplies the one implementation that forwards to
    // the owning object.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // IScanningTuner derives from ITuner, so one pointer answers both ids.
        if (riid == __uuidof(IScanningTuner) || riid == __uuidof(ITuner))
            return GetInterface(static_cast<IScanningTuner*>(this), ppv);
        return ChainFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Reads the request back through its interfaces and notes it as text. Frequency 57000,
    // physical channel 2, major 7, minor 1 and modulation 8 become "freq 57000 phys 2 major 7
    // minor 1 mod 8". A request of another kind or without an ATSC locator is refused and leaves
    // no trace in the log.
    STDMETHODIMP put_TuneRequest(ITuneRequest* request) override
    {
        CComQIPtr<IATSCChannelTuneRequest> atsc(request);
        if (!atsc)
            return E_INVALIDARG;
        long major = 0, minor = 0, frequency = 0, physical = 0;
        ModulationType modulation = BDA_MOD_NOT_SET;
        atsc->get_Channel(&major);
        atsc->get_MinorChannel(&minor);
        CComPtr<ILocator> locator;
        atsc->get_Locator(&locator);
        CComQIPtr<IATSCLocator> atscLocator(locator.p);
        if (!atscLocator)
            return E_INVALIDARG;
        atscLocator->get_CarrierFrequency(&frequency);
        atscLocator->get_PhysicalChannel(&physical);
        atscLocator->get_Modulation(&modulation);
        GetBdaLog().AddTune(Printf(L"freq %ld phys %ld major %ld minor %ld mod %d", frequency, physical, major,
                                   minor, static_cast<int>(modulation)),
                            physical);
        BdaLog& log = GetBdaLog();
        // Lets a test raise its flag at a chosen channel while the caller is still tuning. The
        // tune is noted before that, so the channel at which the flag is raised still appears in
        // the list.
        if (log.cancelAt && physical == log.cancelChannel)
            *log.cancelAt = 1;
        return S_OK;
    }
    STDMETHODIMP Validate(ITuneRequest* request) override { return request ? S_OK : E_POINTER; }
    STDMETHODIMP get_TuningSpace(ITuningSpace**) override { return E_NOTIMPL; }
    STDMETHODIMP put_TuningSpace(ITuningSpace*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumTuningSpaces(IEnumTuningSpaces**) override { return E_NOTIMPL; }
    STDMETHODIMP get_TuneRequest(ITuneRequest**) override { return E_NOTIMPL; }
    STDMETHODIMP get_PreferredComponentTypes(IComponentTypes**) override { return E_NOTIMPL; }
    STDMETHODIMP put_PreferredComponentTypes(IComponentTypes*) override { return E_NOTIMPL; }
    STDMETHODIMP get_SignalStrength(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP TriggerSignalEvents(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SeekUp() override { return E_NOTIMPL; }
    STDMETHODIMP SeekDown() override { return E_NOTIMPL; }
    STDMETHODIMP ScanUp(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP ScanDown(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP AutoProgram() override { return E_NOTIMPL; }
};

class Tuner final : public ChainFilter, public IBDA_Topology {
public:
    Tuner() : ChainFilter(L"Fake BDA Tuner", kFakeTuner, true, Output::Transport) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == __uuidof(IBDA_Topology))
            return GetInterface(static_cast<IBDA_Topology*>(this), ppv);
        return ChainFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Hands out a new statistics node for the one supported combination of input 0, output 1 and
    // type 0. The result is cleared before the check, so a refused call leaves null behind.
    STDMETHODIMP GetControlNode(ULONG input, ULONG output, ULONG type, IUnknown** node) override
    {
        if (!node)
            return E_POINTER;
        *node = nullptr;
        // The demodulator's statistics sit on the output side.
        if (input != 0 || output != 1 || type != 0)
            return E_INVALIDARG;
        *node = new SignalNode;
        return S_OK;
    }
    STDMETHODIMP GetNodeTypes(ULONG*, ULONG, ULONG[]) override { return E_NOTIMPL; }
    STDMETHODIMP GetNodeDescriptors(ULONG*, ULONG, BDANODE_DESCRIPTOR[]) override { return E_NOTIMPL; }
    STDMETHODIMP GetNodeInterfaces(ULONG, ULONG*, ULONG, GUID[]) override { return E_NOTIMPL; }
    STDMETHODIMP GetPinTypes(ULONG*, ULONG, ULONG[]) override { return E_NOTIMPL; }
    STDMETHODIMP GetTemplateConnections(ULONG*, ULONG, BDA_TEMPLATE_CONNECTION[]) override { return E_NOTIMPL; }
    STDMETHODIMP CreatePin(ULONG, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP DeletePin(ULONG) override { return E_NOTIMPL; }
    STDMETHODIMP SetMediaType(ULONG, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP SetMedium(ULONG, REGPINMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateTopology(ULONG, ULONG) override { return E_NOTIMPL; }
};

// Shared by the input pins of all fake receivers. It is set anew whenever a receiver is created,
// so a change of withReceiver takes effect with the next one created.
bool g_refuseReceiver = false;

// Has no pins, so it takes no part in the stream; it exists for its data service, which reads the
// tables from the log.
class TransportInformation final : public ChainFilter {
public:
    TransportInformation()
        : ChainFilter(L"Fake Transport Information", kFakeTransportInfo, false, Output::None),
          data_{RawMpeg2Data::kTable, GetOwner()}
    {}
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // The cast holds because data_ begins with a method table whose first three slots are
        // those of IUnknown. GetInterface adds its reference through that table, which forwards it
        // to this filter.
        if (riid == vaz::dshow::IID_IMpeg2DataSystem)
            return GetInterface(reinterpret_cast<IUnknown*>(&data_), ppv);
        return ChainFilter::NonDelegatingQueryInterface(riid, ppv);
    }

private:
    RawMpeg2Data data_;
};

template <class T>
ScopedClassRegistration::Create Maker()
{
    // Filters start with a count of zero. The added reference keeps the object alive during the
    // query, and Release then leaves the caller's reference or, if the interface was refused,
    // destroys the object.
    return [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        T* made = new T;
        made->AddRef();
        const HRESULT hr = made->QueryInterface(riid, ppv);
        made->Release();
        return hr;
    };
}

// Plain COM objects start with one reference of their own.
template <class T>
ScopedClassRegistration::Create PlainMaker()
{
    return [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
        // Uses Hand because these objects start at one; the AddRef of Maker would leave a
        // reference that no one releases.
        return outer ? CLASS_E_NOAGGREGATION : Hand(new T, riid, ppv);
    };
}

}  // namespace

// Returns a copy made under the lock, so the caller can walk through it while further tunes are
// noted.
std::vector<std::wstring> BdaLog::Tunes()
{
    std::lock_guard<std::mutex> guard(lock_);
    return tunes_;
}

// The text and the channel change under one lock, so a reader does not see the new channel paired
// with the old list through these methods.
void BdaLog::AddTune(std::wstring text, long physical)
{
    std::lock_guard<std::mutex> guard(lock_);
    tunes_.push_back(std::move(text));
    tuned_ = physical;
}

long BdaLog::Tuned()
{
    std::lock_guard<std::mutex> guard(lock_);
    return tuned_;
}

// The lock is not held here, because Tuned takes it itself and a std::mutex must not be locked
// twice by the same thread.
std::vector<BYTE> BdaLog::TableFor(BYTE tableId)
{
    auto found = channels.find(Tuned());
    if (found == channels.end())
        return {};
    const BdaChannel& channel = found->second;
    const std::vector<BYTE>& table = tableId == 0xC9 ? channel.cableTable : channel.terrestrialTable;
    // The stored table counts only if its first byte is the requested id. With a terrestrial table
    // that begins with 0xC8, a request for 0xC8 returns it and one for 0xC7 returns nothing, as
    // any id but 0xC9 picks the terrestrial table.
    return !table.empty() && table[0] == tableId ? table : std::vector<BYTE>{};
}

// Brings the shared log back to its starting values between tests. Clearing cancelAt matters most,
// since the provider writes through that pointer and it may lead to a variable of a test that has
// ended.
void BdaLog::Reset()
{
    std::lock_guard<std::mutex> guard(lock_);
    spaceName = L"ATSC";
    withReceiver = true;
    channels.clear();
    cancelAt = nullptr;
    cancelChannel = 0;
    tunes_.clear();
    tuned_ = -1;
}

BdaLog& GetBdaLog()
{
    // Built at the first call and shared from then on by the tests and the COM objects, which have
    // no other link to each other.
    static BdaLog log;
    return log;
}

// Builds a section with one channel record, which a test can store as a channel's table. The id
// passed in has to match the one the caller will request, or TableFor withholds the section.
std::vector<BYTE> VirtualChannelSection(BYTE tableId, const wchar_t* shortName, int major, int minor, int modulation)
{
    std::vector<BYTE> body = {0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x01};  // stream id, version, sections, protocol, 1 channel
    // The name takes seven 16-bit units, high byte first. "NEWS" becomes 00 4E 00 45 00 57 00 53
    // and three zero units; a longer name is cut after the seventh.
    for (int i = 0; i < 7; ++i) {
        const wchar_t unit = i < static_cast<int>(wcslen(shortName)) ? shortName[i] : 0;
        body.push_back(static_cast<BYTE>(unit >> 8));
        body.push_back(static_cast<BYTE>(unit & 0xFF));
    }
    // 4 reserved bits, 10 bits major, 10 bits minor, 8 bits modulation
    const unsigned bits = (0xFu << 28) | (static_cast<unsigned>(major & 0x3FF) << 18) |
                          (static_cast<unsigned>(minor & 0x3FF) << 8) | static_cast<unsigned>(modulation & 0xFF);
    // Writes the packed value with its highest byte first. Major 7, minor 1 and modulation 4 give
    // 0xF01C0104, stored as F0 1C 01 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        body.push_back(static_cast<BYTE>(bits >> shift));
    body.insert(body.end(), 10, 0);  // the rest of the channel record, not read
    // The length counts what follows these three bytes. The body is 7 + 14 + 4 + 10 = 35 bytes, so
    // the header is the id, F0 and 23 hex, and the whole section has 38 bytes.
    std::vector<BYTE> section = {tableId, static_cast<BYTE>(0xF0 | (body.size() >> 8)),
                                 static_cast<BYTE>(body.size() & 0xFF)};
    section.insert(section.end(), body.begin(), body.end());
    return section;
}

struct BdaRegistration::Parts {
    // The process id in the entry names keeps test processes that run side by side from using the
    // same names.
    Parts()
        : tuner(kTunerCategory, Printf(L"VazFakeBdaTuner%lu", GetCurrentProcessId()), L"Fake BDA Tuner", kFakeTuner),
          receiver(kReceiverCategory, Printf(L"VazFakeBdaReceiver%lu", GetCurrentProcessId()), L"Fake BDA Receiver",
                   kFakeReceiver),
          transport(kTransportInfoCategory, Printf(L"VazFakeBdaTif%lu", GetCurrentProcessId()),
                    L"Fake Transport Information", kFakeTransportInfo)
    {}
    DeviceEntry tuner;
    DeviceEntry receiver;
    DeviceEntry transport;
    // Declared last, so the class registrations are destroyed before the device entries.
    std::vector<std::unique_ptr<ScopedClassRegistration>> classes;
};

BdaRegistration::BdaRegistration() : parts_(std::make_unique<Parts>())
{
    // The receiver and the demultiplexer are plain ChainFilters that need constructor arguments,
    // so they have creators of their own instead of Maker. The counting follows the same steps.
    auto receiver = [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        g_refuseReceiver = !GetBdaLog().withReceiver;
        auto* made = new ChainFilter(L"Fake BDA Receiver", kFakeReceiver, true, ChainFilter::Output::Transport,
                                     &g_refuseReceiver);
        made->AddRef();
        const HRESULT hr = made->NonDelegatingQueryInterface(riid, ppv);
        made->Release();
        return hr;
    };
    auto demux = [](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // Its output offers a picture type instead of the transport stream, so here the chain
        // changes from transport to video.
        auto* made =
            new ChainFilter(L"Fake Demultiplexer", kMpeg2Demultiplexer, true, ChainFilter::Output::Picture);
        made->AddRef();
        const HRESULT hr = made->NonDelegatingQueryInterface(riid, ppv);
        made->Release();
        return hr;
    };
    const std::pair<CLSID, ScopedClassRegistration::Create> classes[] = {
        {kSystemTuningSpaces, PlainMaker<SpaceContainer>()},
        {kAtscLocator, PlainMaker<Locator>()},
        {kFakeProvider, Maker<NetworkProvider>()},
        {kFakeTuner, Maker<Tuner>()},
        {kFakeReceiver, receiver},
        {kMpeg2Demultiplexer, demux},
        {kFakeTransportInfo, Maker<TransportInformation>()},
    };
    // Success needs all three device entries and every class below. One failure leaves registered_
    // false, though the remaining classes are still registered.
    registered_ = parts_->tuner.Written() && parts_->receiver.Written() && parts_->transport.Written();
    for (const auto& [clsid, create] : classes) {
        parts_->classes.push_back(std::make_unique<ScopedClassRegistration>(clsid, create));
        registered_ = registered_ && parts_->classes.back()->Registered();
    }
}

// Defined here because the unique_ptr needs the complete Parts type to delete it, and Parts is
// complete in this file.
BdaRegistration::~BdaRegistration() = default;

std::wstring BdaRegistration::TunerDisplayName() const
{
    return parts_->tuner.DisplayName();
}

}  // namespace PlaybackTest
