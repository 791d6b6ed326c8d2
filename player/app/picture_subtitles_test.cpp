// Picture-subtitle streams named and counted on a graph that holds a
// stream-selection filter of the test's making.
#include "player/app/picture_subtitles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/atl/atlbase.h"
#include "platform/dshow/streams.h"

namespace {

// The class the graph queries look the stream-selection filter up by.
constexpr CLSID kStreamSelectClass = {0xF07E245F, 0x5A1F, 0x4D1E, {0x8B, 0xFF, 0xDC, 0x31, 0xD8, 0x4A, 0x55, 0xAB}};
const GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kOtherPicture = {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}};

struct Stream {
    GUID subtype;
    const wchar_t* name;  // null: the filter gives none
    DWORD flags;
};

class FakeStreamSelect : public CBaseFilter, public IAMStreamSelect {
public:
    explicit FakeStreamSelect(std::vector<Stream> streams)
        : CBaseFilter(L"Fake Stream Select", nullptr, &lock_, kStreamSelectClass), streams_(std::move(streams))
    {
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IAMStreamSelect)
            return GetInterface(static_cast<IAMStreamSelect*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

    bool countFails = false;

    STDMETHODIMP Count(DWORD* count) override
    {
        *count = static_cast<DWORD>(streams_.size());
        return countFails ? E_FAIL : S_OK;
    }
    STDMETHODIMP Info(long index, AM_MEDIA_TYPE** type, DWORD* flags, LCID*, DWORD*, WCHAR** name, IUnknown** object,
                      IUnknown** unknown) override
    {
        if (index < 0 || index >= static_cast<long>(streams_.size()))
            return E_INVALIDARG;
        const Stream& s = streams_[index];
        if (type) {
            *type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
            **type = AM_MEDIA_TYPE{};
            (*type)->majortype = MEDIATYPE_Video;
            (*type)->subtype = s.subtype;
        }
        if (flags)
            *flags = s.flags;
        if (name) {
            *name = nullptr;
            if (s.name) {
                const size_t bytes = (wcslen(s.name) + 1) * sizeof(WCHAR);
                *name = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
                memcpy(*name, s.name, bytes);
            }
        }
        if (object)
            *object = nullptr;
        if (unknown)
            *unknown = nullptr;
        return S_OK;
    }
    STDMETHODIMP Enable(long, DWORD) override { return E_NOTIMPL; }

private:
    CCritSec lock_;
    std::vector<Stream> streams_;
};

class PictureSubtitles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(graph.CoCreateInstance(CLSID_FilterGraph)); }
    FakeStreamSelect* Add(std::vector<Stream> streams)
    {
        auto* filter = new FakeStreamSelect(std::move(streams));
        filter->AddRef();
        EXPECT_HRESULT_SUCCEEDED(graph->AddFilter(filter, L"Splitter"));
        filter->Release();
        return filter;
    }
    CComPtr<IFilterGraph> graph;
};

}  // namespace

TEST_F(PictureSubtitles, TheSwitchOffPlaceholderDoesNotCountAndTheEnabledOneNamesTheSubtitle)
{
    Add({{MEDIASUBTYPE_MPEG2_VIDEO, L"Video", AMSTREAMSELECTINFO_EXCLUSIVE},
         {kDvdSubpicture, L"No SubPicture", 0},
         {kDvdSubpicture, L"Korean", 0},
         {kOtherPicture, L"English", AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE},
         {kDvdSubpicture, L"Japanese", AMSTREAMSELECTINFO_ENABLED}});
    EXPECT_EQ(CountPictureSubtitles(graph), 3);
    EXPECT_EQ(CurrentPictureSubtitleName(graph), L"English");
}

TEST_F(PictureSubtitles, AStreamWithoutANameCountsAndNamesNothing)
{
    Add({{kDvdSubpicture, nullptr, AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE},
         {kDvdSubpicture, L"No SubPicture", 0}});
    EXPECT_EQ(CountPictureSubtitles(graph), 1);
    EXPECT_EQ(CurrentPictureSubtitleName(graph), L"");
}

TEST_F(PictureSubtitles, NoFilterAFailingCountOrNoGraphGiveNothing)
{
    EXPECT_EQ(CountPictureSubtitles(graph), 0);
    EXPECT_EQ(CurrentPictureSubtitleName(graph), L"");
    FakeStreamSelect* filter = Add({{kDvdSubpicture, L"Korean", AMSTREAMSELECTINFO_ENABLED}});
    filter->countFails = true;
    EXPECT_EQ(CountPictureSubtitles(graph), 0);
    EXPECT_EQ(CurrentPictureSubtitleName(graph), L"");
    EXPECT_EQ(CountPictureSubtitles(nullptr), 0);
}
