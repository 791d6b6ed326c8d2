// VC-1 advanced-profile sequence, entry-point, picture and field headers.
#pragma once

#include <cstddef>
#include <cstdint>

struct Vc1Sequence {
    bool valid = false;
    int profile = 0, level = 0, colordiff = 0, postprocFlag = 0, maxCodedWidth = 0, maxCodedHeight = 0;
    int pulldown = 0, interlace = 0, tfcntrFlag = 0, finterpFlag = 0, psf = 0;
    // entry point
    bool entryValid = false;
    int brokenLink = 0, closedEntry = 0, panscanFlag = 0, refdistFlag = 0, loopfilter = 0, fastuvmc = 0;
    int extendedMv = 0, dquant = 0, vstransform = 0, overlap = 0, quantizer = 0, extendedDmv = 0;
    int codedWidth = 0, codedHeight = 0;
};

struct Vc1Picture {
    enum Type { P = 0, B = 1, I = 2, BI = 3, Skipped = 4 };
    int type = I;
    int fcm = 0;         // 0 progressive, 1 frame-interlace, 2 field-interlace
    int tff = 1;         // top field first
    int secondType = I;  // field-interlace: the type of the second field
    int rndctrl = 0;
    int pquant = 1;
    int mvmode = 0;  // 0 1-MV, 1 mixed, 2 1-MV half-pel, 3 1-MV half-pel bilinear
    bool intensityComp = false;
    int lumscale = 32, lumshift = 0;
};

// Parses the unit after a 00 00 01 0F or 00 00 01 0E start code.
bool ParseVc1SequenceHeader(const uint8_t* data, size_t size, Vc1Sequence& seq);
bool ParseVc1EntryPoint(const uint8_t* data, size_t size, Vc1Sequence& seq);
// The frame header after 00 00 01 0D (or at the start of a sample without
// start codes); for a field-interlaced frame, with its first field's header.
bool ParseVc1Picture(const uint8_t* data, size_t size, const Vc1Sequence& seq, Vc1Picture& pic);
// The second field's header after 00 00 01 0C; frame is its frame's picture.
bool ParseVc1SecondField(const uint8_t* data, size_t size, const Vc1Sequence& seq, const Vc1Picture& frame,
                         Vc1Picture& field);
