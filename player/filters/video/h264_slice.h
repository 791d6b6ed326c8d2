// H.264 slice headers, picture order counts and the reference picture
// bookkeeping (marking and list building) of frame and field pictures, as
// far as a DXVA decoder needs them.
#pragma once

#include <cstdint>
#include <vector>

#include "player/filters/video/h264_headers.h"

struct H264Slice {
    int nalType = 0, nalRefIdc = 0;
    int firstMb = 0, sliceType = 0;  // slice_type % 5
    int rawSliceType = 0;
    int ppsId = 0, frameNum = 0, fieldPic = 0, bottomField = 0, idrPicId = 0;
    int pocLsb = 0, deltaPocBottom = 0, deltaPoc[2] = {0, 0};
    int redundantPicCnt = 0, directSpatialMvPred = 0;
    int numRefIdxActiveMinus1[2] = {0, 0};
    struct Modification {
        int idc, value;
    };
    std::vector<Modification> modifications[2];
    int lumaLog2WeightDenom = 0, chromaLog2WeightDenom = 0;
    short weights[2][32][3][2] = {};  // [list][ref][Y, Cb, Cr][weight, offset]
    int noOutputOfPriorPics = 0, longTermReference = 0;
    bool adaptiveMarking = false;
    struct Mmco {
        int op, diffPicNumsMinus1, longTermPicNum, longTermFrameIdx, maxLongTermFrameIdxPlus1;
    };
    std::vector<Mmco> mmcos;
    int cabacInitIdc = 0, qpDelta = 0, spForSwitch = 0, qsDelta = 0;
    int disableDeblocking = 0, alphaOffsetDiv2 = 0, betaOffsetDiv2 = 0;
    uint64_t headerBits = 0;  // RBSP bits before the slice data, NAL header excluded
};

// rbsp: the unit after its header byte. False for values out of range or a header cut short.
bool ParseH264SliceHeader(const uint8_t* rbsp, size_t size, int nalType, int nalRefIdc, const H264Sps* sps,
                          const H264Pps* pps, const bool* spsValid, const bool* ppsValid, H264Slice& slice);

// A frame store: a frame or the fields of one frame that are references.
struct H264RefPic {
    enum { kTop = 1, kBottom = 2, kFrame = 3 };
    int surface = -1;
    int frameNum = 0;
    int longTermFrameIdx = 0;
    bool longTerm = false;
    int fields = kFrame;  // the fields marked as reference
    int pocTop = 0, pocBottom = 0;
    // Order count of the marked fields (the smaller of two).
    int Poc() const;
};

// One entry of a reference list: a frame (parity 0) or one field of a frame store.
struct H264ListEntry {
    const H264RefPic* pic = nullptr;
    int parity = 0;  // 0 frame, kTop, kBottom
    bool operator==(const H264ListEntry& o) const { return pic == o.pic && parity == o.parity; }
};

// The decoded reference pictures and the picture order count state.
class H264References {
public:
    void Reset();
    // Order counts of the current picture (frame: top and bottom; a field
    // gets its own count in both).
    void ComputePoc(const H264Sps& sps, const H264Slice& s, int& top, int& bottom);
    // Reference list 0 or 1 of a slice (entries without a picture: none); false
    // when a modification names a picture that does not exist.
    bool BuildList(const H264Sps& sps, const H264Slice& s, int list, int currPoc,
                   std::vector<H264ListEntry>& out) const;
    // Marks the current picture, decoded into surface, as a reference. A
    // second field joins the frame store of its first field.
    void MarkCurrent(const H264Sps& sps, const H264Slice& s, int surface, int pocTop, int pocBottom);
    const std::vector<H264RefPic>& ShortTerm() const { return m_short; }
    const std::vector<H264RefPic>& LongTerm() const { return m_long; }
    bool HadMmco5() const { return m_mmco5; }

private:
    int PicNum(const H264Sps& sps, const H264RefPic& p, int currFrameNum) const;
    // The field picture number of one field of p for the current field.
    int FieldPicNum(const H264Sps& sps, const H264RefPic& p, int parity, const H264Slice& s) const;
    // Operations 1 to 3 when the current picture is a field.
    void MarkFieldMmco(const H264Sps& sps, const H264Slice& s, const H264Slice::Mmco& m);
    H264RefPic* FindPair(const H264Slice& s, int surface, int parity);

    std::vector<H264RefPic> m_short;  // most recent last
    std::vector<H264RefPic> m_long;
    int m_prevPocMsb = 0, m_prevPocLsb = 0;
    int m_prevFrameNumOffset = 0, m_prevFrameNum = 0;
    bool m_mmco5 = false;
    int m_maxLongTermFrameIdx = -1;  // "no long-term frame indices"
};
