// MPEG-2 video headers of one assembled picture: the sequence state that
// carries over between pictures, and per picture its coding parameters and
// the positions and headers of its slices. Every offset lies inside the
// buffer parsed; a header cut short or out of range fails the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Mpeg2Sequence {
    bool valid = false;
    int width = 0, height = 0;
    int aspectCode = 0;
    bool mpeg2 = false;
    int chromaFormat = 1;
    bool progressiveSequence = true;
    bool lowDelay = false;  // sequence extension: no B pictures
    // Matrices in zig-zag scan order: intra luma, non-intra luma, intra chroma, non-intra chroma.
    uint8_t matrix[4][64] = {};
    int MbWidth() const { return (width + 15) / 16; }
    // An interlaced sequence codes whole field pairs of macroblock rows.
    int MbHeight() const { return mpeg2 && !progressiveSequence ? 2 * ((height + 31) / 32) : (height + 15) / 16; }
};

struct Mpeg2Slice {
    size_t offset = 0;  // of its 00 00 01 start code, in the parsed buffer
    size_t size = 0;    // up to the next start code or the end
    int verticalPosition = 0;
    int quantiserScaleCode = 0;
    int headerBits = 0;  // slice header bits after the start code, before the first macroblock
};

struct Mpeg2Picture {
    int temporalReference = 0;
    int codingType = 0;  // 1 I, 2 P, 3 B
    int fcode[2][2] = {{15, 15}, {15, 15}};
    int intraDcPrecision = 0;
    int pictureStructure = 3;
    int topFieldFirst = 0, framePredFrameDct = 1, concealmentMotionVectors = 0, qScaleType = 0;
    int intraVlcFormat = 0, alternateScan = 0, repeatFirstField = 0, chroma420Type = 0, progressiveFrame = 1;
    std::vector<Mpeg2Slice> slices;
};

enum class Mpeg2ParseResult { Picture, NoPicture, Damaged };

// Parses the start codes of buf in order, updating seq; Picture when a picture
// header with a valid sequence was found (slices may still be empty).
Mpeg2ParseResult ParseMpeg2Picture(const uint8_t* buf, size_t size, Mpeg2Sequence& seq, Mpeg2Picture& pic);

// The sample aspect ratio the sequence header's aspect code gives (a display
// ratio in MPEG-2, a pel ratio in MPEG-1), reduced; false for a reserved code.
bool Mpeg2SampleAspect(const Mpeg2Sequence& seq, int& num, int& den);

// Position of the next 00 00 01 at or after from, or size when there is none.
size_t FindStartCode(const uint8_t* buf, size_t size, size_t from);

extern const uint8_t kZigzagScan[64];  // scan index -> raster position
