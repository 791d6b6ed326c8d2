/*
 * Turns the media types of the connected pins in the director's current graph into short texts,
 * sizes and rates. ReadRendererSize looks at the video renderer and its input pins, while
 * ForEachGraphFilter with ForEachPin goes over output pins across the graph. The public readers
 * combine these walks with the helpers that describe one type at a time. A type lives only while
 * its pin is visited, so the callbacks copy what they keep.
 */
#include "player/playback/running_graph_media.h"

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/media_queries.h"
#include "player/graph/filter_director.h"
#include "player/graph/media_type_description.h"
#include "player/playback/player_interfaces.h"
#include "player/playback/player_neighbours.h"

#include <control.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <cerrno>
#include <cwctype>
#include <functional>
#include <vector>

namespace OvMMPlayer::Player {
namespace {

// The Windows Media source hands out pins whose types say nothing here.
constexpr CLSID kSkippedSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};

// Formats whose block holds the average frame time at byte 40, where VideoFrameRate reads it. One
// laid out differently must not be listed here.
bool HasFrameTime(const AM_MEDIA_TYPE& mt)
{
    return mt.formattype == FORMAT_VideoInfo || mt.formattype == FORMAT_MPEGVideo ||
           mt.formattype == FORMAT_VideoInfo2 || mt.formattype == FORMAT_MPEG2Video ||
           mt.formattype == FORMAT_DiracVideoInfo;
}

// The connection type of a pin, freed when the holder goes.
struct ConnectionType {
    AM_MEDIA_TYPE mt = {};
    bool ok = false;
    explicit ConnectionType(IPin* pin) { ok = pin && SUCCEEDED(pin->ConnectionMediaType(&mt)); }
    ~ConnectionType()
    {
        if (!ok)
            return;
        // ConnectionMediaType hands the caller its own format block and a counted pUnk, so both
        // must be given back, and only after a call that succeeded.
        if (mt.pbFormat)
            CoTaskMemFree(mt.pbFormat);
        if (mt.pUnk)
            mt.pUnk->Release();
    }
    ConnectionType(const ConnectionType&) = delete;
    ConnectionType& operator=(const ConnectionType&) = delete;
};

// Calls visit for each connected pin of the direction; an unconnected one fails in ConnectionType
// and is passed over. The type is freed right after the call. A null filter visits nothing, so a
// missing renderer needs no check.
void ForEachPin(IBaseFilter* filter, PIN_DIRECTION direction, const std::function<void(const AM_MEDIA_TYPE&)>& visit)
{
    CComPtr<IEnumPins> pins;
    if (!filter || FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    // The release in the loop's step also runs after a continue; without it the next pointer would
    // overwrite a held one.
    for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK && pin; pin.Release()) {
        PIN_DIRECTION dir;
        if (FAILED(pin->QueryDirection(&dir)) || dir != direction)
            continue;
        ConnectionType type(pin);
        if (type.ok)
            visit(type.mt);
    }
}

void ForEachGraphFilter(const std::function<void(IBaseFilter*)>& visit)
{
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    CComPtr<IEnumFilters> filters;
    if (!graph || FAILED(graph->EnumFilters(&filters)) || !filters)
        return;
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK && f; f.Release())
        if (GetFilterClsid(f) != kSkippedSource)
            visit(f);
}

// Renderer size and the input pins' video types; shared by the record and
// the display size.
void ReadRendererSize(int& width, int& height, int* aspectX, int* aspectY, CStringW* outputType)
{
    CComPtr<IBaseFilter> renderer = Director()->GetVideoRenderer();
    long w = 0, h = 0;
    if (renderer && GetRendererVideoSize(renderer, &w, &h)) {
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    ForEachPin(renderer, PINDIR_INPUT, [&](const AM_MEDIA_TYPE& mt) {
        if (!IsVideoMajorType(mt.majortype))
            return;
        int dw = 0, dh = 0, ax = 0, ay = 0;
        // A type counts only while width is still 0, so the renderer's own size wins, then the
        // first pin with a nonzero width. Callers must therefore pass the size in as 0.
        if (DisplaySizeOfType(&mt, dw, dh, ax, ay) && width == 0) {
            width = dw;
            height = dh;
            if (aspectX)
                *aspectX = ax;
            if (aspectY)
                *aspectY = ay;
        }
        // Set for each video pin, even when the size is already known, so the last one names the
        // type.
        if (outputType)
            *outputType = VideoTypeText(&mt);
    });
}

void TrimTrailingSeparators(CStringW& text)
{
    int length = text.GetLength();
    while (length > 0 && (text[length - 1] == L',' || text[length - 1] == L' '))
        --length;
    text = text.Left(length);
}

}  // namespace

bool IsVideoMajorType(const GUID& major)
{
    return major == MEDIATYPE_Video || major == MEDIATYPE_DVD_ENCRYPTED_PACK || major == MEDIATYPE_MPEG2_PACK ||
           major == MEDIATYPE_MPEG2_PES;
}

CStringW FourCCToString(DWORD code)
{
    // Lowest byte first, 0x34363248 gives 48 32 36 34 and so "H264".
    char bytes[5] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                     static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF), 0};
    wchar_t wide[5] = {};
    // A code of 0, which is also BI_RGB, stays empty, and VideoTypeText then falls back on the
    // format type.
    if (bytes[0])
        MultiByteToWideChar(CP_ACP, 0, bytes, -1, wide, 5);
    return CStringW(wide);
}

CStringW VideoTypeText(const AM_MEDIA_TYPE* mt)
{
    CStringW text;
    BITMAPINFOHEADER bih = {};
    if (mt && GetBitmapInfoHeader(mt, &bih)) {
        // BI_RGB with 24 bits gives "RGB24", with 8 bits "RGB08"; BI_BITFIELDS with 16 bits gives
        // "RGB16(BF)". With a bit count of 0 the compression is read as a four-character code
        // instead.
        if (bih.biBitCount != 0 && (bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS)) {
            text.Format(L"RGB%02d", static_cast<int>(bih.biBitCount));
            if (bih.biCompression == BI_BITFIELDS)
                text += L"(BF)";
        } else {
            text = FourCCToString(bih.biCompression);
        }
    }
    if (text.IsEmpty() && mt) {
        if (mt->formattype == FORMAT_MPEGVideo)
            text = L"MPEG1";
        else if (mt->formattype == FORMAT_MPEG2Video)
            text = L"MPEG2";
        else if (mt->formattype == FORMAT_DiracVideoInfo)
            text = L"Dirac";
    }
    text.MakeUpper();
    return text;
}

CStringW AudioTypeText(const AM_MEDIA_TYPE* mt, bool spacedVorbis2)
{
    if (!mt || mt->majortype != MEDIATYPE_Audio)
        return CStringW();
    if (mt->formattype == FORMAT_WaveFormatEx) {
        // wFormatTag is the first member, so two bytes are enough to read it; a missing or shorter
        // block counts as tag 0.
        const WORD tag =
            mt->pbFormat && mt->cbFormat >= sizeof(WORD) ? reinterpret_cast<const WAVEFORMATEX*>(mt->pbFormat)->wFormatTag
                                                         : 0;
        if (tag == 0 && mt->subtype == GUID_NULL)
            return CStringW();
        return DescribeAudioCodec(mt->subtype, tag);
    }
    if (mt->formattype == FORMAT_VorbisFormat)
        return L"Vorbis";
    if (mt->formattype == FORMAT_VorbisFormat2)
        return spacedVorbis2 ? L"Vorbis 2" : L"Vorbis2";
    return CStringW();
}

float VideoFrameRate(const AM_MEDIA_TYPE* mt)
{
    // 48 is the frame time's offset of 40 plus its 8 bytes.
    if (!mt || !HasFrameTime(*mt) || !mt->pbFormat || mt->cbFormat < 48)
        return 0.0f;
    LONGLONG frameTime = 0;
    memcpy(&frameTime, mt->pbFormat + 40, sizeof(frameTime));
    // The time is in units of 100 ns: 400000 gives 25 frames per second. The test also keeps a
    // zero time from being divided by.
    return frameTime > 0 ? static_cast<float>(10000000.0 / static_cast<double>(frameTime)) : 0.0f;
}

bool DisplaySizeOfType(const AM_MEDIA_TYPE* mt, int& width, int& height, int& aspectX, int& aspectY)
{
    int w = 0, h = 0;
    if (!mt || !GetVideoDimensions(mt, w, h, aspectX, aspectY))
        return false;
    // 576 lines at 16:9 give 576 * 16 / 9 = 1024; 480 lines give 853, the fraction dropped. An
    // aspectY of 0 keeps the stored width.
    width = aspectY > 0 ? h * aspectX / aspectY : w;
    height = h;
    return true;
}

void ReadGraphMediaFormats(GraphMediaFormats& formats)
{
    // Drops the values of an earlier call and gives ReadRendererSize the zero width it relies on.
    formats = GraphMediaFormats();
    ReadRendererSize(formats.videoOutputWidth, formats.videoOutputHeight, nullptr, nullptr, &formats.videoOutputType);
    ForEachGraphFilter([&](IBaseFilter* filter) {
        ForEachPin(filter, PINDIR_OUTPUT, [&](const AM_MEDIA_TYPE& mt) {
            if (IsVideoMajorType(mt.majortype)) {
                // A later video output replaces this text even with an empty one, but size, rate
                // and audio type only with usable values, so the fields may come from different
                // pins.
                formats.videoInputType = VideoTypeText(&mt);
                int w = 0, h = 0, ax = 0, ay = 0;
                if (GetVideoDimensions(&mt, w, h, ax, ay)) {
                    formats.videoInputWidth = w;
                    formats.videoInputHeight = h;
                }
                if (const float rate = VideoFrameRate(&mt); rate > 0)
                    formats.videoInputFrameRate = rate;
            } else if (mt.majortype == MEDIATYPE_Audio) {
                const CStringW text = AudioTypeText(&mt, false);
                if (!text.IsEmpty())
                    formats.audioInputType = text;
            }
        });
    });
}

bool GetVideoDisplaySize(int* width, int* height, int* aspectX, int* aspectY)
{
    if (!width || !height)
        return false;
    *width = *height = 0;
    // Without a renderer or a video type the size stays 0 by 0 and the result is still true, so
    // callers must look at the size.
    ReadRendererSize(*width, *height, aspectX, aspectY, nullptr);
    return true;
}

bool GetPlayingCodecNames(CStringW& video, CStringW& audio)
{
    std::vector<CStringW> videos, audios;
    ForEachGraphFilter([&](IBaseFilter* filter) {
        CStringW v, a;
        ForEachPin(filter, PINDIR_OUTPUT, [&](const AM_MEDIA_TYPE& mt) {
            if (IsVideoMajorType(mt.majortype)) {
                v += VideoTypeText(&mt) + L", ";
            } else if (mt.majortype == MEDIATYPE_Audio) {
                const CStringW text = AudioTypeText(&mt, true);
                if (!text.IsEmpty())
                    a += text + L", ";
            }
        });
        // Pins without a name leave only separators, which the trim removes; such a filter is then
        // not listed and cannot hide the name from an earlier one.
        TrimTrailingSeparators(v);
        TrimTrailingSeparators(a);
        if (!v.IsEmpty())
            videos.push_back(v);
        if (!a.IsEmpty())
            audios.push_back(a);
    });
    if (!videos.empty())
        video = videos.back();
    if (!audios.empty())
        audio = audios.back();
    return true;
}

}  // namespace OvMMPlayer::Player
