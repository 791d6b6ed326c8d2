// The splitter file reader with readers for MPEG system-layer headers (pack,
// system, PES, transport packets and sections, PVA) and elementary-stream
// headers. Each reader parses at the current position, tests the header and,
// when given a media type, builds the stream's DirectShow type.
#pragma once

#include "platform/dshow/mtype.h"
#include "splitters/base/splitter_file.h"

// Major type and format of the splitters' subtitle streams.
extern const GUID MEDIATYPE_SplitterSubtitle;
extern const GUID MEDIASUBTYPE_HdmvLpcmAudio;
extern const GUID MEDIASUBTYPE_HdmvSubtitle;
extern const GUID MEDIASUBTYPE_SvcdSubpicture;
extern const GUID MEDIASUBTYPE_CvdSubpicture;
extern const GUID MEDIASUBTYPE_Ps2Subtitle;

// The 520-byte subtitle information block: stream offset, ISO 639-2 code, track name.
#pragma pack(push, 1)
struct SplitterSubtitleInfo {
    DWORD dwOffset;
    CHAR IsoLang[4];
    WCHAR TrackName[256];
};
#pragma pack(pop)
// 4 + 4 + 256 * 2 bytes. An added field or padding stops the build here.
static_assert(sizeof(SplitterSubtitleInfo) == 520);

// The audio readers clear the header struct first and fill it while they parse, so after false it
// may hold fields of a refused header, and the media type must not be used either. Apart from
// ReadPs2AudioHeader they leave the position behind the fields they read, not at the start of the
// frame: a caller that wants the whole frame has to go back by the header's length.
class CBaseSplitterFileEx : public CBaseSplitterFile {
public:
    using CBaseSplitterFile::CBaseSplitterFile;

    struct PackHeader {
        int type;
        int64_t scr, bitrate;
    };
    struct SystemHeader {
        DWORD rateBound;
        BYTE videoBound, audioBound;
        bool fixedRate, csps, videoLock, audioLock;
    };
    struct PesHeader {
        WORD len;
        BYTE type;
        bool fpts, fdts;
        REFERENCE_TIME pts, dts;
        int64_t stdBufferSize;
        BYTE scrambling;
        bool priority, alignment, copyright, original, escr, esrate, dsmtrickmode, morecopyright, crc, extension;
        BYTE hdrlen;
    };
    struct TsHeader {
        BYTE sync;
        bool error, payloadstart, transportpriority;
        WORD pid;
        BYTE scrambling;
        bool adapfield, payload;
        BYTE counter;
        BYTE length;
        bool discontinuity, randomaccess, priority, fPCR, OPCR, splicingpoint, privatedata, extension;
        REFERENCE_TIME PCR;
        int bytes;
        int64_t next;
    };
    struct TsSectionHeader {
        BYTE table_id;
        bool section_syntax_indicator, zero;
        BYTE reserved1;
        WORD section_length, transport_stream_id;
        BYTE reserved2, version_number;
        bool current_next_indicator;
        BYTE section_number, last_section_number;
    };
    struct PvaHeader {
        WORD sync;
        BYTE streamid, counter, res1, res2;
        bool fpts;
        BYTE postbytes, prebytes;
        WORD length;
        REFERENCE_TIME pts;
    };
    struct SeqHeader {
        WORD width, height;
        BYTE arcode;
        DWORD frameRate;  // frame period, 27 MHz ticks, then 100 ns
        DWORD bitrate, vbv;
        bool constrained, fiqm, fniqm;
        BYTE iqm[64], niqm[64];
        BYTE startcodeid, profile_levelescape, profile, level, progressive, chroma, lowdelay;
        DWORD arx, ary;
    };
    struct AvcHeader {
        BYTE profile, level;
        DWORD width, height;
        int64_t spspos, spslen, ppspos, ppslen;
        REFERENCE_TIME AvgTimePerFrame;
    };
    struct Vc1Header {
        BYTE profile, level, chromaformat, frmrtq_postproc, bitrtq_postproc;
        bool postprocflag, broadcast, interlace, tfcntrflag, finterpflag, psf;
        DWORD display_width, display_height, width, height;
        REFERENCE_TIME AvgTimePerFrame;
    };
    // Some fields keep the raw header code. version is 3 for MPEG-1 and 2 for MPEG-2, channels is
    // the mode (3 is mono, the others two channels), and crc is true when the frame carries no
    // CRC. layer is already converted to 1, 2 or 3.
    struct MpaHeader {
        WORD sync;
        BYTE version, layer;
        bool crc;
        BYTE bitrate, freq;
        bool padding, privatebit;
        BYTE channels, modeext;
        bool copyright, original;
        BYTE emphasis;
        // FrameSize counts the whole frame, its 4 header bytes included.
        int nBytesPerSec, FrameSize, nSamplesPerSec;
        REFERENCE_TIME rtDuration;
    };
    // freq is an index into the rate table and channels the configuration code. fcrc is true when
    // no CRC follows, which makes the header 7 bytes rather than 9.
    struct AacHeader {
        WORD sync;
        BYTE version, layer;
        bool fcrc;
        BYTE profile, freq;
        bool privatebit;
        BYTE channels;
        bool original, home, copyright_id_bit, copyright_id_start;
        WORD frame_size, buffer_fullness;
        BYTE no_raw_data_blocks_in_frame;
        WORD crc;
        // The payload alone: frame_size less the header. A frame_size of 400 without a CRC gives
        // 393.
        int FrameSize, nBytesPerSec;
        REFERENCE_TIME rtDuration;
    };
    // fscod, frmsizecod and acmod are codes to look up, not values. The two mix levels and dsurmod
    // stay 0 when the channel mode does not carry them.
    struct Ac3Header {
        WORD sync, crc1;
        BYTE fscod, frmsizecod, bsid, bsmod, acmod, cmixlev, surmixlev, dsurmod;
        bool lfeon;
    };
    // framebytes is the real frame size, with the 1 that the stream leaves out already added.
    // amode, sfreq and rate stay codes, and a nonzero lfe means a low-frequency channel.
    struct DtsHeader {
        DWORD sync;
        bool frametype;
        BYTE deficitsamplecount;
        bool fcrc;
        BYTE nblocks;
        WORD framebytes;
        BYTE amode, sfreq, rate;
        bool downmix, dynrange, timestamp, auxdata, hdcd;
        BYTE ext_descr;
        bool ext_coding, aspf;
        BYTE lfe;
        bool predictor_history;
    };
    // size comes from the stream as it is; the other three are table codes, so channels 3 means
    // two channels.
    struct HdmvLpcmHeader {
        WORD size;
        BYTE channels, samplerate, bitpersample;
    };
    // channels holds the count less one, and quantwordlen 0, 1, 2 stand for 16, 20 and 24 bits.
    struct LpcmHeader {
        bool emphasis, mute, reserved1;
        BYTE framenum, quantwordlen, freq;
        bool reserved2;
        BYTE channels, drc;
    };
    // The first four values of the SShd record, converted from little-endian. ReadPs2AudioHeader
    // does not check their ranges.
    struct Ps2AudioHeader {
        DWORD type, freq, channels, interleave;
    };

    // System layer.
    bool ReadPackHeader(PackHeader& h);
    bool ReadSystemHeader(SystemHeader& h);
    bool ReadPesHeader(PesHeader& h, BYTE code);
    bool ReadTsHeader(TsHeader& h);
    // The transport packet header at b (12 bytes, zeros past the end of the file), next left as
    // it was; the bytes it takes up to the payload, or -1 when it is not valid.
    static int ParseTsHeader(const BYTE* b, TsHeader& h);
    bool ReadTsSectionHeader(TsSectionHeader& h);
    bool ReadPvaHeader(PvaHeader& h);

    // Video.
    bool ReadVideoSequenceHeader(SeqHeader& h, int len, CMediaType* mt = nullptr);
    bool ReadAvcHeader(AvcHeader& h, int len, CMediaType* mt = nullptr);
    bool ReadVc1Header(Vc1Header& h, int len, CMediaType* mt = nullptr);

    // Audio.
    bool ReadMpegAudioHeader(MpaHeader& h, int len, CMediaType* mt = nullptr);
    // In the readers that take it, len bounds the search for the sync word, counted in bytes from
    // the current position. The first match decides: when its fields are refused the call returns
    // false and does not search on.
    bool ReadAacHeader(AacHeader& h, int len, CMediaType* mt = nullptr);
    bool ReadAc3Header(Ac3Header& h, int len, CMediaType* mt = nullptr);
    bool ReadDtsHeader(DtsHeader& h, int len, CMediaType* mt = nullptr);
    // This reader and the next two do not search: the position must already be at the header.
    bool ReadHdmvLpcmHeader(HdmvLpcmHeader& h, CMediaType* mt = nullptr);
    bool ReadLpcmHeader(LpcmHeader& h, CMediaType* mt = nullptr);
    bool ReadPs2AudioHeader(Ps2AudioHeader& h, CMediaType* mt = nullptr);

    // Subtitles: no data is read.
    static bool BuildDvdSubpictureType(CMediaType* mt);
    static bool BuildSvcdSubpictureType(CMediaType* mt);
    static bool BuildCvdSubpictureType(CMediaType* mt);
    static bool BuildPs2SubtitleType(CMediaType* mt);
    static bool BuildHdmvSubtitleType(CMediaType* mt, const char* language);

    // 256 bytes in, at most 256 out; the number of bytes written.
    static int RemoveEmulationPrevention(const BYTE* src, BYTE* dst, int size = 256);

    int m_tsPacketSize = 0;
    // In 100 ns units, added to each time that ToTime converts.
    REFERENCE_TIME m_partOffset = 0;

protected:
    // Turns 90 kHz ticks into 100 ns units: 90000 ticks give 10000000, and 3003 give 333666.
    // Multiplying before dividing keeps the fraction, and a 33-bit time stamp stays far inside 64
    // bits.
    REFERENCE_TIME ToTime(int64_t ticks90k) const { return ticks90k * 10000 / 90 + m_partOffset; }
    // Uses up the bit whatever its value. A failed read counts as a missing marker, since
    // ReadBitField then gives 0.
    bool ReadMarker() { return ReadBitField(1) == 1; }
    // On success the position is at the pattern, which is still unread, so the caller parses it as
    // its first field.
    bool SyncTo(int bits, uint64_t pattern, int len, int needed);
    std::vector<BYTE> BytesAt(int64_t pos, int64_t len);
    bool ParseSps(AvcHeader& h, int64_t spsPos);
};
