/*
 * Compares the one-line descriptions, codec names and dumps with exact expected strings. Make
 * builds a media type with a zeroed format block, and the tests then fill in fields through a
 * pointer cast to the structure that the format GUID names. Duration stands in for a seekable
 * object where a description should end in a running time. Several tests change one block between
 * checks or reuse one line vector between dumps, so the order of statements matters.
 */
#include "player/graph/media_type_description.h"

#include "platform/dshow/mtype.h"
#include "platform/dshow/subtitle_media_types.h"

#include <gtest/gtest.h>

#include <amvideo.h>
#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr GUID kAc3 = {0xE06D802C, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

// The block is zeroed so that a field a test leaves alone reads as 0, and the expected texts rely
// on 0 leaving that part out. A size of 0 allocates no block at all, as the subtitle and text
// cases need.
CMediaType Make(const GUID& major, const GUID& sub, const GUID& format, size_t size)
{
    CMediaType mt;
    mt.SetType(&major);
    mt.SetSubtype(&sub);
    mt.SetFormatType(&format);
    if (size) {
        mt.AllocFormatBuffer(static_cast<ULONG>(size));
        std::memset(mt.Format(), 0, size);
    }
    return mt;
}

// Answers only the duration.
class Duration : public IMediaSeeking {
public:
    // The duration is in 100 ns units, so one second is 10000000.
    explicit Duration(LONGLONG d) : d_(d) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Hands out the pointer without counting it, which works because the count is a constant
        // here.
        if (riid == IID_IUnknown || riid == IID_IMediaSeeking) {
            *ppv = static_cast<IMediaSeeking*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The objects live on the test's stack, so the counts are fixed and Release never deletes. The
    // object has to outlive the call it is passed to.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetDuration(LONGLONG* d) override
    {
        *d = d_;
        return S_OK;
    }
    STDMETHODIMP GetCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double) override { return E_NOTIMPL; }
    STDMETHODIMP GetRate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }

private:
    LONGLONG d_;
};

// A frame time of 400000 units of 100 ns is 40 ms, which the description shows as 25.00fps. The
// bit rate of 8000000 appears as 8000Kbps.
CMediaType Mpeg2Video()
{
    CMediaType mt = Make(MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, FORMAT_MPEG2Video, sizeof(MPEG2VIDEOINFO));
    auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(mt.Format());
    info->hdr.bmiHeader.biWidth = 720;
    info->hdr.bmiHeader.biHeight = 576;
    info->hdr.dwPictAspectRatioX = 16;
    info->hdr.dwPictAspectRatioY = 9;
    info->hdr.AvgTimePerFrame = 400000;
    info->hdr.dwBitRate = 8000000;
    return mt;
}

TEST(MediaTypeDescription, OneLineTexts)
{
    // 3723 seconds must read 1:02:03, while 75 seconds has no hour part and reads 01:15. A
    // duration of 0 adds nothing to the text.
    Duration hour((3600 + 2 * 60 + 3) * 10000000LL), minute(75 * 10000000LL), none(0);
    CMediaType mpeg2 = Mpeg2Video();
    EXPECT_EQ(GetMediaTypeDescription(&mpeg2, &hour), L"Video: MPEG2 Video 720x576 (16:9) 25.00fps 8000Kbps 1:02:03");
    EXPECT_EQ(GetMediaTypeDescription(&mpeg2, &minute), L"Video: MPEG2 Video 720x576 (16:9) 25.00fps 8000Kbps 01:15");
    EXPECT_EQ(GetMediaTypeDescription(&mpeg2, &none), L"Video: MPEG2 Video 720x576 (16:9) 25.00fps 8000Kbps");

    CMediaType ac3 = Make(MEDIATYPE_Audio, kAc3, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(ac3.Format());
    wfx->wFormatTag = 0x2000;
    wfx->nChannels = 2;
    wfx->nSamplesPerSec = 48000;
    // Bytes per second become bits: 48000 * 8 = 384000, shown as 384Kbps.
    wfx->nAvgBytesPerSec = 48000;
    EXPECT_EQ(GetMediaTypeDescription(&ac3), L"Audio: Dolby AC3 48000Hz stereo 384Kbps");
    // Changes the same block in place. The tag now says PCM while the subtype still says AC3, so
    // the tag's name comes first and the subtype's follows in brackets. A byte rate of 0 drops the
    // Kbps part, and six channels are given as a number.
    wfx->wFormatTag = WAVE_FORMAT_PCM;
    wfx->nChannels = 6;
    wfx->nAvgBytesPerSec = 0;
    EXPECT_EQ(GetMediaTypeDescription(&ac3), L"Audio: PCM (AC3) 48000Hz 6ch");
    // With no subtype and a block of zeros nothing is known beyond the major type, and no colon
    // may be left hanging.
    CMediaType bare = Make(MEDIATYPE_Audio, GUID_NULL, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    EXPECT_EQ(GetMediaTypeDescription(&bare), L"Audio");

    CMediaType xvid = Make(MEDIATYPE_Video, GUID_NULL, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(xvid.Format());
    // The subtype is GUID_NULL, so the name has to come from biCompression. Aspect, frame time and
    // bit rate are 0 and must leave no trace in the text.
    vih->bmiHeader.biCompression = MAKEFOURCC('x', 'v', 'i', 'd');
    vih->bmiHeader.biWidth = 320;
    vih->bmiHeader.biHeight = 240;
    EXPECT_EQ(GetMediaTypeDescription(&xvid), L"Video: Xvid 320x240");

    CMediaType subtitle =
        Make(SubtitleMajorType, {0xF7239E31, 0x9599, 0x4E43, {0x8D, 0xD5, 0xFB, 0xAF, 0x75, 0xCF, 0x37, 0xF1}},
             GUID_NULL, 0);
    EXPECT_EQ(GetMediaTypeDescription(&subtitle), L"Subtitle: VobSub");
    CMediaType text = Make(MEDIATYPE_Text, GUID_NULL, GUID_NULL, 0);
    EXPECT_EQ(GetMediaTypeDescription(&text), L"Text");
    CMediaType stream = Make(MEDIATYPE_Stream, GUID_NULL, GUID_NULL, 0);
    EXPECT_EQ(GetMediaTypeDescription(&stream), L"Unknown");

    // Format blocks shorter than their structure are not read.
    CMediaType shortVideo = Make(MEDIATYPE_Video, GUID_NULL, FORMAT_MPEG2Video, 100);
    EXPECT_EQ(GetMediaTypeDescription(&shortVideo), L"Video: MPEG2 Video");
    // One byte short of the 18 in a WAVEFORMATEX. Even the codec is left out, although the subtype
    // is a known one.
    CMediaType shortAudio = Make(MEDIATYPE_Audio, kAc3, FORMAT_WaveFormatEx, 17);
    EXPECT_EQ(GetMediaTypeDescription(&shortAudio), L"Audio");
}

TEST(MediaTypeDescription, CodecNames)
{
    // Covers the fallbacks too: an unknown code is upper-cased, a small number such as 3 prints as
    // digits, and 0 gives an empty name.
    struct Video {
        DWORD fourcc;
        const wchar_t* name;
    } video[] = {{MAKEFOURCC('x', 'v', 'i', 'd'), L"Xvid"},
                 {MAKEFOURCC('a', 'b', 'c', 'd'), L"ABCD"},
                 {3, L"3"},
                 {0, L""},
                 {MAKEFOURCC('H', '2', '6', '4'), L"MPEG4 Video (H264)"}};
    for (const Video& c : video)
        EXPECT_EQ(DescribeVideoCodec(GUID_NULL, c.fourcc), c.name);
    const GUID dirac = FOURCCMap(MAKEFOURCC('v', 'c', 'r', 'd'));
    EXPECT_EQ(DescribeVideoCodec(dirac, MAKEFOURCC('d', 'r', 'a', 'c')), L"Dirac Video");

    EXPECT_EQ(DescribeAudioCodec(GUID_NULL, 0x0011), L"IMA ADPCM");  // the later entry wins
    EXPECT_EQ(DescribeAudioCodec(GUID_NULL, 0x0161), L"Windows Media Audio");
    EXPECT_EQ(DescribeAudioCodec(GUID_NULL, 0x1234), L"0x1234");
    EXPECT_EQ(DescribeAudioCodec(kAc3, 0), L"Dolby AC3");
    // Differs from kAc3 only in the last byte of the first field, 33 against 2C, so the whole GUID
    // has to be compared.
    const GUID dts = {0xE06D8033, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
    EXPECT_EQ(DescribeAudioCodec(dts, 1), L"PCM (DTS)");
    EXPECT_EQ(DescribeSubtitleType({0x87C0B230, 0x03A8, 0x4FDF, {0x80, 0x10, 0xB2, 0x7A, 0x58, 0x48, 0x20, 0x0D}}),
              L"UTF-8");
    EXPECT_EQ(DescribeSubtitleType(GUID_NULL), L"");
}

TEST(MediaTypeDescription, Dumps)
{
    // 20 bytes are the 18 of a WAVEFORMATEX plus two extra ones, which cbSize below must announce.
    CMediaType pcm = Make(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, 20);
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(pcm.Format());
    wfx->wFormatTag = WAVE_FORMAT_PCM;
    wfx->nChannels = 1;
    wfx->nSamplesPerSec = 8000;
    wfx->cbSize = 2;
    pcm.Format()[18] = 'A';
    pcm.Format()[19] = 0x7F;
    std::vector<CStringW> lines;
    DumpMediaType(&pcm, lines);
    // ASSERT rather than EXPECT, because the lines are indexed next and a shorter vector would be
    // read past its end.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"Audio: PCM 8000Hz mono\n");
    EXPECT_EQ(lines[1], L"AM_MEDIA_TYPE: ");
    EXPECT_EQ(lines[2].Left(11), L"majortype: ");
    EXPECT_NE(lines[2].Find(L"{73647561-0000-0010-8000-00AA00389B71}"), -1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(L"cbSize: 2 (extra bytes)")), lines.end());
    const auto hex = std::find(lines.begin(), lines.end(), CStringW(L"pbFormat:"));
    ASSERT_NE(hex, lines.end());
    // The heading, two hex rows (20 bytes at 16 per row) and a closing empty line.
    ASSERT_GE(lines.end() - hex, 4);
    EXPECT_EQ(hex[1].Left(5), L"0000:");
    // Five characters of offset, three per byte, a space, then one text character per byte: 70 in
    // all.
    EXPECT_EQ(hex[1].GetLength(), 5 + 16 * 3 + 1 + 16);
    // Bytes 16 and 17 are cbSize, and the bar marks where the extra bytes begin at offset 18. The
    // 12 absent bytes are padded with three spaces each so that the text column lines up with the
    // row above. 2 and 0 print as dots, 0x7F as itself.
    CStringW second = L"0010: 02 00|41 7f";
    for (int i = 0; i < 12; ++i)
        second += L"   ";
    second += L" ..A\x7f";
    EXPECT_EQ(std::wstring(hex[2].GetString()), std::wstring(second.GetString()));
    EXPECT_EQ(hex[3], L"");

    // The video layouts; a block too short for its structure shows only its bytes.
    CMediaType mpeg2 = Mpeg2Video();
    DumpMediaType(&mpeg2, lines);
    // The MPEG-2 structure nests the others, so a single dump must show all four headings.
    for (const wchar_t* want : {L"VIDEOINFOHEADER:", L"VIDEOINFOHEADER2:", L"MPEG2VIDEOINFO:", L"BITMAPINFOHEADER:",
                                L"dwPictAspectRatioX: 16", L"biWidth: 720", L"AvgTimePerFrame: 400000"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(want)), lines.end()) << want;
    CMediaType xvid = Make(MEDIATYPE_Video, GUID_NULL, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    reinterpret_cast<VIDEOINFOHEADER*>(xvid.Format())->bmiHeader.biCompression = MAKEFOURCC('X', 'V', 'I', 'D');
    DumpMediaType(&xvid, lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(L"biCompression: XVID")), lines.end());
    CMediaType shortVideo = Make(MEDIATYPE_Video, GUID_NULL, FORMAT_VideoInfo2, 40);
    DumpMediaType(&shortVideo, lines);
    // The vector still held this heading from the dumps before, so the check also proves that
    // DumpMediaType replaces the old lines instead of appending.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), CStringW(L"VIDEOINFOHEADER:")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(L"pbFormat:")), lines.end());
    // 520 bytes: the language code sits at offset 4 and the track name at 8, which leaves 512
    // bytes or 256 wide characters for the name. The copies include the terminators: 4 bytes for
    // the code, 11 * 2 = 22 for the name.
    CMediaType subtitle = Make(SubtitleMajorType, GUID_NULL, SubtitleInfoFormat, 520);
    std::memcpy(subtitle.Format() + 4, "eng", 4);
    std::memcpy(subtitle.Format() + 8, L"Commentary", 22);
    DumpMediaType(&subtitle, lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(L"IsoLang: eng")), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), CStringW(L"TrackName: Commentary")), lines.end());
}

}  // namespace
