/*
 * Decodes H.264 through DXVA: parameter sets and slice headers are parsed here, and the adapter
 * gets picture parameters, scaling lists, bitstream and slice control for each picture.
 * ApplyCodecHeader and DecodeFrame feed ReadParameterSet, whose stored sets the slice parser
 * needs, so a set must arrive before the slices that use it. DecodeFrame groups slices into
 * pictures and hands one picture, or the two fields of one frame, to DecodePicture. That fills
 * m_pp and m_qm, submits the buffers, then updates the reference lists in m_refs and the picture
 * store. FindEarliestPicture later picks stored pictures in display order, using a sort value
 * built from an epoch and the order count.
 */
#include "player/filters/video/h264_dxva_decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "framework/dshow/nal_unit_reader.h"
#include "player/filters/video/bitstream_reader.h"
#include "player/filters/video/mpeg2_headers.h"

namespace {

// Maps a position in the zigzag scan to its raster position in a 4x4 block: entry 2 is 4, the
// first coefficient of the second row.
const uint8_t kZigzag4x4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};

// Builds a sort key that keeps rising when order counts restart. Adding 2^31 makes the low part
// non-negative, so epoch 0 ends at 2^32 - 1 and epoch 1 begins at 2^32. For example, poc -2 gives
// 2147483646 in epoch 0 and 6442450942 in epoch 1.
int64_t CodecValue(int64_t epoch, int poc)
{
    return epoch * (int64_t(1) << 32) + int64_t(poc) + (int64_t(1) << 31);
}

}  // namespace

CH264DxvaDecoder::CH264DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target)
    : CDxvaCodecDecoder(host, kH264, storeSize, target)
{
    // A raw bitstream configuration of 2 means short slice control; with other values
    // DecodePicture also builds the long form, with weights and reference lists.
    m_long = ConfigBitstreamRaw() != 2;
    m_pp.MbsConsecutiveFlag = 1;
    m_pp.ContinuationFlag = 1;
    m_pp.Reserved16Bits = m_host->AdapterVendor() == 0x8086 ? 0x534C : 0;
    // 0xFF marks an entry as unused; a zero would name surface 0.
    for (DXVA_PicEntry_H264& e : m_pp.RefFrameList)
        e.bPicEntry = 0xFF;
    // Holds until ApplyCodecHeader replaces it with the host's value or the one in the header.
    m_nalLengthSize = 4;
}

// Takes a unit with its header byte but without start code or length prefix. A set that fails to
// parse is dropped and an earlier one with the same id stays in force.
void CH264DxvaDecoder::ReadParameterSet(int type, const BYTE* unit, size_t size)
{
    if (size < 2)
        return;
    Rbsp rbsp;
    rbsp.Assign(unit + 1, size - 1);
    if (type == 7) {
        H264Sps sps;
        if (ParseH264Sps(rbsp.bytes.data(), rbsp.bytes.size(), sps)) {
            m_sps[sps.id] = sps;
            m_spsValid[sps.id] = true;
            m_host->OnSequenceHeader(sps.sarNum, sps.sarDen, sps.reorderFrames);
        }
    } else if (type == 8) {
        // A picture set starts with its own id and then the id of its sequence set. The second is
        // read ahead because parsing needs that sequence set; the test against 32 keeps the index
        // inside the tables, and a picture set that comes before its sequence set is ignored.
        BitstreamReader peek(rbsp.bytes.data(), rbsp.bytes.size());
        peek.Ue();
        const uint32_t spsId = peek.Ue();
        H264Pps pps;
        if (spsId < 32 && m_spsValid[spsId] && ParseH264Pps(rbsp.bytes.data(), rbsp.bytes.size(), m_sps, pps)) {
            m_pps[pps.id] = pps;
            m_ppsValid[pps.id] = true;
        }
    }
}

// Reads the parameter sets that come with the media type and settles the length prefix size for
// later samples. It returns S_OK even for an absent or cut-off header, keeping what was read until
// then.
HRESULT CH264DxvaDecoder::ApplyCodecHeader(const BYTE* data, size_t size)
{
    m_nalLengthSize = m_host->NalLengthSize();
    if (!data || size < 4)
        return S_OK;
    if (data[0] == 1 && size >= 7) {  // avcC
        // The low two bits hold the prefix size minus one, so 0xFF gives 4 bytes.
        m_nalLengthSize = (data[4] & 3) + 1;
        size_t pos = 5;
        // Two passes: sequence sets, then picture sets, each led by a count byte. The first count
        // uses only the low five bits, so 0xE1 means one set.
        for (int set = 0; set < 2 && pos < size; set++) {
            const int count = set == 0 ? (data[pos] & 0x1F) : data[pos];
            pos++;
            for (int i = 0; i < count && pos + 2 <= size; i++) {
                const size_t len = size_t(data[pos]) << 8 | data[pos + 1];
                pos += 2;
                // A length that runs past the header ends the reading; sets stored before it
                // remain usable.
                if (pos + len > size)
                    return S_OK;
                if (len)
                    ReadParameterSet(data[pos] & 0x1F, data + pos, len);
                pos += len;
            }
        }
        return S_OK;
    }
    NalUnitReader reader;
    // Without the avcC layout, two leading zero bytes are taken as a start code, otherwise units
    // carry 2-byte lengths. This choice is local to the header: m_nalLengthSize keeps the host's
    // value.
    reader.Init(data, size, (data[0] == 0 && data[1] == 0) ? 0 : 2);
    while (reader.ReadNext())
        if (reader.DataEnd() > reader.DataPos())
            ReadParameterSet(reader.UnitType(), data + reader.DataPos(), reader.DataEnd() - reader.DataPos());
    return S_OK;
}

// Gives the surface index for a reference list entry. The picture must match m_pp.RefFrameList in
// both surface and frame number, so FillRefFrameList has to run first. A null picture gives 0xFF,
// and one that is not in the list gives 127.
BYTE CH264DxvaDecoder::SurfaceOfRef(const H264RefPic* p) const
{
    if (!p)
        return 0xFF;
    for (int i = 0; i < 16; i++)
        if (m_pp.RefFrameList[i].bPicEntry != 0xFF && m_pp.RefFrameList[i].Index7Bits == p->surface &&
            m_pp.FrameNumList[i] == (p->longTerm ? p->longTermFrameIdx : p->frameNum))
            return BYTE(p->surface);
    return 127;
}

// Rebuilds the 16 reference entries from m_refs, short-term pictures first and long-term ones
// after them. Everything is cleared beforehand so that nothing from the previous picture survives
// in unused entries.
void CH264DxvaDecoder::FillRefFrameList()
{
    for (int i = 0; i < 16; i++) {
        m_pp.RefFrameList[i].bPicEntry = 0xFF;
        m_pp.FieldOrderCntList[i][0] = m_pp.FieldOrderCntList[i][1] = 0;
        m_pp.FrameNumList[i] = 0;
    }
    m_pp.UsedForReferenceFlags = 0;
    int i = 0;
    for (const auto* list : {&m_refs.ShortTerm(), &m_refs.LongTerm()})
        for (const H264RefPic& p : *list) {
            // This leaves the inner loop only, but i stays at 16, so the second list stops at once
            // too.
            if (i >= 16)
                break;
            m_pp.RefFrameList[i].Index7Bits = UCHAR(p.surface);
            m_pp.RefFrameList[i].AssociatedFlag = p.longTerm;
            // A field that is not held as a reference gets order count 0.
            m_pp.FieldOrderCntList[i][0] = p.fields & H264RefPic::kTop ? p.pocTop : 0;
            m_pp.FieldOrderCntList[i][1] = p.fields & H264RefPic::kBottom ? p.pocBottom : 0;
            // Each entry owns two bits, one per field: entry 3 uses bits 6 and 7.
            m_pp.UsedForReferenceFlags |= UINT(p.fields) << (2 * i);
            m_pp.FrameNumList[i] = USHORT(p.longTerm ? p.longTermFrameIdx : p.frameNum);
            i++;
        }
}

// Copies the stream's settings into m_pp and m_qm. Impossible dimensions are refused before
// anything is changed. The surface index is left at 0 here, because DecodePicture learns it only
// from OpenFrame.
bool CH264DxvaDecoder::FillPictureParams(const H264Sps& sps, const H264Pps& pps, const H264Slice& s, int pocTop,
                                         int pocBottom)
{
    if (sps.picWidthInMbs <= 0 || sps.picHeightInMapUnits <= 0)
        return false;
    m_pp.wFrameWidthInMbsMinus1 = USHORT(sps.picWidthInMbs - 1);
    // Map units cover two macroblock rows when the stream may hold fields: 34 units with
    // frameMbsOnly 0 give 2 * 34 - 1 = 67, a frame of 68 rows.
    m_pp.wFrameHeightInMbsMinus1 = USHORT((2 - sps.frameMbsOnly) * sps.picHeightInMapUnits - 1);
    m_pp.CurrPic.bPicEntry = 0;
    m_pp.num_ref_frames = UCHAR(sps.numRefFrames);
    m_pp.field_pic_flag = s.fieldPic;
    m_pp.MbaffFrameFlag = sps.mbAdaptiveFrameField && !s.fieldPic;
    m_pp.residual_colour_transform_flag = sps.residualColourTransform;
    m_pp.sp_for_switch_flag = s.spForSwitch;
    m_pp.chroma_format_idc = sps.chromaFormatIdc;
    m_pp.RefPicFlag = s.nalRefIdc != 0;
    m_pp.constrained_intra_pred_flag = pps.constrainedIntraPred;
    m_pp.weighted_pred_flag = pps.weightedPred;
    m_pp.weighted_bipred_idc = pps.weightedBipredIdc;
    m_pp.MbsConsecutiveFlag = 1;
    m_pp.frame_mbs_only_flag = sps.frameMbsOnly;
    m_pp.transform_8x8_mode_flag = pps.transform8x8Mode;
    // levelIdc is ten times the level, so this is set from level 3.1 upwards.
    m_pp.MinLumaBipredSize8x8Flag = sps.levelIdc > 30;
    m_pp.IntraPicFlag = s.sliceType == 2 || s.sliceType == 4;
    m_pp.bit_depth_luma_minus8 = UCHAR(sps.bitDepthLumaMinus8);
    m_pp.bit_depth_chroma_minus8 = UCHAR(sps.bitDepthChromaMinus8);
    // A field has its own order count only.
    m_pp.CurrFieldOrderCnt[0] = !s.fieldPic || !s.bottomField ? pocTop : 0;
    m_pp.CurrFieldOrderCnt[1] = !s.fieldPic || s.bottomField ? pocBottom : 0;
    m_pp.pic_init_qs_minus26 = CHAR(pps.picInitQsMinus26);
    m_pp.chroma_qp_index_offset = CHAR(pps.chromaQpIndexOffset);
    m_pp.second_chroma_qp_index_offset = CHAR(pps.secondChromaQpIndexOffset);
    m_pp.ContinuationFlag = 1;
    m_pp.pic_init_qp_minus26 = CHAR(pps.picInitQpMinus26);
    m_pp.num_ref_idx_l0_active_minus1 = UCHAR(pps.numRefIdxL0DefaultMinus1);
    m_pp.num_ref_idx_l1_active_minus1 = UCHAR(pps.numRefIdxL1DefaultMinus1);
    m_pp.frame_num = USHORT(s.frameNum);
    m_pp.log2_max_frame_num_minus4 = UCHAR(sps.log2MaxFrameNumMinus4);
    m_pp.pic_order_cnt_type = UCHAR(sps.pocType);
    m_pp.log2_max_pic_order_cnt_lsb_minus4 = UCHAR(sps.log2MaxPocLsbMinus4);
    m_pp.delta_pic_order_always_zero_flag = UCHAR(sps.deltaPicOrderAlwaysZero);
    m_pp.direct_8x8_inference_flag = UCHAR(sps.direct8x8Inference);
    m_pp.entropy_coding_mode_flag = UCHAR(pps.entropyCodingMode);
    m_pp.pic_order_present_flag = UCHAR(pps.picOrderPresent);
    m_pp.num_slice_groups_minus1 = UCHAR(pps.numSliceGroupsMinus1);
    m_pp.slice_group_map_type = UCHAR(pps.sliceGroupMapType);
    m_pp.deblocking_filter_control_present_flag = UCHAR(pps.deblockingFilterControlPresent);
    m_pp.redundant_pic_cnt_present_flag = UCHAR(pps.redundantPicCntPresent);
    m_pp.slice_group_change_rate_minus1 = USHORT(pps.sliceGroupChangeRateMinus1);
    FillRefFrameList();

    // The parsed lists are in zigzag order, which is copied as it stands except for one adapter
    // vendor, whose lists are written in raster order. There, 4x4 entry 2 goes to position 4.
    const bool raster = m_host->AdapterVendor() == 0x1002;
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 16; j++)
            m_qm.bScalingLists4x4[i][raster ? kZigzag4x4[j] : j] = pps.scaling4x4[i][j];
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 64; j++)
            m_qm.bScalingLists8x8[i][raster ? kZigzagScan[j] : j] = pps.scaling8x8[i][j];
    return true;
}

// Works in two stages: the whole sample is scanned first, then its first picture is decoded.
// S_FALSE means that the sample gave no decoded picture.
HRESULT CH264DxvaDecoder::DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    // Parameter sets and slices of the access unit; every unit lies inside the sample.
    std::vector<SliceUnit> slices;
    std::vector<size_t> pictures;  // index of each picture's first slice
    std::vector<std::pair<size_t, size_t>> sei;
    NalUnitReader reader;
    reader.Init(data, size, m_nalLengthSize);
    bool damaged = false;
    Rbsp rbsp;
    while (reader.ReadNext()) {
        const size_t pos = reader.DataPos(), end = reader.DataEnd();
        if (end <= pos || end > size)
            continue;
        const int type = reader.UnitType();
        // Stored at once, so that slices later in the same sample are parsed against the new sets.
        if (type == 7 || type == 8) {
            ReadParameterSet(type, data + pos, end - pos);
        } else if (type == 6 && slices.empty()) {
            // Only units ahead of the first slice are kept, as ranges without the header byte.
            // They are parsed after the scan, since the sequence set they depend on is known only
            // through a slice.
            sei.push_back({pos + 1, end});
        } else if (type == 1 || type == 5) {
            SliceUnit u;
            u.data = pos;
            u.size = end - pos;
            rbsp.Assign(data + pos + 1, u.size - 1);
            if (!ParseH264SliceHeader(rbsp.bytes.data(), rbsp.bytes.size(), type, reader.RefIdc(), m_sps, m_pps,
                                      m_spsValid, m_ppsValid, u.header)) {
                // The scan goes on after a bad slice, so parameter sets further on are still
                // stored.
                damaged = true;
                continue;
            }
            // Bits before the slice data counted in the escaped unit, its header byte included.
            const size_t bytes = rbsp.PayloadOffset(size_t(u.header.headerBits / 8));
            // The 8 is the unit's header byte. A 45-bit slice header is 5 bytes and 5 bits: with
            // no escape byte before that point the result is 8 + 40 + 5 = 53, with one escape byte
            // it is 61.
            u.header.headerBits = 8 + uint64_t(bytes) * 8 + (u.header.headerBits & 7);
            // The start of the current picture supplies the fields that must stay equal, the
            // latest slice supplies the macroblock address that must rise.
            if (slices.empty() || NewPicture(slices[pictures.back()].header, slices.back().header, u.header))
                pictures.push_back(slices.size());
            slices.push_back(u);
        }
    }
    // One unreadable slice header discards the whole sample. When the first parsed slice has
    // nalRefIdc 0, decoding goes on with the next sample, because no other picture predicts from
    // the lost one.
    if (slices.empty() || damaged) {
        if (damaged && (slices.empty() || slices[0].header.nalRefIdc))
            m_waitForKeyFrame = true;  // pictures that predict from the lost one would be wrong
        return S_FALSE;
    }
    // An end marker, so that pictures[k + 1] - pictures[k] is the slice count of the last picture
    // too. Eight slices in two equal fields give {0, 4, 8}.
    pictures.push_back(slices.size());
    // Only the first picture of a sample is decoded, and the second field of its frame with it.
    const H264Slice& first = slices[0].header;
    size_t count = 1;
    // More than two entries means at least two pictures, as the end marker is one of them.
    if (pictures.size() > 2) {
        const H264Slice& next = slices[pictures[1]].header;
        if (first.fieldPic && next.fieldPic && next.bottomField != first.bottomField &&
            next.frameNum == first.frameNum && next.nalType != 5)
            count = 2;
    }
    // Picture timing of the first picture; it also names the picture's structure.
    m_picStruct = -1;
    for (const auto& [from, to] : sei) {
        rbsp.Assign(data + from, to - from);
        const H264Sps& sps = m_sps[m_pps[first.ppsId].spsId];
        // The first message that yields a value wins; -1 remains if none does, and DecodePicture
        // then derives the structure from the slice.
        if (m_picStruct < 0)
            m_picStruct = H264SeiPicStruct(rbsp.bytes.data(), rbsp.bytes.size(), sps);
    }
    HRESULT hr = S_FALSE;
    for (size_t k = 0; k < count; k++) {
        hr = DecodePicture(data, &slices[pictures[k]], pictures[k + 1] - pictures[k], start, stop);
        // The second field is not tried unless the first returned S_OK; S_FALSE stops the loop as
        // well.
        if (hr != S_OK)
            break;
    }
    return hr;
}

// Tells whether a slice opens another picture. Addresses rise within a picture, so first
// macroblocks 0, 40, 80, 0 put the fourth slice in a new one; a change of field, frame number or
// unit type does the same.
bool CH264DxvaDecoder::NewPicture(const H264Slice& first, const H264Slice& last, const H264Slice& s)
{
    return s.firstMb <= last.firstMb || s.fieldPic != first.fieldPic || s.bottomField != first.bottomField ||
           s.frameNum != first.frameNum || s.nalType != first.nalType;
}

// Compares with the values DecodePicture saved for the last unpaired field, so the answer counts
// only while m_pendingField is not negative. A type 5 slice never pairs, because it restarts the
// references.
bool CH264DxvaDecoder::PairsWithPendingField(const H264Slice& s) const
{
    return s.fieldPic && s.frameNum == m_pendingFrameNum && s.bottomField != m_pendingBottom && s.nalType != 5;
}

// Decodes one frame or field. Order matters: the parameters and lists are filled from m_refs
// before MarkCurrent, so they describe the references as they were before this picture. The checks
// that return S_FALSE come before OpenFrame, so they leave no surface open.
HRESULT CH264DxvaDecoder::DecodePicture(const BYTE* data, const SliceUnit* slices, size_t count, REFERENCE_TIME start,
                                        REFERENCE_TIME stop)
{
    const H264Slice& first = slices[0].header;
    const H264Pps& pps = m_pps[first.ppsId];
    const H264Sps& sps = m_sps[pps.spsId];
    const bool field = first.fieldPic != 0;
    if (m_pendingField >= 0 && !PairsWithPendingField(first)) {
        // A field without its second field is shown on its own.
        if (StorePendingField(m_pendingReference, m_pendingCodingType))
            PresentNextPicture();
    }
    // Evaluated after the unpaired field has been dealt with, so that a leftover field is not
    // taken for the first half of this frame.
    const bool secondField = m_pendingField >= 0;
    const int refs = sps.numRefFrames;
    // Sets how many pictures FindEarliestPicture holds back for reordering, from 3 to 8: 2
    // reference frames give 3, 5 give 5 and 16 give 8.
    m_maxWaiting = refs < 4 ? 3 : refs <= 7 ? refs : 8;
    bool intra = true;
    for (size_t n = 0; n < count; n++)
        intra = intra && (slices[n].header.sliceType == 2 || slices[n].header.sliceType == 4);
    if (m_waitForKeyFrame && !intra)
        return S_FALSE;

    if (first.nalType == 5) {
        // Order counts restart: what waits goes out first.
        Drain();
        m_refs.Reset();
        // Puts this picture and its successors after everything from before the restart, however
        // small their order counts are.
        m_epoch++;
    }
    int pocTop = 0, pocBottom = 0;
    m_refs.ComputePoc(sps, first, pocTop, pocBottom);
    const int poc = std::min(pocTop, pocBottom);
    // The count is halved for a field: 120 * 34 * 2 is 8160 for a frame and 4080 for one of its
    // fields.
    m_macroblocks = sps.picWidthInMbs * sps.picHeightInMapUnits * (2 - sps.frameMbsOnly) / (field ? 2 : 1);
    if (!FillPictureParams(sps, pps, first, pocTop, pocBottom))
        return S_FALSE;

    // The bitstream: each slice with a start code, then padding to 128 bytes.
    std::vector<BYTE> bitstream;
    std::vector<DXVA_Slice_H264_Short> shortSlices;
    std::vector<DXVA_Slice_H264_Long> longSlices;
    for (size_t n = 0; n < count; n++) {
        const SliceUnit& u = slices[n];
        // Location and size include the 3-byte start code. Units of 100 and 50 bytes become 103
        // bytes at offset 0 and 53 bytes at offset 103.
        DXVA_Slice_H264_Short ss = {UINT(bitstream.size()), UINT(u.size + 3), 0};
        shortSlices.push_back(ss);
        bitstream.insert(bitstream.end(), {0, 0, 1});
        bitstream.insert(bitstream.end(), data + u.data, data + u.data + u.size);
        if (!m_long)
            continue;
        DXVA_Slice_H264_Long ls = {};
        ls.BSNALunitDataLocation = ss.BSNALunitDataLocation;
        ls.SliceBytesInBuffer = ss.SliceBytesInBuffer;
        ls.slice_id = USHORT(n);
        // Without a complete reference list the picture is given up, and decoding waits for an
        // intra picture.
        if (!FillLongSlice(sps, u.header, poc, ls)) {
            m_waitForKeyFrame = true;
            return S_FALSE;
        }
        if (!longSlices.empty()) {
            const USHORT mbs = USHORT(u.header.firstMb - longSlices.back().first_mb_in_slice);
            longSlices.back().NumMbsForSlice = mbs;
            ls.NumMbsForSlice = mbs;
        }
        longSlices.push_back(ls);
    }
    // Gives 1 to 128 bytes, never 0: 300 bytes get 84 more and 256 get 128, both ending at 384.
    // The padding is counted in the last slice, so the slice sizes add up to the whole buffer.
    const size_t pad = 128 - bitstream.size() % 128;
    bitstream.insert(bitstream.end(), pad, 0);
    shortSlices.back().SliceBytesInBuffer += UINT(pad);
    if (m_long) {
        longSlices.back().SliceBytesInBuffer += UINT(pad);
        if (longSlices.size() == 1)
            longSlices[0].NumMbsForSlice = USHORT(m_macroblocks);
    }

    int surface = -1;
    IMediaSample* sample = nullptr;
    HRESULT hr = OpenFrame(start, stop, surface, sample);
    if (FAILED(hr))
        return hr;
    // Only now is the surface known. The flag beside the index marks a bottom field and stays 0
    // for frames.
    m_pp.CurrPic.Index7Bits = UCHAR(surface);
    m_pp.CurrPic.AssociatedFlag = field && first.bottomField;
    m_pp.StatusReportFeedbackNumber++;
    hr = QueueExecuteBuffer(kDxvaPictureParameters, sizeof(m_pp), &m_pp);
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaInverseQuantMatrix, sizeof(m_qm), &m_qm);
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaBitstream, bitstream.size(), bitstream.data());
    if (SUCCEEDED(hr))
        hr = m_long ? QueueExecuteBuffer(kDxvaSliceControl, longSlices.size() * sizeof(DXVA_Slice_H264_Long),
                                         longSlices.data())
                    : QueueExecuteBuffer(kDxvaSliceControl, shortSlices.size() * sizeof(DXVA_Slice_H264_Short),
                                         shortSlices.data());
    // Called even when a buffer failed, with the error passed in, so that each successful
    // OpenFrame is matched by a FinishFrame.
    hr = FinishFrame(surface, sample, hr);
    if (FAILED(hr))
        return hr;

    m_refs.MarkCurrent(sps, first, surface, pocTop, pocBottom);
    // Taken from the lists after marking, not from nalRefIdc, so it reflects what m_refs really
    // kept.
    bool reference = false;
    for (const auto* list : {&m_refs.ShortTerm(), &m_refs.LongTerm()})
        for (const H264RefPic& p : *list)
            reference = reference || p.surface == surface;
    // 1 stands for top, 2 for bottom and 3 for a frame. Picture timing overrides this where
    // present, and the field shown first decides: value 5, top-bottom-top, gives 1. The table
    // takes 0 to 8 only.
    int structure = field ? (first.bottomField ? 2 : 1) : 3;
    if (m_picStruct >= 0) {
        static const int kStructure[9] = {3, 1, 2, 1, 2, 1, 2, 3, 3};
        structure = kStructure[m_picStruct];
    }
    // Saved before StorePicture is given the second field's value for the same surface; below, the
    // smaller one is put back. Fields with order counts 8 and 9 leave the frame at 8.
    const int64_t pendingValue = secondField ? m_store[size_t(surface)].codecValue : 0;
    const bool stored = StorePicture(surface, sample, reference, start, stop, field, structure, first.sliceType,
                                     CodecValue(m_epoch, poc));
    // A picture not yet stored is a first field; these values let the next call recognise its
    // partner or store it alone.
    if (!stored) {
        m_pendingFrameNum = first.frameNum;
        m_pendingBottom = first.bottomField;
        m_pendingReference = reference;
        m_pendingCodingType = first.sliceType;
    } else if (secondField) {
        // The frame is shown by the earlier of its two fields.
        m_store[size_t(surface)].codecValue = std::min(pendingValue, CodecValue(m_epoch, poc));
    }
    // Raised after this picture's own sort value was formed, so the picture itself still belongs
    // to the old epoch.
    if (m_refs.HadMmco5())
        m_epoch++;  // later pictures count from zero again
    // One time per frame, so the second field adds none. Inserting at the upper bound keeps the
    // queue sorted, and equal times are both kept.
    if (!secondField && start != INT64_MIN && start >= 0)
        m_pendingTimes.insert(std::upper_bound(m_pendingTimes.begin(), m_pendingTimes.end(), start), start);
    // Stored references that the stream no longer uses can go once shown.
    for (int i = 0; i < int(m_store.size()); i++) {
        // The current surface is skipped, since its reference state was settled just above.
        if (!m_store[size_t(i)].reference || i == surface)
            continue;
        bool used = false;
        for (const auto* list : {&m_refs.ShortTerm(), &m_refs.LongTerm()})
            for (const H264RefPic& p : *list)
                used = used || p.surface == i;
        if (!used)
            ReleaseReference(i);
    }
    // Cleared only here, so a picture that failed on the way does not end the wait.
    m_waitForKeyFrame = false;
    return stored ? PresentNextPicture() : S_OK;
}

// Fills the parts of the long slice entry that come from the slice header and the reference lists;
// the caller supplies location, size, number and macroblock count. Returns false if a list cannot
// be built.
bool CH264DxvaDecoder::FillLongSlice(const H264Sps& sps, const H264Slice& h, int poc, DXVA_Slice_H264_Long& ls)
{
    ls.first_mb_in_slice = USHORT(h.firstMb);
    // Relies on DecodeFrame having converted headerBits to count escape bytes and the unit's
    // header byte.
    ls.BitOffsetToSliceData = USHORT(h.headerBits);
    ls.slice_type = UCHAR(h.rawSliceType);
    ls.luma_log2_weight_denom = UCHAR(h.lumaLog2WeightDenom);
    ls.chroma_log2_weight_denom = UCHAR(h.chromaLog2WeightDenom);
    ls.num_ref_idx_l0_active_minus1 = UCHAR(h.numRefIdxActiveMinus1[0]);
    ls.num_ref_idx_l1_active_minus1 = UCHAR(h.numRefIdxActiveMinus1[1]);
    ls.slice_alpha_c0_offset_div2 = CHAR(h.alphaOffsetDiv2);
    ls.slice_beta_offset_div2 = CHAR(h.betaOffsetDiv2);
    // Copied as one block, so h.weights must have the same layout and element size as the driver
    // structure.
    memcpy(ls.Weights, h.weights, sizeof(ls.Weights));
    ls.slice_qs_delta = CHAR(h.qsDelta);
    ls.slice_qp_delta = CHAR(h.qpDelta);
    ls.redundant_pic_cnt = UCHAR(h.redundantPicCnt);
    ls.direct_spatial_mv_pred_flag = UCHAR(h.directSpatialMvPred);
    ls.cabac_init_idc = UCHAR(h.cabacInitIdc);
    ls.disable_deblocking_filter_idc = UCHAR(h.disableDeblocking);
    memset(ls.RefPicList, 0xFF, sizeof(ls.RefPicList));
    for (int l = 0; l < 2; l++) {
        if ((l == 0 && (h.sliceType == 2 || h.sliceType == 4)) || (l == 1 && h.sliceType != 1))
            continue;
        std::vector<H264ListEntry> list;
        if (!m_refs.BuildList(sps, h, l, poc, list))
            return false;
        // The top bit selects the bottom field: surface 5 is written as 0x05, or as 0x85 for its
        // bottom field.
        for (size_t i = 0; i < list.size() && i < 32; i++)
            ls.RefPicList[l][i].bPicEntry =
                BYTE(SurfaceOfRef(list[i].pic) | (list[i].parity == H264RefPic::kBottom ? 0x80 : 0));
    }
    return true;
}

// Picks the waiting picture with the lowest sort value and settles its times. It returns -1 until
// more than m_maxWaiting pictures wait: with a limit of 3, the fourth releases one. Choosing a
// picture consumes a pending time and moves m_lastOutputStop, so a call is not a mere query.
int CH264DxvaDecoder::FindEarliestPicture()
{
    int waiting = 0, best = -1;
    for (int i = 0; i < int(m_store.size()); i++) {
        const PictureStoreEntry& e = m_store[size_t(i)];
        if (!e.inUse || e.displayed)
            continue;
        waiting++;
        if (best < 0 || e.codecValue < m_store[size_t(best)].codecValue)
            best = i;
    }
    if (best < 0 || waiting <= m_maxWaiting)
        return -1;
    PictureStoreEntry& e = m_store[size_t(best)];
    const REFERENCE_TIME avg = m_host->AverageFrameDuration();
    if (m_host->ReorderTimestamps()) {
        // Input times come in decode order; pictures leave in display order, so
        // each takes the earliest time not yet given out.
        if (!m_pendingTimes.empty()) {
            // The queue is sorted, so its front is the earliest. Input times 0, 40 and 80 for
            // pictures decoded as I, P, B go out as I 0, B 40, P 80.
            e.start = m_pendingTimes.front();
            m_pendingTimes.pop_front();
        } else {
            e.start = m_lastOutputStop;
        }
        e.stop = e.start + avg;
    } else if (e.start == INT64_MIN || e.start < 0) {
        // A picture without a usable time follows directly on the one before it.
        e.start = m_lastOutputStop;
        e.stop = e.start + avg;
    } else {
        // The picture keeps its own time, which is taken off the queue so that used times do not
        // pile up there.
        auto it = std::find(m_pendingTimes.begin(), m_pendingTimes.end(), e.start);
        if (it != m_pendingTimes.end())
            m_pendingTimes.erase(it);
    }
    m_lastOutputStop = e.stop;
    return best;
}

// The leftover field has to be stored first, or the search would not see it.
int CH264DxvaDecoder::NextToDrain()
{
    StorePendingField(m_pendingReference, m_pendingCodingType);  // a last field without its pair
    return FindEarliestPicture();
}

// Forgets what was waiting, as needed after a jump in the stream. Marking entries as displayed
// keeps FindEarliestPicture from choosing them. m_epoch is not reset, so sort values never fall
// back to an earlier epoch.
void CH264DxvaDecoder::Flush()
{
    for (PictureStoreEntry& e : m_store)
        e.displayed = true;
    m_refs.Reset();
    m_pendingTimes.clear();
    m_lastOutputStop = 0;
    // Frame numbers are not negative, so no field that follows can pair with one from before the
    // flush.
    m_pendingFrameNum = -1;
    m_pp.UsedForReferenceFlags = 0;
    CDxvaCodecDecoder::Flush();
}
