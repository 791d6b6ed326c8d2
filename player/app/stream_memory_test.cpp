// The stream lists the view remembers, and when a remembered choice applies;
// the chapter list gathered from the filters of a graph.
#include "player/app/stream_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/atl/atlbase.h"
#include "platform/dshow/extra_interfaces.h"
#include "platform/dshow/streams.h"
#include "player/app/chapter_sources.h"

namespace {

const GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kMpeg2Pes = {0xE06D8020, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

struct Stream {
    GUID major;
    GUID subtype;
    const wchar_t* name;
    bool noType = false;
};

class StreamList : public CUnknown, public IAMStreamSelect {
public:
    explicit StreamList(std::vector<Stream> streams) : CUnknown(L"streams", nullptr), streams_(std::move(streams)) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IAMStreamSelect)
            return GetInterface(static_cast<IAMStreamSelect*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
    }
    bool countFails = false;
    int typesOut = 0, namesOut = 0;
    STDMETHODIMP Count(DWORD* count) override
    {
        *count = static_cast<DWORD>(streams_.size());
        return countFails ? E_FAIL : S_OK;
    }
    STDMETHODIMP Info(long index, AM_MEDIA_TYPE** type, DWORD*, LCID*, DWORD*, WCHAR** name, IUnknown**,
                      IUnknown**) override
    {
        const Stream& s = streams_.at(static_cast<size_t>(index));
        if (type) {
            *type = nullptr;
            if (!s.noType) {
                *type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
                **type = AM_MEDIA_TYPE{};
                (*type)->majortype = s.major;
                (*type)->subtype = s.subtype;
                ++typesOut;
            }
        }
        if (name) {
            const size_t bytes = (wcslen(s.name) + 1) * sizeof(WCHAR);
            *name = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
            memcpy(*name, s.name, bytes);
            ++namesOut;
        }
        return S_OK;
    }
    STDMETHODIMP Enable(long, DWORD) override { return E_NOTIMPL; }

private:
    std::vector<Stream> streams_;
};

CComPtr<IAMStreamSelect> Streams(std::vector<Stream> streams, StreamList** raw = nullptr)
{
    auto* list = new StreamList(std::move(streams));
    if (raw)
        *raw = list;
    CComPtr<IAMStreamSelect> select;
    list->NonDelegatingQueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(&select));
    return select;
}

using Names = std::vector<std::wstring>;

}  // namespace

TEST(StreamMemory, NamesNumberTheStreamsWithinTheirKind)
{
    StreamList* raw = nullptr;
    CComPtr<IAMStreamSelect> select = Streams({{MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, L"Video"},
                                               {MEDIATYPE_Audio, GUID_NULL, L"Korean"},
                                               {MEDIATYPE_Video, kDvdSubpicture, L"Subs A"},
                                               {kMpeg2Pes, GUID_NULL, L"English"},
                                               {GUID_NULL, GUID_NULL, L"Unknown"},
                                               {MEDIATYPE_Audio, GUID_NULL, L"No type", true},
                                               {MEDIATYPE_Stream, kDvdSubpicture, L"Subs B"}},
                                              &raw);
    Names names;
    ASSERT_TRUE(ListKindStreams(select, StreamKindOf::kAudio, names));
    EXPECT_EQ(names, (Names{L"#1, Korean", L"#2, English", L"#3, Unknown"}));
    ASSERT_TRUE(ListKindStreams(select, StreamKindOf::kSubpicture, names));
    EXPECT_EQ(names, (Names{L"#1, Subs A", L"#2, Subs B"}));
    // Each walk asks every stream once.
    EXPECT_EQ(raw->typesOut, 12);
    EXPECT_EQ(raw->namesOut, 14);

    raw->countFails = true;
    names = {L"old"};
    EXPECT_FALSE(ListKindStreams(select, StreamKindOf::kAudio, names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ListKindStreams(nullptr, StreamKindOf::kAudio, names));
}

TEST(StreamMemory, ARememberedChoiceAppliesOnlyToTheSameListOfMoreThanOne)
{
    const Names two{L"#1, Korean", L"#2, English"};
    struct Case {
        Names offered;
        int index;
        Names remembered;
        bool applies;
    } cases[] = {
        {two, 1, two, true},
        {two, 0, two, true},
        {two, 2, two, false},                                   // index at the count
        {two, -1, two, false},
        {{L"#1, Korean"}, 0, {L"#1, Korean"}, false},           // a single stream never
        {two, 1, {L"#1, Korean", L"#2, english"}, false},       // case counts
        {two, 1, {L"#1, Korean"}, false},                       // fewer names remembered
        {two, 1, {L"#1, Korean", L"#2, English", L"#3, X"}, false},
        {{}, 0, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RememberedChoiceApplies(c.offered, c.index, c.remembered), c.applies)
            << c.offered.size() << " " << c.index << " " << c.remembered.size();
    EXPECT_TRUE(IsStreamOfKind(nullptr, StreamKindOf::kAudio) == false);
}

// ---- chapters

namespace {

struct Chapter {
    REFERENCE_TIME time;
    const wchar_t* name;
};

// A filter that may publish chapters, markers and pin properties.
class ChapterFilter : public CBaseFilter, public IDSMChapterBagImpl, public IAMExtendedSeeking {
public:
    ChapterFilter(const CLSID& clsid, std::vector<Chapter> bag, std::vector<std::pair<double, const wchar_t*>> markers,
                  bool withBag)
        : CBaseFilter(L"chapters", nullptr, &lock_, clsid), markers_(std::move(markers)), withBag_(withBag)
    {
        for (const Chapter& c : bag)
            AddChapter(c.time, c.name);
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == __uuidof(IDSMChapterBag) && withBag_)
            return GetInterface(static_cast<IDSMChapterBag*>(this), ppv);
        if (riid == IID_IAMExtendedSeeking && !markers_.empty())
            return GetInterface(static_cast<IAMExtendedSeeking*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return pin_ ? 1 : 0; }
    CBasePin* GetPin(int) override { return pin_; }
    CBasePin* pin_ = nullptr;

    // IDispatch (unused)
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP get_ExSeekCapabilities(long*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MarkerCount(long* count) override
    {
        *count = static_cast<long>(markers_.size());
        return S_OK;
    }
    STDMETHODIMP get_CurrentMarker(long*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMarkerTime(long k, double* time) override
    {
        *time = markers_.at(size_t(k - 1)).first;
        return S_OK;
    }
    STDMETHODIMP GetMarkerName(long k, BSTR* name) override
    {
        const wchar_t* text = markers_.at(size_t(k - 1)).second;
        if (!text)
            return S_FALSE;
        *name = SysAllocString(text);
        return S_OK;
    }
    STDMETHODIMP put_PlaybackSpeed(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_PlaybackSpeed(double*) override { return E_NOTIMPL; }

private:
    CCritSec lock_;
    std::vector<std::pair<double, const wchar_t*>> markers_;
    bool withBag_;
};

// A pin whose properties carry "CHAPTERnn" and "CHAPTERnnNAME".
class PropertyPin : public CBasePin, public IPropertyBag {
public:
    PropertyPin(CBaseFilter* filter, CCritSec* lock, std::vector<std::pair<std::wstring, std::wstring>> properties)
        : CBasePin(L"out", filter, lock, &hr_, L"Out", PINDIR_OUTPUT), properties_(std::move(properties))
    {
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IPropertyBag)
            return GetInterface(static_cast<IPropertyBag*>(this), ppv);
        return CBasePin::NonDelegatingQueryInterface(riid, ppv);
    }
    HRESULT CheckMediaType(const CMediaType*) override { return E_FAIL; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        for (const auto& [key, text] : properties_)
            if (key == name) {
                value->vt = VT_BSTR;
                value->bstrVal = SysAllocString(text.c_str());
                return S_OK;
            }
        return E_INVALIDARG;
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

private:
    HRESULT hr_ = S_OK;
    std::vector<std::pair<std::wstring, std::wstring>> properties_;
};

std::vector<std::pair<REFERENCE_TIME, std::wstring>> Read(IDSMChapterBag* bag)
{
    std::vector<std::pair<REFERENCE_TIME, std::wstring>> out;
    for (DWORD i = 0; i < bag->GetChapterCount(); ++i) {
        REFERENCE_TIME t = 0;
        BSTR name = nullptr;
        bag->GetChapter(i, &t, &name);
        out.emplace_back(t, name ? name : L"");
        SysFreeString(name);
    }
    return out;
}

CComPtr<IDSMChapterBag> NewBag()
{
    HRESULT hr = S_OK;
    auto* bag = new ChapterBag(nullptr, &hr);
    CComPtr<IDSMChapterBag> list;
    bag->NonDelegatingQueryInterface(__uuidof(IDSMChapterBag), reinterpret_cast<void**>(&list));
    return list;
}

using Chapters = std::vector<std::pair<REFERENCE_TIME, std::wstring>>;

}  // namespace

TEST(ChapterSources, TheFirstKindThatGivesChaptersWinsAndTheListIsSorted)
{
    // Markers on the first filter, a chapter list on the second: the list pass runs first.
    CComPtr<IBaseFilter> markers = new ChapterFilter(GUID_NULL, {}, {{2.5, L"Two"}, {1.0, nullptr}}, false);
    CComPtr<IBaseFilter> both = new ChapterFilter(GUID_NULL, {{50000000, L"B"}, {10000000, L"A"}}, {{9, L"M"}}, true);
    CComPtr<IDSMChapterBag> bag = NewBag();
    bag->AddChapter(1, L"stale");
    CollectChapters({markers, both}, bag);
    EXPECT_EQ(Read(bag), (Chapters{{10000000, L"A"}, {50000000, L"B"}}));

    // Markers only: names from the filter, else "Chapter k"; sorted by time.
    CollectChapters({markers}, bag);
    EXPECT_EQ(Read(bag), (Chapters{{10000000, L"Chapter 2"}, {25000000, L"Two"}}));

    CollectChapters({}, bag);
    EXPECT_EQ(bag->GetChapterCount(), 0u);
}

TEST(ChapterSources, PinPropertiesStopAtTheFirstValueThatDoesNotParse)
{
    auto* filter = new ChapterFilter(CLSID_PropertyChapterSplitter, {}, {}, false);
    CComPtr<IBaseFilter> held = filter;
    CCritSec lock;
    PropertyPin pin(filter, &lock,
                    {{L"CHAPTER01", L"00:00:01.500"},
                     {L"CHAPTER01NAME", L"Opening"},
                     {L"CHAPTER02", L"01:02:03.004"},
                     {L"CHAPTER03", L"later"},
                     {L"CHAPTER04", L"00:10:00.000"}});
    filter->pin_ = &pin;
    CComPtr<IDSMChapterBag> bag = NewBag();
    CollectChapters({held}, bag);
    EXPECT_EQ(Read(bag), (Chapters{{15000000, L"Opening"}, {(3723004LL) * 10000, L"Chapter 2"}}));

    // The same pins on a filter of another class give nothing.
    auto* other = new ChapterFilter(GUID_NULL, {}, {}, false);
    CComPtr<IBaseFilter> otherHeld = other;
    other->pin_ = &pin;
    CollectChapters({otherHeld}, bag);
    EXPECT_EQ(bag->GetChapterCount(), 0u);
    filter->pin_ = nullptr;
    other->pin_ = nullptr;
}

TEST(ChapterSources, PreferredLanguageIsThreeLetters)
{
    CHAR language[3] = {};
    PreferredChapterLanguage(language);
    for (CHAR c : language)
        EXPECT_TRUE(c >= 'a' && c <= 'z') << int(c);
}
