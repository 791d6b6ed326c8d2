/*
 * Turns a DirectShow audio media type into the codec id, stream parameters, framing and extradata
 * that a libavcodec decoder needs. Two Vorbis subtypes with their own block layouts are settled
 * first; the rest must carry a WAVEFORMATEX. After that, special subtype GUIDs win over PCM, and
 * PCM over a table lookup by subtype tag and then wave tag. Each stage writes into the same setup
 * structure, which may be partly filled when the answer is false, so callers must use it only
 * after true.
 */
#include "platform/ovavf/audio_codec_map.h"

#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "platform/dshow/mtype.h"

namespace ovavf {
namespace {

// Packs four characters with the first in the lowest byte, the way a FOURCC sits in Data1 of a
// subtype: "fLaC" gives 0x43614C66. The array size of 5 (four characters and the terminator) makes
// a literal of another length fail to compile, and the uint8_t casts stop sign extension from
// filling the upper bits.
constexpr uint32_t Tag(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// Subtypes that are not a wave tag or FOURCC in the usual GUID form.
const GUID kDolbyAc3 = {0xE06D802C, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kDolbyDdPlus = {0xA7FB87AF, 0x2D02, 0x42FB, {0xA4, 0xD4, 0x05, 0xCD, 0x93, 0x84, 0x3B, 0xDD}};
const GUID kDts = {0xE06D8033, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kDvdLpcm = {0xE06D8032, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kHdmvLpcm = {0x949F97FD, 0x56F6, 0x4527, {0xB4, 0xAE, 0xDD, 0xEB, 0x37, 0x5A, 0xB8, 0x0F}};
const GUID kMpeg2Audio = {0xE06D802B, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
const GUID kMpeg1AudioPayload = {0xE436EB81, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const GUID kMpeg1Packet = {0xE436EB80, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
const GUID kFlacFramed = {0x1541C5C0, 0xCDDF, 0x477D, {0xBC, 0x0A, 0x86, 0xF8, 0xAE, 0x7F, 0x83, 0x54}};
// Vorbis with its three headers in the format block (after six 32-bit fields),
// and Vorbis whose headers come as the first packets.
const GUID kVorbisHeaders = {0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}};
const GUID kVorbisInBand = {0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}};

// One lookup entry. Several tags may lead to the same codec; the search takes the first row whose
// tag is equal.
struct TagRow {
    uint32_t tag;
    AVCodecID codec;
    const wchar_t* name;
};

// Wave format tags and FOURCCs (matched exactly).
const TagRow kTags[] = {
    {WAVE_FORMAT_ALAW, AV_CODEC_ID_PCM_ALAW, L"A-law"},
    {WAVE_FORMAT_MULAW, AV_CODEC_ID_PCM_MULAW, L"mu-law"},
    {WAVE_FORMAT_ADPCM, AV_CODEC_ID_ADPCM_MS, L"MS ADPCM"},
    {WAVE_FORMAT_IMA_ADPCM, AV_CODEC_ID_ADPCM_IMA_WAV, L"IMA ADPCM"},
    {0x0020, AV_CODEC_ID_ADPCM_YAMAHA, L"Yamaha ADPCM"},
    {0x0045, AV_CODEC_ID_ADPCM_G726, L"G.726"},
    {WAVE_FORMAT_MPEGLAYER3, AV_CODEC_ID_MP3, L"MP3"},
    {0x00FF, AV_CODEC_ID_AAC, L"AAC"},
    {0x1600, AV_CODEC_ID_AAC, L"AAC"},
    {0x706D, AV_CODEC_ID_AAC, L"AAC"},
    {0x4143, AV_CODEC_ID_AAC, L"AAC"},
    {Tag("AAC "), AV_CODEC_ID_AAC, L"AAC"},
    {Tag("mp4a"), AV_CODEC_ID_AAC, L"AAC"},
    {0x1602, AV_CODEC_ID_AAC_LATM, L"AAC LATM"},
    {0x2000, AV_CODEC_ID_AC3, L"AC-3"},
    {Tag("ac-3"), AV_CODEC_ID_AC3, L"AC-3"},
    {Tag("ec-3"), AV_CODEC_ID_EAC3, L"E-AC-3"},
    {0x2001, AV_CODEC_ID_DTS, L"DTS"},
    {0x0008, AV_CODEC_ID_DTS, L"DTS"},
    {0x0160, AV_CODEC_ID_WMAV1, L"WMA"},
    {0x0161, AV_CODEC_ID_WMAV2, L"WMA"},
    {0xF1AC, AV_CODEC_ID_FLAC, L"FLAC"},
    {Tag("fLaC"), AV_CODEC_ID_FLAC, L"FLAC"},
    {0x704F, AV_CODEC_ID_OPUS, L"Opus"},
    {Tag("Opus"), AV_CODEC_ID_OPUS, L"Opus"},
    {0x566F, AV_CODEC_ID_VORBIS, L"Vorbis"},
    {0x674F, AV_CODEC_ID_VORBIS, L"Vorbis"},
    {0x6750, AV_CODEC_ID_VORBIS, L"Vorbis"},
    {0x6751, AV_CODEC_ID_VORBIS, L"Vorbis"},
    {0x0057, AV_CODEC_ID_AMR_NB, L"AMR-NB"},
    {0x7361, AV_CODEC_ID_AMR_NB, L"AMR-NB"},
    {Tag("samr"), AV_CODEC_ID_AMR_NB, L"AMR-NB"},
    {Tag("twos"), AV_CODEC_ID_PCM_S16BE, L"PCM"},
    {Tag("sowt"), AV_CODEC_ID_PCM_S16LE, L"PCM"},
    {Tag("in24"), AV_CODEC_ID_PCM_S24BE, L"PCM"},
    {Tag("fl32"), AV_CODEC_ID_PCM_F32BE, L"PCM"},
};

// True when the last 12 bytes of the GUID match the common base that tag and FOURCC subtypes
// share. Data1 is left out of the comparison because it holds the tag itself, and it means a tag
// only when this test passes.
bool IsTagGuid(const GUID& g)
{
    const FOURCCMap base(DWORD(0));
    return memcmp(&g.Data2, &base.Data2, sizeof(GUID) - sizeof(g.Data1)) == 0;
}

// Picks the little-endian PCM decoder for a sample size. Sizes without one, such as 20 bits or
// 16-bit float, give AV_CODEC_ID_NONE, which makes DescribeAudioInput refuse the type.
AVCodecID PcmCodec(bool floating, int bits)
{
    if (floating)
        return bits == 64 ? AV_CODEC_ID_PCM_F64LE : bits == 32 ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_NONE;
    switch (bits) {
    case 8: return AV_CODEC_ID_PCM_U8;
    case 16: return AV_CODEC_ID_PCM_S16LE;
    case 24: return AV_CODEC_ID_PCM_S24LE;
    case 32: return AV_CODEC_ID_PCM_S32LE;
    default: return AV_CODEC_ID_NONE;
    }
}

// Xiph-laced extradata (the decoder's own form) from the three Vorbis headers.
std::vector<uint8_t> XiphLace(const uint8_t* headers[3], const size_t sizes[3])
{
    // The leading 2 is the number of packets minus one. The sizes of the first two headers follow;
    // the third has none, as it takes whatever remains.
    std::vector<uint8_t> out{2};
    for (int i = 0; i < 2; ++i) {
        // A size is written as a run of 255s and a final byte below 255: 600 becomes 255, 255, 90.
        // The final byte is needed even when it is zero, so 510 becomes 255, 255, 0; without it
        // the reader would carry on into the next size.
        size_t n = sizes[i];
        for (; n >= 255; n -= 255)
            out.push_back(255);
        out.push_back(uint8_t(n));
    }
    for (int i = 0; i < 3; ++i)
        out.insert(out.end(), headers[i], headers[i] + sizes[i]);
    return out;
}

// Reads six 32-bit fields: channels, rate, one that is not used here, and the lengths of the three
// headers that follow at offset 24. The result is true once those 24 bytes are present, with or
// without headers behind them.
bool VorbisFromHeaderBlock(const AM_MEDIA_TYPE& mt, AudioInputSetup* s)
{
    if (mt.cbFormat < 24)
        return false;
    uint32_t f[6];
    memcpy(f, mt.pbFormat, sizeof(f));
    s->codec = AV_CODEC_ID_VORBIS;
    s->channels = int(f[0]);
    s->sampleRate = int(f[1]);
    s->name = L"Vorbis";
    // Summed in 64 bits, since three 32-bit lengths could wrap to a small number and pass the
    // bounds test below. With lengths 30, 60 and 4000 the block must hold at least 24 + 4090 =
    // 4114 bytes.
    const uint64_t total = uint64_t(f[3]) + f[4] + f[5];
    if (total == 0 || 24 + total > mt.cbFormat) {
        // Only the stream parameters: the headers come in band.
        s->framing = AudioFraming::XiphHeadersInBand;
        return true;
    }
    const uint8_t* h[3] = {mt.pbFormat + 24, mt.pbFormat + 24 + f[3], mt.pbFormat + 24 + f[3] + f[4]};
    const size_t n[3] = {f[3], f[4], f[5]};
    s->extradata = XiphLace(h, n);
    return true;
}

}  // namespace

bool DescribeAudioInput(const AM_MEDIA_TYPE& mt, AudioInputSetup* s)
{
    *s = AudioInputSetup();
    if (mt.majortype != MEDIATYPE_Audio && mt.majortype != MEDIATYPE_MPEG2_PES &&
        mt.majortype != MEDIATYPE_DVD_ENCRYPTED_PACK)
        return false;
    // Both Vorbis subtypes have to be handled before the WAVEFORMATEX test below, because their
    // format blocks are laid out differently and would be turned away there.
    if (mt.subtype == kVorbisHeaders)
        return VorbisFromHeaderBlock(mt, s);
    if (mt.subtype == kVorbisInBand) {
        // Channels are read from offset 0 and the rate from offset 4. A shorter block is still
        // accepted with both left at 0, as the identification header in the stream carries them
        // too.
        if (mt.cbFormat >= 8) {
            WORD channels;
            DWORD rate;
            memcpy(&channels, mt.pbFormat, 2);
            memcpy(&rate, mt.pbFormat + 4, 4);
            s->channels = channels;
            s->sampleRate = int(rate);
        }
        s->codec = AV_CODEC_ID_VORBIS;
        s->framing = AudioFraming::XiphHeadersInBand;
        s->name = L"Vorbis";
        return true;
    }
    const WAVEFORMATEX* wfx = nullptr;
    // WAVEFORMATEX is 18 bytes; 16 are enough here because the older PCM form ends before cbSize.
    // On such a block cbSize must not be read, which the second size test below ensures.
    if (mt.formattype == FORMAT_WaveFormatEx && mt.cbFormat >= sizeof(WAVEFORMATEX) - 2)
        wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
    if (!wfx)
        return false;
    s->sampleRate = int(wfx->nSamplesPerSec);
    s->channels = wfx->nChannels;
    s->bitsPerSample = wfx->wBitsPerSample;
    s->blockAlign = wfx->nBlockAlign;
    // Bytes per second to bits per second: 16000 becomes 128000.
    s->bitRate = int(wfx->nAvgBytesPerSec * 8);
    size_t extra = 0;
    const uint8_t* extraData = nullptr;
    if (mt.cbFormat >= sizeof(WAVEFORMATEX)) {
        // cbSize is the block's own claim, so it is capped by the bytes really there: a 20-byte
        // block claiming 10 yields 2.
        extra = std::min<size_t>(wfx->cbSize, mt.cbFormat - sizeof(WAVEFORMATEX));
        extraData = mt.pbFormat + sizeof(WAVEFORMATEX);
    }
    uint32_t tag = wfx->wFormatTag;
    bool floating = tag == WAVE_FORMAT_IEEE_FLOAT;
    // In an extensible block the real format tag is in the first field of SubFormat, so tag and
    // floating are worked out again from it. The size test comes first because those fields lie
    // beyond a plain WAVEFORMATEX.
    if (tag == WAVE_FORMAT_EXTENSIBLE && mt.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE)) {
        const auto* ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(wfx);
        tag = ext->SubFormat.Data1;
        floating = tag == WAVE_FORMAT_IEEE_FLOAT;
        extra = 0;  // the extensible fields are not codec set-up
    }
    if (mt.subtype == kDvdLpcm) {
        // Samples are big-endian, grouped for 20/24 bits; the decoder reads the layout from a header.
        const int quant = s->bitsPerSample == 24 ? 2 : s->bitsPerSample == 20 ? 1 : 0;
        const int rate = s->sampleRate == 96000 ? 1 : s->sampleRate == 44100 ? 2 : s->sampleRate == 32000 ? 3 : 0;
        // The header byte has three bits for the channel count minus one, hence the range 1 to 8.
        if (s->channels < 1 || s->channels > 8)
            return false;
        s->codec = AV_CODEC_ID_PCM_DVD;
        s->framing = AudioFraming::DvdLpcm;
        // Depth goes in bits 6-7, rate in bits 4-5, channels minus one in bits 0-2. For 24 bits,
        // 96000 Hz and stereo: 2 << 6 | 1 << 4 | 1 = 0x91. 16 bits at 48000 Hz code as zero in
        // both fields.
        s->lpcmHeader = uint8_t(quant << 6 | rate << 4 | (s->channels - 1));
        s->name = L"LPCM";
        return true;
    }
    // Returns before codecTag and extradata are filled, as the DVD branch does.
    if (mt.subtype == kHdmvLpcm) {
        s->codec = AV_CODEC_ID_PCM_BLURAY;
        s->name = L"LPCM";
        return true;
    }
    // These GUIDs carry no wave tag in Data1, so they are compared whole, and they win over
    // whatever tag the wave format holds.
    if (mt.subtype == kDolbyAc3) {
        s->codec = AV_CODEC_ID_AC3;
        s->name = L"AC-3";
    } else if (mt.subtype == kDolbyDdPlus) {
        s->codec = AV_CODEC_ID_EAC3;
        s->name = L"E-AC-3";
    } else if (mt.subtype == kDts) {
        s->codec = AV_CODEC_ID_DTS;
        s->name = L"DTS";
    } else if (mt.subtype == kFlacFramed) {
        s->codec = AV_CODEC_ID_FLAC;
        s->name = L"FLAC";
    } else if (mt.subtype == kMpeg2Audio || mt.subtype == kMpeg1AudioPayload || mt.subtype == kMpeg1Packet ||
               tag == WAVE_FORMAT_MPEG) {
        // The layer is in the MPEG-1 wave format; the layer-2 decoder when it is not.
        s->codec = AV_CODEC_ID_MP2;
        s->name = L"MPEG Audio";
        // fwHeadLayer lies past the plain WAVEFORMATEX, so both the tag and the block size must
        // vouch for it. It is a flag field: a value with several layers set equals neither
        // constant and stays with layer 2.
        if (tag == WAVE_FORMAT_MPEG && mt.cbFormat >= sizeof(MPEG1WAVEFORMAT)) {
            const WORD layer = reinterpret_cast<const MPEG1WAVEFORMAT*>(wfx)->fwHeadLayer;
            if (layer == ACM_MPEG_LAYER1)
                s->codec = AV_CODEC_ID_MP1;
            else if (layer == ACM_MPEG_LAYER3)
                s->codec = AV_CODEC_ID_MP3;
        }
        // The bytes behind the header are MPEG wave format fields and must not reach the decoder
        // as extradata.
        extra = 0;
    } else if (tag == WAVE_FORMAT_PCM || floating) {
        s->codec = PcmCodec(floating, s->bitsPerSample);
        s->name = L"PCM";
    } else {
        // The subtype's tag first (a FOURCC subtype may carry a foreign wave tag), then the wave tag.
        for (uint32_t key : {IsTagGuid(mt.subtype) ? uint32_t(mt.subtype.Data1) : tag, tag}) {
            // The inner break only leaves the table; the codec test after it ends the outer loop.
            // When the subtype is no tag GUID, both keys are the wave tag and the second pass
            // finds nothing new.
            for (const TagRow& r : kTags)
                if (r.tag == key) {
                    s->codec = r.codec;
                    s->name = r.name;
                    break;
                }
            if (s->codec != AV_CODEC_ID_NONE)
                break;
        }
        if (tag == WAVE_FORMAT_MPEGLAYER3)
            extra = 0;  // MPEGLAYER3WAVEFORMAT fields, not codec set-up
    }
    // Reached with no codec when the PCM size is unsupported or neither key is in the table.
    if (s->codec == AV_CODEC_ID_NONE)
        return false;
    // Raw and block codecs cannot learn rate and channels from their packets.
    const bool selfDescribing = s->codec == AV_CODEC_ID_AAC || s->codec == AV_CODEC_ID_AAC_LATM ||
                                s->codec == AV_CODEC_ID_AC3 || s->codec == AV_CODEC_ID_EAC3 ||
                                s->codec == AV_CODEC_ID_DTS || s->codec == AV_CODEC_ID_MP1 ||
                                s->codec == AV_CODEC_ID_MP2 || s->codec == AV_CODEC_ID_MP3 ||
                                s->codec == AV_CODEC_ID_FLAC || s->codec == AV_CODEC_ID_OPUS;
    // AAC with 0 channels therefore passes, while A-law or ADPCM with 0 channels is refused.
    if (!selfDescribing && (s->channels <= 0 || s->sampleRate <= 0))
        return false;
    // This is the wave tag, after SubFormat has been resolved, even if the codec was found through
    // the subtype's tag.
    s->codecTag = tag;
    if (extra && extraData)
        s->extradata.assign(extraData, extraData + extra);
    return true;
}

}  // namespace ovavf
