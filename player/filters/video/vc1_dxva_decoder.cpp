/*
 * Decodes VC-1 through DXVA, handing the accelerator one picture or one field at a time.
 * DecodeFrame takes a sample, refreshes m_seq from any headers in it, parses the picture header,
 * opens a surface and calls SubmitPicture once, or twice for a field-interlaced frame. The
 * finished picture goes into the store of the base class, from which FindEarliestPicture picks the
 * next one to show. m_pp lives across pictures: some of its bits are set once in the constructor,
 * and the rest are rewritten per frame or per field.
 */
#include "player/filters/video/vc1_dxva_decoder.h"

#include <cstring>
#include <utility>

#include "player/filters/video/mpeg2_headers.h"

CVc1DxvaDecoder::CVc1DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target)
    : CDxvaCodecDecoder(host, kVc1, storeSize, target)
{
    m_maxWaiting = 5;
    SetBlockConstants(m_pp);
    m_pp.bPicDeblocked = 2;
    // These top three bits stay for the decoder's lifetime; SubmitPicture masks with 0xE0 to keep
    // them while it rewrites the lower ones.
    m_pp.bBidirectionalAveragingMode =
        BYTE(0x80 | (ConfigIntraResidUnsigned() ? 1 : 0) << 6 | (ConfigResidDiffAccelerator() ? 1 : 0) << 5);
}

int CVc1DxvaDecoder::MacroblockCount() const
{
    // A field has half the rows, rounded up to whole macroblocks: 1920x1080 gives 120 * 68 = 8160
    // for a frame and 120 * 34 = 4080 for a field. m_fieldPicture must already describe the
    // picture being submitted.
    const int rows = m_fieldPicture ? (m_seq.codedHeight / 2 + 15) / 16 : (m_seq.codedHeight + 15) / 16;
    return ((m_seq.codedWidth + 15) / 16) * rows;
}

void CVc1DxvaDecoder::ReadHeaders(const BYTE* data, size_t size)
{
    for (size_t p = FindStartCode(data, size, 0); p + 4 <= size;) {
        // Past the code byte: a code byte 00 followed by "00 01" would give a length of -1.
        const size_t next = FindStartCode(data, size, p + 4);
        if (data[p + 3] == 0x0F)
            ParseVc1SequenceHeader(data + p + 4, next - p - 4, m_seq);
        else if (data[p + 3] == 0x0E)
            ParseVc1EntryPoint(data + p + 4, next - p - 4, m_seq);
        p = next;
    }
}

HRESULT CVc1DxvaDecoder::ApplyCodecHeader(const BYTE* data, size_t size)
{
    // Having no header is no error, because DecodeFrame also reads the headers found inside
    // samples.
    if (data && size)
        ReadHeaders(data, size);
    return S_OK;
}

bool CVc1DxvaDecoder::FillBitstreamBuffer(BYTE* dst, size_t capacity, const BYTE* src, size_t& size)
{
    const BYTE* from = src;
    size_t n = size;
    bool prefix = false;
    if (size >= 3 && src[0] == 0 && src[1] == 0 && src[2] == 1) {
        // A frame value equal to size means no frame start code was found. The buffer then goes
        // out whole, as it does for a second field, which begins with its own 0C code.
        size_t frame = size;
        for (size_t p = 0; p + 4 <= size; p = FindStartCode(src, size, p + 3))
            if (src[p] == 0 && src[p + 1] == 0 && src[p + 2] == 1 && src[p + 3] == 0x0D) {
                frame = p;
                break;
            }
        if (frame < size) {
            const size_t next = FindStartCode(src, size, frame + 4);
            from = src + frame;
            n = next < size ? next + 1 - frame : size - frame;
        }
    } else {
        prefix = true;
    }
    const size_t written = n + (prefix ? 4 : 0);
    // Kept without the padding for SubmitPicture, which derives the slice length from it.
    m_frameBytes = written;
    // Pads to a multiple of 128 and adds at least one byte: 5000 becomes 5120, while 256 becomes
    // 384. The caller gets the padded length back through size.
    const size_t total = written + (128 - written % 128);
    if (total > capacity)
        return false;
    BYTE* out = dst;
    if (prefix) {
        const BYTE code[4] = {0, 0, 1, 0x0D};
        memcpy(out, code, 4);
        out += 4;
    }
    memcpy(out, from, n);
    memset(dst + written, 0, total - written);
    size = total;
    return true;
}

HRESULT CVc1DxvaDecoder::DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop)
{
    // Has to come before the picture is parsed, since the layout of a picture header depends on
    // the sequence and entry point fields in m_seq.
    ReadHeaders(data, size);
    if (m_pendingField >= 0 && StorePendingField(m_pendingReference, m_pendingCodingType))
        PresentNextPicture();  // the second field of the last frame never went in
    // The frame header: after the frame start code, or the sample itself.
    size_t header = 0;
    if (size >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1) {
        header = size;
        for (size_t p = 0; p + 4 <= size; p = FindStartCode(data, size, p + 3))
            if (data[p] == 0 && data[p + 1] == 0 && data[p + 2] == 1 && data[p + 3] == 0x0D) {
                header = p + 4;
                break;
            }
        if (header >= size)
            return S_FALSE;  // headers only
    }
    Vc1Picture pic, second;
    if (!ParseVc1Picture(data + header, size - header, m_seq, pic)) {
        m_waitForKeyFrame = true;
        return S_FALSE;
    }
    if (pic.type == Vc1Picture::Skipped)
        return S_OK;
    // A field-interlaced frame: the second field from its start code to the end of the sample.
    size_t secondAt = size;
    if (pic.fcm == 2) {
        for (size_t p = FindStartCode(data, size, header); p + 4 <= size; p = FindStartCode(data, size, p + 3))
            if (data[p + 3] == 0x0C) {
                secondAt = p;
                break;
            }
        if (secondAt >= size || !ParseVc1SecondField(data + secondAt + 4, size - secondAt - 4, m_seq, pic, second)) {
            m_waitForKeyFrame = true;
            return S_FALSE;
        }
    }
    // A field pair counts as B when either field is one. BI is intra coded but is not a reference,
    // so it neither advances the references nor ends the wait for a key frame.
    const bool intra = pic.type == Vc1Picture::I || pic.type == Vc1Picture::BI;
    const bool b = pic.type == Vc1Picture::B || (pic.fcm == 2 && pic.secondType == Vc1Picture::B);
    const bool reference = !b && pic.type != Vc1Picture::BI;
    if (m_waitForKeyFrame && pic.type != Vc1Picture::I)
        return S_FALSE;
    // 0xFFFF marks a missing reference. A B picture needs both, so those that come too early after
    // a flush are dropped.
    if (b && (m_olderRef == 0xFFFF || m_newerRef == 0xFFFF))
        return S_FALSE;

    // Despite the field names, these take the size in pixels less one: 1920x1080 goes in as 1919
    // and 1079.
    m_pp.wPicWidthInMBminus1 = WORD(m_seq.codedWidth - 1);
    m_pp.wPicHeightInMBminus1 = WORD(m_seq.codedHeight - 1);
    // One bit per flag except dquant, which takes bits 1 and 2. With loopfilter 1, dquant 2,
    // vstransform 1 and the rest 0, the byte is 0x25.
    m_pp.bPicSpatialResid8 = BYTE(m_seq.panscanFlag << 7 | m_seq.refdistFlag << 6 | m_seq.loopfilter << 5 |
                                  m_seq.fastuvmc << 4 | m_seq.extendedMv << 3 | m_seq.dquant << 1 | m_seq.vstransform);
    m_pp.bPicOverflowBlocks = BYTE(m_seq.quantizer << 6 | 0 << 5 | 0 << 4 | 0 << 3 | 0);

    int surface = -1;
    IMediaSample* sample = nullptr;
    HRESULT hr = OpenFrame(start, stop, surface, sample);
    if (FAILED(hr))
        return hr;
    if (reference)
        AdvanceReferences(surface);
    m_fieldPicture = pic.fcm == 2;
    // The bitstream cut ends the first field at the second field's start code.
    hr = SubmitPicture(data, size, pic, surface, sample, false);
    if (FAILED(hr))
        return hr;

    if (m_host->ReorderTimestamps()) {
        // Decode-order times to display order.
        if (b) {
            std::swap(start, m_delayedStart);
            std::swap(stop, m_delayedStop);
        } else if (reference) {
            if (m_prevReference >= 0 && m_store[size_t(m_prevReference)].inUse &&
                !m_store[size_t(m_prevReference)].displayed) {
                m_store[size_t(m_prevReference)].start = m_delayedStart;
                m_store[size_t(m_prevReference)].stop = m_delayedStop;
            }
            std::swap(start, m_delayedStart);
            std::swap(stop, m_delayedStop);
            start = stop = INT64_MIN;
            m_prevReference = surface;
        }
    }
    const int codingType = intra ? 1 : (b ? 3 : 2);
    const int structure = pic.fcm != 2 ? 3 : (pic.tff ? 1 : 2);
    // False means the frame still lacks its second field.
    bool stored = StorePicture(surface, sample, reference, start, stop, pic.fcm == 2, structure, codingType, 0);
    if (!stored) {
        // Remembered so that the next DecodeFrame or NextToDrain can close the frame if its second
        // field fails below.
        m_pendingReference = reference;
        m_pendingCodingType = codingType;
        // The second field goes into the same surface.
        hr = OpenFrame(start, stop, surface, sample);
        if (FAILED(hr))
            return hr;
        hr = SubmitPicture(data + secondAt, size - secondAt, second, surface, sample, true);
        if (FAILED(hr))
            return hr;
        stored = StorePicture(surface, sample, reference, start, stop, true, structure, codingType, 0);
    }
    // Reached only when the whole picture went in; an earlier failure leaves the wait for a key
    // frame in force.
    m_waitForKeyFrame = false;
    return stored ? PresentNextPicture() : S_OK;
}

HRESULT CVc1DxvaDecoder::SubmitPicture(const BYTE* data, size_t size, const Vc1Picture& pic, int surface,
                                       IMediaSample* sample, bool secondField)
{
    const bool intra = pic.type == Vc1Picture::I || pic.type == Vc1Picture::BI;
    const bool b = pic.type == Vc1Picture::B;
    const bool field = pic.fcm == 2;
    m_pp.bPicIntra = intra;
    m_pp.bPicBackwardPrediction = b;
    // Fields go in one at a time: the first field's parity, then the other.
    m_pp.bPicStructure = !field ? 3 : BYTE((pic.tff != 0) != secondField ? 1 : 2);
    m_pp.bSecondField = secondField;
    // Interlaced frames are not progressive ones either.
    m_pp.bPicExtrapolation = pic.fcm == 0 ? 1 : 2;
    // Scale 32 with shift 0 changes nothing, so it counts as no compensation.
    const bool ic = pic.intensityComp && (pic.lumscale != 32 || pic.lumshift != 0);
    m_pp.bBidirectionalAveragingMode = BYTE((m_pp.bBidirectionalAveragingMode & 0xE0) | (ic ? 0x10 : 0) | 0x08);
    m_pp.bMVprecisionAndChromaRelation = pic.mvmode == 3 ? 12 : 4;
    m_pp.bRcontrol = BYTE(pic.rndctrl);
    m_pp.wBitstreamFcodes = WORD(pic.lumscale);
    m_pp.wBitstreamPCEelements = WORD(pic.lumshift);
    m_pp.bPicDeblockConfined =
        BYTE(m_seq.postprocFlag << 7 | m_seq.pulldown << 6 | m_seq.interlace << 5 | m_seq.tfcntrFlag << 4 |
             m_seq.finterpFlag << 3 | m_seq.psf << 1 | m_seq.extendedDmv);
    m_pp.wDecodedPictureIndex = m_pp.wDeblockedPictureIndex = WORD(surface);
    m_pp.wForwardRefPictureIndex = intra ? 0xFFFF : m_olderRef;
    m_pp.wBackwardRefPictureIndex = b ? m_newerRef : 0xFFFF;
    const bool noBackward = m_pp.wBackwardRefPictureIndex == 0xFFFF;
    m_pp.bPic4MVallowed = noBackward && !field ? 1 : 0;
    // The packing above leaves bit 2 clear, so this must follow it.
    if (noBackward)
        m_pp.bPicDeblockConfined |= 0x04;
    // A running number despite the field's name; the two fields of a frame get different ones.
    m_pp.bPicScanMethod = ++m_frames;

    HRESULT hr = QueueExecuteBuffer(kDxvaPictureParameters, sizeof(m_pp), &m_pp);
    // Queued ahead of the slice control, whose bit count needs the m_frameBytes of this very
    // picture.
    if (SUCCEEDED(hr))
        hr = QueueExecuteBuffer(kDxvaBitstream, size, data);
    if (SUCCEEDED(hr)) {
        DXVA_SliceInfo slice = {};
        // The picture as written, start code included and padding left out.
        slice.dwSliceBitsInBuffer = DWORD(m_frameBytes * 8);
        slice.wQuantizerScaleCode = 1;
        slice.wNumberMBsInSlice = WORD(MacroblockCount());
        hr = QueueExecuteBuffer(kDxvaSliceControl, sizeof(slice), &slice);
    }
    // Called even when queuing failed, with that error passed along.
    return FinishFrame(surface, sample, hr);
}

int CVc1DxvaDecoder::FindEarliestPicture()
{
    // A reference picture waiting for its time stays until it has one.
    int waiting = 0, best = -1;
    for (int i = 0; i < int(m_store.size()); i++) {
        const PictureStoreEntry& e = m_store[size_t(i)];
        if (!e.inUse || e.displayed)
            continue;
        waiting++;
        if (e.start != INT64_MIN && (best < 0 || e.start < m_store[size_t(best)].start))
            best = i;
    }
    // Pictures without a time count as waiting but can't be chosen. With the limit at 5, nothing
    // comes out until a sixth picture waits.
    return waiting > m_maxWaiting ? best : -1;
}

int CVc1DxvaDecoder::NextToDrain()
{
    StorePendingField(m_pendingReference, m_pendingCodingType);  // a last field without its pair
    // No further reference will come to hand the last one its time, so it takes the held time
    // here.
    if (m_prevReference >= 0 && m_store[size_t(m_prevReference)].inUse &&
        m_store[size_t(m_prevReference)].start == INT64_MIN) {
        m_store[size_t(m_prevReference)].start = m_delayedStart;
        m_store[size_t(m_prevReference)].stop = m_delayedStop;
        m_delayedStart = m_delayedStop = INT64_MIN;
    }
    const int saved = m_maxWaiting;
    // With a limit of 0, a single waiting picture is enough. The old limit is put back for
    // decoding that continues after the drain.
    m_maxWaiting = 0;
    const int index = FindEarliestPicture();
    m_maxWaiting = saved;
    return index;
}

void CVc1DxvaDecoder::Flush()
{
    // The held time and the store index belong to pictures from before the flush; kept, they would
    // put an old time on a new picture.
    m_delayedStart = m_delayedStop = INT64_MIN;
    m_prevReference = -1;
    DropReferences();
    CDxvaCodecDecoder::Flush();
}
