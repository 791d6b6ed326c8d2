/*
 * Turns H.264 slice header bits into an H264Slice and keeps the state that later pictures depend
 * on: order counts and the short-term and long-term reference stores. A picture passes through in
 * a fixed order: its header is parsed, ComputePoc derives its order counts from the previous
 * picture's state, BuildList orders the references for each slice, and MarkCurrent then updates
 * the stores. MarkCurrent has to come last, because it can drop the pictures the lists point to
 * and it overwrites the state ComputePoc reads. Whether a picture is a frame or a single field
 * changes the numbering used in nearly every step.
 */
#include "player/filters/video/h264_slice.h"

#include <algorithm>

#include "player/filters/video/bitstream_reader.h"

namespace {

// Reads the explicit weights into s.weights. It relies on numRefIdxActiveMinus1 being final and at
// most 31, since that count drives the loop over the 32 entries of each list.
bool PredWeightTable(BitstreamReader& r, const H264Sps& sps, H264Slice& s)
{
    s.lumaLog2WeightDenom = int(r.Ue());
    if (s.lumaLog2WeightDenom > 7)
        return false;
    if (sps.chromaFormatIdc != 0) {
        s.chromaLog2WeightDenom = int(r.Ue());
        if (s.chromaLog2WeightDenom > 7)
            return false;
    }
    const int lists = s.sliceType == 1 ? 2 : 1;
    for (int l = 0; l < lists; l++) {
        for (int i = 0; i <= s.numRefIdxActiveMinus1[l]; i++) {
            // A reference without its own weight gets 1 << denominator, which is a factor of one:
            // with a denominator of 5 the weight is 32 and 32 / 32 = 1. Its offset stays 0 from
            // the reset in ParseH264SliceHeader.
            s.weights[l][i][0][0] = short(1 << s.lumaLog2WeightDenom);
            s.weights[l][i][1][0] = s.weights[l][i][2][0] = short(1 << s.chromaLog2WeightDenom);
            if (r.Bit()) {
                s.weights[l][i][0][0] = short(r.Se());
                s.weights[l][i][0][1] = short(r.Se());
            }
            if (sps.chromaFormatIdc != 0 && r.Bit()) {
                for (int c = 1; c <= 2; c++) {
                    s.weights[l][i][c][0] = short(r.Se());
                    s.weights[l][i][c][1] = short(r.Se());
                }
            }
            // Checked once per entry, so a truncated table ends here instead of filling the
            // remaining entries from past the end.
            if (r.Overrun())
                return false;
        }
    }
    return true;
}

}  // namespace

// Syntax elements are read strictly in bitstream order, and many are present only under conditions
// set by the SPS, the PPS or earlier fields. One wrongly skipped or extra read shifts everything
// after it. On a false return s is partly filled and must not be used.
bool ParseH264SliceHeader(const uint8_t* rbsp, size_t size, int nalType, int nalRefIdc, const H264Sps* spsById,
                          const H264Pps* ppsById, const bool* spsValid, const bool* ppsValid, H264Slice& s)
{
    BitstreamReader r(rbsp, size);
    // Absent elements keep the defaults set here, and the modification and mmco vectors start
    // empty when the caller reuses a slice object.
    s = H264Slice();
    s.nalType = nalType;
    s.nalRefIdc = nalRefIdc;
    s.firstMb = int(r.Ue());
    s.rawSliceType = int(r.Ue());
    if (s.rawSliceType > 9)
        return false;
    // Types 5 to 9 repeat 0 to 4 with the added promise that all slices of the picture share the
    // type, so 7 becomes 2 (I). After this, 0 is P, 1 is B, 2 is I, 3 is SP and 4 is SI.
    s.sliceType = s.rawSliceType % 5;
    const uint32_t ppsId = r.Ue();
    // The id is tested before it is used as an index into either PPS array.
    if (ppsId > 255 || !ppsValid[ppsId])
        return false;
    s.ppsId = int(ppsId);
    const H264Pps& pps = ppsById[ppsId];
    if (!spsValid[pps.spsId])
        return false;
    const H264Sps& sps = spsById[pps.spsId];
    // Map units cover two macroblock rows when the stream may hold fields, hence the factor 2 -
    // frameMbsOnly: 120 wide and 34 map units high gives 120 * 34 * 2 = 8160 macroblocks.
    if (s.firstMb >= sps.picWidthInMbs * sps.picHeightInMapUnits * (2 - sps.frameMbsOnly))
        return false;
    s.frameNum = int(r.Bits(sps.log2MaxFrameNumMinus4 + 4));
    if (!sps.frameMbsOnly) {
        s.fieldPic = int(r.Bits(1));
        if (s.fieldPic)
            s.bottomField = int(r.Bits(1));
    }
    if (s.fieldPic && s.firstMb >= sps.picWidthInMbs * sps.picHeightInMapUnits)
        return false;  // a field has half the frame's macroblocks
    if (nalType == 5)
        s.idrPicId = int(r.Ue());
    if (sps.pocType == 0) {
        s.pocLsb = int(r.Bits(sps.log2MaxPocLsbMinus4 + 4));
        // Only a frame carries a separate bottom delta; a field has a single order count.
        if (pps.picOrderPresent && !s.fieldPic)
            s.deltaPocBottom = r.Se();
    }
    if (sps.pocType == 1 && !sps.deltaPicOrderAlwaysZero) {
        s.deltaPoc[0] = r.Se();
        if (pps.picOrderPresent && !s.fieldPic)
            s.deltaPoc[1] = r.Se();
    }
    if (pps.redundantPicCntPresent)
        s.redundantPicCnt = int(r.Ue());
    if (s.sliceType == 1)
        s.directSpatialMvPred = int(r.Bits(1));
    // The PPS defaults apply unless the slice overrides them below. They are loaded first so that
    // the range check covers both sources.
    s.numRefIdxActiveMinus1[0] = pps.numRefIdxL0DefaultMinus1;
    s.numRefIdxActiveMinus1[1] = pps.numRefIdxL1DefaultMinus1;
    if (s.sliceType == 0 || s.sliceType == 3 || s.sliceType == 1) {
        if (r.Bit()) {
            s.numRefIdxActiveMinus1[0] = int(r.Ue());
            if (s.sliceType == 1)
                s.numRefIdxActiveMinus1[1] = int(r.Ue());
        }
        if (s.numRefIdxActiveMinus1[0] > 31 || s.numRefIdxActiveMinus1[1] > 31)
            return false;
    }
    // Lists the slice type does not use are set to one entry, so a PPS default cannot leak into
    // later code that reads the counts.
    if (s.sliceType != 1)
        s.numRefIdxActiveMinus1[1] = 0;
    if (s.sliceType == 2 || s.sliceType == 4)
        s.numRefIdxActiveMinus1[0] = 0;
    for (int l = 0; l < (s.sliceType == 1 ? 2 : 1); l++) {
        if (s.sliceType == 2 || s.sliceType == 4)
            break;
        if (r.Bit()) {
            for (;;) {
                const uint32_t idc = r.Ue();
                // Code 3 ends the command list. The size and overrun tests bound the loop on
                // damaged data, where that code may not turn up.
                if (idc == 3)
                    break;
                if (idc > 2 || s.modifications[l].size() > 32 || r.Overrun())
                    return false;
                // Elements of a braced list are evaluated left to right, so the value is read
                // after idc. It is an absolute difference minus 1 for codes 0 and 1 and a
                // long-term picture number for code 2.
                s.modifications[l].push_back({int(idc), int(r.Ue())});
            }
        }
    }
    // A weightedBipredIdc of 2 means implicit weights derived from order counts, so a B slice has
    // a table in its header only for the value 1.
    if ((pps.weightedPred && (s.sliceType == 0 || s.sliceType == 3)) ||
        (pps.weightedBipredIdc == 1 && s.sliceType == 1)) {
        if (!PredWeightTable(r, sps, s))
            return false;
    }
    // Marking syntax exists only in reference pictures. An IDR picture has two flags in place of
    // the operation list, because it empties the stores anyway.
    if (nalRefIdc != 0) {
        if (nalType == 5) {
            s.noOutputOfPriorPics = int(r.Bits(1));
            s.longTermReference = int(r.Bits(1));
        } else if (r.Bit()) {
            s.adaptiveMarking = true;
            for (;;) {
                H264Slice::Mmco m = {int(r.Ue()), 0, 0, 0, 0};
                if (m.op == 0)
                    break;
                if (m.op > 6 || s.mmcos.size() > 66 || r.Overrun())
                    return false;
                // Each operation has its own operands, and operation 3 takes two, in this order:
                // the picture difference, then the long-term index. Operation 5 has none.
                if (m.op == 1 || m.op == 3)
                    m.diffPicNumsMinus1 = int(r.Ue());
                if (m.op == 2)
                    m.longTermPicNum = int(r.Ue());
                if (m.op == 3 || m.op == 6)
                    m.longTermFrameIdx = int(r.Ue());
                if (m.op == 4)
                    m.maxLongTermFrameIdxPlus1 = int(r.Ue());
                s.mmcos.push_back(m);
            }
        }
    }
    if (pps.entropyCodingMode && s.sliceType != 2 && s.sliceType != 4) {
        s.cabacInitIdc = int(r.Ue());
        if (s.cabacInitIdc > 2)
            return false;
    }
    s.qpDelta = r.Se();
    if (s.sliceType == 3 || s.sliceType == 4) {
        if (s.sliceType == 3)
            s.spForSwitch = int(r.Bits(1));
        s.qsDelta = r.Se();
    }
    if (pps.deblockingFilterControlPresent) {
        s.disableDeblocking = int(r.Ue());
        if (s.disableDeblocking > 2)
            return false;
        // With the filter off (1) the offsets are not in the stream and stay 0.
        if (s.disableDeblocking != 1) {
            s.alphaOffsetDiv2 = r.Se();
            s.betaOffsetDiv2 = r.Se();
            if (s.alphaOffsetDiv2 < -6 || s.alphaOffsetDiv2 > 6 || s.betaOffsetDiv2 < -6 || s.betaOffsetDiv2 > 6)
                return false;
        }
    }
    if (pps.numSliceGroupsMinus1 > 0 && pps.sliceGroupMapType >= 3 && pps.sliceGroupMapType <= 5) {
        const int units = sps.picWidthInMbs * sps.picHeightInMapUnits;
        const int rate = pps.sliceGroupChangeRateMinus1 + 1;
        int bits = 0;
        // Finds the width of slice_group_change_cycle, the rounded-up log2 of units / rate + 1
        // with the division rounded up too. For 99 units and a rate of 10 that is 9 + 1 + 1 = 11,
        // so 4 bits. The value is dropped; it is read to keep the position right.
        while ((1 << bits) < units / rate + 1 + (units % rate ? 1 : 0))
            bits++;
        r.Bits(bits);
    }
    if (pps.entropyCodingMode)
        while (!r.ByteAligned() && !r.Overrun())
            r.Bit();  // cabac_alignment_one_bit
    // The lower limit falls by 6 for each extra bit of luma depth: 8-bit video allows 0 to 51,
    // 10-bit video -12 to 51. The overrun test here also catches reads past the end in the steps
    // above that did not check for themselves.
    const int qp = 26 + pps.picInitQpMinus26 + s.qpDelta;
    if (r.Overrun() || qp < -6 * sps.bitDepthLumaMinus8 || qp > 51)
        return false;
    s.headerBits = r.Position();
    return true;
}

void H264References::Reset()
{
    m_short.clear();
    m_long.clear();
    m_prevPocMsb = m_prevPocLsb = 0;
    m_prevFrameNumOffset = m_prevFrameNum = 0;
    m_mmco5 = false;
    m_maxLongTermFrameIdx = -1;
}

// With one field marked, the other count may be just the 0 that MarkCurrent fills in. Taking the
// minimum would then turn a lone top field at 8 into 0.
int H264RefPic::Poc() const
{
    if (fields == kTop)
        return pocTop;
    if (fields == kBottom)
        return pocBottom;
    return std::min(pocTop, pocBottom);
}

// Must run before MarkCurrent for the same picture: m_mmco5 and the m_prev members still describe
// the preceding picture here. Type 0 rebuilds the high part of a truncated counter, type 1 follows
// a repeating pattern of offsets, and type 2 takes the order from frameNum.
void H264References::ComputePoc(const H264Sps& sps, const H264Slice& s, int& top, int& bottom)
{
    const bool idr = s.nalType == 5;
    if (sps.pocType == 0) {
        if (idr || m_mmco5) {
            m_prevPocMsb = 0;
            // After an operation 5, MarkCurrent has already stored the rebased top count in
            // m_prevPocLsb, so it is kept.
            m_prevPocLsb = m_mmco5 ? m_prevPocLsb : 0;
        }
        const int maxLsb = 1 << (sps.log2MaxPocLsbMinus4 + 4);
        int msb = m_prevPocMsb;
        // A jump of half the range or more is taken as a wrap. With maxLsb 16, going from 14 to 2
        // is a drop of 12, so msb grows by 16 and the count is 18 rather than 2. The second branch
        // handles a picture that belongs before the last wrap.
        if (s.pocLsb < m_prevPocLsb && m_prevPocLsb - s.pocLsb >= maxLsb / 2)
            msb += maxLsb;
        else if (s.pocLsb > m_prevPocLsb && s.pocLsb - m_prevPocLsb > maxLsb / 2)
            msb -= maxLsb;
        top = msb + s.pocLsb;
        bottom = s.fieldPic ? top : top + s.deltaPocBottom;
        // Non-reference pictures leave the state alone, so losing one does not disturb later
        // counts.
        if (s.nalRefIdc) {
            m_prevPocMsb = msb;
            m_prevPocLsb = s.pocLsb;
        }
        return;
    }
    const int maxFrameNum = 1 << (sps.log2MaxFrameNumMinus4 + 4);
    int offset;
    if (idr)
        offset = 0;
    else if (m_prevFrameNum > s.frameNum)
        offset = (m_mmco5 ? 0 : m_prevFrameNumOffset) + maxFrameNum;
    else
        offset = m_mmco5 ? 0 : m_prevFrameNumOffset;
    if (sps.pocType == 1) {
        int absFrameNum = sps.numRefFramesInPocCycle ? offset + s.frameNum : 0;
        // A non-reference picture takes the expected count of the preceding frame number and is
        // then moved by offsetForNonRefPic.
        if (s.nalRefIdc == 0 && absFrameNum > 0)
            absFrameNum--;
        int expected = 0;
        if (absFrameNum > 0) {
            int delta = 0;
            for (int i = 0; i < sps.numRefFramesInPocCycle; i++)
                delta += sps.offsetForRefFrame[i];
            // Whole cycles are added first, then the part of the current one. With offsets 4 and 6
            // and absFrameNum 3, cycle is 1 and inCycle is 0, which gives 10 + 4 = 14.
            const int cycle = (absFrameNum - 1) / sps.numRefFramesInPocCycle;
            const int inCycle = (absFrameNum - 1) % sps.numRefFramesInPocCycle;
            expected = cycle * delta;
            for (int i = 0; i <= inCycle; i++)
                expected += sps.offsetForRefFrame[i];
        }
        if (s.nalRefIdc == 0)
            expected += sps.offsetForNonRefPic;
        if (!s.fieldPic) {
            top = expected + s.deltaPoc[0];
            bottom = top + sps.offsetForTopToBottomField + s.deltaPoc[1];
        } else {
            top = bottom = expected + s.deltaPoc[0] + (s.bottomField ? sps.offsetForTopToBottomField : 0);
        }
    } else {
        // Output order equals decoding order here. At offset 0 and frameNum 3 a reference picture
        // gets 6 and a non-reference one 5, which puts it just ahead of the reference with the
        // same number.
        const int t = idr ? 0 : (s.nalRefIdc == 0 ? 2 * (offset + s.frameNum) - 1 : 2 * (offset + s.frameNum));
        top = bottom = t;
    }
    // Types 1 and 2 store this for each picture, reference or not, unlike type 0.
    m_prevFrameNumOffset = offset;
    m_prevFrameNum = s.frameNum;
}

// A stored frameNum above the current one dates from before the wrap and becomes negative, so that
// newer pictures compare higher: with maxFrameNum 16 and current 2, frame 14 becomes -2.
int H264References::PicNum(const H264Sps& sps, const H264RefPic& p, int currFrameNum) const
{
    const int maxFrameNum = 1 << (sps.log2MaxFrameNumMinus4 + 4);
    return p.frameNum > currFrameNum ? p.frameNum - maxFrameNum : p.frameNum;
}

// Fields of the current parity get the odd number. A frame with PicNum 5 gives 11 for the same
// parity and 10 for the opposite one.
int H264References::FieldPicNum(const H264Sps& sps, const H264RefPic& p, int parity, const H264Slice& s) const
{
    const int current = s.bottomField ? H264RefPic::kBottom : H264RefPic::kTop;
    return 2 * PicNum(sps, p, s.frameNum) + (parity == current ? 1 : 0);
}

namespace {

// Fields of the frame stores in order, alternating parity from the current
// field's; when one parity runs out the rest of the other follows.
void AppendFields(const std::vector<const H264RefPic*>& frames, int parity, std::vector<H264ListEntry>& out)
{
    // kFrame is both parity bits, so the XOR leaves the other one: 3 ^ 1 = 2.
    const int other = H264RefPic::kFrame ^ parity;
    std::vector<const H264RefPic*> same, opposite;
    for (const H264RefPic* p : frames) {
        if (p->fields & parity)
            same.push_back(p);
        if (p->fields & other)
            opposite.push_back(p);
    }
    size_t i = 0, j = 0;
    // With same-parity fields of A, B and C but an opposite field of A alone, the result is A
    // same, A opposite, B same, C same. A frame store with both fields marked thus yields two
    // entries.
    for (bool takeSame = true; i < same.size() || j < opposite.size(); takeSame = !takeSame) {
        if ((takeSame && i < same.size()) || j >= opposite.size())
            out.push_back({same[i++], parity});
        else
            out.push_back({opposite[j++], other});
    }
}

void Append(const std::vector<const H264RefPic*>& frames, int parity, std::vector<H264ListEntry>& out)
{
    if (parity) {
        AppendFields(frames, parity, out);
        return;
    }
    for (const H264RefPic* p : frames)
        out.push_back({p, 0});
}

}  // namespace

// Builds the default order first, then applies the slice's reordering commands. The entries point
// into m_short and m_long, so they hold only until Reset or MarkCurrent changes those vectors.
bool H264References::BuildList(const H264Sps& sps, const H264Slice& s, int list, int currPoc,
                               std::vector<H264ListEntry>& out) const
{
    out.clear();
    const int parity = s.fieldPic ? (s.bottomField ? H264RefPic::kBottom : H264RefPic::kTop) : 0;
    // A frame predicts only from frames whose two fields are references; a field from any field.
    std::vector<const H264RefPic*> st, lt;
    for (const H264RefPic& p : m_short)
        if (parity ? p.fields != 0 : p.fields == H264RefPic::kFrame)
            st.push_back(&p);
    for (const H264RefPic& p : m_long)
        if (parity ? p.fields != 0 : p.fields == H264RefPic::kFrame)
            lt.push_back(&p);
    std::sort(lt.begin(), lt.end(), [](auto a, auto b) { return a->longTermFrameIdx < b->longTermFrameIdx; });
    if (s.sliceType == 1) {
        std::vector<const H264RefPic*> before, after;
        // An equal count goes to the earlier group. This can happen when a second field refers to
        // the first field of its own frame.
        for (auto* p : st)
            (p->Poc() <= currPoc ? before : after).push_back(p);
        std::sort(before.begin(), before.end(), [](auto a, auto b) { return a->Poc() > b->Poc(); });
        std::sort(after.begin(), after.end(), [](auto a, auto b) { return a->Poc() < b->Poc(); });
        std::vector<H264ListEntry> l0;
        // List 0 is built even when list 1 is wanted, because the swap below has to compare the
        // two.
        for (int l = 0; l <= list; l++) {
            std::vector<const H264RefPic*> frames = l == 0 ? before : after;
            const auto& second = l == 0 ? after : before;
            frames.insert(frames.end(), second.begin(), second.end());
            out.clear();
            Append(frames, parity, out);
            Append(lt, parity, out);
            if (l == 0)
                l0 = out;
        }
        // If no reference lies after the current picture, both lists come out the same. Swapping
        // gives index 0 of each list a different picture: 8, 4 in list 0 becomes 4, 8 in list 1.
        if (list == 1 && out.size() > 1 && l0 == out)
            std::swap(out[0], out[1]);
    } else {
        // Newest first by wrapped number, since the raw frameNum would misplace pictures from
        // before a wrap. For fields this sorts the frame stores, and AppendFields then splits
        // them.
        std::sort(st.begin(), st.end(),
                  [&](auto a, auto b) { return PicNum(sps, *a, s.frameNum) > PicNum(sps, *b, s.frameNum); });
        Append(st, parity, out);
        Append(lt, parity, out);
    }
    const size_t active = size_t(s.numRefIdxActiveMinus1[list] + 1);
    // Pads with empty entries but does not shorten yet: a picture beyond the active count can
    // still be pulled forward by a command.
    out.resize(std::max(out.size(), active));
    // Reordering commands move the named picture to the next index.
    const int maxFrameNum = 1 << (sps.log2MaxFrameNumMinus4 + 4);
    const int maxPicNum = parity ? 2 * maxFrameNum : maxFrameNum;
    const int currPicNum = parity ? 2 * s.frameNum + 1 : s.frameNum;
    // Each difference is relative to the picture named by the previous short-term command, so this
    // value is carried through the loop. Long-term commands leave it alone.
    int predPicNum = currPicNum;
    size_t index = 0;
    for (const H264Slice::Modification& m : s.modifications[list]) {
        if (index >= active)
            return false;
        H264ListEntry pick;
        if (m.idc < 2) {
            const int absDiff = m.value + 1;
            if (absDiff > maxPicNum)
                return false;
            predPicNum = m.idc == 0 ? predPicNum - absDiff : predPicNum + absDiff;
            // Numbers are kept modulo maxPicNum and then mapped back to the form PicNum returns.
            // With maxFrameNum 16, current frame 1 and a difference of 3, 1 - 3 = -2 wraps to 14;
            // as 14 is above 1, picNum is -2, which is what PicNum gives for frame 14.
            if (predPicNum < 0)
                predPicNum += maxPicNum;
            else if (predPicNum >= maxPicNum)
                predPicNum -= maxPicNum;
            const int picNum = predPicNum > currPicNum ? predPicNum - maxPicNum : predPicNum;
            for (auto* p : st) {
                if (!parity && PicNum(sps, *p, s.frameNum) == picNum)
                    pick = {p, 0};
                for (int f : {H264RefPic::kTop, H264RefPic::kBottom})
                    if (parity && (p->fields & f) && FieldPicNum(sps, *p, f, s) == picNum)
                        pick = {p, f};
            }
        } else {
            for (auto* p : lt) {
                if (!parity && p->longTermFrameIdx == m.value)
                    pick = {p, 0};
                // The value counts fields here: twice the long-term index, plus 1 for the current
                // parity.
                for (int f : {H264RefPic::kTop, H264RefPic::kBottom})
                    if (parity && (p->fields & f) && 2 * p->longTermFrameIdx + (f == parity ? 1 : 0) == m.value)
                        pick = {p, f};
            }
        }
        if (!pick.pic)
            return false;
        // Naming C in the list A, B, C gives C, A, B, C, and the loop below removes the later C.
        // It starts after index, so earlier placements stay and one picture can hold several
        // indices if the commands repeat it.
        out.insert(out.begin() + ptrdiff_t(index), pick);
        for (size_t k = index + 1; k < out.size(); k++)
            if (out[k] == pick) {
                out.erase(out.begin() + ptrdiff_t(k));
                break;
            }
        index++;
    }
    out.resize(active);
    return true;
}

// Finds the store that holds the opposite field of the same frame, and returns null for frame
// pictures. The pointer goes into m_short or m_long and is invalid once that vector grows or
// shrinks.
H264RefPic* H264References::FindPair(const H264Slice& s, int surface, int parity)
{
    if (!s.fieldPic)
        return nullptr;
    for (auto* list : {&m_short, &m_long})
        for (H264RefPic& p : *list)
            if (p.surface == surface && p.frameNum == s.frameNum && p.fields && !(p.fields & parity))
                return &p;
    return nullptr;
}

void H264References::MarkFieldMmco(const H264Sps& sps, const H264Slice& s, const H264Slice::Mmco& m)
{
    const int parity = s.bottomField ? H264RefPic::kBottom : H264RefPic::kTop;
    // Clears one field and removes the store once neither field is left. The callers return right
    // after it, since the erase shifts the indices they loop over.
    auto unmark = [](std::vector<H264RefPic>& list, size_t i, int f) {
        list[i].fields &= ~f;
        if (!list[i].fields)
            list.erase(list.begin() + ptrdiff_t(i));
    };
    if (m.op == 2) {
        for (size_t i = 0; i < m_long.size(); i++)
            for (int f : {H264RefPic::kTop, H264RefPic::kBottom})
                if ((m_long[i].fields & f) &&
                    2 * m_long[i].longTermFrameIdx + (f == parity ? 1 : 0) == m.longTermPicNum) {
                    unmark(m_long, i, f);
                    return;
                }
        return;
    }
    // The current field counts as 2 * frameNum + 1. At frameNum 5 with a coded difference of 0
    // this gives 10, the opposite field of frame 5, so a second field can address its own first
    // field.
    const int picNumX = 2 * s.frameNum + 1 - (m.diffPicNumsMinus1 + 1);
    for (size_t i = 0; i < m_short.size(); i++)
        for (int f : {H264RefPic::kTop, H264RefPic::kBottom}) {
            if (!(m_short[i].fields & f) || FieldPicNum(sps, m_short[i], f, s) != picNumX)
                continue;
            if (m.op == 3) {
                // The index moves to this field; a field pair keeps it for both fields.
                const int surface = m_short[i].surface;
                m_long.erase(std::remove_if(m_long.begin(), m_long.end(),
                                            [&](auto& l) {
                                                return l.longTermFrameIdx == m.longTermFrameIdx && l.surface != surface;
                                            }),
                             m_long.end());
                H264RefPic* joined = nullptr;
                for (H264RefPic& l : m_long)
                    if (l.surface == surface && l.longTermFrameIdx == m.longTermFrameIdx)
                        joined = &l;
                if (joined) {
                    joined->fields |= f;
                } else {
                    // The copy is taken before unmark below, which may erase the element it comes
                    // from.
                    H264RefPic p = m_short[i];
                    p.longTerm = true;
                    p.longTermFrameIdx = m.longTermFrameIdx;
                    p.fields = f;
                    m_long.push_back(p);
                }
            }
            unmark(m_short, i, f);
            return;
        }
}

// Applies the marking to the stores and then adds the current picture. BuildList must be done with
// this picture's slices by now, because stores can be erased or moved here.
void H264References::MarkCurrent(const H264Sps& sps, const H264Slice& s, int surface, int pocTop, int pocBottom)
{
    // Cleared before the early return, so the flag describes the last picture passed in, even a
    // non-reference one.
    m_mmco5 = false;
    if (s.nalRefIdc == 0)
        return;
    const int parity = s.fieldPic ? (s.bottomField ? H264RefPic::kBottom : H264RefPic::kTop) : H264RefPic::kFrame;
    H264RefPic cur;
    cur.surface = surface;
    cur.frameNum = s.frameNum;
    cur.fields = parity;
    cur.pocTop = parity & H264RefPic::kTop ? pocTop : 0;
    cur.pocBottom = parity & H264RefPic::kBottom ? pocBottom : 0;
    // The second field of a reference field joins the first field's frame store.
    auto join = [&](H264RefPic& p) {
        p.fields |= parity;
        if (parity == H264RefPic::kTop)
            p.pocTop = pocTop;
        else
            p.pocBottom = pocBottom;
    };
    if (s.nalType == 5) {
        // Looked up before the clear; otherwise the second field of an IDR frame would wipe out
        // its first field.
        if (H264RefPic* pair = FindPair(s, surface, parity)) {
            join(*pair);
            return;
        }
        m_short.clear();
        m_long.clear();
        if (s.longTermReference) {
            cur.longTerm = true;
            cur.longTermFrameIdx = 0;
            m_maxLongTermFrameIdx = 0;
            m_long.push_back(cur);
        } else {
            m_maxLongTermFrameIdx = -1;
            m_short.push_back(cur);
        }
        return;
    }
    // Taken before the operations run, as they may remove or move the first field.
    const bool second = FindPair(s, surface, parity) != nullptr;
    bool currentLong = false;
    if (s.adaptiveMarking) {
        for (const H264Slice::Mmco& m : s.mmcos) {
            if (s.fieldPic && m.op >= 1 && m.op <= 3) {
                MarkFieldMmco(sps, s, m);
            } else if (m.op == 1 || m.op == 3) {
                // At frameNum 10 with a coded difference of 2 this names picture 7. Operation 3
                // then frees the long-term index from its old holder before the picture takes it,
                // so an index stays with one frame.
                const int picNum = s.frameNum - (m.diffPicNumsMinus1 + 1);
                for (size_t i = 0; i < m_short.size(); i++)
                    if (PicNum(sps, m_short[i], s.frameNum) == picNum ||
                        PicNum(sps, m_short[i], s.frameNum) == picNum + (1 << (sps.log2MaxFrameNumMinus4 + 4))) {
                        H264RefPic p = m_short[i];
                        m_short.erase(m_short.begin() + ptrdiff_t(i));
                        if (m.op == 3) {
                            m_long.erase(
                                std::remove_if(m_long.begin(), m_long.end(),
                                               [&](auto& l) { return l.longTermFrameIdx == m.longTermFrameIdx; }),
                                m_long.end());
                            p.longTerm = true;
                            p.longTermFrameIdx = m.longTermFrameIdx;
                            m_long.push_back(p);
                        }
                        break;
                    }
            } else if (m.op == 2) {
                m_long.erase(std::remove_if(m_long.begin(), m_long.end(),
                                            [&](auto& l) { return l.longTermFrameIdx == m.longTermPicNum; }),
                             m_long.end());
            } else if (m.op == 4) {
                // The coded value is one higher than the limit, so 0 gives -1 and removes every
                // long-term picture.
                m_maxLongTermFrameIdx = m.maxLongTermFrameIdxPlus1 - 1;
                m_long.erase(std::remove_if(m_long.begin(), m_long.end(),
                                            [&](auto& l) { return l.longTermFrameIdx > m_maxLongTermFrameIdx; }),
                             m_long.end());
            } else if (m.op == 5) {
                m_short.clear();
                m_long.clear();
                m_maxLongTermFrameIdx = -1;
                // The rest of the reset waits until after the loop, where the current picture's
                // own counts are rebased.
                m_mmco5 = true;
            } else if (m.op == 6) {
                // Another frame store loses the index; the first field of this frame keeps it.
                m_long.erase(std::remove_if(m_long.begin(), m_long.end(),
                                            [&](auto& l) {
                                                return l.longTermFrameIdx == m.longTermFrameIdx &&
                                                       !(s.fieldPic && l.surface == surface);
                                            }),
                             m_long.end());
                cur.longTerm = true;
                cur.longTermFrameIdx = m.longTermFrameIdx;
                currentLong = true;
            }
        }
    } else if (!second) {
        // Sliding window; the second field of a reference field pair does not move it.
        while (!m_short.empty() && int(m_short.size() + m_long.size()) >= std::max(sps.numRefFrames, 1))
            m_short.erase(m_short.begin());
    }
    if (m_mmco5) {
        // After operation 5 the picture counts as frame 0 and its order counts are shifted so the
        // smaller becomes 0: top 41 and bottom 40 become 1 and 0. ComputePoc continues from these
        // values for the next picture.
        cur.frameNum = 0;
        const int t = parity == H264RefPic::kFrame ? std::min(pocTop, pocBottom)
                                                   : (parity == H264RefPic::kTop ? pocTop : pocBottom);
        cur.pocTop = parity & H264RefPic::kTop ? pocTop - t : 0;
        cur.pocBottom = parity & H264RefPic::kBottom ? pocBottom - t : 0;
        m_prevPocMsb = 0;
        m_prevPocLsb = parity == H264RefPic::kBottom ? 0 : cur.pocTop;
        m_prevFrameNum = 0;
        m_prevFrameNumOffset = 0;
    }
    H264RefPic* pair = m_mmco5 ? nullptr : FindPair(s, surface, parity);
    if (pair && pair->longTerm == currentLong) {
        join(*pair);
    } else {
        if (pair) {
            // The pair's first field is of the other kind: this field stands alone.
            cur.frameNum = pair->frameNum;
        }
        if (currentLong)
            m_long.push_back(cur);
        else
            m_short.push_back(cur);
    }
    // Never more than the stream allows; the oldest short-term one goes first.
    while (!m_short.empty() && int(m_short.size() + m_long.size()) > std::max(sps.numRefFrames, 1))
        m_short.erase(m_short.begin());
}
