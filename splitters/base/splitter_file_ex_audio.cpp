// Audio elementary-stream header readers: MPEG audio, ADTS AAC, AC-3, DTS,
// HDMV and DVD LPCM, PS2 audio.
#include "splitters/base/splitter_file_ex.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstring>
#include <iterator>

#include "splitters/util/dshow_utils.h"

namespace {
const int kMpaBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};
// Indexed by rate code, then version code; column 1 is the reserved version.
const int kMpaRates[3][4] = {{11025, 0, 22050, 44100}, {12000, 0, 24000, 48000}, {8000, 0, 16000, 32000}};
const int kAacRates[12] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
// In kbit/s, one entry for two frame size codes: 36 and 37 both reach the last, 640.
const int kAc3Bitrates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
// Full-range channels by acmod; the low-frequency channel is added by the reader.
const int kAc3Channels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
const int kDtsChannels[16] = {1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 6, 7, 8, 8};
const int kDtsRates[16] = {0, 8000, 16000, 32000, 0, 0, 11025, 22050, 44100, 0, 0, 12000, 24000, 48000, 0, 0};
const int kDtsBitrates[32] = {32000,   56000,   64000,   96000,   112000,  128000,  192000,  224000,
                              256000,  320000,  384000,  448000,  512000,  576000,  640000,  754500,
                              960000,  1024000, 1152000, 1280000, 1344000, 1408000, 1411200, 1472000,
                              1509750, 1920000, 2048000, 3072000, 3840000, 0,       0,       0};
const int kHdmvChannels[16] = {0, 1, 0, 2, 3, 3, 4, 4, 5, 6, 7, 8};
// Short of the 16 values the 4-bit code can take: the reader lets through 1, 4 and 5 before it
// indexes.
const int kHdmvRates[16] = {0, 48000, 0, 0, 96000, 192000};
const int kHdmvBits[4] = {0, 16, 20, 24};

// Sets up an audio type whose format block is size bytes long, at least a WAVEFORMATEX, and gives
// null when the block cannot be allocated. The block is zeroed, so fields a caller does not set
// read as 0. cbSize counts what follows the base structure: 22 for the 40 bytes of
// MPEG1WAVEFORMAT.
WAVEFORMATEX* NewWave(CMediaType* mt, WORD tag, ULONG size)
{
    mt->InitMediaType();
    mt->majortype = MEDIATYPE_Audio;
    mt->subtype = FOURCCMap(tag);
    mt->formattype = FORMAT_WaveFormatEx;
    auto* wfe = reinterpret_cast<WAVEFORMATEX*>(mt->AllocFormatBuffer(size));
    if (wfe) {
        memset(wfe, 0, size);
        wfe->wFormatTag = tag;
        wfe->cbSize = WORD(size - sizeof(WAVEFORMATEX));
    }
    return wfe;
}
}  // namespace

// Skips bytes until `bits` bits match `pattern`, keeping `needed` bytes inside the limit.
bool CBaseSplitterFileEx::SyncTo(int bits, uint64_t pattern, int len, int needed)
{
    AlignToByte();
    int64_t end = GetPos() + len;
    // Both the caller's limit and the source must still hold a full header. With len 10 and needed
    // 7, four offsets are tried, 0 to 3.
    while (end - GetPos() >= needed && GetRemaining() >= needed) {
        // Peeks, so a match stays unread and a miss moves on by just one byte.
        if (ReadBitField(bits, true) == pattern)
            return true;
        ReadBitField(8);
    }
    return false;
}

bool CBaseSplitterFileEx::ReadMpegAudioHeader(MpaHeader& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    // The 12 bits cover the 11-bit sync and the upper version bit, so version is 2 or 3 after a
    // match. The sync field below takes 11 bits to leave that bit to version.
    if (len < 4 || !SyncTo(12, 0xFFF, len, 4))
        return false;
    h.sync = WORD(ReadBitField(11));
    h.version = BYTE(ReadBitField(2));
    h.layer = BYTE(4 - ReadBitField(2));
    h.crc = ReadBitField(1) != 0;
    h.bitrate = BYTE(ReadBitField(4));
    h.freq = BYTE(ReadBitField(2));
    h.padding = ReadBitField(1) != 0;
    h.privatebit = ReadBitField(1) != 0;
    h.channels = BYTE(ReadBitField(2));
    h.modeext = BYTE(ReadBitField(2));
    h.copyright = ReadBitField(1) != 0;
    h.original = ReadBitField(1) != 0;
    h.emphasis = BYTE(ReadBitField(2));
    // Reserved codes are refused, and so is bit-rate code 0 (free format), because no frame size
    // can be worked out from it. These tests also keep the table lookups below in range.
    if (h.version == 1 || h.layer == 4 || h.bitrate == 0 || h.bitrate == 15 || h.freq == 3 || h.emphasis == 2)
        return false;
    bool mpeg1 = h.version == 3;
    int column = mpeg1 ? h.layer - 1 : h.layer == 1 ? 3 : 4;
    int bitrate = kMpaBitrates[column][h.bitrate] * 1000;
    h.nSamplesPerSec = kMpaRates[h.freq][h.version];
    if (bitrate == 0 || h.nSamplesPerSec == 0)
        return false;
    if (h.layer == 1)
        h.FrameSize = (12 * bitrate / h.nSamplesPerSec + h.padding) * 4;
    else
        h.FrameSize = (h.layer == 3 && !mpeg1 ? 72 : 144) * bitrate / h.nSamplesPerSec + h.padding;
    h.nBytesPerSec = bitrate / 8;
    int samples = h.layer == 1 ? 384 : h.layer == 3 && !mpeg1 ? 576 : 1152;
    // 1152 samples at 48000 Hz last 240000 units of 100 ns, which is 24 ms.
    h.rtDuration = REFERENCE_TIME(samples) * 10000000 / h.nSamplesPerSec;
    if (!mt)
        return true;
    const WORD channels = h.channels == 3 ? 1 : 2;
    // Layer III has a format block of its own, so it does not pass through NewWave and the type is
    // initialised here.
    if (h.layer == 3) {
        mt->InitMediaType();
        return SetMpegLayer3Type(*mt, channels, DWORD(h.nSamplesPerSec), DWORD(h.nBytesPerSec), WORD(h.FrameSize));
    }
    WAVEFORMATEX* wfe = NewWave(mt, WAVE_FORMAT_MPEG, sizeof(MPEG1WAVEFORMAT));
    if (!wfe)
        return false;
    auto* f = reinterpret_cast<MPEG1WAVEFORMAT*>(wfe);
    // The format block wants flags where the header has numbers: layers 1, 2, 3 become 1, 2, 4,
    // and mode 3 (mono) becomes 8.
    f->fwHeadLayer = WORD(1 << (h.layer - 1));
    f->dwHeadBitrate = DWORD(bitrate);
    f->fwHeadMode = WORD(1 << h.channels);
    f->fwHeadModeExt = WORD(1 << h.modeext);
    f->wHeadEmphasis = WORD(h.emphasis + 1);
    // The protection flag is the inverse of the header bit, where 0 means that a CRC is present.
    f->fwHeadFlags = WORD((h.privatebit ? 1 : 0) | (h.copyright ? 2 : 0) | (h.original ? 4 : 0) | (!h.crc ? 8 : 0) |
                          (mpeg1 ? 0x10 : 0));
    wfe->nChannels = channels;
    wfe->nSamplesPerSec = DWORD(h.nSamplesPerSec);
    wfe->nBlockAlign = WORD(h.FrameSize);
    wfe->nAvgBytesPerSec = DWORD(h.nBytesPerSec);
    return true;
}

bool CBaseSplitterFileEx::ReadAacHeader(AacHeader& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    if (len < 7 || !SyncTo(12, 0xFFF, len, 7))
        return false;
    h.sync = WORD(ReadBitField(12));
    h.version = BYTE(ReadBitField(1));
    h.layer = BYTE(ReadBitField(2));
    h.fcrc = ReadBitField(1) != 0;
    h.profile = BYTE(ReadBitField(2));
    h.freq = BYTE(ReadBitField(4));
    h.privatebit = ReadBitField(1) != 0;
    h.channels = BYTE(ReadBitField(3));
    h.original = ReadBitField(1) != 0;
    h.home = ReadBitField(1) != 0;
    h.copyright_id_bit = ReadBitField(1) != 0;
    h.copyright_id_start = ReadBitField(1) != 0;
    h.frame_size = WORD(ReadBitField(13));
    h.buffer_fullness = WORD(ReadBitField(11));
    h.no_raw_data_blocks_in_frame = BYTE(ReadBitField(2));
    // The CRC follows the fixed 7 bytes when the bit is clear, and must be read for the position
    // to end at the payload.
    if (!h.fcrc)
        h.crc = WORD(ReadBitField(16));
    int headerLen = h.fcrc ? 7 : 9;
    // The layer bits are 0 in ADTS, which tells it from MPEG audio with the same sync bits. The
    // rate table has 12 entries, and a frame no longer than its header has no payload.
    if (h.layer != 0 || h.freq > 11 || h.frame_size <= headerLen)
        return false;
    h.FrameSize = h.frame_size - headerLen;
    int rate = kAacRates[h.freq];
    // A frame stands for 1024 samples: 400 bytes at 44100 Hz give 17226 bytes a second, and the
    // duration below is 232199 units.
    h.nBytesPerSec = h.frame_size * rate / 1024;
    h.rtDuration = REFERENCE_TIME(1024) * 10000000 / rate;
    if (!mt)
        return true;
    BYTE config[8];
    int channels = h.channels <= 6 ? h.channels : 2;
    // The configuration is built before the type because its length decides the size of the format
    // block, where it follows the WAVEFORMATEX.
    int configLen = BuildAacDecoderConfig(config, h.profile, rate, channels);
    WAVEFORMATEX* wfe = NewWave(mt, 0xFF, ULONG(sizeof(WAVEFORMATEX) + configLen));
    if (!wfe)
        return false;
    wfe->nChannels = WORD(channels);
    wfe->nSamplesPerSec = DWORD(rate);
    wfe->nBlockAlign = h.frame_size;
    wfe->nAvgBytesPerSec = DWORD(h.nBytesPerSec);
    memcpy(wfe + 1, config, size_t(configLen));
    return true;
}

bool CBaseSplitterFileEx::ReadAc3Header(Ac3Header& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    if (len < 7 || !SyncTo(16, 0x0B77, len, 7))
        return false;
    h.sync = WORD(ReadBitField(16));
    h.crc1 = WORD(ReadBitField(16));
    h.fscod = BYTE(ReadBitField(2));
    h.frmsizecod = BYTE(ReadBitField(6));
    h.bsid = BYTE(ReadBitField(5));
    h.bsmod = BYTE(ReadBitField(3));
    h.acmod = BYTE(ReadBitField(3));
    // The next three fields are present for some channel modes only, and reading one too many or
    // too few would shift lfeon. Mode 7 carries both mix levels, mode 2 just dsurmod, and mode 1
    // none of them.
    if ((h.acmod & 1) && h.acmod != 1)
        h.cmixlev = BYTE(ReadBitField(2));
    if (h.acmod & 4)
        h.surmixlev = BYTE(ReadBitField(2));
    if (h.acmod == 2)
        h.dsurmod = BYTE(ReadBitField(2));
    h.lfeon = ReadBitField(1) != 0;
    // Frame size codes run to 37: 38 to 63 would index past the bit-rate table.
    if (h.bsid > 16 || h.fscod == 3 || h.frmsizecod >= 2 * std::size(kAc3Bitrates))
        return false;
    if (!mt)
        return true;
    static const int kRates[3] = {48000, 44100, 32000};
    int rate = kRates[h.fscod];
    // Stream versions 9, 10 and 11 run at a half, a quarter and an eighth of the coded rate: 48000
    // Hz becomes 24000, 12000 or 6000.
    if (h.bsid == 9)
        rate >>= 1;
    else if (h.bsid == 10)
        rate >>= 2;
    else if (h.bsid == 11)
        rate >>= 3;
    WAVEFORMATEX* wfe = NewWave(mt, 0x2000, sizeof(WAVEFORMATEX));
    if (!wfe)
        return false;
    // Replaces the subtype that NewWave derived from the tag; the tag itself stays in the format
    // block.
    mt->subtype = MEDIASUBTYPE_DOLBY_AC3;
    wfe->nChannels = WORD(kAc3Channels[h.acmod] + (h.lfeon ? 1 : 0));
    wfe->nSamplesPerSec = DWORD(rate);
    wfe->nAvgBytesPerSec = DWORD(kAc3Bitrates[h.frmsizecod / 2] * 1000 / 8);
    // A frame holds 1536 samples. Code 30 is 448 kbit/s, so 56000 bytes a second and, at 48000 Hz,
    // 1792 bytes a frame.
    wfe->nBlockAlign = WORD(uint64_t(wfe->nAvgBytesPerSec) * 1536 / rate);
    return true;
}

bool CBaseSplitterFileEx::ReadDtsHeader(DtsHeader& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    // Matches the 16-bit big-endian form of the sync word; streams packed as 14-bit words or
    // byte-swapped are not found.
    if (len < 10 || !SyncTo(32, 0x7FFE8001, len, 10))
        return false;
    h.sync = DWORD(ReadBitField(32));
    h.frametype = ReadBitField(1) != 0;
    h.deficitsamplecount = BYTE(ReadBitField(5));
    h.fcrc = ReadBitField(1) != 0;
    h.nblocks = BYTE(ReadBitField(7));
    // The stream stores the size less one: 2011 means 2012 bytes.
    h.framebytes = WORD(ReadBitField(14) + 1);
    h.amode = BYTE(ReadBitField(6));
    h.sfreq = BYTE(ReadBitField(4));
    h.rate = BYTE(ReadBitField(5));
    h.downmix = ReadBitField(1) != 0;
    h.dynrange = ReadBitField(1) != 0;
    h.timestamp = ReadBitField(1) != 0;
    h.auxdata = ReadBitField(1) != 0;
    h.hdcd = ReadBitField(1) != 0;
    h.ext_descr = BYTE(ReadBitField(3));
    h.ext_coding = ReadBitField(1) != 0;
    h.aspf = ReadBitField(1) != 0;
    h.lfe = BYTE(ReadBitField(2));
    h.predictor_history = ReadBitField(1) != 0;
    if (!mt)
        return true;
    WAVEFORMATEX* wfe = NewWave(mt, 0x2001, sizeof(WAVEFORMATEX));
    if (!wfe)
        return false;
    mt->subtype = MEDIASUBTYPE_DTS;
    // Modes from 16 up are user-defined and have no table entry, so the count is left at 0. Mode 9
    // with a low-frequency channel gives 5 + 1 = 6.
    wfe->nChannels = WORD(h.amode < 16 ? kDtsChannels[h.amode] + (h.lfe ? 1 : 0) : 0);
    wfe->nSamplesPerSec = DWORD(kDtsRates[h.sfreq]);
    // Adding 4 rounds to the nearest byte: 754500 bits a second give 94313.
    wfe->nAvgBytesPerSec = DWORD((kDtsBitrates[h.rate] + 4) / 8);
    wfe->nBlockAlign = h.framebytes;
    return true;
}

bool CBaseSplitterFileEx::ReadHdmvLpcmHeader(HdmvLpcmHeader& h, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    if (GetRemaining() < 4)
        return false;
    h.size = WORD(ReadBitField(16));
    h.channels = BYTE(ReadBitField(4));
    h.samplerate = BYTE(ReadBitField(4));
    h.bitpersample = BYTE(ReadBitField(2));
    // Skips the rest of the fourth byte, so the position ends at the first sample.
    ReadBitField(6);
    if (h.channels == 0 || h.channels == 2 || (h.samplerate != 1 && h.samplerate != 4 && h.samplerate != 5))
        return false;
    if (!mt)
        return true;
    WAVEFORMATEX* wfe = NewWave(mt, WAVE_FORMAT_PCM, sizeof(WAVEFORMATEX));
    if (!wfe)
        return false;
    // The tag says PCM, but the subtype keeps the stream apart from ordinary PCM.
    mt->subtype = MEDIASUBTYPE_HdmvLpcmAudio;
    wfe->nChannels = WORD(kHdmvChannels[h.channels]);
    wfe->nSamplesPerSec = DWORD(kHdmvRates[h.samplerate]);
    wfe->wBitsPerSample = WORD(kHdmvBits[h.bitpersample]);
    wfe->nBlockAlign = WORD(wfe->wBitsPerSample * wfe->nChannels / 8);
    wfe->nAvgBytesPerSec = wfe->nSamplesPerSec * wfe->nBlockAlign;
    return true;
}

bool CBaseSplitterFileEx::ReadLpcmHeader(LpcmHeader& h, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    if (GetRemaining() < 3)
        return false;
    h.emphasis = ReadBitField(1) != 0;
    h.mute = ReadBitField(1) != 0;
    h.reserved1 = ReadBitField(1) != 0;
    h.framenum = BYTE(ReadBitField(5));
    h.quantwordlen = BYTE(ReadBitField(2));
    h.freq = BYTE(ReadBitField(2));
    h.reserved2 = ReadBitField(1) != 0;
    h.channels = BYTE(ReadBitField(3));
    h.drc = BYTE(ReadBitField(8));
    // Word length code 3 has no entry in kBits, and the reserved bits must be clear.
    if (h.quantwordlen == 3 || h.reserved1 || h.reserved2)
        return false;
    if (!mt)
        return true;
    static const int kRates[4] = {48000, 96000, 44100, 32000};
    static const int kBits[3] = {16, 20, 24};
    WAVEFORMATEX* wfe = NewWave(mt, WAVE_FORMAT_PCM, sizeof(WAVEFORMATEX));
    if (!wfe)
        return false;
    mt->subtype = MEDIASUBTYPE_DVD_LPCM_AUDIO;
    wfe->nChannels = WORD(h.channels + 1);
    wfe->nSamplesPerSec = DWORD(kRates[h.freq]);
    wfe->wBitsPerSample = WORD(kBits[h.quantwordlen]);
    // A block spans two sample periods, so that 20-bit samples fill whole bytes: mono takes 5
    // bytes where one period would need 2.5. The byte rate below halves it again: 20-bit stereo at
    // 48000 Hz has blocks of 10 bytes and 240000 bytes a second.
    wfe->nBlockAlign = WORD(wfe->wBitsPerSample * wfe->nChannels * 2 / 8);
    wfe->nAvgBytesPerSec = wfe->nSamplesPerSec * wfe->nBlockAlign / 2;
    return true;
}

bool CBaseSplitterFileEx::ReadPs2AudioHeader(Ps2AudioHeader& h, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    // A peek at the two letters "SS", so a refusal leaves the position alone.
    if (ReadBitField(16, true) != 0x5353)
        return false;
    // Kept because the parse is a look ahead: the position returns here whether or not a header
    // was found.
    int64_t start = GetPos();
    bool found = false;
    for (int i = 0; i < 64 && GetRemaining() >= 8 && ReadBitField(16, true) == 0x5353; i++) {
        DWORD tag = DWORD(ReadBitField(32));
        DWORD size = DWORD(ReadBitField(32));
        if (tag == 0x53536864) {  // "SShd"
            // The record is little-endian on disc.
            DWORD v[4];
            // ReadBitField is big-endian, so each value is put together from single bytes: 80 BB
            // 00 00 becomes 48000.
            for (DWORD& x : v) {
                BYTE b[4];
                for (BYTE& c : b)
                    c = BYTE(ReadBitField(8));
                x = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
            }
            h.type = v[0], h.freq = v[1], h.channels = v[2], h.interleave = v[3];
            found = true;
            if (size > 16)
                Seek(GetPos() + (size - 16));
        } else if (tag == 0x53536264) {  // "SSbd"
            break;
        } else {
            break;
        }
    }
    Seek(start);
    if (!found)
        return false;
    if (!mt)
        return true;
    // Any other type gets tag 0, and the call still succeeds.
    WORD tag = h.type == 1 ? 0xF521 : h.type == 16 ? 0xF522 : 0;
    // The 6 extra bytes hold the interleave in the first 4; the last 2 stay zero.
    WAVEFORMATEX* wfe = NewWave(mt, tag, sizeof(WAVEFORMATEX) + 6);
    if (!wfe)
        return false;
    wfe->nChannels = WORD(h.channels);
    wfe->nSamplesPerSec = h.freq;
    // Two bytes a sample: 48000 Hz stereo gives 192000 bytes a second.
    wfe->nAvgBytesPerSec = h.freq * h.channels * 2;
    wfe->nBlockAlign = WORD(h.channels * 2);
    wfe->wBitsPerSample = 16;
    memcpy(reinterpret_cast<BYTE*>(wfe + 1), &h.interleave, 4);
    return true;
}
