/*
 * Builds MPEG test streams in memory, byte by byte and big-endian, and cuts finished streams back
 * into frames and units. The table methods of TsWriter assemble a section, which Section closes
 * with a checksum and hands to Unit, and Unit cuts it into packets appended to m_data. Per-pid
 * counters carry on from call to call, so the order of calls fixes the order and numbering of the
 * packets. PvaWriter works alike through Packet, with one counter for both its streams.
 */
#include "splitters/mpeg/testing/mpeg_writer.h"

#include <algorithm>
#include <cstring>

namespace mpegtest {
namespace {
void Put16(Bytes& b, unsigned v)
{
    b.push_back(BYTE(v >> 8));
    b.push_back(BYTE(v));
}
void Put32(Bytes& b, unsigned v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

// Bits go in most significant first, starting from all ones, with no final inversion. A reader
// that runs the same sum over a section plus its appended checksum therefore ends at 0.
uint32_t Crc32(const Bytes& b)
{
    uint32_t crc = 0xFFFFFFFF;
    for (BYTE x : b) {
        crc ^= uint32_t(x) << 24;
        for (int i = 0; i < 8; i++)
            crc = crc & 0x80000000 ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}
}  // namespace

Bytes Pes(BYTE streamId, long long pts, const Bytes& payload, bool withPts)
{
    Bytes b = {0, 0, 1, streamId};
    // The length field counts what follows it: two flag bytes, the header-length byte and, with a
    // PTS, its five bytes. A 100-byte payload with PTS gives 108.
    size_t header = withPts ? 8 : 3;
    size_t len = header + payload.size();
    Put16(b, len > 0xFFFF ? 0 : unsigned(len));
    b.push_back(0x80);
    b.push_back(withPts ? 0x80 : 0x00);
    b.push_back(withPts ? 5 : 0);
    if (withPts) {
        // The 33-bit PTS is split into 3, 15 and 15 bits, each group followed by a marker bit of
        // 1. For 90000 the bytes are 21 00 05 BF 21.
        b.push_back(BYTE(0x21 | ((pts >> 29) & 0x0E)));
        Put16(b, unsigned(((pts >> 14) & 0xFFFE) | 1));
        Put16(b, unsigned(((pts << 1) & 0xFFFE) | 1));
    }
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// pid must be below 8192, since it indexes m_counters and shares its 16-bit field with the start
// flag. The loop tests at its end, so an empty payload still yields one packet.
void TsWriter::Unit(WORD pid, const Bytes& payload)
{
    size_t pos = 0;
    bool first = true;
    do {
        Bytes pkt;
        if (m_packetSize == 192)
            Put32(pkt, 0);
        size_t chunk = std::min<size_t>(184, payload.size() - pos);
        bool stuffing = chunk < 184;
        pkt.push_back(0x47);
        Put16(pkt, (first ? 0x4000u : 0u) | pid);
        // The BYTE counter wraps at 256, a multiple of 16, so the four bits written run on without
        // a jump.
        pkt.push_back(BYTE((stuffing ? 0x30 : 0x10) | (m_counters[pid]++ & 15)));
        if (stuffing) {
            // The length byte itself takes one of the 184 bytes. With a chunk of 100 it says 83,
            // followed by a flags byte and 82 filler bytes; with a chunk of 183 it is 0 and stands
            // alone.
            size_t adaptation = 183 - chunk;
            pkt.push_back(BYTE(adaptation));
            if (adaptation) {
                pkt.push_back(0);
                pkt.insert(pkt.end(), adaptation - 1, 0xFF);
            }
        }
        pkt.insert(pkt.end(), payload.begin() + long(pos), payload.begin() + long(pos + chunk));
        m_data.insert(m_data.end(), pkt.begin(), pkt.end());
        pos += chunk;
        first = false;
    } while (pos < payload.size());
}

void TsWriter::Section(WORD pid, const Bytes& section)
{
    Bytes s = section;
    Put32(s, Crc32(section));
    Bytes unit = {0};  // pointer field
    unit.insert(unit.end(), s.begin(), s.end());
    Unit(pid, unit);
}

void TsWriter::Pat(const std::vector<std::pair<WORD, WORD>>& programs)
{
    Bytes s = {0};
    // Counted from after the length field: five fixed bytes, four per program and four for the
    // checksum that Section adds, so one program gives 13.
    Put16(s, 0xB000 | unsigned(9 + 4 * programs.size()));
    Put16(s, 1);
    s.push_back(0xC1);
    s.push_back(0);
    s.push_back(0);
    for (auto [number, pid] : programs) {
        Put16(s, number);
        Put16(s, 0xE000u | pid);
    }
    Section(0, s);
}

void TsWriter::Pmt(WORD pmtPid, WORD number, const std::vector<std::pair<BYTE, WORD>>& streams)
{
    Bytes s = {2};
    Put16(s, 0xB000 | unsigned(13 + 5 * streams.size()));
    Put16(s, number);
    s.push_back(0xC1);
    s.push_back(0);
    s.push_back(0);
    // The first stream's pid is also named as the clock pid; 0x1FFF says there is none.
    Put16(s, 0xE000u | (streams.empty() ? 0x1FFF : streams[0].second));
    Put16(s, 0xF000);
    for (auto [type, pid] : streams) {
        s.push_back(type);
        Put16(s, 0xE000u | pid);
        Put16(s, 0xF000);
    }
    Section(pmtPid, s);
}

void PvaWriter::Packet(BYTE stream, BYTE flags, const Bytes& body)
{
    m_data.push_back('A');
    m_data.push_back('V');
    m_data.push_back(stream);
    m_data.push_back(m_counter++);
    m_data.push_back(0x55);
    m_data.push_back(flags);
    Put16(m_data, unsigned(body.size()));
    m_data.insert(m_data.end(), body.begin(), body.end());
}

void PvaWriter::Video(const Bytes& es, long long pts, bool withPts)
{
    Bytes body;
    if (withPts)
        Put32(body, unsigned(pts));
    body.insert(body.end(), es.begin(), es.end());
    Packet(1, withPts ? 0x10 : 0, body);
}

void PvaWriter::Audio(const Bytes& pes)
{
    Packet(2, 0x10, pes);
}

Bytes ClipInfo(const std::vector<ClipStreamSpec>& streams, const char* version)
{
    Bytes b = {'H', 'D', 'M', 'V'};
    b.insert(b.end(), version, version + 4);
    Put32(b, 40);  // sequence info
    Put32(b, 40);  // program info
    b.resize(40, 0);
    Bytes prog;
    prog.push_back(0);
    prog.push_back(1);  // one program sequence
    Put32(prog, 0);
    Put16(prog, 0x100);
    prog.push_back(BYTE(streams.size()));
    prog.push_back(0);
    for (const ClipStreamSpec& s : streams) {
        Put16(prog, s.pid);
        Bytes info = {s.codingType};
        bool video = s.codingType == 0x01 || s.codingType == 0x02 || s.codingType == 0x1B || s.codingType == 0xEA;
        if (video) {
            info.push_back(s.attr1);
            info.push_back(s.attr2);
        } else if (s.codingType == 0x90 || s.codingType == 0x91) {
            info.insert(info.end(), s.language, s.language + 3);
        } else {
            info.push_back(s.attr1);
            info.insert(info.end(), s.language, s.language + 3);
        }
        // Video has three bytes here and types 0x90 and 0x91 have four; zeros bring them to five
        // before the length byte is taken from the size.
        info.resize(std::max<size_t>(info.size(), 5), 0);
        prog.push_back(BYTE(info.size()));
        prog.insert(prog.end(), info.begin(), info.end());
    }
    Put32(b, unsigned(prog.size()));
    b.insert(b.end(), prog.begin(), prog.end());
    return b;
}

Bytes Playlist(const std::vector<PlayItemSpec>& items)
{
    Bytes b = {'M', 'P', 'L', 'S', '0', '2', '0', '0'};
    Put32(b, 40);
    Put32(b, 0);
    b.resize(40, 0);
    Put32(b, 0);
    Put16(b, 0);
    Put16(b, unsigned(items.size()));
    Put16(b, 0);
    for (const PlayItemSpec& it : items) {
        Bytes item;
        std::string name = it.clip;
        // Exactly five bytes: "12" becomes "12000" and longer names are cut.
        name.resize(5, '0');
        item.insert(item.end(), name.begin(), name.end());
        item.insert(item.end(), it.codec, it.codec + 4);
        item.insert(item.end(), 3, 0);
        Put32(item, it.in45k);
        Put32(item, it.out45k);
        item.resize(30, 0);
        Put16(b, unsigned(item.size()));
        b.insert(b.end(), item.begin(), item.end());
    }
    return b;
}

// An empty result stands for a file that cannot be opened, a short read and an empty file alike.
Bytes ReadFileBytes(const std::wstring& path)
{
    Bytes out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    LARGE_INTEGER size = {};
    GetFileSizeEx(h, &size);
    out.resize(size_t(size.QuadPart));
    DWORD got = 0;
    if (!out.empty() && (!ReadFile(h, out.data(), DWORD(out.size()), &got, nullptr) || got != out.size()))
        out.clear();
    CloseHandle(h);
    return out;
}

std::vector<Bytes> AdtsFrames(const Bytes& s, bool withHeaders)
{
    std::vector<Bytes> out;
    for (size_t i = 0; i + 7 <= s.size();) {
        // The 13-bit frame length spans three bytes and includes the header: 80 2E 7F gives 46 * 8
        // + 3 = 371.
        size_t len = ((s[i + 3] & 3u) << 11) | (size_t(s[i + 4]) << 3) | (s[i + 5] >> 5);
        size_t header = (s[i + 1] & 1) ? 7 : 9;
        // Frames found before a damaged or cut one are still returned. The test also keeps the
        // loop moving, since len could be 0.
        if (len <= header || i + len > s.size())
            break;
        out.emplace_back(s.begin() + long(i + (withHeaders ? 0 : header)), s.begin() + long(i + len));
        i += len;
    }
    return out;
}

std::vector<Bytes> AnnexBUnits(const Bytes& s)
{
    std::vector<Bytes> units;
    size_t i = 0, n = s.size();
    auto startAt = [&](size_t k) { return k + 3 <= n && s[k] == 0 && s[k + 1] == 0 && s[k + 2] == 1; };
    while (i < n && !startAt(i))
        i++;
    while (i < n) {
        size_t b = i + 3, e = b;
        while (e < n && !startAt(e))
            e++;
        size_t end = e;
        // This also trims the extra zero of a following four-byte start code: 00 00 01 67 42 00 00
        // 00 01 68 gives the units 67 42 and 68.
        while (end > b && s[end - 1] == 0)
            end--;
        if (end > b)
            units.emplace_back(s.begin() + long(b), s.begin() + long(end));
        i = e;
    }
    return units;
}

}  // namespace mpegtest
