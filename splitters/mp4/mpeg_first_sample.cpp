/*
 * Builds DirectShow media types by parsing the first bytes of an MPEG elementary stream. The video
 * reader wants a sequence header at offset 0 and builds an MPEG-2 type first; if the collected
 * header bytes do not end in a sequence extension, it repackages them as MPEG-1. The audio reader
 * searches for a plausible frame header and describes the stream from that one frame. No state is
 * kept between calls, and mt has meaning for the caller only when true is returned.
 */
#include "splitters/mp4/mpeg_first_sample.h"

#include <windows.h>
#include <mmreg.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <vector>

#include "splitters/util/dshow_utils.h"

namespace {
// Frame duration in 100 ns units, indexed by the low four bits of header byte 7: code 3 gives
// 400000, which is 25 frames per second. Codes without a rate give 0.
const REFERENCE_TIME kFrameTimes[16] = {0,      417084, 416667, 400000, 333667, 333333, 200000, 166834,
                                        166667, 0,      0,      0,      0,      0,      0,      0};
}

bool MpegVideoTypeFromSample(const BYTE* h, size_t size, CMediaType& mt)
{
    if (size < 12 || h[0] || h[1] || h[2] != 1 || h[3] != 0xB3)
        return false;
    // Both sizes have 12 bits and share byte 5: 2D 01 E0 gives 0x2D0 = 720 and 0x1E0 = 480.
    int width = (h[4] << 4) | (h[5] >> 4), height = ((h[5] & 15) << 8) | h[6];
    REFERENCE_TIME frame = kFrameTimes[h[7] & 15];
    int len = int(std::min<size_t>(size, 4096));
    if (!BuildMpeg2VideoType(mt, h, len, width, height))
        return false;
    auto* m2 = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
    m2->hdr.AvgTimePerFrame = frame;
    m2->hdr.rcSource = {0, 0, width, height};
    // The test below counts back from the end because quantiser matrices can lengthen the sequence
    // header: with 22 bytes the extension starts at 12, with 86 at 76.
    DWORD header = m2->cbSequenceHeader;
    const BYTE* seqBytes = reinterpret_cast<const BYTE*>(m2->dwSequenceHeader);
    // The sequence extension that follows an MPEG-2 sequence header.
    if (header >= 22 && seqBytes[header - 10] == 0 && seqBytes[header - 9] == 0 && seqBytes[header - 8] == 1 &&
        seqBytes[header - 7] == 0xB5)
        return true;
    // MPEG-1: the sequence header in an MPEG1VIDEOINFO.
    std::vector<BYTE> seq(seqBytes, seqBytes + header);
    CMediaType m1;
    m1.majortype = MEDIATYPE_Video;
    m1.subtype = MEDIASUBTYPE_MPEG1Payload;
    m1.formattype = FORMAT_MPEGVideo;
    // bSequenceHeader is declared with a single element, so the size is its offset plus the real
    // header length.
    ULONG fsize = ULONG(FIELD_OFFSET(MPEG1VIDEOINFO, bSequenceHeader) + seq.size());
    auto* v = reinterpret_cast<MPEG1VIDEOINFO*>(m1.AllocFormatBuffer(fsize));
    if (!v)
        return false;
    // Fields not set below, such as rcTarget and the bit rate, rely on this zeroing.
    memset(v, 0, fsize);
    v->hdr.rcSource = {0, 0, width, height};
    v->hdr.AvgTimePerFrame = frame;
    v->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    v->hdr.bmiHeader.biWidth = width;
    v->hdr.bmiHeader.biHeight = height;
    v->cbSequenceHeader = DWORD(seq.size());
    memcpy(v->bSequenceHeader, seq.data(), seq.size());
    m1.bFixedSizeSamples = FALSE;
    mt = m1;
    return true;
}

bool MpegAudioTypeFromSample(const BYTE* p, size_t size, CMediaType& mt)
{
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitrates[2][3][16] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
                                             {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
                                             {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
                                            {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};
    // Written as i + 4 <= size because size - 4 would wrap around for input shorter than a header.
    for (size_t i = 0; i + 4 <= size && i < 4096; i++) {
        if (p[i] != 0xFF || (p[i + 1] & 0xE0) != 0xE0)
            continue;
        // FF FB 90 00 gives version 3 (MPEG-1), layer 3, bitrate index 9 (128 kbit/s) and rate
        // index 0 (44100 Hz).
        int version = (p[i + 1] >> 3) & 3, layer = 4 - ((p[i + 1] >> 1) & 3);
        int bitrateIndex = p[i + 2] >> 4, rateIndex = (p[i + 2] >> 2) & 3;
        // Reserved values, free format and the invalid bitrate index mean no usable header here,
        // so the scan goes on at the next byte.
        if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
            continue;
        // The lower versions halve or quarter the MPEG-1 rate: 44100, 22050, 11025.
        int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        int kbps = kBitrates[version == 3 ? 0 : 1][layer - 1][bitrateIndex];
        int channels = (p[i + 3] >> 6) == 3 ? 1 : 2;
        mt = CMediaType();
        mt.majortype = MEDIATYPE_Audio;
        mt.formattype = FORMAT_WaveFormatEx;
        mt.bFixedSizeSamples = FALSE;
        if (layer == 3) {
            MPEGLAYER3WAVEFORMAT f = {};
            f.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
            f.wfx.nChannels = WORD(channels);
            f.wfx.nSamplesPerSec = DWORD(rate);
            f.wfx.nAvgBytesPerSec = DWORD(kbps * 1000 / 8);
            f.wfx.nBlockAlign = 1;
            f.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
            f.wID = MPEGLAYER3_ID_MPEG;
            f.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
            f.nBlockSize = WORD(144 * kbps * 1000 / rate);
            f.nFramesPerBlock = 1;
            mt.subtype = FOURCCMap(WAVE_FORMAT_MPEGLAYER3);
            mt.SetFormat(reinterpret_cast<BYTE*>(&f), sizeof(f));
        } else {
            MPEG1WAVEFORMAT f = {};
            f.wfx.wFormatTag = WAVE_FORMAT_MPEG;
            f.wfx.nChannels = WORD(channels);
            f.wfx.nSamplesPerSec = DWORD(rate);
            f.wfx.nAvgBytesPerSec = DWORD(kbps * 1000 / 8);
            // Layer 1 frames consist of 4-byte slots, so the division comes before the
            // multiplication by 4: 384 kbit/s at 44100 Hz gives 104 slots, 416 bytes, not 417.
            f.wfx.nBlockAlign = WORD(layer == 1 ? 4 * (12 * kbps * 1000 / rate) : 144 * kbps * 1000 / rate);
            f.wfx.cbSize = sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX);
            f.fwHeadLayer = WORD(layer == 1 ? ACM_MPEG_LAYER1 : ACM_MPEG_LAYER2);
            f.dwHeadBitrate = DWORD(kbps * 1000);
            f.fwHeadMode = WORD((p[i + 3] >> 6) == 3   ? ACM_MPEG_SINGLECHANNEL
                                : (p[i + 3] >> 6) == 2 ? ACM_MPEG_DUALCHANNEL
                                : (p[i + 3] >> 6) == 1 ? ACM_MPEG_JOINTSTEREO
                                                       : ACM_MPEG_STEREO);
            f.fwHeadFlags = ACM_MPEG_ID_MPEG1;
            mt.subtype = MEDIASUBTYPE_MPEG1AudioPayload;
            mt.SetFormat(reinterpret_cast<BYTE*>(&f), sizeof(f));
        }
        return true;
    }
    return false;
}
