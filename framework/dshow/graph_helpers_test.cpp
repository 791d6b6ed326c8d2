#include "framework/dshow/filter_create.h"
#include "framework/dshow/media_queries.h"
#include "framework/dshow/ovs_class_ids.h"
#include "framework/dshow/running_filters.h"
#include "framework/dshow/test_graph.h"
#include "framework/dshow/test_graph_filters.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <gdiplus.h>

namespace {

using dshow_test::TestFilter;

constexpr GUID kSplitterClsid = {0x5a8f3e13, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x01}};
constexpr GUID kRendererClsid = {0x5a8f3e13, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x02}};
constexpr GUID kStreamSelectA = {0xF07E245F, 0x5A1F, 0x4D1E, {0x8B, 0xFF, 0xDC, 0x31, 0xD8, 0x4A, 0x55, 0xAB}};

// Answers the audio switcher's interface, like the player's "Audio Relay".
class SwitcherFilter : public CBaseFilter {
public:
    static SwitcherFilter* Create()
    {
        auto* f = new SwitcherFilter();
        f->AddRef();
        return f;
    }
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IAudioSwitcherFilter)
            return GetInterface(static_cast<IBaseFilter*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }

private:
    SwitcherFilter() : CBaseFilter(L"switcher", nullptr, &lock_, GUID_NULL) {}
    CCritSec lock_;
};

using Graph = dshow_test::GraphTest;

bool Connected(IPin* pin)
{
    CComPtr<IPin> peer;
    return SUCCEEDED(pin->ConnectedTo(&peer)) && peer;
}

TEST_F(Graph, PinLookupByDirectionAndIndex)
{
    auto splitter = Add(TestFilter::Create(kSplitterClsid, 1, 2), L"splitter");
    CComPtr<IPin> pin;
    ASSERT_EQ(GetPin(splitter, PINDIR_OUTPUT, &pin, 1), S_OK);
    PIN_INFO info;
    pin->QueryPinInfo(&info);
    info.pFilter->Release();
    EXPECT_STREQ(info.achName, L"Out1");
    pin.Release();
    EXPECT_EQ(GetPin(splitter, PINDIR_INPUT, &pin, 1), E_FAIL);
    EXPECT_EQ(pin, nullptr);
    EXPECT_EQ(GetPin(nullptr, PINDIR_INPUT, &pin, 0), E_INVALIDARG);
}

TEST_F(Graph, ConnectsFreePinsAndReportsTheLastAttempt)
{
    auto splitter = Add(TestFilter::Create(kSplitterClsid, 0, 2), L"splitter");
    auto renderer = Add(TestFilter::Create(kRendererClsid, 1, 0), L"renderer");
    // Two free outputs, one free input: one pair connects, the second output
    // finds no free input and makes no attempt.
    EXPECT_EQ(ConnectFiltersDirect(graph_, splitter, renderer), S_OK);
    CComPtr<IPin> out0, out1, in;
    GetPin(splitter, PINDIR_OUTPUT, &out0, 0);
    GetPin(splitter, PINDIR_OUTPUT, &out1, 1);
    GetPin(renderer, PINDIR_INPUT, &in, 0);
    EXPECT_TRUE(Connected(out0));
    EXPECT_FALSE(Connected(out1));
    EXPECT_TRUE(Connected(in));

    CComPtr<IPin> free;
    ASSERT_EQ(GetUnconnectedPin(splitter, PINDIR_OUTPUT, &free), S_OK);
    EXPECT_EQ(free.p, out1.p);
    free.Release();
    EXPECT_EQ(GetUnconnectedPin(renderer, PINDIR_INPUT, &free), E_FAIL);

    // Nothing free on the downstream side: no attempt at all.
    EXPECT_EQ(ConnectFiltersDirect(graph_, splitter, renderer), E_FAIL);
    EXPECT_EQ(ConnectFiltersDirect(nullptr, splitter, TestFilter::Create(kRendererClsid, 1, 0)), E_NOINTERFACE);

    DisconnectOutputPins(nullptr, splitter);
    EXPECT_FALSE(Connected(out0));
    EXPECT_FALSE(Connected(in));

    // No free output pin at all gives E_FAIL.
    EXPECT_EQ(ConnectFiltersDirect(graph_, renderer, splitter), E_FAIL);
}

TEST_F(Graph, RefusedConnectionReportsItsFailure)
{
    auto splitter = Add(TestFilter::Create(kSplitterClsid, 0, 1), L"splitter");
    CComPtr<IBaseFilter> renderer;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(&renderer)));
    ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(renderer, L"source"));
    // The file source has no input pin: nothing is tried.
    EXPECT_EQ(ConnectFiltersDirect(graph_, splitter, renderer), E_FAIL);
}

TEST_F(Graph, SnapshotAndNamesLeaveTheSwitcherOut)
{
    auto a = Add(TestFilter::Create(kSplitterClsid, 0, 1, true), L"first");
    Add(SwitcherFilter::Create(), L"Audio Relay");
    auto b = Add(TestFilter::Create(kRendererClsid, 1, 0), L"second");
    auto c = Add(TestFilter::Create(kStreamSelectA, 0, 0), L"third");

    RunningFilterInfo info;
    info.Refresh(graph_);
    ASSERT_EQ(info.GetCount(), 3);
    std::vector<CString> first;
    for (int i = 0; i < info.GetCount(); ++i)
        first.push_back(info.GetName(i));
    info.Refresh(graph_);
    ASSERT_EQ(info.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(info.GetName(i), first[static_cast<size_t>(i)]);
    EXPECT_STREQ(info.GetName(-1), L"");
    EXPECT_STREQ(info.GetName(3), L"");
    int pages = 0;
    for (int i = 0; i < 3; ++i)
        pages += info.HasPropertyPages(i) ? 1 : 0;
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(info.HasPropertyPages(3));
    info.ShowPropertyPages(7, nullptr);

    const CString names = GetGraphFilterNames(graph_);
    EXPECT_EQ(names.Find(L"Audio Relay"), -1);
    int lines = 0;
    for (int i = 0; i + 1 < names.GetLength(); ++i)
        if (names[i] == L'\r' && names[i + 1] == L'\n')
            ++lines;
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(names.Right(2) == L"\r\n");

    info.Clear();
    EXPECT_EQ(info.GetCount(), 0);

    // Without a graph source the refresh leaves the list empty.
    SetCurrentGraphSource(nullptr);
    info.Refresh();
    EXPECT_EQ(info.GetCount(), 0);
}

TEST_F(Graph, SnapshotReadsTheCurrentGraph)
{
    Add(TestFilter::Create(kSplitterClsid, 0, 1), L"only");
    static IGraphBuilder* current;
    current = graph_;
    SetCurrentGraphSource([]() -> IGraphBuilder* {
        current->AddRef();
        return current;
    });
    RunningFilterInfo info;
    info.Refresh();
    EXPECT_EQ(info.GetCount(), 1);
    SetCurrentGraphSource(nullptr);
}

TEST_F(Graph, StreamSelectFilterByPreference)
{
    auto own = Add(TestFilter::Create(CLSID_MorvaMpegSource, 0, 0), L"own mpeg");
    EXPECT_EQ(FindStreamSelectFilter(graph_), own.p);
    const GUID second = {0x55DA30FC, 0xF16B, 0x49FC, {0xBA, 0xA5, 0xAE, 0x59, 0xFC, 0x65, 0xF8, 0x2D}};
    auto other = Add(TestFilter::Create(second, 0, 0), L"outside splitter");
    EXPECT_EQ(FindStreamSelectFilter(graph_), other.p);
    auto first = Add(TestFilter::Create(kStreamSelectA, 0, 0), L"selector");
    EXPECT_EQ(FindStreamSelectFilter(graph_), first.p);
    EXPECT_EQ(FindStreamSelectFilter(nullptr), nullptr);
}

GUID FourCC(DWORD code)
{
    return FOURCCMap(code);
}

AM_MEDIA_TYPE TypeOf(const GUID& major, const GUID& sub)
{
    AM_MEDIA_TYPE mt = {};
    mt.majortype = major;
    mt.subtype = sub;
    return mt;
}

TEST(MediaTypes, H264AndSubtitleTables)
{
    auto vids = [](const char* c) {
        AM_MEDIA_TYPE mt = TypeOf(MEDIATYPE_Video, FourCC(MAKEFOURCC(c[0], c[1], c[2], c[3])));
        return IsH264MediaType(&mt);
    };
    for (const char* c : {"H264", "h264", "x264", "VSSH", "davc", "PAVC", "avc1", "WVC1", "wvc1"})
        EXPECT_TRUE(vids(c)) << c;
    for (const char* c : {"Avc1", "H265", "XVID", "WMV3"})
        EXPECT_FALSE(vids(c)) << c;
    AM_MEDIA_TYPE audio = TypeOf(MEDIATYPE_Audio, FourCC(MAKEFOURCC('H', '2', '6', '4')));
    EXPECT_FALSE(IsH264MediaType(&audio));
    EXPECT_FALSE(IsH264MediaType(nullptr));

    const GUID ssa = {0x3020560F, 0x255A, 0x4DDC, {0x80, 0x6E, 0x6C, 0x5C, 0xC6, 0xDC, 0xD7, 0x0A}};
    AM_MEDIA_TYPE a = TypeOf(MEDIATYPE_Video, ssa);
    EXPECT_TRUE(IsSubtitleMediaType(&a));
    AM_MEDIA_TYPE t = TypeOf(MEDIATYPE_Text, GUID_NULL);
    EXPECT_TRUE(IsSubtitleMediaType(&t));
    const GUID subMajor = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
    AM_MEDIA_TYPE s = TypeOf(subMajor, GUID_NULL);
    EXPECT_TRUE(IsSubtitleMediaType(&s));
    AM_MEDIA_TYPE v = TypeOf(MEDIATYPE_Video, FourCC(MAKEFOURCC('H', '2', '6', '4')));
    EXPECT_FALSE(IsSubtitleMediaType(&v));
}

// A renderer answering the presenter's frame copy with a fixed size.
class FramePresenter : public ISubtitlePresenterFrame {
public:
    explicit FramePresenter(DWORD size, bool failData = false) : size_(size), failData_(failData) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_SubtitlePresenterBase) {
            *ppv = static_cast<ISubtitlePresenterFrame*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetCurrentFrame(BYTE* buffer, DWORD* size) override
    {
        if (!buffer) {
            *size = size_;
            return S_OK;
        }
        if (failData_ || *size < size_)
            return E_FAIL;
        memset(buffer, 0xAB, size_);
        return S_OK;
    }

private:
    DWORD size_;
    bool failData_;
};

TEST(CurrentImage, SizesAndFailures)
{
    FramePresenter good(40 + 16);
    long size = -1;
    BYTE* image = GetCurrentImage(&good, &size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size, 56);
    EXPECT_EQ(image[55], 0xAB);
    delete[] image;

    FramePresenter headerOnly(40);
    size = -1;
    EXPECT_EQ(GetCurrentImage(&headerOnly, &size), nullptr);
    EXPECT_EQ(size, -1);
    FramePresenter failing(100, true);
    EXPECT_EQ(GetCurrentImage(&failing, &size), nullptr);
    EXPECT_EQ(size, -1);
}

TEST(Graphics, EncodersAndPixelShader)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    CLSID png = GUID_NULL;
    EXPECT_GE(GetEncoderClsid(L"image/png", &png), 0);
    EXPECT_FALSE(IsEqualGUID(png, GUID_NULL));
    CLSID jpeg;
    EXPECT_GE(GetEncoderClsid(L"image/jpeg", &jpeg), 0);
    EXPECT_EQ(GetEncoderClsid(L"IMAGE/PNG", &jpeg), -1);
    EXPECT_EQ(GetEncoderClsid(L"image/none", &jpeg), -1);
    Gdiplus::GdiplusShutdown(token);

    EXPECT_EQ(GetPixelShaderVersion(), 0xFFFF0000u);
    EXPECT_FALSE(SupportsPixelShader20());
    DetectPixelShaderVersion(nullptr);
    EXPECT_EQ(GetPixelShaderVersion(), 0xFFFF0000u);
    if (IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION)) {
        DetectPixelShaderVersion(d3d);
        EXPECT_EQ(GetPixelShaderVersion() >> 16, 0xFFFFu);
        d3d->Release();
    }
}

TEST(DirectShowText, ErrorsAndGuids)
{
    EXPECT_FALSE(GetDirectShowErrorText(VFW_E_NOT_CONNECTED).IsEmpty());
    const GUID g = {0xA7054EDF, 0x944B, 0x4021, {0x90, 0x0A, 0x92, 0xF6, 0x35, 0x4B, 0x77, 0x84}};
    EXPECT_STREQ(GuidToStringNoBraces(g), L"a7054edf-944b-4021-900a-92f6354b7784");
}

}  // namespace
