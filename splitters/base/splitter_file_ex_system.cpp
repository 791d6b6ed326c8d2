// System-layer header readers: pack and system headers, PES, transport
// packets and table sections, PVA; and the subtitle types that read no data.
#include "splitters/base/splitter_file_ex.h"

#include <uuids.h>

#include <algorithm>
#include <cstring>

// Reads the container layer of MPEG program streams, transport streams and PVA through the class's
// bit reader, filling structs the caller owns. A false return may leave the position moved and the
// struct partly filled, so the result has to be checked before the fields are used. ReadPvaHeader
// hands an embedded PES header to ReadPesHeader. ReadTsHeader finds the packet size once, shares
// it with later calls through m_tsPacketSize, and leaves the field decoding to ParseTsHeader. The
// subtitle builders at the end read nothing from the stream and fill a media type from constants.
const GUID MEDIATYPE_SplitterSubtitle = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
const GUID MEDIASUBTYPE_HdmvLpcmAudio = {0x949F97FD, 0x56F6, 0x4527, {0xB4, 0xAE, 0xDD, 0xEB, 0x37, 0x5A, 0xB8, 0x0F}};
const GUID MEDIASUBTYPE_HdmvSubtitle = {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}};
const GUID MEDIASUBTYPE_SvcdSubpicture = {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}};
const GUID MEDIASUBTYPE_CvdSubpicture = {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}};
const GUID MEDIASUBTYPE_Ps2Subtitle = {0x4F3D3D21, 0x6D7C, 0x4F73, {0xAA, 0x05, 0xE3, 0x97, 0xB5, 0xEA, 0xE0, 0xAA}};

namespace {
// Joins a 33-bit 90 kHz stamp from pieces of 3, 15 and 15 bits, each followed by a marker bit that
// must be 1. Callers consume the prefix bits first. Bytes 31 00 05 BF 21, past their 4-bit prefix,
// give 0, 2 and 24464: 2 * 32768 + 24464 = 90000, one second.
int64_t ReadTimestamp(CBaseSplitterFileEx& f, bool& ok)
{
    int64_t t = int64_t(f.ReadBitField(3)) << 30;
    ok = f.ReadBitField(1) == 1;
    t |= int64_t(f.ReadBitField(15)) << 15;
    // The read stands left of && so that the marker is consumed even after an earlier one failed.
    ok = f.ReadBitField(1) == 1 && ok;
    t |= int64_t(f.ReadBitField(15));
    ok = f.ReadBitField(1) == 1 && ok;
    return t;
}
}  // namespace

bool CBaseSplitterFileEx::ReadPackHeader(PackHeader& h)
{
    memset(&h, 0, sizeof(h));
    BYTE b = BYTE(ReadBitField(8, true));
    // The mask covers the prefix 0010 and the marker bit ending the byte; the three bits between
    // belong to the clock and may hold anything.
    if ((b & 0xF1) == 0x21) {
        h.type = 1;
        ReadBitField(4);
        h.scr = int64_t(ReadBitField(3)) << 30;
        if (!ReadMarker())
            return false;
        h.scr |= int64_t(ReadBitField(15)) << 15;
        if (!ReadMarker())
            return false;
        h.scr |= int64_t(ReadBitField(15));
        if (!ReadMarker() || !ReadMarker())
            return false;
        h.bitrate = int64_t(ReadBitField(22));
        if (!ReadMarker())
            return false;
    } else if ((b & 0xC4) == 0x44) {
        h.type = 2;
        // Only two prefix bits precede the clock in this layout, against four in MPEG-1.
        ReadBitField(2);
        bool ok = true;
        int64_t base = ReadTimestamp(*this, ok);
        if (!ok)
            return false;
        int64_t ext = int64_t(ReadBitField(9));
        // 27 MHz ticks to 100 ns units: base 90000 with ext 0 is 27000000 ticks, which gives
        // 10000000. Multiplying before dividing keeps the precision.
        h.scr = (base * 300 + ext) * 10 / 27;
        if (!ReadMarker())
            return false;
        h.bitrate = int64_t(ReadBitField(22));
        if (!ReadMarker() || !ReadMarker())
            return false;
        ReadBitField(5);
        int stuffing = int(ReadBitField(3));
        while (stuffing-- > 0)
            ReadBitField(8);
    } else {
        return false;
    }
    // The field counts units of 50 bytes per second, so 400 turns it into bits per second.
    h.bitrate *= 400;
    return true;
}

bool CBaseSplitterFileEx::ReadSystemHeader(SystemHeader& h)
{
    memset(&h, 0, sizeof(h));
    WORD len = WORD(ReadBitField(16));
    if (!ReadMarker())
        return false;
    // Stays in the stream's own units, unlike the bitrate that ReadPackHeader scales.
    h.rateBound = DWORD(ReadBitField(22));
    if (!ReadMarker())
        return false;
    h.audioBound = BYTE(ReadBitField(6));
    h.fixedRate = ReadBitField(1) != 0;
    h.csps = ReadBitField(1) != 0;
    h.audioLock = ReadBitField(1) != 0;
    h.videoLock = ReadBitField(1) != 0;
    if (!ReadMarker())
        return false;
    h.videoBound = BYTE(ReadBitField(5));
    ReadBitField(8);
    if (WORD(len - 6) > 3) {
        for (int i = 0, n = (len - 10) / 3 + 1; i < n && GetRemaining() > 0; i++) {
            ReadBitField(8);
            ReadBitField(2);
            ReadBitField(1);
            ReadBitField(13);
        }
    }
    return true;
}

bool CBaseSplitterFileEx::ReadPesHeader(PesHeader& h, BYTE code)
{
    memset(&h, 0, sizeof(h));
    // Accepts 0xBD to 0xEF and 0xFD. Other codes are refused before anything is read, so the
    // position stays put.
    if ((code < 0xBD || code >= 0xF0) && code != 0xFD)
        return false;
    h.len = WORD(ReadBitField(16));
    // Padding and private stream 2 carry a length but no flags or stamps; the next byte is already
    // their data, and type stays 0.
    if (code == 0xBE || code == 0xBF)
        return true;
    // Stuffing bytes count towards the length, so each one is taken off it. A length of 0 states
    // no size and is left at 0 here and below.
    for (int i = 0; i < 16 && ReadBitField(8, true) == 0xFF; i++) {
        ReadBitField(8);
        if (h.len)
            h.len--;
    }
    // Peeked, because MPEG-2 headers open with the bits 10 while in MPEG-1 the same bits may begin
    // the buffer size or the stamp prefix.
    h.type = ReadBitField(2, true) == 2 ? 2 : 1;
    if (h.type == 2) {
        ReadBitField(2);
        h.scrambling = BYTE(ReadBitField(2));
        h.priority = ReadBitField(1) != 0;
        h.alignment = ReadBitField(1) != 0;
        h.copyright = ReadBitField(1) != 0;
        h.original = ReadBitField(1) != 0;
        h.fpts = ReadBitField(1) != 0;
        h.fdts = ReadBitField(1) != 0;
        h.escr = ReadBitField(1) != 0;
        h.esrate = ReadBitField(1) != 0;
        h.dsmtrickmode = ReadBitField(1) != 0;
        h.morecopyright = ReadBitField(1) != 0;
        h.crc = ReadBitField(1) != 0;
        h.extension = ReadBitField(1) != 0;
        h.hdrlen = BYTE(ReadBitField(8));
    } else {
        uint64_t b = ReadBitField(2);
        if (b == 1) {
            bool scale = ReadBitField(1) != 0;
            // Bytes 40 20 hold scale 0 and size 32, so 32 * 128 = 4096 bytes. The two bytes also
            // come off the length.
            h.stdBufferSize = int64_t(ReadBitField(13)) * (scale ? 1024 : 128);
            if (h.len)
                h.len = WORD(h.len >= 2 ? h.len - 2 : 0);
            b = ReadBitField(2);
        }
        if (b == 0) {
            // These two flags are the low half of the MPEG-1 stamp prefix: 0010 announces a PTS,
            // 0011 a PTS and a DTS. The prefix is thus consumed before the PTS is read below, and
            // only type 2 has four more bits to check there.
            h.fpts = ReadBitField(1) != 0;
            h.fdts = ReadBitField(1) != 0;
        }
    }
    bool ok = true;
    if (h.fpts) {
        if (h.type == 2 && ReadBitField(4) != (h.fdts ? 3u : 2u))
            return false;
        h.pts = ToTime(ReadTimestamp(*this, ok));
        if (!ok)
            return false;
    }
    if (h.fdts) {
        if (ReadBitField(4) != 1)
            return false;
        h.dts = ToTime(ReadTimestamp(*this, ok));
        if (!ok)
            return false;
    }
    if (h.type == 1) {
        // Without stamps the header ends in the byte 0x0F, whose upper half was consumed above.
        if (!h.fpts && !h.fdts && ReadBitField(4) != 0xF)
            return false;
        // The time stamps are header bytes whatever their value, so the flags decide what the length loses.
        int used = h.fpts ? 5 : 1;
        if (h.fdts)
            used += 5;
        if (h.len)
            h.len = WORD(h.len >= used ? h.len - used : 0);
    } else {
        // The 3 stands for the two flag bytes and the header length byte: 64 with a 10-byte header
        // leaves 51.
        if (h.len)
            h.len = WORD(h.len >= h.hdrlen + 3 ? h.len - h.hdrlen - 3 : 0);
        // The optional fields behind the stamps are passed over by count, which puts the position
        // on the payload whichever flags were set.
        int left = h.hdrlen - (h.fpts ? 5 : 0) - (h.fdts ? 5 : 0);
        while (left-- > 0)
            ReadBitField(8);
    }
    return true;
}

bool CBaseSplitterFileEx::ReadTsHeader(TsHeader& h)
{
    memset(&h, 0, sizeof(h));
    AlignToByte();
    // The size is unknown until two sync bytes are seen 188 or 192 bytes apart. If none are, the
    // position returns to the start and the size stays 0, so the next call searches again.
    if (m_tsPacketSize == 0) {
        int64_t start = GetPos();
        for (int i = 0; i < 192 && m_tsPacketSize == 0 && GetRemaining() > 0; i++) {
            int64_t at = start + i;
            Seek(at);
            if (ReadBitField(8) != 0x47)
                continue;
            for (int size : {188, 192}) {
                Seek(at + size);
                if (GetRemaining() > 0 && ReadBitField(8) == 0x47) {
                    m_tsPacketSize = size;
                    break;
                }
            }
        }
        Seek(start);
        if (m_tsPacketSize == 0)
            return false;
    }
    // Resynchronise: the current byte, or a sync byte whose partner one packet later is one too.
    const int64_t start = GetPos();
    int64_t at = start, after = start;  // after: past the last byte looked at
    bool found = false;
    for (int i = 0; i < m_tsPacketSize && !found; i++) {
        at = start + i;
        const int b = ByteAt(at);
        if (b < 0)
            return false;
        after = at + 1;
        if (b != 0x47)
            continue;
        // A sync byte at the current position is taken without a partner check, as a caller coming
        // from h.next expects to stand on one. Further on, 0x47 may be payload, so it needs a
        // partner, unless the data ends before the partner's place.
        if (i == 0) {
            found = true;
        } else {
            const int partner = ByteAt(at + m_tsPacketSize);
            found = partner < 0 || partner == 0x47;
            after = at + m_tsPacketSize + 1;
        }
    }
    if (!found) {
        // Callers go on from here: a stretch without sync is passed a packet at a time.
        Seek(after);
        return false;
    }
    // The header and the start of its adaptation field, read at once: this runs for every packet.
    BYTE b[12] = {};
    CopyAt(at, b, sizeof(b));
    const int used = ParseTsHeader(b, h);
    // Set after ParseTsHeader, which clears the whole struct. It counts from the sync byte, so
    // with 192-byte packets it lands on the next sync byte, past the 4-byte prefix.
    h.next = at + m_tsPacketSize;
    Seek(at + std::max(used, 0));
    return used >= 0;
}

// Works on raw bytes without touching the reader; b must hold 12 bytes, since a PCR is read up to
// b[11]. Returns the offset of the payload from the sync byte and puts the room left for it in
// h.bytes. The sync byte is stored, not checked.
int CBaseSplitterFileEx::ParseTsHeader(const BYTE* b, TsHeader& h)
{
    memset(&h, 0, sizeof(h));
    const uint32_t w = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    h.sync = BYTE(w >> 24);
    h.error = (w >> 23) & 1;
    h.payloadstart = (w >> 22) & 1;
    h.transportpriority = (w >> 21) & 1;
    h.pid = WORD((w >> 8) & 0x1FFF);
    h.scrambling = BYTE((w >> 6) & 3);
    h.adapfield = (w >> 5) & 1;
    h.payload = (w >> 4) & 1;
    h.counter = BYTE(w & 15);
    h.bytes = 184;
    if (!h.adapfield)
        return 4;
    h.length = b[4];
    // At most 183: a longer field would leave a payload that starts inside it and runs into
    // the next packet. The packet carries nothing.
    if (h.length >= 184) {
        h.bytes = 0;
        h.payload = 0;
        return 5;
    }
    int used = 0;  // of the adaptation field, past its length byte
    if (h.length > 0) {
        used = 1;
        const BYTE flags = b[5];
        h.discontinuity = flags & 0x80;
        h.randomaccess = flags & 0x40;
        h.priority = flags & 0x20;
        h.fPCR = flags & 0x10;
        h.OPCR = flags & 0x08;
        h.splicingpoint = flags & 0x04;
        h.privatedata = flags & 0x02;
        h.extension = flags & 0x01;
        if (h.fPCR) {
            // The clock has a 33-bit base, 6 reserved bits and a 9-bit extension, so b[10] gives
            // its top bit to the base and its lowest to the extension.
            const int64_t base =
                int64_t(b[6]) << 25 | int64_t(b[7]) << 17 | int64_t(b[8]) << 9 | int64_t(b[9]) << 1 | b[10] >> 7;
            const int64_t ext = int64_t(b[10] & 1) << 8 | b[11];
            h.PCR = (base * 300 + ext) * 10 / 27;
            used += 6;
        }
        used = std::max<int>(used, h.length);
    }
    // The length byte itself takes one more: length 7 leaves 176 bytes, and 183 leaves 0.
    h.bytes -= h.length + 1;
    return h.bytes >= 0 ? 5 + used : -1;
}

bool CBaseSplitterFileEx::ReadTsSectionHeader(TsSectionHeader& h)
{
    memset(&h, 0, sizeof(h));
    // The pointer byte tells how many bytes lie before the section; they are skipped to reach its
    // table_id.
    int pointer = int(ReadBitField(8));
    while (pointer-- > 0)
        ReadBitField(8);
    h.table_id = BYTE(ReadBitField(8));
    h.section_syntax_indicator = ReadBitField(1) != 0;
    h.zero = ReadBitField(1) != 0;
    h.reserved1 = BYTE(ReadBitField(2));
    h.section_length = WORD(ReadBitField(12));
    h.transport_stream_id = WORD(ReadBitField(16));
    h.reserved2 = BYTE(ReadBitField(2));
    h.version_number = BYTE(ReadBitField(5));
    h.current_next_indicator = ReadBitField(1) != 0;
    h.section_number = BYTE(ReadBitField(8));
    h.last_section_number = BYTE(ReadBitField(8));
    // The fields after the length have their meaning only in the long syntax, so they count only
    // when this returns true.
    return h.section_syntax_indicator && !h.zero;
}

bool CBaseSplitterFileEx::ReadPvaHeader(PvaHeader& h)
{
    memset(&h, 0, sizeof(h));
    AlignToByte();
    bool found = false;
    // Slides one byte at a time over at most 65536 positions, peeking a whole 8-byte header each
    // time so that a match is still unread when the fields are taken below.
    for (int i = 0; i < 65536 && GetRemaining() >= 8; i++) {
        uint64_t v = ReadBitField(64, true);
        BYTE b[8];
        for (int k = 0; k < 8; k++)
            b[k] = BYTE(v >> (56 - 8 * k));
        // The 0x55 marker follows the counter: testing the counter would find one packet in 256.
        if (b[0] == 'A' && b[1] == 'V' && b[2] <= 3 && b[4] == 0x55 && b[5] < 0x20) {
            found = true;
            break;
        }
        ReadBitField(8);
    }
    if (!found)
        return false;
    h.sync = WORD(ReadBitField(16));
    h.streamid = BYTE(ReadBitField(8));
    h.counter = BYTE(ReadBitField(8));
    h.res1 = BYTE(ReadBitField(8));
    h.res2 = BYTE(ReadBitField(3));
    h.fpts = ReadBitField(1) != 0;
    h.postbytes = BYTE(ReadBitField(2));
    h.prebytes = BYTE(ReadBitField(2));
    h.length = WORD(ReadBitField(16));
    if (h.length > 6136)
        return false;
    int64_t body = GetPos();
    if (h.streamid == 1 && h.fpts) {
        h.pts = ToTime(int64_t(ReadBitField(32)));
    } else if (h.streamid == 2 && (h.fpts || (ReadBitField(32, true) >= 0x1C0 && ReadBitField(32, true) <= 0x1DF))) {
        BYTE code = 0;
        if (!FindMpegStartCode(code, 4))
            return false;
        PesHeader p;
        if (!ReadPesHeader(p, code))
            return false;
        h.fpts = p.fpts;
        h.pts = p.pts;
    }
    for (int i = 0; i < h.prebytes; i++)
        ReadBitField(8);
    int64_t used = GetPos() - body;
    // Leaves the payload size: length 1000 with a 4-byte stamp and 2 prebytes becomes 994.
    h.length = WORD(h.length > used ? h.length - used : 0);
    return true;
}

bool CBaseSplitterFileEx::BuildDvdSubpictureType(CMediaType* mt)
{
    // A null mt is accepted: the answer is still true and no type is filled. The other builders do
    // the same.
    if (mt) {
        mt->InitMediaType();
        mt->majortype = MEDIATYPE_Video;
        mt->subtype = MEDIASUBTYPE_DVD_SUBPICTURE;
        mt->formattype = FORMAT_None;
    }
    return true;
}

bool CBaseSplitterFileEx::BuildSvcdSubpictureType(CMediaType* mt)
{
    if (mt) {
        mt->InitMediaType();
        mt->majortype = MEDIATYPE_Video;
        mt->subtype = MEDIASUBTYPE_SvcdSubpicture;
        mt->formattype = FORMAT_None;
    }
    return true;
}

bool CBaseSplitterFileEx::BuildCvdSubpictureType(CMediaType* mt)
{
    if (mt) {
        mt->InitMediaType();
        mt->majortype = MEDIATYPE_Video;
        mt->subtype = MEDIASUBTYPE_CvdSubpicture;
        mt->formattype = FORMAT_None;
    }
    return true;
}

bool CBaseSplitterFileEx::BuildPs2SubtitleType(CMediaType* mt)
{
    if (mt) {
        mt->InitMediaType();
        mt->majortype = MEDIATYPE_SplitterSubtitle;
        mt->subtype = MEDIASUBTYPE_Ps2Subtitle;
        mt->formattype = FORMAT_None;
    }
    return true;
}

bool CBaseSplitterFileEx::BuildHdmvSubtitleType(CMediaType* mt, const char* language)
{
    if (mt) {
        mt->InitMediaType();
        mt->majortype = MEDIATYPE_SplitterSubtitle;
        mt->subtype = MEDIASUBTYPE_HdmvSubtitle;
        mt->formattype = FORMAT_None;
        auto* si = reinterpret_cast<SplitterSubtitleInfo*>(mt->AllocFormatBuffer(sizeof(SplitterSubtitleInfo)));
        if (!si)
            return false;
        memset(si, 0, sizeof(*si));
        // Only a null language falls back to the default; the copy below stops one byte short of
        // the field, so the zero fill ends the string.
        const char* code = language ? language : "eng";
        memcpy(si->IsoLang, code, strnlen(code, sizeof(si->IsoLang) - 1));
    }
    return true;
}
