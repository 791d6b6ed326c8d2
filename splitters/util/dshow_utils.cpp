/*
 * Builds DirectShow media types and codec headers from stream parameters, converts text between
 * UTF-8 and UTF-16, and names transport stream types. The functions keep no state.
 * SetMpegLayer3Type wraps the block that MpegLayer3Format fills, and the two text converters share
 * one two-pass template.
 */
#include "splitters/util/dshow_utils.h"

#include <dvdmedia.h>
#include <uuids.h>

namespace {

// Indexed by the stream's three-bit profile code, which counts down where the DirectShow values
// count up: High is 1 and gives 5, Main is 4 and gives 2.
constexpr DWORD kProfiles[8] = {0, 5, 4, 3, 2, 1, 0, 0};
constexpr DWORD kLevels[16] = {0, 0, 0, 0, 4, 0, 3, 0, 2, 0, 1, 0, 0, 0, 0, 0};

int SamplingIndex(int rate)
{
    // Lower bounds between neighbouring AAC rates, so an inexact rate still finds its index: 44100
    // is below 46009 but not below 37566, which gives 4.
    static const int kBounds[] = {92017, 75132, 55426, 46009, 37566, 27713, 23004, 18783, 13856, 11502, 9391};
    for (int i = 0; i < 11; i++)
        if (rate >= kBounds[i])
            return i;
    return 11;
}

template <class Out, class Convert>
Out Convert2(Convert convert)
{
    Out out;
    // The first call only measures, and its count includes the terminator: 0 is a failure and 1 an
    // empty string.
    int n = convert(nullptr, 0);
    if (n <= 1)
        return out;
    convert(out.GetBufferSetLength(n - 1), n);  // writes the terminator into the spare slot
    out.ReleaseBuffer(n - 1);
    return out;
}
}  // namespace

bool BuildMpeg2VideoType(CMediaType& mt, const BYTE* h, int len, int width, int height)
{
    if (!h || len < 4 || h[0] != 0 || h[1] != 0 || h[2] != 1 || h[3] != 0xB3)
        return false;
    int end = 11;
    if (end > len)
        return false;
    // Bit 1 of byte 11 announces a 64-byte intra matrix. With one present, the flag of the
    // non-intra matrix is bit 0 of byte 75.
    if (h[end] & 0x02) {
        end += 64;
        if (end > len)
            return false;
    }
    if (h[end] & 0x01) {
        end += 64;
        if (end > len)
            return false;
    }
    end += 1;
    if (end > len)
        return false;
    const BYTE* ext = nullptr;
    if (len - end > 4 && h[end] == 0 && h[end + 1] == 0 && h[end + 2] == 1 && h[end + 3] == 0xB5) {
        ext = h + end;
        end += 10;
        if (end > len)
            return false;
    }

    // Reset only after the last length check, so a false return leaves the caller's type as it
    // was.
    mt = CMediaType();
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = MEDIASUBTYPE_MPEG2_VIDEO;
    mt.formattype = FORMAT_MPEG2Video;
    // The header bytes start in the structure's trailing array, so the size counts from that
    // field's offset: 132 + 12 = 144 for a bare header.
    ULONG size = FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader) + end;
    auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.AllocFormatBuffer(size));
    memset(vi, 0, size);
    vi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vi->hdr.bmiHeader.biWidth = width;
    vi->hdr.bmiHeader.biHeight = height;
    memcpy(vi->dwSequenceHeader, h, end);
    vi->cbSequenceHeader = end;
    // Only extension id 1 carries profile and level; for another id both keep the zero from the
    // memset.
    if (ext && (ext[4] >> 4) == 1) {
        vi->dwProfile = kProfiles[ext[4] & 7];
        vi->dwLevel = kLevels[ext[5] >> 4];
    }
    return true;
}

CStringW Utf8ToWide(LPCSTR text)
{
    if (!text || !*text)
        return CStringW();
    return Convert2<CStringW>([text](WCHAR* out, int n) { return MultiByteToWideChar(CP_UTF8, 0, text, -1, out, n); });
}

CStringA WideToUtf8(LPCWSTR text)
{
    if (!text || !*text)
        return CStringA();
    return Convert2<CStringA>(
        [text](char* out, int n) { return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, n, nullptr, nullptr); });
}

MPEGLAYER3WAVEFORMAT MpegLayer3Format(WORD channels, DWORD rate, DWORD avgBytesPerSec, WORD blockSize)
{
    MPEGLAYER3WAVEFORMAT f = {};
    f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    f.wfx.nChannels = channels;
    f.wfx.nSamplesPerSec = rate;
    f.wfx.nAvgBytesPerSec = avgBytesPerSec;
    f.wfx.nBlockAlign = 1;
    f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    f.wID = MPEGLAYER3_ID_MPEG;
    f.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
    f.nBlockSize = blockSize;
    f.nFramesPerBlock = 1;
    return f;
}

bool SetMpegLayer3Type(CMediaType& mt, WORD channels, DWORD rate, DWORD avgBytesPerSec, WORD blockSize)
{
    MPEGLAYER3WAVEFORMAT f = MpegLayer3Format(channels, rate, avgBytesPerSec, blockSize);
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = FOURCCMap(WAVE_FORMAT_MPEGLAYER3);
    mt.formattype = FORMAT_WaveFormatEx;
    mt.bFixedSizeSamples = FALSE;
    return mt.SetFormat(reinterpret_cast<BYTE*>(&f), sizeof(f)) != FALSE;
}

int BuildAacDecoderConfig(BYTE* out, int profile, int sampleRate, int channels)
{
    int index = SamplingIndex(sampleRate);
    // The object type is the profile's magnitude plus one, so 1 and -1 both give 2, AAC LC.
    int objectType = (profile < 0 ? -profile : profile) + 1;
    // Five bits of object type, four of rate index, four of channels: 2, 4 and 2 pack to 0x12
    // 0x10.
    out[0] = static_cast<BYTE>((objectType << 3) | (index >> 1));
    out[1] = static_cast<BYTE>(((index & 1) << 7) | (channels << 3));
    if (profile >= 0)
        return 2;
    // SBR doubles the output rate, so the extension index comes from twice the core rate: 24000
    // gives index 3 and a last byte of 0x98.
    int extIndex = SamplingIndex(sampleRate * 2);
    out[2] = 0x56;
    out[3] = 0xE5;
    out[4] = static_cast<BYTE>(0x80 | (extIndex << 3));
    return 5;
}

LPCWSTR GetStreamTypeName(int type)
{
    switch (type) {
    case 1:
    case 3: return L"MPEG";
    case 2: return L"MPEG 2";
    case 4: return L"MPEG 2 Audio";
    case 27: return L"H264";
    case 128: return L"LPCM";
    case 129: return L"AC3";
    case 130: return L"DTS";
    case 131: return L"TrueHD";
    case 132: return L"AC3 Plus";
    case 133: return L"DTS-HD High Resolution Audio";
    case 134: return L"DTS-HD Master Audio";
    case 144: return L"Presentation Graphics Stream";
    case 145: return L"Interactive Graphics Stream";
    case 146: return L"Subtitle Stream";
    case 161: return L"Secondary AC3 Plus";
    case 162: return L"Secondary DTS HD High Resolution Audio";
    case 234: return L"VC1 Video";
    default: return nullptr;
    }
}
