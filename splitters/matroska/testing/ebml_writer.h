// A small test-side writer of Matroska files: elements, and whole files from a
// list of tracks and clusters, with or without SeekHead and cues.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mkvtest {

using Bytes = std::vector<BYTE>;

Bytes IdBytes(uint32_t id);
Bytes SizeBytes(uint64_t size, int width = 0);  // width 0: shortest
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes El(uint32_t id, const Bytes& data);
Bytes ElUnknown(uint32_t id, const Bytes& data);  // unknown size (all ones, 8 bytes)
Bytes UInt(uint32_t id, uint64_t v);
Bytes Int(uint32_t id, int64_t v);
Bytes Float(uint32_t id, double v);
Bytes Str(uint32_t id, const std::string& s);
inline Bytes Bin(uint32_t id, const Bytes& b)
{
    return El(id, b);
}

enum class Lacing { None = 0, Xiph = 1, Fixed = 2, Ebml = 3 };

struct BlockSpec {
    uint64_t track = 1;
    int16_t time = 0;  // relative to the cluster, in time-code units
    bool key = true;
    std::vector<Bytes> frames;
    Lacing lacing = Lacing::None;
    bool simple = true;     // SimpleBlock, else BlockGroup
    int64_t duration = -1;  // BlockDuration (BlockGroup only) when >= 0
};
// The data of a Block or SimpleBlock element.
Bytes BlockData(const BlockSpec& b);
Bytes BlockElement(const BlockSpec& b);

struct ClusterSpec {
    uint64_t timecode = 0;
    std::vector<BlockSpec> blocks;
    bool unknownSize = false;
    Bytes raw;  // written in place of the blocks when not empty
};

struct TrackSpec {
    uint64_t number = 1;
    uint64_t type = 1;
    std::string codecId = "V_MS/VFW/FOURCC";
    Bytes codecPrivate;
    std::string name, language;
    uint64_t defaultDuration = 0;
    Bytes extra;  // further TrackEntry children (Video, Audio, ContentEncodings ...)
};

struct FileSpec {
    std::string docType = "matroska";
    uint64_t docTypeReadVersion = 2;
    uint64_t timecodeScale = 1000000;
    double duration = 0;  // in time-code units; 0: none written
    std::string title;
    std::vector<TrackSpec> tracks;
    std::vector<ClusterSpec> clusters;
    bool cues = true;
    bool seekHead = true;
    bool tracksAfterClusters = false;
    Bytes chapters;     // a whole Chapters element, written after the clusters
    Bytes attachments;  // a whole Attachments element, written after the clusters
    uint64_t cueTrack = 1;
};

// The file, and where each cluster begins (absolute offsets).
struct Written {
    Bytes bytes;
    std::vector<int64_t> clusterPos;
    int64_t segmentDataPos = 0;
};
Written Write(const FileSpec& f);

// Elements the tests compose.
Bytes VideoElement(uint64_t width, uint64_t height, uint64_t displayWidth = 0, uint64_t displayHeight = 0);
Bytes AudioElement(double rate, uint64_t channels, uint64_t bits = 0);
Bytes CompressionEncoding(uint64_t algo, const Bytes& settings = {}, uint64_t scope = 1);
Bytes BitmapHeader(int width, int height, const char* fourcc, WORD bits = 24);
Bytes ChapterAtom(uint64_t uid, uint64_t startNs, const std::string& name, const Bytes& children = {});
Bytes ChaptersElement(const Bytes& atoms);
Bytes AttachmentsElement(const std::string& name, const std::string& mime, const Bytes& data);

}  // namespace mkvtest
