// Writes small AVI files for the tests, in the layouts the host encoder
// cannot make: no index, idx1 with relative or absolute offsets, OpenDML
// super indexes with an AVIX extension, zero-size lists.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace avitest {

DWORD Fourcc(const char (&s)[5]);

struct StreamSpec {
    DWORD type;  // "vids", "auds", "txts"
    DWORD handler = 0;
    DWORD scale = 1, rate = 25;
    std::vector<BYTE> strf;
    std::string name;
    DWORD suggestedBuffer = 0;
};

struct ChunkSpec {
    int stream;
    std::vector<BYTE> data;
    bool key = true;
};

enum class IndexKind { None, Idx1Relative, Idx1Absolute, OpenDml, OpenDmlWithIdx1 };

struct Layout {
    std::vector<StreamSpec> streams;
    std::vector<ChunkSpec> chunks;  // file order
    IndexKind index = IndexKind::Idx1Relative;
    DWORD usPerFrame = 40000;
    DWORD totalFrames = 0;
    DWORD mainStreams = 0xFFFFFFFF;  // default: the number of streams
    size_t avixFrom = SIZE_MAX;      // OpenDML: chunks from here go into a RIFF AVIX
    bool zeroSizeMovi = false;       // the movi list claims size 0 (runs to the file end)
    std::map<std::string, std::string> info;
    bool zeroSizeInfoAtEnd = false;  // the INFO list comes last, with size 0
};

struct Written {
    std::vector<BYTE> bytes;
    std::vector<int64_t> chunkPos;  // header position of each chunk, in file order
    int64_t moviPos = 0;
};

Written Write(const Layout& layout);

// Stream formats and chunk payloads.
std::vector<BYTE> VideoFormat(int width, int height, DWORD compression, WORD bits = 24);
std::vector<BYTE> PcmFormat(WORD channels, DWORD rate, WORD bits, bool withCbSize = true);
std::vector<BYTE> WaveFormat(WORD tag, WORD channels, DWORD rate, WORD blockAlign, DWORD bytesPerSec);
// A video chunk whose first word passes (key) or fails the key-frame test of the index rebuild.
std::vector<BYTE> VideoPayload(size_t size, bool key, BYTE fill);
// An Annex B H.264 access unit with an IDR (key) or a non-IDR slice.
std::vector<BYTE> H264Payload(size_t size, bool key);

// 1 video (25 fps, key every `gop`) and 1 PCM audio stream (one 3528-byte chunk per frame), interleaved.
Layout TwoStreamClip(int frames, int gop, IndexKind index);

}  // namespace avitest
