// Test-side writers for MPEG streams the encoder does not make: transport
// packets with hand-made program tables, PES packets, PVA streams, and disc
// clip-information and playlist files.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace mpegtest {

using Bytes = std::vector<BYTE>;

// One PES packet (MPEG-2 header) with an optional 90 kHz PTS; len 0 when the payload is too big.
Bytes Pes(BYTE streamId, long long pts90k, const Bytes& payload, bool withPts = true);

// Splits one payload unit into transport packets of the pid (188 or 192 bytes each).
class TsWriter {
public:
    explicit TsWriter(int packetSize = 188) : m_packetSize(packetSize) {}
    void Unit(WORD pid, const Bytes& payload);
    // A program association section: (program number, map pid) pairs.
    void Pat(const std::vector<std::pair<WORD, WORD>>& programs);
    // A program map section: (stream type, elementary pid) pairs.
    void Pmt(WORD pmtPid, WORD number, const std::vector<std::pair<BYTE, WORD>>& streams);
    const Bytes& Data() const { return m_data; }

private:
    void Section(WORD pid, const Bytes& section);
    int m_packetSize;
    Bytes m_data;
    BYTE m_counters[8192] = {};
};

// PVA packets: video units carry a 32-bit PTS, audio units carry a PES packet.
class PvaWriter {
public:
    void Video(const Bytes& es, long long pts90k, bool withPts = true);
    void Audio(const Bytes& pes);
    const Bytes& Data() const { return m_data; }

private:
    void Packet(BYTE stream, BYTE flags, const Bytes& body);
    Bytes m_data;
    BYTE m_counter = 0;
};

struct ClipStreamSpec {
    WORD pid;
    BYTE codingType;
    BYTE attr1;            // video: format << 4 | rate; audio: layout << 4 | rate
    BYTE attr2;            // video: aspect << 4
    const char* language;  // audio and graphics
};
Bytes ClipInfo(const std::vector<ClipStreamSpec>& streams, const char* version = "0200");

struct PlayItemSpec {
    std::string clip;  // five bytes as written
    unsigned in45k, out45k;
    const char* codec = "M2TS";
};
Bytes Playlist(const std::vector<PlayItemSpec>& items);

Bytes ReadFileBytes(const std::wstring& path);

// The ADTS frames of an AAC stream, whole (header included) or only their payloads.
std::vector<Bytes> AdtsFrames(const Bytes& stream, bool withHeaders = true);

// The NAL units of an Annex B stream, each without start code and trailing zero bytes.
std::vector<Bytes> AnnexBUnits(const Bytes& stream);

}  // namespace mpegtest
