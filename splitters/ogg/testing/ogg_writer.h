// Test-side Ogg writer: pages with real checksums, OGM and DirectShow-in-Ogg
// identification packets, Vorbis comment packets and OGM data packets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace oggtest {

using Bytes = std::vector<BYTE>;

struct PageSpec {
    uint32_t serial = 1;
    uint32_t sequence = 0;
    int64_t granule = -1;
    BYTE flags = 0;
    // Whole packets in order. With `unfinished`, the last one ends on its last full
    // 255-byte segment (its remainder is left out) and the next page continues it.
    std::vector<Bytes> packets;
    bool unfinished = false;
};

class Writer {
public:
    void Page(const PageSpec& plan);
    // A page from a ready lacing table and body (for damaged layouts).
    void RawPage(uint32_t serial, uint32_t sequence, int64_t granule, BYTE flags, const Bytes& lacing,
                 const Bytes& body);
    void Junk(size_t count, BYTE value = 0x5A) { bytes.insert(bytes.end(), count, value); }
    Bytes bytes;
};

// The identification packet of an OGM stream ("video", "audio" or "text").
struct OgmHeader {
    std::string type = "video";
    char subtype[4] = {'X', 'V', 'I', 'D'};
    int64_t timeUnit = 400000;  // 100 ns per unit
    int64_t samplesPerUnit = 1;
    int32_t defaultLength = 1;
    int32_t bufferSize = 65536;
    int16_t bitsPerSample = 24;
    int32_t width = 64, height = 48;       // video
    int16_t channels = 1, blockAlign = 1;  // audio
    int32_t avgBytesPerSec = 8000;         // audio
    Bytes extra;
};
Bytes OgmIdentification(const OgmHeader& h);
// An OGM audio stream of the wave format tag given as four hex digits, timed in samples.
OgmHeader OgmAudio(const char (&tag)[5], int rate, int channels, int avgBytesPerSec);

// A Vorbis comment packet (type 3 + "vorbis") with "KEY=value" entries.
Bytes VorbisComments(const std::vector<std::string>& entries, const std::string& vendor = "test");

// An OGM data packet: header byte h, then lengthBytes bytes of the duration.
Bytes OgmData(BYTE h, uint64_t duration, int lengthBytes, const Bytes& payload);

// A DirectShow-in-Ogg identification packet with the 32-bit stored type.
Bytes DirectShowIdentification(const GUID& major, const GUID& subtype, const GUID& formatType, const Bytes& format,
                               uint32_t declaredFormatSize);

// MPEG audio frames of a tag-less MP3 file, split at the frame headers.
std::vector<Bytes> Mp3Frames(const Bytes& file);

}  // namespace oggtest
