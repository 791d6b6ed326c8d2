/*
 * Answers separate questions about a graph, a media type, a renderer's current picture, the image
 * encoders and the adapter's pixel shader version. The shader version is the one piece of shared
 * state: DetectPixelShaderVersion must have stored it before the two getters report anything but
 * none. GetCurrentImage has three paths: the presenter's own frame copy, IBasicVideo with a size
 * query, and, where that query is refused, a buffer sized from the video and checked afterwards.
 */
#include "framework/dshow/media_queries.h"

#include "platform/atl/atlbase.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/ovs_class_ids.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/subtitle_media_types.h"

#include <control.h>
#include <d3d9.h>
#include <gdiplus.h>
#include <uuids.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

// The array type admits exactly four characters and the terminator. The code becomes the first
// field of the GUID, lowest byte first: H264 gives 0x34363248.
GUID FourCCGuid(const char (&code)[5])
{
    return FOURCCMap(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

constexpr GUID kStreamSelectA = {0xF07E245F, 0x5A1F, 0x4D1E, {0x8B, 0xFF, 0xDC, 0x31, 0xD8, 0x4A, 0x55, 0xAB}};
constexpr wchar_t kStreamSelectB[] = L"{55DA30FC-F16B-49fc-BAA5-AE59FC65F82D}";

constexpr GUID kSubtitleSubtypes[] = {
    PlainTextSubtype, SsaSubtype, AssSubtype, StyledTextSubtype, SsfSubtype, UsfSubtype, VobSubSubtype,
    {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}},
};

// Upper and lower case are listed separately because whole GUIDs are compared, and each spelling
// makes a different one.
constexpr char kH264Codes[][5] = {"H264", "h264", "X264", "x264", "VSSH", "vssh", "DAVC",
                                  "davc", "PAVC", "pavc", "AVC1", "avc1", "WVC1", "wvc1"};

// Direct3D 9 writes a pixel shader version as 0xFFFF, then major and minor in one byte each. This
// is 0.0, which stays below every real version until one is detected.
constexpr DWORD kNoPixelShader = 0xFFFF0000;
std::atomic<DWORD> g_pixelShaderVersion{kNoPixelShader};

// A size above a bare header, then the data, through one call shape.
template <class Call>
BYTE* FetchImage(Call call, long* size)
{
    // A null buffer asks for the size; an answer no larger than the bare header means there is no
    // picture. The caller's size is written only on success.
    long needed = 0;
    if (FAILED(call(nullptr, &needed)) || needed <= static_cast<long>(sizeof(BITMAPINFOHEADER)))
        return nullptr;
    BYTE* buffer = new BYTE[static_cast<size_t>(needed)];
    long got = needed;
    if (FAILED(call(buffer, &got))) {
        delete[] buffer;
        return nullptr;
    }
    *size = needed;
    return buffer;
}

// Wine's renderers refuse the size query (E_POINTER for a null buffer, where
// Windows tells the size), leave the size as they got it, and their windowed
// mixing renderers copy the sample in its own input format (YUY2 and the
// like). There the buffer is sized from the video at 32 bits, grown while it
// is too small, and the length read from the header written; an image that
// is no RGB bitmap counts as none. Right after a pause Wine's renderer may
// not hold the next frame yet and answers E_UNEXPECTED for a while.
BYTE* FetchImageWithoutSizeQuery(IBasicVideo* video, long* size)
{
    constexpr long kMaxSide = 0x8000;
    constexpr DWORD kFrameWaitMs = 1000, kFramePollMs = 20;
    // The wait counts from here and is shared by all attempts, so a renderer without a frame costs
    // about one second in total.
    const DWORD start = ::GetTickCount();
    long width = 0, height = 0;
    if (FAILED(video->GetVideoSize(&width, &height)) || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide)
        return nullptr;
    // Rows may be padded to a wider stride than the picture.
    size_t capacity = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + size_t((width + 63) & ~63) * height * 4;
    // For 64 x 48 the first buffer is 40 + 1024 + 12288 = 13352 bytes. Each E_OUTOFMEMORY doubles
    // it, to 26704 and then 53408, before giving up.
    for (int attempt = 0; attempt < 3; ++attempt, capacity *= 2) {
        // The buffer is zeroed, so a header the renderer never wrote reads as size 0 and is
        // refused below.
        std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[capacity]());
        if (!buffer)
            return nullptr;
        long given = static_cast<long>(capacity);
        HRESULT hr = video->GetCurrentImage(&given, reinterpret_cast<long*>(buffer.get()));
        while (hr == E_UNEXPECTED && ::GetTickCount() - start < kFrameWaitMs) {
            ::Sleep(kFramePollMs);
            // The size is passed in and out, so it is set again before every retry.
            given = static_cast<long>(capacity);
            hr = video->GetCurrentImage(&given, reinterpret_cast<long*>(buffer.get()));
        }
        if (hr == E_OUTOFMEMORY)
            continue;
        if (FAILED(hr))
            return nullptr;
        // The bytes may be raw pixels and no header at all, so the fields are checked before a
        // length is computed from them.
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(buffer.get());
        const DWORD bits = header->biBitCount;
        if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > sizeof(BITMAPV5HEADER) ||
            (header->biCompression != BI_RGB && header->biCompression != BI_BITFIELDS) ||
            (bits != 8 && bits != 16 && bits != 24 && bits != 32) || header->biWidth <= 0 ||
            header->biWidth > kMaxSide || header->biHeight == 0 || std::labs(header->biHeight) > kMaxSide)
            return nullptr;
        // An 8-bit image has a palette, where a count of 0, or one above 256, is taken as 256
        // entries. Bit fields behind a plain header add three masks; larger headers hold the masks
        // themselves.
        size_t colors = 0;
        if (bits == 8)
            colors = (header->biClrUsed && header->biClrUsed <= 256 ? header->biClrUsed : 256) * sizeof(RGBQUAD);
        else if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER))
            colors = 3 * sizeof(DWORD);
        // Rows are padded to four bytes: 50 pixels at 24 bits are 150 bytes, and (1200 + 31) / 32
        // * 4 gives 152.
        const size_t stride = (size_t(header->biWidth) * bits + 31) / 32 * 4;
        const size_t length = header->biSize + colors + stride * size_t(std::labs(header->biHeight));
        if (length > capacity)
            return nullptr;
        *size = static_cast<long>(length);
        return buffer.release();
    }
    return nullptr;
}

}  // namespace

IBaseFilter* FindStreamSelectFilter(IFilterGraph* graph)
{
    // The order of these lookups decides when the graph holds several of the filters; their place
    // in the graph does not matter.
    if (IBaseFilter* f = FindFilterByClsid(kStreamSelectA, graph))
        return f;
    if (IBaseFilter* f = FindFilterByClsidString(kStreamSelectB, graph))
        return f;
    return FindFilterByClsid(CLSID_MorvaMpegSource, graph);
}

bool IsH264MediaType(const AM_MEDIA_TYPE* type)
{
    if (!type || !IsEqualGUID(type->majortype, MEDIATYPE_Video))
        return false;
    for (const auto& code : kH264Codes)
        if (IsEqualGUID(type->subtype, FourCCGuid(code)))
            return true;
    return false;
}

bool IsSubtitleMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return false;
    if (IsEqualGUID(type->majortype, MEDIATYPE_Text) || IsEqualGUID(type->majortype, SubtitleMajorType))
        return true;
    // A known subtype is enough, whatever the major type says.
    for (const GUID& sub : kSubtitleSubtypes)
        if (IsEqualGUID(type->subtype, sub))
            return true;
    return false;
}

CString GetGraphFilterNames(IFilterGraph* graph)
{
    CString text;
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return text;
    // The release sits in the loop's step, so it also runs when the body continues after a failed
    // query.
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
        FILTER_INFO info = {};
        if (FAILED(f->QueryFilterInfo(&info)))
            continue;
        // QueryFilterInfo hands out the graph with a reference; keeping it would stop the graph
        // from ever being destroyed.
        if (info.pGraph)
            info.pGraph->Release();
        if (wcscmp(info.achName, L"Audio Relay") != 0) {
            text += info.achName;
            text += L"\r\n";
        }
    }
    return text;
}

BYTE* GetCurrentImage(IUnknown* renderer, long* size)
{
    if (!renderer || !size)
        return nullptr;
    CComPtr<ISubtitlePresenterFrame> presenter;
    // A renderer with this interface is not asked through IBasicVideo, even when its frame copy
    // fails.
    if (SUCCEEDED(renderer->QueryInterface(IID_SubtitlePresenterBase, reinterpret_cast<void**>(&presenter))) &&
        presenter) {
        return FetchImage(
            [&](BYTE* buffer, long* n) {
                DWORD bytes = static_cast<DWORD>(*n);
                HRESULT hr = presenter->GetCurrentFrame(buffer, &bytes);
                *n = static_cast<long>(bytes);
                return hr;
            },
            size);
    }
    CComPtr<IBasicVideo> video;
    if (FAILED(renderer->QueryInterface(IID_IBasicVideo, reinterpret_cast<void**>(&video))) || !video)
        return nullptr;
    long needed = 0;
    // Only E_POINTER selects the path without a size query. Any other answer, failures included,
    // goes to FetchImage, which asks for the size again.
    if (video->GetCurrentImage(&needed, nullptr) == E_POINTER)
        return FetchImageWithoutSizeQuery(video, size);
    return FetchImage([&](BYTE* buffer, long* n) { return video->GetCurrentImage(n, reinterpret_cast<long*>(buffer)); },
                      size);
}

int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0 || !mimeType)
        return -1;
    // The buffer holds the records and also the strings they point to, so its size comes from GDI+
    // and not from count. GDI+ must already be started, or the query above fails and the result is
    // -1.
    std::vector<BYTE> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::DllExports::GdipGetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mimeType) == 0) {
            if (clsid)
                *clsid = codecs[i].Clsid;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DetectPixelShaderVersion(IDirect3D9* d3d)
{
    D3DCAPS9 caps = {};
    // A null object or a failed query leaves the earlier version in place.
    if (d3d && SUCCEEDED(d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)))
        g_pixelShaderVersion.store(caps.PixelShaderVersion);
}

DWORD GetPixelShaderVersion()
{
    return g_pixelShaderVersion.load();
}

bool SupportsPixelShader20()
{
    // The encoding lets versions compare as numbers: 0xFFFF0300 passes and 0xFFFF0104 does not.
    return GetPixelShaderVersion() >= 0xFFFF0200u;
}
