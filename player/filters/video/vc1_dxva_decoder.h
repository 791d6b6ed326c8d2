// VC-1 advanced-profile frames to DXVA (VC-1 mode D and the vendor mode):
// picture parameters, the bitstream with its start code and one slice, per
// frame or, for a field-interlaced frame, per field.
#pragma once

#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/vc1_headers.h"

class CVc1DxvaDecoder : public CDxvaCodecDecoder {
public:
    CVc1DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target);

    HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT ApplyCodecHeader(const BYTE* data, size_t size) override;
    bool FillBitstreamBuffer(BYTE* dst, size_t capacity, const BYTE* src, size_t& size) override;
    void Flush() override;
    int FindEarliestPicture() override;
    int NextToDrain() override;
    int MacroblockCount() const override;

    const Vc1Sequence& Sequence() const { return m_seq; }

private:
    void ReadHeaders(const BYTE* data, size_t size);
    // Picture parameters, bitstream and slice of one frame or field, then Execute and EndFrame.
    HRESULT SubmitPicture(const BYTE* data, size_t size, const Vc1Picture& pic, int surface, IMediaSample* sample,
                          bool secondField);

    Vc1Sequence m_seq;
    DXVA_PictureParameters m_pp = {};
    REFERENCE_TIME m_delayedStart = INT64_MIN, m_delayedStop = INT64_MIN;
    int m_prevReference = -1;
    BYTE m_frames = 0;
    size_t m_frameBytes = 0;  // of the last bitstream written, before the padding
    bool m_fieldPicture = false;
    bool m_pendingReference = false;  // of the first field waiting in the pending field surface
    int m_pendingCodingType = 0;
};
