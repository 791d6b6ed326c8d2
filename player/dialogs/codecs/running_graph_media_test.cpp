// Type texts, frame rates and display sizes of synthetic media types.
#include <gtest/gtest.h>

#include "platform/dshow/mtype.h"
#include "framework/dshow/graph_utils.h"
#include "player/graph/media_type_description.h"
#include "player/playback/running_graph_media.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

using namespace OvMMPlayer::Player;

namespace {

// Sets no subtype, so whatever the tests read from this type has to come from the format type and
// the header fields.
CMediaType VideoInfoType(DWORD compression, WORD bits, REFERENCE_TIME frameTime = 0, int width = 320, int height = 240)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.formattype = FORMAT_VideoInfo;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    // Clears the rectangles, bit rate and other fields not set below, so that results cannot
    // depend on leftover memory.
    ZeroMemory(vih, sizeof(*vih));
    vih->AvgTimePerFrame = frameTime;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biBitCount = bits;
    vih->bmiHeader.biCompression = compression;
    return mt;
}

// The picture aspect ratio is given apart from the pixel size, so that a type can describe pixels
// that are not square, such as 720 x 480 shown at 16:9.
CMediaType VideoInfo2Type(int width, int height, int aspectX, int aspectY)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.formattype = FORMAT_VideoInfo2;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER2*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
    ZeroMemory(vih, sizeof(*vih));
    vih->dwPictAspectRatioX = aspectX;
    vih->dwPictAspectRatioY = aspectY;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = width;
    vih->bmiHeader.biHeight = height;
    vih->bmiHeader.biCompression = MAKEFOURCC('Y', 'V', '1', '2');
    vih->bmiHeader.biBitCount = 12;
    return mt;
}

// Subtype and format tag are separate arguments so that a test can leave out either one. The
// remaining fields, such as the bits per sample, stay zero.
CMediaType WaveType(const GUID& subtype, WORD tag)
{
    CMediaType mt;
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = subtype;
    mt.formattype = FORMAT_WaveFormatEx;
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    ZeroMemory(wfx, sizeof(*wfx));
    wfx->wFormatTag = tag;
    wfx->nChannels = 2;
    wfx->nSamplesPerSec = 48000;
    return mt;
}

}  // namespace

TEST(RunningGraphMedia, VideoTypeTexts)
{
    struct Case {
        CMediaType type;
        const wchar_t* text;
    };
    // These three have a format type but no format block, so their names must be found without
    // reading a header.
    CMediaType mpeg1;
    mpeg1.majortype = MEDIATYPE_Video;
    mpeg1.formattype = FORMAT_MPEGVideo;
    CMediaType mpeg2 = mpeg1;
    mpeg2.formattype = FORMAT_MPEG2Video;
    CMediaType dirac = mpeg1;
    dirac.formattype = FORMAT_DiracVideoInfo;
    // Uncompressed types are named by their bit count, padded to two digits, so 8 gives "RGB08"; a
    // bit count of zero gives no name. Four-character codes come out in upper case.
    const Case cases[] = {
        {VideoInfoType(BI_RGB, 32), L"RGB32"},
        {VideoInfoType(BI_BITFIELDS, 16), L"RGB16(BF)"},
        {VideoInfoType(BI_RGB, 8), L"RGB08"},
        {VideoInfoType(MAKEFOURCC('Y', 'V', '1', '2'), 12), L"YV12"},
        {VideoInfoType(MAKEFOURCC('a', 'v', 'c', '1'), 24), L"AVC1"},
        // A zero byte ends the code early; nothing left names the type.
        {VideoInfoType(MAKEFOURCC('d', 'x', 0, '5'), 24), L"DX"},
        {VideoInfoType(BI_RGB, 0), L""},
        {mpeg1, L"MPEG1"},
        {mpeg2, L"MPEG2"},
        {dirac, L"DIRAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoTypeText(&c.type), CStringW(c.text)) << c.text;
    // The plain conversion keeps the case of the code, unlike VideoTypeText, which turns "avc1"
    // into "AVC1". A zero code has no characters at all.
    EXPECT_EQ(FourCCToString(MAKEFOURCC('m', 'p', '4', 'v')), CStringW(L"mp4v"));
    EXPECT_EQ(FourCCToString(0), CStringW(L""));
}

TEST(RunningGraphMedia, AudioTypeTexts)
{
    const CMediaType pcm = WaveType(MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM);
    // Only the presence of a name is checked here, not its wording.
    EXPECT_FALSE(AudioTypeText(&pcm, false).IsEmpty());
    // Neither a tag nor a subtype: no name.
    const CMediaType nothing = WaveType(GUID_NULL, 0);
    EXPECT_TRUE(AudioTypeText(&nothing, false).IsEmpty());
    // The tag alone is enough to find a name when the subtype is null.
    const CMediaType tagOnly = WaveType(GUID_NULL, WAVE_FORMAT_PCM);
    EXPECT_FALSE(AudioTypeText(&tagOnly, false).IsEmpty());

    // Vorbis is recognised by its format type, again without a format block. The expected texts
    // show the flag's effect: false gives "Vorbis2" and true "Vorbis 2".
    CMediaType vorbis;
    vorbis.majortype = MEDIATYPE_Audio;
    vorbis.formattype = FORMAT_VorbisFormat;
    EXPECT_EQ(AudioTypeText(&vorbis, true), CStringW(L"Vorbis"));
    vorbis.formattype = FORMAT_VorbisFormat2;
    EXPECT_EQ(AudioTypeText(&vorbis, false), CStringW(L"Vorbis2"));
    EXPECT_EQ(AudioTypeText(&vorbis, true), CStringW(L"Vorbis 2"));
    vorbis.formattype = FORMAT_None;
    EXPECT_TRUE(AudioTypeText(&vorbis, false).IsEmpty());
    // A type whose major type is not audio gets no audio name.
    const CMediaType video = VideoInfoType(BI_RGB, 32);
    EXPECT_TRUE(AudioTypeText(&video, false).IsEmpty());
}

TEST(RunningGraphMedia, FrameRatesAndDisplaySizes)
{
    // NTSC film: 1001/24000 s in 100-ns units.
    const CMediaType film = VideoInfoType(BI_RGB, 32, 417083);
    // The rate is 10,000,000 units per second divided by the frame time: 10,000,000 / 417,083 is
    // about 23.976, and 400,000 gives 25 below.
    EXPECT_NEAR(VideoFrameRate(&film), 23.976, 0.001);
    const CMediaType pal = VideoInfoType(BI_RGB, 32, 400000);
    EXPECT_FLOAT_EQ(VideoFrameRate(&pal), 25.0f);
    // A frame time of zero must give a rate of zero instead of a division by zero.
    const CMediaType noTime = VideoInfoType(BI_RGB, 32, 0);
    EXPECT_EQ(VideoFrameRate(&noTime), 0.0f);
    CMediaType wave = WaveType(MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM);
    EXPECT_EQ(VideoFrameRate(&wave), 0.0f);

    struct Case {
        CMediaType type;
        int width, height;
    };
    // The height is kept and the width follows the aspect ratio: 480 * 16 / 9 is 853.3, cut to
    // 853, and 576 * 4 / 3 is 768. The last type carries no aspect ratio, so its pixel size is the
    // display size.
    const Case cases[] = {
        {VideoInfo2Type(720, 480, 16, 9), 853, 480},
        {VideoInfo2Type(720, 576, 4, 3), 768, 576},
        {VideoInfoType(BI_RGB, 32, 0, 640, 360), 640, 360},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0, ax = 0, ay = 0;
        ASSERT_TRUE(DisplaySizeOfType(&c.type, w, h, ax, ay));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    int w = 0, h = 0, ax = 0, ay = 0;
    // An audio type has no display size, which is reported by the return value.
    EXPECT_FALSE(DisplaySizeOfType(&wave, w, h, ax, ay));
}

// Without a graph the codec names stay as the caller gave them and the
// display size is 0 x 0; a null output is refused.
TEST(RunningGraphMedia, NoGraph)
{
    CStringW video = L"before", audio = L"kept";
    EXPECT_TRUE(GetPlayingCodecNames(video, audio));
    EXPECT_EQ(video, CStringW(L"before"));
    EXPECT_EQ(audio, CStringW(L"kept"));
    // The start values differ from zero on purpose: 7 turning into 0 proves that the size was
    // written, while 5 staying 5 proves that the aspect was left alone.
    int width = 7, height = 7, ax = 5, ay = 5;
    EXPECT_TRUE(GetVideoDisplaySize(&width, &height, &ax, &ay));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(ax, 5);
    EXPECT_FALSE(GetVideoDisplaySize(nullptr, &height, nullptr, nullptr));
    GraphMediaFormats formats;
    // A leftover value shows that ReadGraphMediaFormats clears old results even when there is no
    // graph to read.
    formats.videoInputWidth = 9;
    ReadGraphMediaFormats(formats);
    EXPECT_EQ(formats.videoInputWidth, 0);
    EXPECT_TRUE(formats.videoInputType.IsEmpty());
}
