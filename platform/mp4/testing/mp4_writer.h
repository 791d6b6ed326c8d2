// Test-side writer of MP4 and QuickTime files: boxes by hand, or a whole
// movie from a list of tracks and samples, with the layouts the kit must read
// (junk before ftyp, movie header at the end, compressed, 64-bit offsets).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mp4test {

using Bytes = std::vector<uint8_t>;

void PutU8(Bytes& b, uint32_t v);
void PutU16(Bytes& b, uint32_t v);
void PutU32(Bytes& b, uint32_t v);
void PutU64(Bytes& b, uint64_t v);
void PutStr(Bytes& b, const std::string& s);

// A box: type, then the payload, then the children.
struct Box {
    std::string type;
    Bytes payload;
    std::vector<Box> children;

    Box() = default;
    Box(std::string t, Bytes p = {}, std::vector<Box> c = {})
        : type(std::move(t)), payload(std::move(p)), children(std::move(c))
    {}
    Bytes Serialize() const;
};

struct SampleSpec {
    Bytes data;
    uint32_t duration = 1;
    int32_t ctsOffset = 0;
    bool sync = true;
};

struct TrackSpec {
    uint32_t id = 1;
    std::string handler = "vide";
    std::string name;
    std::string language = "und";
    uint32_t timescale = 1000;
    Box entry;  // the sample entry of "stsd"
    std::vector<SampleSpec> samples;
    uint32_t samplesPerChunk = 1;
    bool constantSize = false;            // stsz with one size for all
    uint32_t declaredSampleSize = 0;      // that size when not the first sample's
    bool writeSyncTable = true;           // stss when not every sample is a sync sample
    uint32_t matrixTx = 0, matrixTy = 0;  // 16.16
};

struct MovieSpec {
    uint32_t timescale = 1000;
    std::vector<TrackSpec> tracks;
    std::vector<Box> udta;  // children of moov/udta
    bool ftyp = true;
    size_t junkBefore = 0;
    bool moovFirst = false;
    bool compressMoov = false;
    bool co64 = false;
    uint64_t offsetBias = 0;  // added to every chunk offset (a movie placed further into a larger file)
};

// Sample entries.
Box VisualEntry(const std::string& type, uint16_t width, uint16_t height, std::vector<Box> children = {});
Box SoundEntry(const std::string& type, uint16_t channels, uint16_t bits, uint32_t rate, std::vector<Box> children = {},
               int version = 0, uint32_t samplesPerPacket = 0, uint32_t bytesPerFrame = 0);
// "esds" with one decoder configuration.
Box Esds(uint8_t objectType, uint8_t streamType, const Bytes& decoderInfo, uint32_t avgBitrate = 0);
struct Tx3gStyle {
    uint16_t start = 0, end = 0, fontId = 1;
    uint8_t face = 0, size = 18;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
Box Tx3gEntry(uint32_t displayFlags, int8_t hJust, int8_t vJust, const uint8_t bg[4], const uint16_t box[4],
              const Tx3gStyle& style, const std::vector<std::pair<uint16_t, std::string>>& fonts);
Box Chpl(const std::vector<std::pair<uint64_t, std::string>>& chapters);
Box IlstItem(uint32_t type, const Bytes& value, uint32_t dataType = 1);
Box Meta(std::vector<Box> items);

// The whole file.
Bytes WriteMovie(const MovieSpec& plan);
// Offset of the first byte of sample data inside what WriteMovie produced.
uint64_t MediaDataOffset(const MovieSpec& plan);

}  // namespace mp4test
