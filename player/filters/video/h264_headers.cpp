/*
 * Reads H.264 sequence and picture parameter sets bit by bit into plain structs, and pulls a
 * reference frame count out of extradata and a pic_struct out of an SEI unit. The sequence set has
 * to be parsed first: the picture set parser takes its scaling lists, chroma format, bit depth and
 * picture size from it, and the SEI reader needs its HRD delay widths. Both set parsers fill a
 * local struct and copy it out only on success, so a failed call leaves the caller's set as it
 * was. Fields the structs do not keep are still read, because each element's position depends on
 * those before it.
 */
#include "player/filters/video/h264_headers.h"

#include <cstring>

#include "framework/dshow/nal_unit_reader.h"
#include "player/filters/video/bitstream_reader.h"

namespace {

// A weight of 16 is neutral in H.264 scaling, so this list stands for no custom weighting.
const uint8_t kFlat4x4[16] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
// The default tables are in zig-zag order, like the lists in the structs, so they can be copied in
// without reordering.
const uint8_t kDefault4x4Intra[16] = {6, 13, 13, 20, 20, 20, 28, 28, 28, 28, 32, 32, 32, 37, 37, 42};
const uint8_t kDefault4x4Inter[16] = {10, 14, 14, 20, 20, 20, 24, 24, 24, 24, 27, 27, 27, 30, 30, 34};
const uint8_t kDefault8x8Intra[64] = {6,  10, 10, 13, 11, 13, 16, 16, 16, 16, 18, 18, 18, 18, 18, 23,
                                      23, 23, 23, 23, 23, 25, 25, 25, 25, 25, 25, 25, 27, 27, 27, 27,
                                      27, 27, 27, 27, 29, 29, 29, 29, 29, 29, 29, 31, 31, 31, 31, 31,
                                      31, 33, 33, 33, 33, 33, 36, 36, 36, 36, 38, 38, 38, 40, 40, 42};
const uint8_t kDefault8x8Inter[64] = {9,  13, 13, 15, 13, 15, 17, 17, 17, 17, 19, 19, 19, 19, 19, 21,
                                      21, 21, 21, 21, 21, 22, 22, 22, 22, 22, 22, 22, 24, 24, 24, 24,
                                      24, 24, 24, 24, 25, 25, 25, 25, 25, 25, 25, 27, 27, 27, 27, 27,
                                      27, 28, 28, 28, 28, 28, 30, 30, 30, 30, 32, 32, 32, 33, 33, 35};

// One scaling list; false means "use the default" (useDefaultScalingMatrixFlag).
bool ScalingList(BitstreamReader& r, uint8_t* list, int size, bool& bad)
{
    // Each entry is coded as a difference from the one before, starting from 8. Once next becomes
    // 0 no more bits are read and the last value fills the rest: deltas 8 and -16 give 16, then
    // next = 0, so all the entries are 16.
    int last = 8, next = 8;
    for (int j = 0; j < size; j++) {
        if (next != 0) {
            const int delta = r.Se();
            if (delta < -128 || delta > 127) {
                // The true returned here only keeps the caller from copying a default; bad is what
                // makes ScalingMatrix report failure.
                bad = true;
                return true;
            }
            // Adding 256 keeps the left operand of % positive for a negative delta, and the modulo
            // wraps large sums: 250 + 10 gives 4.
            next = (last + delta + 256) % 256;
            // A zero at the very first entry is the signal for the default list, for example a
            // first delta of -8 from the starting 8.
            if (j == 0 && next == 0)
                return false;
        }
        list[j] = uint8_t(next == 0 ? last : next);
        last = list[j];
    }
    return true;
}

// Lists 0-5 (4x4) and 6-7 (8x8) with the fall-back rules; fallback* hold the lists to inherit.
bool ScalingMatrix(BitstreamReader& r, int count8x8, uint8_t s4[6][16], uint8_t s8[2][64], const uint8_t (*fb4)[16],
                   const uint8_t (*fb8)[64])
{
    // Shared by all the lists and never reset, so one bad delta rejects the whole matrix even
    // though the loops run on.
    bool bad = false;
    for (int i = 0; i < 6; i++) {
        // Lists 0 and 3 start the intra and inter groups and inherit from the caller; the others
        // inherit the list just before, so the lists must be filled in ascending order.
        const uint8_t* fallback = i == 0 ? fb4[0] : i == 3 ? fb4[1] : s4[i - 1];
        if (r.Bit()) {
            if (!ScalingList(r, s4[i], 16, bad))
                memcpy(s4[i], i < 3 ? kDefault4x4Intra : kDefault4x4Inter, 16);
        } else {
            memcpy(s4[i], fallback, 16);
        }
    }
    // With count8x8 at 0 the 8x8 lists are left as the caller set them.
    for (int i = 0; i < count8x8 && i < 2; i++) {
        if (r.Bit()) {
            if (!ScalingList(r, s8[i], 64, bad))
                memcpy(s8[i], i == 0 ? kDefault8x8Intra : kDefault8x8Inter, 64);
        } else {
            memcpy(s8[i], fb8[i], 64);
        }
    }
    return !bad;
}

void FlatLists(uint8_t s4[6][16], uint8_t s8[2][64])
{
    for (int i = 0; i < 6; i++)
        memcpy(s4[i], kFlat4x4, 16);
    // The array parameter is really a pointer, so sizeof would not give the size of both lists; it
    // is spelled out instead.
    memset(s8, 16, 2 * 64);
}

// The HRD parameters; gives the widths of the picture timing delays.
void SkipHrd(BitstreamReader& r, H264Sps& s)
{
    // The count is coded minus one. Each entry holds two Exp-Golomb values and a flag, none of
    // them kept.
    const uint32_t count = r.Ue() + 1;
    r.Bits(4);
    r.Bits(4);
    for (uint32_t i = 0; i < count && i < 32 && !r.Overrun(); i++) {
        r.Ue();
        r.Ue();
        r.Bit();
    }
    r.Bits(5);
    // Widths are coded minus one, giving 1 to 32 bits: a coded 23 means 24, which is also the
    // struct's default. When both NAL and VCL parameters are present, the second call overwrites
    // the first.
    s.cpbRemovalDelayBits = int(r.Bits(5)) + 1;
    s.dpbOutputDelayBits = int(r.Bits(5)) + 1;
    r.Bits(5);
}

}  // namespace

bool ParseH264Sps(const uint8_t* rbsp, size_t size, H264Sps& sps)
{
    BitstreamReader r(rbsp, size);
    H264Sps s;
    s.profileIdc = int(r.Bits(8));
    r.Bits(8);
    s.levelIdc = int(r.Bits(8));
    const uint32_t id = r.Ue();
    // Tested while still unsigned, so a huge value cannot turn negative in the cast. The limit
    // also matches the range ParseH264Pps accepts as an index.
    if (id > 31)
        return false;
    s.id = int(id);
    // The struct leaves its lists uninitialised, so they are set here for streams that send no
    // matrix.
    FlatLists(s.scaling4x4, s.scaling8x8);
    const int p = s.profileIdc;
    // Only these profiles carry the chroma format, bit depth and scaling fields. For others, such
    // as main profile 77, reading them would shift everything after; the struct defaults of 4:2:0
    // and 8 bits stand.
    if (p == 100 || p == 110 || p == 122 || p == 244 || p == 44 || p == 83 || p == 86 || p == 118 || p == 128) {
        s.chromaFormatIdc = int(r.Ue());
        if (s.chromaFormatIdc > 3)
            return false;
        if (s.chromaFormatIdc == 3)
            s.residualColourTransform = int(r.Bits(1));
        s.bitDepthLumaMinus8 = int(r.Ue());
        s.bitDepthChromaMinus8 = int(r.Ue());
        if (s.bitDepthLumaMinus8 > 6 || s.bitDepthChromaMinus8 > 6)
            return false;
        r.Bit();  // qpprime_y_zero_transform_bypass_flag
        if (r.Bit()) {
            s.scalingMatrixPresent = true;
            // A sequence set has nothing earlier to inherit from, so its fall-back lists are the
            // defaults.
            const uint8_t fb4[2][16] = {{6, 13, 13, 20, 20, 20, 28, 28, 28, 28, 32, 32, 32, 37, 37, 42},
                                        {10, 14, 14, 20, 20, 20, 24, 24, 24, 24, 27, 27, 27, 30, 30, 34}};
            uint8_t fb8[2][64];
            memcpy(fb8[0], kDefault8x8Intra, 64);
            memcpy(fb8[1], kDefault8x8Inter, 64);
            if (!ScalingMatrix(r, s.chromaFormatIdc == 3 ? 6 : 2, s.scaling4x4, s.scaling8x8, fb4, fb8))
                return false;
        }
    }
    s.log2MaxFrameNumMinus4 = int(r.Ue());
    if (s.log2MaxFrameNumMinus4 > 12)
        return false;
    s.pocType = int(r.Ue());
    if (s.pocType == 0) {
        s.log2MaxPocLsbMinus4 = int(r.Ue());
        if (s.log2MaxPocLsbMinus4 > 12)
            return false;
    } else if (s.pocType == 1) {
        s.deltaPicOrderAlwaysZero = int(r.Bits(1));
        s.offsetForNonRefPic = r.Se();
        s.offsetForTopToBottomField = r.Se();
        const uint32_t n = r.Ue();
        // offsetForRefFrame has 255 entries, so this bound keeps the loop below inside the array.
        if (n > 255)
            return false;
        s.numRefFramesInPocCycle = int(n);
        for (uint32_t i = 0; i < n; i++)
            s.offsetForRefFrame[i] = r.Se();
    } else if (s.pocType != 2) {
        // Type 2 carries no further fields; a type above 2 does not exist in the standard.
        return false;
    }
    const uint32_t refs = r.Ue();
    if (refs > 16)
        return false;
    s.numRefFrames = int(refs);
    r.Bit();  // gaps_in_frame_num_value_allowed_flag
    // Declarators are evaluated left to right, so width is read before height as the syntax
    // requires. Both are coded minus one: a coded 3 is 4 macroblocks, or 64 luma samples.
    const uint32_t w = r.Ue() + 1, h = r.Ue() + 1;
    if (w > 1024 || h > 1024)
        return false;
    s.picWidthInMbs = int(w);
    s.picHeightInMapUnits = int(h);
    s.frameMbsOnly = int(r.Bits(1));
    // The macroblock-adaptive flag is in the stream only when field coding is possible.
    if (!s.frameMbsOnly)
        s.mbAdaptiveFrameField = int(r.Bits(1));
    s.direct8x8Inference = int(r.Bits(1));
    if (r.Bit()) {  // frame cropping
        // The crop offsets are dropped, so the stored picture size is the coded one, not the
        // visible one.
        r.Ue();
        r.Ue();
        r.Ue();
        r.Ue();
    }
    // Set when the data runs out inside the bitstream restriction part, the one place where an
    // overrun does not reject the set.
    bool vuiRestrictionCut = false;
    if (r.Bit()) {  // VUI: the aspect ratio, pic_struct_present_flag and the reordering depth
        if (r.Bit()) {
            static const int kSar[17][2] = {{0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11},  {40, 33},
                                            {24, 11}, {20, 11}, {32, 11}, {80, 33}, {18, 11},  {15, 11},
                                            {64, 33}, {160, 99}, {4, 3},  {3, 2},   {2, 1}};
            // 255 announces an explicit ratio and lower values index the table, so 14 gives 4:3.
            // Values from 17 to 254 leave 0/0, the same as no ratio.
            const uint32_t idc = r.Bits(8);
            if (idc == 255) {
                s.sarNum = int(r.Bits(16));
                s.sarDen = int(r.Bits(16));
            } else if (idc < 17) {
                s.sarNum = kSar[idc][0];
                s.sarDen = kSar[idc][1];
            }
        }
        // Overscan, signal type, chroma location and timing follow; each is read past just to
        // reach the HRD flags.
        if (r.Bit())
            r.Bit();
        if (r.Bit()) {
            r.Bits(4);
            if (r.Bit())
                r.Bits(24);
        }
        if (r.Bit()) {
            r.Ue();
            r.Ue();
        }
        if (r.Bit()) {
            r.Bits(32);
            r.Bits(32);
            r.Bit();
        }
        const bool nal = r.Bit();
        if (nal)
            SkipHrd(r, s);
        const bool vcl = r.Bit();
        if (vcl)
            SkipHrd(r, s);
        s.hrdPresent = nal || vcl;
        // The low-delay flag is in the stream only when at least one HRD was sent.
        if (nal || vcl)
            r.Bit();
        s.picStructPresent = int(r.Bits(1));
        // The rest of the VUI is optional to this decoder: a set cut short
        // after pic_struct_present_flag stays valid without a depth.
        const bool whole = !r.Overrun();
        // The short circuit matters: after an earlier overrun nothing more is read,
        // vuiRestrictionCut stays false and the set is rejected below.
        if (whole && r.Bit()) {  // bitstream_restriction_flag
            r.Bit();
            for (int i = 0; i < 4; i++)
                r.Ue();
            const uint32_t reorder = r.Ue();
            r.Ue();  // max_dec_frame_buffering
            // The depth is kept only if the part was read whole; otherwise reorderFrames stays -1
            // and the set is still accepted.
            if (!r.Overrun() && reorder <= 16)
                s.reorderFrames = int(reorder);
        }
        vuiRestrictionCut = whole && r.Overrun();
    }
    if (r.Overrun() && !vuiRestrictionCut)
        return false;
    sps = s;
    return true;
}

bool ParseH264Pps(const uint8_t* rbsp, size_t size, const H264Sps* spsById, H264Pps& pps)
{
    BitstreamReader r(rbsp, size);
    H264Pps s;
    const uint32_t id = r.Ue(), spsId = r.Ue();
    if (id > 255 || spsId > 31)
        return false;
    s.id = int(id);
    s.spsId = int(spsId);
    // spsById must have 32 entries, and the one named here must already hold its parsed set, since
    // sizes, lists and bit depth are taken from it.
    const H264Sps& sps = spsById[spsId];
    s.entropyCodingMode = int(r.Bits(1));
    s.picOrderPresent = int(r.Bits(1));
    s.numSliceGroupsMinus1 = int(r.Ue());
    if (s.numSliceGroupsMinus1 > 7)
        return false;
    if (s.numSliceGroupsMinus1 > 0) {
        s.sliceGroupMapType = int(r.Ue());
        if (s.sliceGroupMapType > 6)
            return false;
        if (s.sliceGroupMapType == 0) {
            // Map type 0 has one run length per group, hence <=. Type 2 below has two corners for
            // every group but the last, which takes the remaining area, hence <.
            for (int i = 0; i <= s.numSliceGroupsMinus1; i++)
                r.Ue();
        } else if (s.sliceGroupMapType == 2) {
            for (int i = 0; i < s.numSliceGroupsMinus1; i++) {
                r.Ue();
                r.Ue();
            }
        } else if (s.sliceGroupMapType >= 3 && s.sliceGroupMapType <= 5) {
            r.Bit();
            s.sliceGroupChangeRateMinus1 = int(r.Ue());
        } else if (s.sliceGroupMapType == 6) {
            const uint32_t units = r.Ue() + 1;
            // Finds the smallest width that can number all groups: with 3 groups, 1 and 2 are too
            // small and 4 is enough, so 2 bits per map unit.
            int bits = 0;
            while ((1u << bits) < uint32_t(s.numSliceGroupsMinus1 + 1))
                bits++;
            // Bounds the skip by the picture size in the sequence set, so a wild count is rejected
            // before it is used.
            if (units > uint32_t(sps.picWidthInMbs * sps.picHeightInMapUnits * 2 + 1))
                return false;
            r.Skip(uint64_t(units) * uint64_t(bits));
        }
    }
    s.numRefIdxL0DefaultMinus1 = int(r.Ue());
    s.numRefIdxL1DefaultMinus1 = int(r.Ue());
    if (s.numRefIdxL0DefaultMinus1 > 31 || s.numRefIdxL1DefaultMinus1 > 31)
        return false;
    s.weightedPred = int(r.Bits(1));
    s.weightedBipredIdc = int(r.Bits(2));
    s.picInitQpMinus26 = r.Se();
    s.picInitQsMinus26 = r.Se();
    s.chromaQpIndexOffset = r.Se();
    s.deblockingFilterControlPresent = int(r.Bits(1));
    s.constrainedIntraPred = int(r.Bits(1));
    s.redundantPicCntPresent = int(r.Bits(1));
    // The second chroma offset and the lists are optional at the end of the set; these copies are
    // what holds when that tail is absent.
    s.secondChromaQpIndexOffset = s.chromaQpIndexOffset;
    memcpy(s.scaling4x4, sps.scaling4x4, sizeof(s.scaling4x4));
    memcpy(s.scaling8x8, sps.scaling8x8, sizeof(s.scaling8x8));
    s.scalingMatrixPresent = sps.scalingMatrixPresent;
    if (r.MoreRbspData()) {
        s.transform8x8Mode = int(r.Bits(1));
        if (r.Bit()) {
            s.scalingMatrixPresent = true;
            uint8_t base4[2][16], base8[2][64];
            // Fall-back rule B: the sequence's lists when it had any, else the defaults.
            memcpy(base4[0], sps.scalingMatrixPresent ? sps.scaling4x4[0] : kDefault4x4Intra, 16);
            memcpy(base4[1], sps.scalingMatrixPresent ? sps.scaling4x4[3] : kDefault4x4Inter, 16);
            memcpy(base8[0], sps.scalingMatrixPresent ? sps.scaling8x8[0] : kDefault8x8Intra, 64);
            memcpy(base8[1], sps.scalingMatrixPresent ? sps.scaling8x8[1] : kDefault8x8Inter, 64);
            if (!ScalingMatrix(r, s.transform8x8Mode ? (sps.chromaFormatIdc == 3 ? 6 : 2) : 0, s.scaling4x4,
                               s.scaling8x8, base4, base8))
                return false;
        }
        s.secondChromaQpIndexOffset = r.Se();
    }
    // The lower limit widens by 6 per extra luma bit: -26 for 8-bit video, -38 for 10-bit.
    if (r.Overrun() || s.picInitQpMinus26 < -26 - 6 * sps.bitDepthLumaMinus8 || s.picInitQpMinus26 > 25 ||
        s.chromaQpIndexOffset < -12 || s.chromaQpIndexOffset > 12)
        return false;
    pps = s;
    return true;
}

int H264SpsRefFrames(const uint8_t* extra, size_t size)
{
    if (!extra || size < 4)
        return -1;
    Rbsp rbsp;
    H264Sps sps;
    if (extra[0] == 1 && size >= 8) {  // avcC: SPS count at 5, then 16-bit lengths
        // The low five bits hold the count, so 0xE1 means one set. For a length of 0x00 0x19 the
        // unit has 25 bytes, of which 24 follow the header byte.
        const int count = extra[5] & 0x1F;
        size_t pos = 6;
        for (int i = 0; i < count && pos + 2 <= size; i++) {
            const size_t len = size_t(extra[pos]) << 8 | extra[pos + 1];
            pos += 2;
            // A unit needs its header byte and at least one more, and must end within the
            // extradata.
            if (len < 2 || pos + len > size)
                return -1;
            rbsp.Assign(extra + pos + 1, len - 1);
            // A set that does not parse is passed over and the next one is tried.
            if (ParseH264Sps(rbsp.bytes.data(), rbsp.bytes.size(), sps))
                return sps.numRefFrames;
            pos += len;
        }
        return -1;
    }
    // Start codes, or 2-byte lengths as in MPEG2VIDEOINFO sequence headers.
    NalUnitReader reader;
    reader.Init(extra, size, (extra[0] == 0 && extra[1] == 0) ? 0 : 2);
    while (reader.ReadNext()) {
        // Type 7 is a sequence parameter set; the second test drops units with nothing after the
        // header byte, which would make the length below zero or negative.
        if (reader.UnitType() != 7 || reader.DataEnd() <= reader.DataPos() + 1)
            continue;
        rbsp.Assign(extra + reader.DataPos() + 1, reader.DataEnd() - reader.DataPos() - 1);
        if (ParseH264Sps(rbsp.bytes.data(), rbsp.bytes.size(), sps))
            return sps.numRefFrames;
    }
    return -1;
}

int H264SeiPicStruct(const uint8_t* rbsp, size_t size, const H264Sps& sps)
{
    size_t pos = 0;
    // Type and size: a run of 0xFF bytes, each adding 255, then the last byte.
    auto value = [&](int& v) {
        v = 0;
        // The bytes FF FF 05 give 255 + 255 + 5 = 515. The cap on v ends a very long run well
        // before the int could overflow.
        while (pos < size && rbsp[pos] == 0xFF && v < (1 << 20)) {
            v += 0xFF;
            pos++;
        }
        if (pos >= size)
            return false;
        v += rbsp[pos++];
        return true;
    };
    // 0x80 where a message would start is the stop bit with its padding, so no messages remain.
    while (pos < size && rbsp[pos] != 0x80) {
        int type = 0, length = 0;
        // The order of the tests matters: type comes before length in the stream, and size - pos
        // is taken after both have moved pos.
        if (!value(type) || !value(length) || size_t(length) > size - pos)
            return -1;
        if (type == 1) {
            if (!sps.picStructPresent)
                return -1;
            BitstreamReader r(rbsp + pos, size_t(length));
            // The two delays precede pic_struct only when an HRD was sent, with the widths SkipHrd
            // stored.
            if (sps.hrdPresent)
                r.Skip(sps.cpbRemovalDelayBits + sps.dpbOutputDelayBits);
            const int picStruct = int(r.Bits(4));
            // Values 0 to 8 are defined; 9 to 15 are reserved and count as none. The first picture
            // timing message decides the result, even if it is unusable.
            return r.Overrun() || picStruct > 8 ? -1 : picStruct;
        }
        pos += size_t(length);
    }
    return -1;
}
