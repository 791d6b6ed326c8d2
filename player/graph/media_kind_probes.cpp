// The content probes of the media kinds. Each starts at offset 0 and rejects
// a file shorter than what it reads.
#include "player/graph/bit_reader.h"
#include "player/graph/media_kind.h"

#include "platform/mfc/afxfile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads count bytes from offset 0 into a zero-filled buffer; false when short.
bool ReadPrefix(CFile& file, std::vector<uint8_t>& buffer, size_t count)
{
    buffer.assign(count, 0);
    file.Seek(0, CFile::begin);
    // At the end of a short file Read returns fewer bytes than asked, and this comparison is the
    // length test of the probes built on it.
    return file.Read(buffer.data(), static_cast<UINT>(count)) == count;
}

// count is the smallest file length accepted. It must not be less than the length of magic, or the
// comparison would run past the buffer.
bool StartsWith(CFile& file, size_t count, const char* magic)
{
    std::vector<uint8_t> b;
    return ReadPrefix(file, b, count) && std::memcmp(b.data(), magic, std::strlen(magic)) == 0;
}

constexpr uint8_t kAsfHeader[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                    0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

// ---- EBML header ----

bool IsEbmlHeaderChild(unsigned id)
{
    switch (id) {
    case 0x4286:  // EBMLVersion
    case 0x42F7:  // EBMLReadVersion
    case 0x42F2:  // EBMLMaxIDLength
    case 0x42F3:  // EBMLMaxSizeLength
    case 0x4282:  // DocType
    case 0x4287:  // DocTypeVersion
    case 0x4285:  // DocTypeReadVersion
        return true;
    default: return false;
    }
}

// ---- atom walkers ----

constexpr uint32_t Code(const char (&c)[5])
{
    // The reference to five chars admits four-letter literals plus their terminator. Bytes are
    // packed with the first letter highest, matching ReadBigEndian32: "free" becomes 0x66726565.
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}
constexpr uint32_t Copyright(const char (&c)[4])
{
    return 0xA9000000u | uint32_t(uint8_t(c[0])) << 16 | uint32_t(uint8_t(c[1])) << 8 | uint8_t(c[2]);
}

constexpr uint32_t kMovAtoms[] = {
    Code(".mp3"),     Code("QDM2"),     Code("QDMC"),     Code("SVQ1"),     Code("SVQ2"),     Code("SVQ3"),
    Code("avc1"),     Code("avcC"),     Code("chpl"),     Code("cmov"),     Code("cmvd"),     Code("co64"),
    Code("ctts"),     Code("cvid"),     Code("data"),     Code("dcom"),     Code("dinf"),     Code("dref"),
    Code("drms"),     Code("edts"),     Code("enca"),     Code("encv"),     Code("esds"),     Code("free"),
    Code("frma"),     Code("ftab"),     Code("h263"),     Code("hdlr"),     Code("hint"),     Code("hmhd"),
    Code("hnti"),     Code("iKMS"),     Code("iSFM"),     Code("ilst"),     Code("ima4"),     Code("mdat"),
    Code("mdhd"),     Code("mdia"),     Code("meta"),     Code("minf"),     Code("mp4a"),     Code("mp4s"),
    Code("mp4v"),     Code("mvhd"),     Code("nmhd"),     Code("rtp "),     Code("s263"),     Code("samr"),
    Code("schi"),     Code("schm"),     Code("sdp "),     Code("sinf"),     Code("skip"),     Code("smhd"),
    Code("sowt"),     Code("stbl"),     Code("stco"),     Code("stsc"),     Code("stsd"),     Code("stss"),
    Code("text"),     Code("tims"),     Code("tref"),     Code("trkn"),     Code("twos"),     Code("tx3g"),
    Code("vmhd"),     Code("wave"),     Copyright("ART"), Copyright("alb"), Copyright("cmt"), Copyright("day"),
    Copyright("gen"), Copyright("nam"), Copyright("too"), Copyright("wrt"),
};
static_assert(sizeof(kMovAtoms) / sizeof(kMovAtoms[0]) == 76);

// Stepped over only by the MP4 walk. "moov" is here and not above because the QuickTime walk
// accepts at that atom before it consults a set.
constexpr uint32_t kMp4OnlyAtoms[] = {
    Code("moov"), Code("ALAC"), Code("alac"), Code("DIVX"), Code("divx"), Code("DX50"), Code("dx50"), Code("JPEG"),
    Code("jpeg"), Code("RPZA"), Code("rpza"), Code("SEVC"), Code("sevc"), Code("XVID"), Code("xvid"),
};
static_assert(sizeof(kMp4OnlyAtoms) / sizeof(kMp4OnlyAtoms[0]) == 15);

template <size_t N>
bool Holds(const uint32_t (&set)[N], uint32_t code)
{
    for (uint32_t c : set)
        if (c == code)
            return true;
    return false;
}

bool ReadBigEndian32(CFile& file, uint32_t& value)
{
    uint8_t b[4];
    if (file.Read(b, 4) != 4)
        return false;
    value = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return true;
}

// Hops from atom header to atom header at the top level. A header is a 32-bit size, which counts
// its own 8 bytes, and a type, so size 16 skips 8 bytes of payload. The walk accepts at "ftyp", or
// at "moov" when quickTime is set, and fails at the first unlisted type or at the end of the file.
bool WalkAtoms(CFile& file, bool quickTime)
{
    file.Seek(0, CFile::begin);
    for (;;) {
        uint32_t size = 0, type = 0;
        if (!ReadBigEndian32(file, size) || !ReadBigEndian32(file, type))
            return false;
        // Only the presence of the 12 bytes after the type is tested. Their values are ignored, so
        // an MP4 file passes the QuickTime walk as well.
        if (type == Code("ftyp")) {
            uint32_t brand;
            for (int i = 0; i < 3; ++i)
                if (!ReadBigEndian32(file, brand))
                    return false;
            return true;
        }
        if (quickTime && type == Code("moov"))
            return true;
        if (!Holds(kMovAtoms, type) && (quickTime || !Holds(kMp4OnlyAtoms, type)))
            return false;
        // A size below 8 wraps to almost 4 GiB forward, and the next read fails.
        file.Seek(static_cast<LONGLONG>(static_cast<uint32_t>(size - 8)), CFile::current);
    }
}

// ---- MPEG system and transport streams ----

constexpr uint32_t kSequenceHeader = 0x1B3, kPackHeader = 0x1BA, kVideoPes = 0x1E0;
// The constants include the 00 00 01 prefix, so they compare directly with a 32-bit read: 0x1B5 is
// the bytes 00 00 01 B5.
constexpr uint32_t kExtension = 0x1B5, kUserData = 0x1B2;

// Stops in front of the next 00 00 01 prefix without consuming it, so the caller's 32-bit read or
// peek yields the whole start code. If there is none, the reader overruns, which callers must test
// before they use the code.
void NextStartCode(BitReader& r)
{
    r.ResetBits();
    while (!r.Overrun() && r.PeekBits(24) != 0x000001)
        r.SkipBytes(1);
}

bool FindSystemStartCode(BitReader& r)
{
    while (!r.AtEnd()) {
        NextStartCode(r);
        const uint32_t code = r.ReadBits(32);
        if (r.Overrun())
            return false;
        if (code == kSequenceHeader || code == kPackHeader || code == kVideoPes)
            return true;
    }
    return false;
}

// Sets found only for an extension whose 4-bit id is 1. A start code that is neither extension nor
// user data is peeked, not read, so the loop in ProbeMpeg2PS still meets it.
void FindSequenceExtension(BitReader& r, bool& found)
{
    NextStartCode(r);
    while (!r.Overrun()) {
        const uint32_t code = r.PeekBits(32);
        if (code == kExtension) {
            r.SkipBytes(4);
            if (r.ReadBits(4) == 1) {  // sequence extension: MPEG-2 video
                found = !r.Overrun();
                return;
            }
            NextStartCode(r);
        } else if (code == kUserData) {
            r.SkipBytes(4);
        } else {
            return;
        }
    }
}

void CheckSequenceHeader(BitReader& r, bool& found)
{
    // size, aspect, frame rate, bit rate, marker, buffer size, constrained flag
    for (int bits : {12, 12, 4, 4, 18, 1, 10, 1})
        r.ReadBits(bits);
    // A set flag bit announces 64 matrix bytes, which must be passed before the search for the
    // extension. With the 62 bits above, two clear flags end on a byte boundary at 64 bits.
    for (int matrix = 0; matrix < 2; ++matrix) {
        if (r.ReadBits(1))
            for (int i = 0; i < 64; ++i)
                r.ReadBits(8);
    }
    FindSequenceExtension(r, found);
}

// Top bits 10 mark an MPEG-2 header, so a first byte of 0x80 to 0xBF sets found if the next byte
// is there too. Other values leave it false and the caller's search goes on.
void CheckPesHeader(BitReader& r, bool& found)
{
    r.ReadBits(16);  // packet length
    uint32_t b = r.ReadByte();
    if ((b >> 6) == 2) {  // MPEG-2 PES header
        r.ReadByte();
        found = !r.Overrun();
        return;
    }
    while (b == 0xFF && !r.Overrun())  // MPEG-1 stuffing
        b = r.ReadByte();
    if (b >= 0x40)
        r.ReadByte();
}

bool ReadPrefixInto(CFile& file, std::vector<uint8_t>& buffer, size_t count, BitReader& r)
{
    if (!ReadPrefix(file, buffer, count))
        return false;
    // The reader gets a raw pointer, so the caller's vector has to stay alive and unresized while
    // r is in use.
    r.Init(buffer.data(), static_cast<int>(count));
    return true;
}

constexpr size_t kMpegPrefix = 10240;
// ProbeTsSync looks no further than index 383, so this length acts as a minimum file size; shorter
// files are left to ProbeTsHeader.
constexpr size_t kTsSyncPrefix = 146304;

bool ProbeTsSync(CFile& file)
{
    std::vector<uint8_t> b;
    if (!ReadPrefix(file, b, kTsSyncPrefix))
        return false;
    // A sync byte within the first 192 bytes, confirmed one 188-byte packet
    // (plain transport stream) or one 192-byte packet (time-stamped packets)
    // further on.
    for (size_t p = 0; p < 192; ++p) {
        if (b[p] == 0x47 && (b[p + 188] == 0x47 || b[p + 192] == 0x47))
            return true;
    }
    return false;
}

bool ProbeTsHeader(CFile& file)
{
    std::vector<uint8_t> b;
    BitReader r;
    if (!ReadPrefixInto(file, b, kMpegPrefix, r))
        return false;
    // The first packet, at 0 or after a 4-byte time stamp, must be followed
    // by a second sync byte: one 0x47 alone proves nothing.
    if (b[0] == 0x47 && b[188] == 0x47) {
    } else if (b[4] == 0x47 && b[196] == 0x47) {
        r.SkipBytes(4);
    } else {
        return false;
    }
    if (r.ReadByte() != 0x47)
        return false;
    r.ReadBits(1);   // transport error indicator
    r.ReadBits(1);   // payload unit start
    r.ReadBits(1);   // priority
    r.ReadBits(13);  // PID
    r.ReadBits(2);   // scrambling control
    const uint32_t adaptation = r.ReadBits(2);
    r.ReadBits(4);  // continuity counter
    // Zero is the reserved value, announcing neither payload nor adaptation field.
    return adaptation != 0;
}

}  // namespace

bool ProbeAvi(CFile& file)
{
    std::vector<uint8_t> b;
    return ReadPrefix(file, b, 16) && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(&b[8], "AVI", 3) == 0;
}

bool ProbeAsf(CFile& file)
{
    std::vector<uint8_t> b;
    return ReadPrefix(file, b, 16) && std::memcmp(b.data(), kAsfHeader, 16) == 0;
}

bool ProbeWmf(CFile& file)
{
    // The bytes cannot tell this kind from ASF. A .wmf extension selects it; in the search of all
    // rows ASF comes first and wins.
    return ProbeAsf(file);
}

// DetectMediaKind returns this kind from the extension, after the other probes have declined.
bool ProbeAsx(CFile&)
{
    return false;  // play lists are known by their extension only
}

bool ProbeOgg(CFile& file)
{
    return StartsWith(file, 8, "OggS");
}

bool ProbeFlac(CFile& file)
{
    return StartsWith(file, 4, "fLaC");
}

bool ProbeFlv(CFile& file)
{
    return StartsWith(file, 3, "FLV");
}

bool ProbeRmf(CFile& file)
{
    return StartsWith(file, 4, ".RMF");
}

bool ProbeDmSkm(CFile& file)
{
    return StartsWith(file, 5, "DMSKM");
}

bool ProbeSwf(CFile& file)
{
    std::vector<uint8_t> b;
    return ReadPrefix(file, b, 3) && (b[0] == 'F' || b[0] == 'C') && b[1] == 'W' && b[2] == 'S';
}

bool ProbeMatroska(CFile& file)
{
    std::vector<uint8_t> b;
    if (!ReadPrefix(file, b, 10240))
        return false;
    if (b[0] != 0x1A || b[1] != 0x45 || b[2] != 0xDF || b[3] != 0xA3)
        return false;
    const size_t end = b.size();
    // If the size takes more bytes, the one-byte steps below pass over them.
    size_t pos = 5;  // the header's own size byte is not decoded
    size_t size = 0, docTypeStart = 0, docTypeSize = 0;
    int docElements = 0;
    // Three elements end the scan: DocType, DocTypeVersion and DocTypeReadVersion count one
    // apiece, in whichever order they come.
    while (docElements < 3) {
        if (pos + 2 > end)
            return false;
        const unsigned id = unsigned(b[pos]) << 8 | b[pos + 1];
        if (!IsEbmlHeaderChild(id)) {
            ++pos;
            continue;
        }
        pos += 2;
        if (pos >= end)
            return false;
        // A first byte without a length marker in its top four bits keeps the
        // previous size and starts the value itself.
        int length = 0;
        // The position of the first set bit gives the length, and the bits below it start the
        // value: 0x88 is length 1, value 8, while 0x42 0x10 is length 2, value 0x210.
        for (int bit = 0; bit < 4; ++bit) {
            if (b[pos] & (0x80 >> bit)) {
                length = bit + 1;
                break;
            }
        }
        if (length) {
            if (pos + length > end)
                return false;
            size = b[pos] & (0xFF >> length);
            for (int i = 1; i < length; ++i)
                size = size << 8 | b[pos + i];
            pos += length;
        }
        if (id == 0x4282) {
            docTypeStart = pos;
            docTypeSize = size;
            ++docElements;
        } else {
            if (size > 4)
                return false;
            if (id == 0x4287 || id == 0x4285)
                ++docElements;
        }
        // The subtraction cannot wrap because pos is at most end here. The test also keeps the
        // DocType text inside the buffer for the final comparison.
        if (size > end - pos)
            return false;
        pos += size;
    }
    // Length and text must both match, so "webm" fails and "MaTroska" passes.
    return docTypeSize == 8 && _strnicmp(reinterpret_cast<const char*>(&b[docTypeStart]), "matroska", 8) == 0;
}

bool ProbeMov(CFile& file)
{
    return WalkAtoms(file, true);
}

bool ProbeMp4(CFile& file)
{
    return WalkAtoms(file, false);
}

bool ProbeMpeg1(CFile& file)
{
    std::vector<uint8_t> b;
    BitReader r;
    // An MPEG-2 program stream passes too. Row 9 stands before row 11, so in a search without an
    // extension the stricter probe is asked first.
    return ReadPrefixInto(file, b, kMpegPrefix, r) && FindSystemStartCode(r);
}

bool ProbeMpeg2PS(CFile& file)
{
    std::vector<uint8_t> b;
    BitReader r;
    if (!ReadPrefixInto(file, b, kMpegPrefix, r) || !FindSystemStartCode(r))
        return false;
    // MPEG-2 needs a sequence extension or an MPEG-2 PES header.
    r.Rewind();
    // The reader was taken back to the start because the check above consumed the first start
    // code, which may be the one that decides.
    bool found = false;
    while (!found) {
        NextStartCode(r);
        const uint32_t code = r.ReadBits(32);
        if (r.Overrun())
            return false;
        if (code == kSequenceHeader)
            CheckSequenceHeader(r, found);
        else if (code == kVideoPes)
            CheckPesHeader(r, found);
        if (found)
            return true;
        if (r.AtEnd() || r.Overrun())
            return false;
    }
    return found;
}

bool ProbeMpeg2TS(CFile& file)
{
    // The long sync test runs first; the header test also covers files too short for it.
    return ProbeTsSync(file) || ProbeTsHeader(file);
}
