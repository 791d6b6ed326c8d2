// H.264 access units to DXVA (modes E, F and the vendor mode): picture
// parameters, the scaling lists, short or long slice control and the slices'
// bitstream with start codes; frames and field pairs shown in picture order.
#pragma once

#include <deque>
#include <vector>

#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/h264_headers.h"
#include "player/filters/video/h264_slice.h"

class CH264DxvaDecoder : public CDxvaCodecDecoder {
public:
    CH264DxvaDecoder(DxvaDecoderHost* host, int storeSize, const DxvaTarget& target);

    HRESULT DecodeFrame(const BYTE* data, size_t size, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT ApplyCodecHeader(const BYTE* data, size_t size) override;
    void Flush() override;
    int FindEarliestPicture() override;
    int NextToDrain() override;
    int MacroblockCount() const override { return m_macroblocks; }

    void SetNalLengthSize(int size) { m_nalLengthSize = size; }
    bool LongSliceFormat() const { return m_long; }

private:
    void ReadParameterSet(int type, const BYTE* unit, size_t size);
    struct SliceUnit {
        size_t data = 0, size = 0;  // the NAL unit from its header byte, in the sample
        H264Slice header;
    };
    static bool NewPicture(const H264Slice& first, const H264Slice& last, const H264Slice& s);
    bool PairsWithPendingField(const H264Slice& s) const;
    HRESULT DecodePicture(const BYTE* data, const SliceUnit* slices, size_t count, REFERENCE_TIME start,
                          REFERENCE_TIME stop);
    bool FillPictureParams(const H264Sps& sps, const H264Pps& pps, const H264Slice& s, int pocTop, int pocBottom);
    bool FillLongSlice(const H264Sps& sps, const H264Slice& h, int poc, DXVA_Slice_H264_Long& ls);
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
    int m_picStruct = -1;  // of the sample's picture timing message, -1 without one
    // The first field waiting in the pending field surface.
    int m_pendingFrameNum = -1;
    int m_pendingBottom = 0;
    bool m_pendingReference = false;
    int m_pendingCodingType = 0;
};
