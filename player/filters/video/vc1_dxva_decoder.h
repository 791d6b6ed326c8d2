// VC-1 advanced-profile frames to DXVA (VC-1 mode D and the vendor mode):
// picture parameters, the frame's bitstream with its start code and one slice.
#pragma once

#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/vc1_headers.h"

class CVc1DxvaDecoder : public CDxvaCodecDecoder {
public:
    CVc1DxvaDecoder(DxvaDecoderHost* host, int storeSize, IAMVideoAccelerator* accel);
    CVc1DxvaDecoder(DxvaDecoderHost* host, int storeSize, IDirectXVideoDecoder* decoder,
                    const DXVA2_ConfigPictureDecode& config);

    HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT ApplyCodecHeader(const BYTE* data, size_t size) override;
    bool FillBitstreamBuffer(BYTE* dst, size_t capacity, const BYTE* src, size_t& size) override;
    void Flush() override;
    int FindEarliestPicture() override;
    int NextToDrain() override;
    int MacroblockCount() const override;

    const Vc1Sequence& Sequence() const { return m_seq; }

private:
    void Init();
    void ReadHeaders(const BYTE* data, size_t size);

    Vc1Sequence m_seq;
    DXVA_PictureParameters m_pp = {};
    REFERENCE_TIME m_delayedStart = INT64_MIN, m_delayedStop = INT64_MIN;
    int m_prevReference = -1;
    BYTE m_frames = 0;
    size_t m_frameBytes = 0;  // of the last bitstream written, before the padding
};
