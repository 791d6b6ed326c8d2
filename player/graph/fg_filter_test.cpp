/*
 * Checks how filter descriptors match media types, take their merit, create filters and get
 * ordered in the candidate list, and how registration blobs are read. The blob tests feed bytes
 * from MakeBlob, then bytes written by the system filter mapper, to ReadFilterDataBlob and to
 * CFGFilterRegistry::ReadFilterData, and compare the results. Where a test opens a ComScope it is
 * the first local, so the descriptors and COM pointers declared after it are destroyed before it.
 * The tests share no state except OwnFilter::constructionResult, which has to be S_OK again when
 * its test ends.
 */
#include "player/graph/fg_filter.h"

#include "framework/dshow/filter_data_blob.h"
#include "platform/dshow/extra_interfaces.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/graph/fg_test_kit.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fg_kit;
using vaz::dshow::testkit::ComScope;

namespace {

// CFGFilter is abstract because of Create; this gives it the smallest concrete form, so matching
// and ordering can be tested without creating a filter. It does not override IsKindOf and so
// answers only to the base type id.
class StubFilter : public CFGFilter {
public:
    StubFilter(const CLSID& clsid, uint64_t merit) : CFGFilter(clsid, L"stub", merit) {}
    HRESULT Create(IBaseFilter**, CollectedObjects&) override { return E_NOTIMPL; }
};

// A version 2 blob by hand: pins of (flags, types), GUIDs after the records.
struct BlobPin {
    DWORD flags;
    std::vector<std::pair<GUID, GUID>> types;
};
// Layout: a 16-byte header, then for each pin a 24-byte record followed by its 16-byte type
// records, then all GUIDs. One pin with two types takes 16 + 24 + 2 * 16 = 72 bytes of records and
// 4 * 16 of GUIDs, 136 in all. Fields not written here stay zero, because resize clears the new
// bytes.
std::vector<BYTE> MakeBlob(DWORD merit, const std::vector<BlobPin>& pins)
{
    std::vector<BYTE> b(16);
    auto put = [&](size_t at, DWORD v) { std::memcpy(&b[at], &v, 4); };
    put(0, 2);
    put(4, merit);
    put(8, DWORD(pins.size()));
    // Holds the position of each offset field with the GUID it must point to. The offsets can't be
    // written yet, since the GUIDs start only where the last record ends. Positions are kept
    // instead of pointers because resize may move the buffer.
    std::vector<std::pair<size_t, GUID>> guids;
    for (const BlobPin& pin : pins) {
        size_t at = b.size();
        b.resize(at + 24);
        std::memcpy(&b[at], "0pi3", 4);
        put(at + 4, pin.flags);
        put(at + 12, DWORD(pin.types.size()));
        for (const auto& t : pin.types) {
            size_t tat = b.size();
            b.resize(tat + 16);
            std::memcpy(&b[tat], "0ty3", 4);
            guids.push_back({tat + 8, t.first});
            guids.push_back({tat + 12, t.second});
        }
    }
    // The current end of the buffer is where the next GUID goes, so the offset is written before
    // the buffer grows. A GUID used twice is stored twice.
    for (const auto& [field, guid] : guids) {
        put(field, DWORD(b.size()));
        b.resize(b.size() + 16);
        std::memcpy(&b[b.size() - 16], &guid, 16);
    }
    return b;
}

}  // namespace

TEST(FilterDescriptor, MatchesTypesExactlyAndWithWildcards)
{
    const GUID other = Sub(9);
    // The two flags are the expected answers with exact true and false. A filter without types
    // matches nothing even with wildcards, and one matching pair among several is enough.
    struct Case {
        std::vector<GUID> filter, pin;
        bool exact, inexact;
    } cases[] = {
        {{}, {MEDIATYPE_Video, Sub(1)}, false, false},
        {{MEDIATYPE_Video, GUID_NULL}, {MEDIATYPE_Video, Sub(1)}, false, true},
        {{MEDIATYPE_Video, Sub(1)}, {MEDIATYPE_Video, Sub(1)}, true, true},
        {{MEDIATYPE_Video, Sub(1)}, {MEDIATYPE_Audio, Sub(1)}, false, false},
        {{MEDIATYPE_Video, Sub(1)}, {MEDIATYPE_Audio, other, MEDIATYPE_Video, Sub(1)}, true, true},
        {{MEDIATYPE_Video, Sub(1)}, {GUID_NULL, GUID_NULL}, false, true},
        // A trailing single GUID on either side is no pair.
        {{MEDIATYPE_Video, Sub(1), MEDIATYPE_Audio}, {MEDIATYPE_Audio, GUID_NULL}, false, false},
        {{MEDIATYPE_Video, Sub(1)}, {MEDIATYPE_Video}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        StubFilter f(GUID_NULL, kMeritUsable);
        for (size_t j = 0; j + 1 < cases[i].filter.size(); j += 2)
            f.AddMediaTypePair(cases[i].filter[j], cases[i].filter[j + 1]);
        // AddMediaTypePair takes whole pairs, so a lone last GUID can only be put in through the
        // cast. If it were read as a major type, the MEDIATYPE_Audio wildcard pin would match it.
        if (cases[i].filter.size() % 2)
            const_cast<std::vector<GUID>&>(f.GetMediaTypePairs()).push_back(cases[i].filter.back());
        EXPECT_EQ(f.MatchesTypes(cases[i].pin, true), cases[i].exact) << i;
        EXPECT_EQ(f.MatchesTypes(cases[i].pin, false), cases[i].inexact) << i;
    }
}

TEST(FilterDescriptor, CandidateListDropsDuplicatesAndOrders)
{
    ComScope com;
    const CLSID a = Clsid(0x40), b = Clsid(0x41), c = Clsid(0x42);
    CFGFilterList list;
    auto* regA0 = new CFGFilterRegistry(a, MeritFromDirectShow(0x500000));
    list.AddCandidate(regA0, 0, false, true);
    // Same class and group as regA0, so it is dropped although its merit is higher: merit plays no
    // part in what counts as a duplicate.
    list.AddCandidate(new CFGFilterRegistry(a, MeritFromDirectShow(0x900000)), 0, false, true);  // duplicate: deleted
    // Must be passed as not owned: a dropped duplicate that is owned gets deleted, and this is the
    // object the list still holds.
    list.AddCandidate(regA0, 3, false, false);                                                   // same object again
    auto* regA2 = new CFGFilterRegistry(a, MeritFromDirectShow(0x300000));
    list.AddCandidate(regA2, 2, false, true);  // other group: kept
    auto* fileA = new CFGFilterFile(a, L"x.dll", L"file", MeritFromDirectShow(0x200002));
    list.AddCandidate(fileA, 0, false, true);  // lower merit, but a library file of the same class
    auto* regB = new CFGFilterRegistry(b, MeritFromDirectShow(0x600000));
    list.AddCandidate(regB, 0, false, true);
    auto* stubExact = new StubFilter(c, MeritFromDirectShow(0x600000));
    list.AddCandidate(stubExact, 0, true, true);
    // This merit is 0x200000 << 16, one DirectShow step below kMeritUsable, which is 0x200001 <<
    // 16.
    list.AddCandidate(new StubFilter(c, 0x0000002000000000ull), 0, true, true);  // do not use: never ordered
    list.AddCandidate(new StubFilter(c, kMeritUsable), -1, false, true);         // negative group first

    const std::vector<CFGFilter*>& ordered = list.GetOrdered();
    // One from group -1, four from group 0 (regA0, fileA, regB, stubExact) and regA2 from group 2.
    ASSERT_EQ(ordered.size(), 6u);
    EXPECT_EQ(ordered[0]->merit_, kMeritUsable);
    // Group 0: fileA before regA0 by class; regB and the exact stub share a merit, exact first.
    std::vector<CFGFilter*> group0(ordered.begin() + 1, ordered.begin() + 5);
    // Within group 0 only the order inside each pair is checked, so the place of one pair relative
    // to the other is left open.
    auto pos = [&](CFGFilter* f) { return std::find(group0.begin(), group0.end(), f) - group0.begin(); };
    EXPECT_LT(pos(fileA), pos(regA0));
    EXPECT_LT(pos(stubExact), pos(regB));
    EXPECT_EQ(ordered[5], regA2);
    EXPECT_TRUE(fileA->IsKindOf(CFGFilterFile::TypeId()));
    EXPECT_TRUE(fileA->IsKindOf(CFGFilter::TypeId()));
    EXPECT_FALSE(fileA->IsKindOf(CFGFilterRegistry::TypeId()));
    EXPECT_FALSE(stubExact->IsKindOf(CFGFilterRegistry::TypeId()));
}

TEST(FilterDataBlob, ReadsHandMadeBlobsInsideTheirLength)
{
    const auto vid = std::make_pair(MEDIATYPE_Video, Sub(1));
    const auto aud = std::make_pair(MEDIATYPE_Audio, Sub(2));
    const std::vector<BYTE> good = MakeBlob(0x00600000, {{0, {vid, aud}}, {8, {aud}}});

    FilterDataBlob read = ReadFilterDataBlob(good.data(), good.size());
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.merit, 0x00600000u);
    // The second pin has the output flag (8), so its audio type is not listed a second time.
    EXPECT_EQ(read.inputTypes, (std::vector<GUID>{vid.first, vid.second, aud.first, aud.second}));

    // Short blobs keep what lies inside.
    struct Case {
        size_t length;
        bool merit;
        size_t types;
    } cases[] = {{0, false, 0}, {3, false, 0}, {7, false, 0}, {8, true, 0},
                 {15, true, 0}, {40, true, 0}, {56, true, 0}, {good.size() - 1, true, 2}};
    // The records of good end at 16 + 56 + 40 = 112 and its six GUIDs at 208. Merit fills bytes 4
    // to 7, so 8 is the shortest length that has it. Length 56 holds the first type record but
    // none of its GUIDs. At 207 only the output pin's last GUID is cut: both input pairs survive,
    // yet the blob is not complete.
    for (const Case& c : cases) {
        FilterDataBlob cut = ReadFilterDataBlob(good.data(), c.length);
        EXPECT_EQ(cut.hasMerit, c.merit) << c.length;
        EXPECT_EQ(cut.inputTypes.size(), c.types * 2) << c.length;
        EXPECT_FALSE(cut.complete) << c.length;
    }

    // Hostile offsets: a GUID running past the end by one byte, one pointing
    // back into the records, a huge pin count and a version 1 header.
    std::vector<BYTE> hostile = MakeBlob(0x00600000, {{0, {vid, aud}}});
    // The blob is 136 bytes long, so a GUID at 121 would end at 137. Offset 16 is the first pin
    // record.
    DWORD pastEnd = DWORD(hostile.size() - 15), intoRecords = 16;
    // This spoils the major type of the first pair and the next line the subtype of the second.
    // Each pair keeps one good GUID, and a pair has to be dropped whole.
    std::memcpy(&hostile[16 + 24 + 8], &pastEnd, 4);
    std::memcpy(&hostile[16 + 24 + 16 + 12], &intoRecords, 4);
    read = ReadFilterDataBlob(hostile.data(), hostile.size());
    EXPECT_FALSE(read.complete);
    EXPECT_TRUE(read.inputTypes.empty());
    std::vector<BYTE> manyPins = good;
    DWORD huge = 0xFFFFFFFF;
    std::memcpy(&manyPins[8], &huge, 4);
    read = ReadFilterDataBlob(manyPins.data(), manyPins.size());
    EXPECT_FALSE(read.complete);
    // The false count must not cost the pins that are really there: both input pairs are still
    // read.
    EXPECT_EQ(read.inputTypes.size(), 4u);
    std::vector<BYTE> v1 = good;
    v1[0] = 1;
    EXPECT_FALSE(ReadFilterDataBlob(v1.data(), v1.size()).hasMerit);
}

TEST(FilterDataBlob, AgreesWithTheSystemWriterIncludingMediums)
{
    ComScope com;
    CComPtr<IAMFilterData> data;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IAMFilterData,
                               reinterpret_cast<void**>(&data)),
              S_OK);
    const GUID sub1 = Sub(1), sub2 = Sub(2);
    REGPINTYPES inTypes[] = {{&MEDIATYPE_Video, &sub1}, {&MEDIATYPE_Audio, &sub2}};
    REGPINTYPES outTypes[] = {{&MEDIATYPE_Video, &sub2}};
    REGPINMEDIUM medium = {Clsid(0x50), 1, 2};
    REGFILTERPINS2 pins[2] = {};
    pins[0].nMediaTypes = 2;
    pins[0].lpMediaType = inTypes;
    // The hand-made blobs have no mediums, so only this test shows that a pin carrying one is read
    // correctly.
    pins[0].nMediums = 1;
    pins[0].lpMedium = &medium;
    pins[1].dwFlags = REG_PINFLAG_B_OUTPUT;
    pins[1].nMediaTypes = 1;
    pins[1].lpMediaType = outTypes;
    REGFILTER2 reg = {};
    // Version 2 makes the mapper read the cPins2 and rgPins2 members of the union.
    reg.dwVersion = 2;
    reg.dwMerit = 0x00612345;
    reg.cPins2 = 2;
    reg.rgPins2 = pins;
    BYTE* blob = nullptr;
    ULONG size = 0;
    ASSERT_EQ(data->CreateFilterData(&reg, &blob, &size), S_OK);
    FilterDataBlob read = ReadFilterDataBlob(blob, size);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.merit, 0x00612345u);
    EXPECT_EQ(read.inputTypes, (std::vector<GUID>{MEDIATYPE_Video, sub1, MEDIATYPE_Audio, sub2}));

    // Through a descriptor: the system parser's answer, and a cut blob read directly.
    CFGFilterRegistry whole(GUID_NULL);
    whole.ReadFilterData(blob, size);
    // The low 16 bits of kMeritUsable are zero, so the expected value is 0x0000006123450000.
    EXPECT_EQ(whole.merit_, (kMeritUsable & 0xFFFF) | MeritFromDirectShow(0x00612345));
    EXPECT_EQ(whole.GetMediaTypePairs(), read.inputTypes);
    CFGFilterRegistry cut(GUID_NULL);
    // 64 bytes end halfway through the second type record. The merit lies inside, but the GUIDs
    // come after the records, so no pair can be read.
    cut.ReadFilterData(blob, 16 + 24 + 16 + 8);
    EXPECT_EQ(cut.merit_ >> 16, 0x00612345u);
    EXPECT_TRUE(cut.GetMediaTypePairs().empty());
    CoTaskMemFree(blob);
}

TEST(FilterDescriptor, RegistryDescriptorsReadThePrefixRegistration)
{
    ComScope com;
    FilterPlan plan{Clsid(0x60),
                    L"Kit Descriptor Filter",
                    {{L"In", PINDIR_INPUT, {{kMajor, Sub(0x60)}, {kMajor, Sub(0x61)}}},
                     {L"Out", PINDIR_OUTPUT, {{kMajor, Sub(0x62)}}}},
                    0x00654321};
    Registration registered({plan});
    const std::vector<GUID> inputs = {kMajor, Sub(0x60), kMajor, Sub(0x61)};

    // The default kMeritUsable asks for the registered merit, while the explicit kMeritPreferred
    // below replaces it.
    CFGFilterRegistry byClsid(plan.clsid);
    EXPECT_EQ(byClsid.GetName(), plan.name);
    EXPECT_EQ(byClsid.merit_ >> 16, 0x00654321u);
    EXPECT_EQ(byClsid.GetMediaTypePairs(), inputs);
    EXPECT_TRUE(byClsid.GetDisplayName().empty());
    CFGFilterRegistry preferred(plan.clsid, kMeritPreferred);
    EXPECT_EQ(preferred.merit_, kMeritPreferred);

    // The same filter through its moniker in the filter category.
    CComPtr<ICreateDevEnum> devices;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                               reinterpret_cast<void**>(&devices)),
              S_OK);
    CComPtr<IEnumMoniker> monikers;
    // An empty category gives S_FALSE and a null enumerator, which a SUCCEEDED check would let
    // through to the loop.
    ASSERT_EQ(devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0), S_OK);
    bool found = false;
    // The Release between rounds, which continue also reaches, empties m before Next writes to it;
    // otherwise the previous moniker would leak.
    for (CComPtr<IMoniker> m; !found && monikers->Next(1, &m, nullptr) == S_OK; m.Release()) {
        CFGFilterRegistry byMoniker(m.p);
        if (byMoniker.clsid_ != plan.clsid)
            continue;
        found = true;
        EXPECT_EQ(byMoniker.GetName(), plan.name);
        EXPECT_NE(byMoniker.GetDisplayName().find(L"@device:"), std::wstring::npos);
        EXPECT_EQ(byMoniker.merit_ >> 16, 0x00654321u);
        EXPECT_EQ(byMoniker.GetMediaTypePairs(), inputs);
        CComPtr<IBaseFilter> filter;
        CollectedObjects extras;
        ASSERT_EQ(byMoniker.Create(&filter, extras), S_OK);
        CLSID created;
        filter->GetClassID(&created);
        EXPECT_EQ(created, plan.clsid);
        // The word override is special only in member function declarations, so it can name a
        // variable.
        CFGFilterRegistry override(m.p, kMeritPreferred);
        EXPECT_EQ(override.merit_, kMeritPreferred);
    }
    // Without this check the test would pass when the enumeration never reached the filter.
    EXPECT_TRUE(found);

    CComPtr<IBaseFilter> none;
    CollectedObjects extras;
    EXPECT_EQ(CFGFilterRegistry(GUID_NULL).Create(&none, extras), E_FAIL);
    // No filter is registered under this id. Create answers with plain E_FAIL here, as for the
    // null id.
    EXPECT_EQ(CFGFilterRegistry(Clsid(0x6F)).Create(&none, extras), E_FAIL);
    EXPECT_EQ(byClsid.Create(nullptr, extras), E_POINTER);
}

namespace {

class OwnFilter : public CBaseFilter {
public:
    // CFGFilterInternal passes only a null outer and the result pointer, so a static is the way to
    // choose what the constructor reports.
    static inline HRESULT constructionResult = S_OK;
    // The base class is constructed before lock_, so at this point it may only store the address.
    OwnFilter(LPUNKNOWN outer, HRESULT* hr) : CBaseFilter(L"own", outer, &lock_, Clsid(0x70))
    {
        *hr = constructionResult;
    }
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

private:
    CCritSec lock_;
};

}  // namespace

TEST(FilterDescriptor, InternalDescriptorConstructsTheClass)
{
    CFGFilterInternal<OwnFilter> internal(Clsid(0x70), L"Own", kMeritUsable);
    internal.AddMediaTypePair(MEDIATYPE_Audio, GUID_NULL);
    CComPtr<IBaseFilter> filter;
    CollectedObjects extras;
    ASSERT_EQ(internal.Create(&filter, extras), S_OK);
    CLSID clsid;
    filter->GetClassID(&clsid);
    EXPECT_EQ(clsid, Clsid(0x70));
    EXPECT_TRUE(extras.empty());
    // Empties the pointer, so the check after the failed Create sees what that call left there.
    filter.Release();
    // The object is allocated and then reports failure, so this runs the path where Create
    // releases it and returns the constructor's result, not the one for a failed new.
    OwnFilter::constructionResult = E_OUTOFMEMORY;
    EXPECT_EQ(internal.Create(&filter, extras), E_OUTOFMEMORY);
    EXPECT_FALSE(filter);
    OwnFilter::constructionResult = S_OK;
    EXPECT_EQ(internal.Create(nullptr, extras), E_POINTER);
}
