// Which libavcodec decoder a DirectShow video type needs, and the decoder set-up
// (extradata, size, raw layout) its format block carries.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/pixfmt.h>
}

namespace ovavf {

struct VideoInputSetup {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;                             // always positive
    bool bottomUp = false;                      // raw RGB stored bottom-up
    AVPixelFormat rawFormat = AV_PIX_FMT_NONE;  // raw video only: pictures are wrapped, not decoded
    bool swapChroma = false;                    // raw YV12: V plane before U
    uint32_t codecTag = 0;
    int bitsPerSample = 0;
    REFERENCE_TIME frameDuration = 0;  // 0 when the type does not say
    int aspectX = 0;
    int aspectY = 0;
    int bitRate = 0;  // bit/s, 0 unknown
    std::vector<uint8_t> extradata;
};

// Fills setup from a media type; false when no decoder of ours takes it.
bool DescribeVideoInput(const AM_MEDIA_TYPE& mt, VideoInputSetup* setup);

// True for the MPEG-1/2 video types (the MPEG decoder's whole input range).
bool IsMpegVideoType(const AM_MEDIA_TYPE& mt);

}  // namespace ovavf
