#include "player/filters/video/base_video_filter.h"

#include <dvdmedia.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/video/testing/recording_dxva.h"

using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::Graph;
using vaz::video::testing::SampleFeeder;

namespace {

// {3C3F0A55-8C1B-4F0E-9B7A-5E2D6F1A4B21}
const GUID CLSID_CopyVideoFilter = {0x3c3f0a55, 0x8c1b, 0x4f0e, {0x9b, 0x7a, 0x5e, 0x2d, 0x6f, 0x1a, 0x4b, 0x21}};

// The base with the plainest decoding: copy the picture into the output buffer.
class CopyVideoFilter : public CBaseVideoFilter {
public:
    explicit CopyVideoFilter(HRESULT* phr) : CBaseVideoFilter(NAME("copy"), nullptr, phr, CLSID_CopyVideoFilter) {}
    HRESULT DecodeSample(IMediaSample* in) override
    {
        IMediaSample* out = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        BYTE *src = nullptr, *dst = nullptr;
        in->GetPointer(&src);
        out->GetPointer(&dst);
        const long n = std::min(in->GetActualDataLength(), out->GetSize());
        memcpy(dst, src, size_t(n));
        out->SetActualDataLength(n);
        hr = m_pOutput->Deliver(out);
        out->Release();
        lastDecoded = in;
        return hr;
    }
    IMediaSample* lastDecoded = nullptr;
};

CMediaType VideoType(const GUID& subtype, const GUID& format, int width, int height, WORD bits)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = subtype;
    mt.formattype = format;
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bits;
    bih.biSizeImage = DWORD(width * height * bits / 8);
    if (format == FORMAT_VideoInfo2) {
        auto* v = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
        memset(v, 0, sizeof(*v));
        v->bmiHeader = bih;
        v->AvgTimePerFrame = 400000;
        v->dwPictAspectRatioX = 4;
        v->dwPictAspectRatioY = 3;
    } else {
        auto* v = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        memset(v, 0, sizeof(*v));
        v->bmiHeader = bih;
        v->AvgTimePerFrame = 400000;
    }
    mt.SetSampleSize(bih.biSizeImage);
    return mt;
}

struct Chain {
    ComScope com;
    Graph graph;
    CopyVideoFilter* filter = nullptr;
    SampleFeeder* feeder = nullptr;
    IBaseFilter* renderer = nullptr;
    explicit Chain(const CMediaType& in)
    {
        EXPECT_EQ(graph.Create(), S_OK);
        HRESULT hr = S_OK;
        filter = new CopyVideoFilter(&hr);
        filter->NonDelegatingAddRef();
        feeder = SampleFeeder::Create(in, in.lSampleSize);
        graph.Add(feeder, L"feeder");
        graph.Add(filter, L"copy");
        EXPECT_EQ(graph.ConnectDirect(feeder, filter, &in), S_OK);
    }
    ~Chain()
    {
        graph.Stop();
        if (renderer) {
            graph.Builder()->RemoveFilter(renderer);
            renderer->Release();
        }
        graph.Builder()->RemoveFilter(filter);
        graph.Builder()->RemoveFilter(feeder);
        filter->NonDelegatingRelease();
        feeder->Release();
    }
};

TEST(BaseVideoFilter, OutputTypesAlternateHeaderKinds)
{
    Chain c(VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 64, 48, 32));
    CMediaType mt;
    ASSERT_EQ(c.filter->GetMediaType(0, &mt), S_OK);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_YV12);
    EXPECT_EQ(mt.formattype, FORMAT_VideoInfo2);
    ASSERT_EQ(c.filter->GetMediaType(1, &mt), S_OK);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_YV12);
    EXPECT_EQ(mt.formattype, FORMAT_VideoInfo);
    const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
    EXPECT_EQ(vih->bmiHeader.biWidth, 64);
    EXPECT_EQ(vih->bmiHeader.biSizeImage, 64u * 48 * 12 / 8);
    EXPECT_EQ(vih->rcSource.right, 64);
    EXPECT_EQ(vih->AvgTimePerFrame, 400000);
    ASSERT_EQ(c.filter->GetMediaType(27, &mt), S_OK);  // RGB555 bit fields, VIDEOINFOHEADER
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_RGB555);
    EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader.biCompression, DWORD(BI_BITFIELDS));
    EXPECT_EQ(c.filter->GetMediaType(28, &mt), VFW_S_NO_MORE_ITEMS);
    EXPECT_EQ(c.filter->GetMediaType(-1, &mt), E_INVALIDARG);
}

TEST(BaseVideoFilter, Vih2InputGivesOnlyVih2Outputs)
{
    Chain c(VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo2, 64, 48, 32));
    CMediaType mt;
    ASSERT_EQ(c.filter->GetMediaType(1, &mt), S_OK);
    EXPECT_EQ(mt.subtype.Data1, DWORD(MAKEFOURCC('I', '4', '2', '0')));
    EXPECT_EQ(mt.formattype, FORMAT_VideoInfo2);
    const auto* v2 = reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat);
    EXPECT_EQ(v2->dwPictAspectRatioX, 4u);
    EXPECT_EQ(v2->dwPictAspectRatioY, 3u);
    EXPECT_EQ(c.filter->GetMediaType(14, &mt), VFW_S_NO_MORE_ITEMS);
}

TEST(BaseVideoFilter, BesideWinesVideoRenderer)
{
    Chain c(VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 64, 48, 32));
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&c.renderer)),
              S_OK);
    c.graph.Add(c.renderer, L"renderer");
    ASSERT_EQ(c.graph.ConnectDirect(c.filter, c.renderer), S_OK);
    // Wine's renderer takes one of the RGB kinds (the YUV ones go to the overlay it lacks).
    const GUID& out = c.filter->OutputPin()->CurrentMediaType().subtype;
    EXPECT_TRUE(out == MEDIASUBTYPE_RGB32 || out == MEDIASUBTYPE_RGB24 || out == MEDIASUBTYPE_RGB565 ||
                out == MEDIASUBTYPE_RGB555 || out == MEDIASUBTYPE_YV12 || out == MEDIASUBTYPE_YUY2);
    // Running: a paused renderer would hold the first picture and block the next.
    ASSERT_TRUE(SUCCEEDED(c.graph.Run()));
    // Pictures go through to Wine's renderer.
    std::vector<BYTE> picture(64 * 48 * 4, 0x40);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(SUCCEEDED(c.feeder->Feed(picture.data(), long(picture.size()), i * 400000, (i + 1) * 400000)));
    // Nothing changed: nothing to renegotiate.
    EXPECT_EQ(c.filter->ReconnectOutput(64, 48, true), S_FALSE);
    // The old renderer cannot follow a size change: playback is aborted.
    EXPECT_EQ(c.filter->ReconnectOutput(80, 48, true), E_FAIL);
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    bool aborted = false;
    while (c.graph.Events()->GetEvent(&code, &p1, &p2, 0) == S_OK) {
        aborted = aborted || code == EC_ERRORABORT;
        c.graph.Events()->FreeEventParams(code, p1, p2);
    }
    EXPECT_TRUE(aborted);
}

TEST(BaseVideoFilter, FormatChangeFromUpstreamRecommitsAndTagsTheNextSample)
{
    Chain c(VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 64, 48, 32));
    IPin* in = c.filter->InputPin();
    IMemAllocator* allocator = nullptr;
    ASSERT_EQ(static_cast<IMemInputPin*>(c.filter->InputPin())->GetAllocator(&allocator), S_OK);
    ALLOCATOR_PROPERTIES before = {};
    allocator->GetProperties(&before);
    // A larger picture needs larger buffers.
    const CMediaType bigger = VideoType(MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 128, 96, 32);
    IPin* feederPin = nullptr;
    in->ConnectedTo(&feederPin);
    ASSERT_EQ(in->ReceiveConnection(feederPin, &bigger), S_OK);
    ALLOCATOR_PROPERTIES after = {};
    allocator->GetProperties(&after);
    EXPECT_EQ(after.cbBuffer, 128 * 96 * 4);
    EXPECT_GT(after.cbBuffer, before.cbBuffer);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    AM_MEDIA_TYPE* carried = nullptr;
    EXPECT_EQ(sample->GetMediaType(&carried), S_OK);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(reinterpret_cast<const VIDEOINFOHEADER*>(carried->pbFormat)->bmiHeader.biWidth, 128);
    DeleteMediaType(carried);
    sample->Release();
    // Only once.
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    carried = nullptr;
    EXPECT_EQ(sample->GetMediaType(&carried), S_FALSE);
    sample->Release();
    // A type the pin refuses is refused as a change too.
    const CMediaType yuv9 = VideoType(MEDIASUBTYPE_YVU9, FORMAT_VideoInfo, 64, 48, 9);
    EXPECT_EQ(in->ReceiveConnection(feederPin, &yuv9), VFW_E_TYPE_NOT_ACCEPTED);
    feederPin->Release();
    allocator->Release();
}

}  // namespace
