// H.264 access units to DXVA (modes E, F and the vendor mode): picture
// parameters, the scaling lists, short or long slice control and the slices'
// bitstream with start codes; frame pictures shown in picture order.
#pragma once

#include <deque>
#include <vector>

#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/h264_headers.h"
#include "player/filters/video/h264_slice.h"

class CH264DxvaDecoder : public CDxvaCodecDecoder {
public:
    CH264DxvaDecoder(DxvaDecoderHost* host, int storeSize, IAMVideoAccelerator* accel);
    CH264DxvaDecoder(DxvaDecoderHost* host, int storeSize, IDirectXVideoDecoder* decoder,
                     const DXVA2_ConfigPictureDecode& config);

    HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT ApplyCodecHeader(const BYTE* data, size_t size) override;
    void Flush() override;
    int FindEarliestPicture() override;
    int NextToDrain() override { return FindEarliestPicture(); }
    int MacroblockCount() const override { return m_macroblocks; }

    void SetNalLengthSize(int size) { m_nalLengthSize = size; }
    bool LongSliceFormat() const { return m_long; }

private:
    void Init();
    void ReadParameterSet(int type, const BYTE* unit, size_t size);
    bool FillPictureParams(const H264Sps& sps, const H264Pps& pps, const H264Slice& s, int surface, int pocTop,
                           int pocBottom);
    void FillRefFrameList();
    BYTE SurfaceOfRef(const H264RefPic* p) const;

    int m_nalLengthSize = 0;
    bool m_long = false;
    H264Sps m_sps[32];
    H264Pps m_pps[256];
    bool m_spsValid[32] = {};
    bool m_ppsValid[256] = {};
    H264References m_refs;
    DXVA_PicParams_H264 m_pp = {};
    DXVA_Qmatrix_H264 m_qm = {};
    int m_macroblocks = 0;
    int64_t m_epoch = 0;                        // order counts restart at every IDR picture
    std::deque<REFERENCE_TIME> m_pendingTimes;  // input starts not yet given to an output picture
    REFERENCE_TIME m_lastOutputStop = 0;
};
