// MPEG-2 pictures to DXVA (MPEG-2 VLD): picture parameters, matrices, slice
// control and the slices' bitstream; shown in display order.
#pragma once

#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/mpeg2_headers.h"

class CMpeg2DxvaDecoder : public CDxvaCodecDecoder {
public:
    CMpeg2DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target);

    HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT ApplyCodecHeader(const BYTE* data, size_t size) override;
    void Flush() override;
    int FindEarliestPicture() override;
    int MacroblockCount() const override;

    const Mpeg2Sequence& Sequence() const { return m_seq; }

private:
    // Hands the sequence's aspect ratio and B-picture use to the host.
    void ReportSequence();
    void FillPictureParams(const Mpeg2Picture& pic);

    Mpeg2Sequence m_seq;
    DXVA_PictureParameters m_pp = {};
    DXVA_QmatrixData m_qm = {};
    std::vector<DXVA_SliceInfo> m_slices;
    int64_t m_codedNumber = 0;
    int64_t m_lastReferenceNumber = -1;
    int64_t m_announcedOutput = -1;
    REFERENCE_TIME m_lastExplicitStart = INT64_MIN;
    int m_extrapolated = 0;
    int m_fieldPictures = 0;
};
