/*
 * Decodes MPEG-1 and MPEG-2 pictures through DXVA: it parses each coded picture, fills the
 * parameter, matrix and slice structures, queues them with the bitstream and hands the result to
 * the shared picture store. DecodeFrame drives this and decides which coded number is due for
 * output; FindEarliestPicture later looks that number up in the store and settles its timestamps.
 * Sequence data in m_seq outlives single pictures, so it can come from the format header or from
 * the stream itself.
 */
#include "player/filters/video/mpeg2_dxva_decoder.h"

#include <cstring>

CMpeg2DxvaDecoder::CMpeg2DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target)
    : CDxvaCodecDecoder(host, kMpeg2, storeSize, target)
{
    m_maxWaiting = 5;
    SetBlockConstants(m_pp);
    m_pp.bBidirectionalAveragingMode = 0;
    // Marks all four matrices as new, because FillPictureParams copies them and DecodeFrame sends
    // them with each picture.
    for (BYTE& b : m_qm.bNewQmatrix)
        b = 1;
}

HRESULT CMpeg2DxvaDecoder::ApplyCodecHeader(const BYTE* data, size_t size)
{
    // The format's sequence header seeds the sequence state.
    Mpeg2Picture unused;
    // Only the sequence data matters here. The parse result is ignored, so a missing or unusable
    // header is no error; the stream can still supply one.
    if (data && size)
        ParseMpeg2Picture(data, size, m_seq, unused);
    ReportSequence();
    return S_OK;
}

void CMpeg2DxvaDecoder::ReportSequence()
{
    if (!m_seq.valid)
        return;
    int num = 0, den = 0;
    if (!Mpeg2SampleAspect(m_seq, num, den))
        num = den = 0;
    // The low-delay flag counts only for MPEG-2, so an MPEG-1 stream reports 1.
    m_host->OnSequenceHeader(num, den, m_seq.mpeg2 && m_seq.lowDelay ? 0 : 1);
}

// Depends on bPicStructure from the last FillPictureParams call. A 720x576 frame has 45 * 36 =
// 1620 macroblocks, a single field 810.
int CMpeg2DxvaDecoder::MacroblockCount() const
{
    const int mbs = m_seq.MbWidth() * m_seq.MbHeight();
    return m_pp.bPicStructure == 3 ? mbs : mbs / 2;
}

void CMpeg2DxvaDecoder::FillPictureParams(const Mpeg2Picture& pic)
{
    m_pp.wPicWidthInMBminus1 = WORD(m_seq.MbWidth() - 1);
    m_pp.wPicHeightInMBminus1 = WORD(m_seq.MbHeight() - 1);
    m_pp.bPicStructure = BYTE(pic.pictureStructure);
    m_pp.bPicIntra = pic.codingType == 1;
    m_pp.bPicBackwardPrediction = pic.codingType == 3;
    // One nibble per f_code, forward horizontal in the top one. Forward codes 3 and 2 with 15 in
    // the unused backward ones give 0x32FF.
    m_pp.wBitstreamFcodes = WORD(pic.fcode[0][0] << 12 | pic.fcode[0][1] << 8 | pic.fcode[1][0] << 4 | pic.fcode[1][1]);
    m_pp.wBitstreamPCEelements =
        WORD(pic.intraDcPrecision << 14 | pic.pictureStructure << 12 | pic.topFieldFirst << 11 |
             pic.framePredFrameDct << 10 | pic.concealmentMotionVectors << 9 | pic.qScaleType << 8 |
             pic.intraVlcFormat << 7 | pic.alternateScan << 6 | pic.repeatFirstField << 5 | pic.chroma420Type << 4 |
             pic.progressiveFrame << 3);
    m_pp.bPicSpatialResid8 =
        ConfigResidDiffHost() && m_pp.bBPPminus1 < 8 ? (m_pp.bPicIntra ? 1 : BYTE(ConfigSpatialResid8())) : 0;
    m_pp.bPicOverflowBlocks = ConfigResidDiffHost() && ConfigSpatialResid8() && m_pp.bBPPminus1 <= 7 ? 1 : 0;
    if (!(ConfigHostInverseScan() != 1 && ConfigResidDiffAccelerator())) {
        m_pp.bPicScanFixed = 1;
        m_pp.bPicScanMethod = ConfigHostInverseScan() ? 3 : (pic.alternateScan ? 1 : 0);
    }
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 64; i++)
            m_qm.Qmatrix[k][i] = m_seq.matrix[k][i];
}

// Returns S_FALSE for data that is skipped without being an error. The checks come before
// OpenFrame, so a skipped picture takes no surface and leaves the references unchanged.
HRESULT CMpeg2DxvaDecoder::DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    Mpeg2Picture pic;
    const Mpeg2ParseResult parsed = ParseMpeg2Picture(data, size, m_seq, pic);
    ReportSequence();
    // A damaged B picture does not trigger the wait, since no other picture predicts from it.
    if (parsed == Mpeg2ParseResult::Damaged && pic.codingType != 3)
        m_waitForKeyFrame = true;  // what predicts from the lost reference is lost too
    if (parsed != Mpeg2ParseResult::Picture)
        return S_FALSE;
    const bool secondField = m_pendingField >= 0 && pic.pictureStructure != 3;
    if (m_waitForKeyFrame && pic.codingType != 1 && !secondField)
        return S_FALSE;
    // A B picture needs both references; after a seek into an open GOP it has one.
    if (pic.codingType == 3 && (m_olderRef == 0xFFFF || m_newerRef == 0xFFFF))
        return S_FALSE;
    FillPictureParams(pic);

    m_slices.clear();
    // The bitstream buffer starts at the first slice, not at the picture header, so slice
    // locations are relative to it: offsets 40 and 540 become 0 and 500.
    const size_t base = pic.slices.empty() ? size : pic.slices[0].offset;
    for (size_t n = 0; n < pic.slices.size(); n++) {
        const Mpeg2Slice& s = pic.slices[n];
        DXVA_SliceInfo si = {};
        si.wHorizontalPosition = 0;
        si.wVerticalPosition = WORD(s.verticalPosition);
        si.dwSliceDataLocation = DWORD(s.offset - base);
        si.dwSliceBitsInBuffer = DWORD(s.size * 8);
        // The 32 is the slice start code. With a 5-bit quantiser code and one closing bit after
        // it, the first macroblock is at bit 38.
        si.wMBbitOffset = WORD(32 + s.headerBits);
        si.wNumberMBsInSlice = WORD(m_seq.MbWidth());
        si.wQuantizerScaleCode = WORD(s.quantiserScaleCode);
        m_slices.push_back(si);
    }

    int surface = -1;
    IMediaSample* sample = nullptr;
    HRESULT hr = OpenFrame(start, stop, surface, sample);
    if (FAILED(hr))
        return hr;
    // The references move once per frame, so the second field must not push its own first field
    // back. This comes before the index setup below, where m_olderRef has to be the reference
    // preceding this picture.
    if (!secondField && pic.codingType != 3) {
        AdvanceReferences(surface);
    }
    m_pp.wDecodedPictureIndex = WORD(surface);
    m_pp.wDeblockedPictureIndex = 0;
    if (pic.codingType == 3) {
        m_pp.wForwardRefPictureIndex = m_olderRef;
        m_pp.wBackwardRefPictureIndex = m_newerRef;
    } else {
        // A P picture predicts from the reference before this one.
        m_pp.wForwardRefPictureIndex = pic.codingType == 1 ? 0xFFFF : (secondField ? WORD(surface) : m_olderRef);
        m_pp.wBackwardRefPictureIndex = 0xFFFF;
    }
    m_pp.bSecondField = secondField;

    hr = QueueExecuteBuffer(kDxvaPictureParameters, sizeof(m_pp), &m_pp);
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaInverseQuantMatrix, sizeof(m_qm), &m_qm);
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaSliceControl, m_slices.size() * sizeof(DXVA_SliceInfo), m_slices.data());
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaBitstream, size - base, data + base);
    // Called even if queuing failed, with that error passed in, so the opened frame is closed
    // either way.
    hr = FinishFrame(surface, sample, hr);
    if (FAILED(hr))
        return hr;

    // Coded order becomes display order here. A B picture is due at once, while a reference is
    // held until the next one arrives. After a flush, I0 P1 B2 B3 P4 announces nothing, then 0, 2,
    // 3 and 1.
    if (!secondField) {
        const int64_t number = m_codedNumber++;
        if (pic.codingType == 3) {
            m_announcedOutput = number;
        } else {
            m_announcedOutput = m_lastReferenceNumber;
            m_lastReferenceNumber = number;
        }
    }
    // The counter has already moved on for a first field or frame and does not move for a second
    // field, so minus 1 gives both fields the same number.
    const bool stored = StorePicture(surface, sample, pic.codingType != 3, start, stop, pic.pictureStructure != 3,
                                     pic.pictureStructure, pic.codingType, m_codedNumber - 1);
    m_waitForKeyFrame = false;
    return stored ? PresentNextPicture() : S_OK;
}

// Returns the store index of the announced picture, or -1. A match uses up the announcement, so a
// second call finds nothing until DecodeFrame announces another.
int CMpeg2DxvaDecoder::FindEarliestPicture()
{
    if (m_announcedOutput < 0)
        return -1;
    for (int i = 0; i < int(m_store.size()); i++) {
        PictureStoreEntry& e = m_store[size_t(i)];
        if (!e.inUse || e.displayed || e.codecValue != m_announcedOutput)
            continue;
        m_announcedOutput = -1;
        const REFERENCE_TIME avg = m_host->AverageFrameDuration();
        if (e.start != INT64_MIN && e.start >= 0) {
            m_lastExplicitStart = e.start;
            m_extrapolated = 0;
        } else if (m_lastExplicitStart != INT64_MIN) {
            // Pictures without a time count on from the last explicit one. With an average of
            // 400000 and a last start of 1000000, the next two get 1400000 and 1800000.
            e.start = m_lastExplicitStart + REFERENCE_TIME(++m_extrapolated) * avg;
        } else {
            // No explicit time has been seen yet, so counting starts at 0; the post-increment
            // gives the first picture 0.
            e.start = REFERENCE_TIME(m_extrapolated++) * avg;
        }
        e.stop = e.start + avg;
        return i;
    }
    return -1;
}

void CMpeg2DxvaDecoder::Flush()
{
    // With both numbers at -1, the first reference after a flush announces nothing and no picture
    // from before the flush can be matched.
    m_announcedOutput = -1;
    m_lastReferenceNumber = -1;
    DropReferences();
    m_lastExplicitStart = INT64_MIN;
    m_extrapolated = 0;
    CDxvaCodecDecoder::Flush();
}
