// H.264 sequence and picture parameter sets, read from the RBSP. Every value
// is range-checked; a set that fails a check is rejected as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

struct H264Sps {
    int profileIdc = 0, levelIdc = 0, id = 0;
    int chromaFormatIdc = 1, bitDepthLumaMinus8 = 0, bitDepthChromaMinus8 = 0;
    int residualColourTransform = 0;
    bool scalingMatrixPresent = false;
    uint8_t scaling4x4[6][16];  // in zig-zag order as sent
    uint8_t scaling8x8[2][64];
    int log2MaxFrameNumMinus4 = 0, pocType = 0, log2MaxPocLsbMinus4 = 0, deltaPicOrderAlwaysZero = 0;
    int numRefFrames = 0, frameMbsOnly = 1, mbAdaptiveFrameField = 0, direct8x8Inference = 0;
    int picWidthInMbs = 0, picHeightInMapUnits = 0;
    int offsetForNonRefPic = 0, offsetForTopToBottomField = 0, numRefFramesInPocCycle = 0;
    int offsetForRefFrame[255] = {};
    int picStructPresent = 0;  // VUI: pic_struct_present_flag
    int sarNum = 0, sarDen = 0;  // VUI sample aspect ratio; 0 when not given
    int reorderFrames = -1;      // VUI max_num_reorder_frames; -1 when not given
    bool hrdPresent = false;   // picture timing carries the two delays
    int cpbRemovalDelayBits = 24, dpbOutputDelayBits = 24;
};

struct H264Pps {
    int id = 0, spsId = 0;
    int entropyCodingMode = 0, picOrderPresent = 0, numSliceGroupsMinus1 = 0, sliceGroupMapType = 0;
    int sliceGroupChangeRateMinus1 = 0;
    int numRefIdxL0DefaultMinus1 = 0, numRefIdxL1DefaultMinus1 = 0;
    int weightedPred = 0, weightedBipredIdc = 0, picInitQpMinus26 = 0, picInitQsMinus26 = 0;
    int chromaQpIndexOffset = 0, secondChromaQpIndexOffset = 0;
    int deblockingFilterControlPresent = 0, constrainedIntraPred = 0, redundantPicCntPresent = 0;
    int transform8x8Mode = 0;
    bool scalingMatrixPresent = false;
    uint8_t scaling4x4[6][16];
    uint8_t scaling8x8[2][64];
};

// rbsp: the unit after its header byte, emulation prevention removed.
bool ParseH264Sps(const uint8_t* rbsp, size_t size, H264Sps& sps);
bool ParseH264Pps(const uint8_t* rbsp, size_t size, const H264Sps* spsById, H264Pps& pps);

// pic_struct of the picture timing message in an SEI unit (rbsp: after its
// header byte); -1 when it has none.
int H264SeiPicStruct(const uint8_t* rbsp, size_t size, const H264Sps& sps);

// num_ref_frames of the first sequence parameter set in H.264 extradata,
// in start-code form or as an avcC record; -1 when there is none.
int H264SpsRefFrames(const uint8_t* extra, size_t size);
