// One libavcodec video decoder behind the transform: packets in, frames out, with
// corrupt input and corrupt pictures dropped and counted instead of failing.
#pragma once

#include <cstdint>

#include "platform/ovavf/codec_map.h"
#include "platform/ovavf/codec_session.h"

namespace ovavf {

class VideoDecoder : public CodecSession {
public:
    VideoDecoder();
    ~VideoDecoder();

    // threads: 0 one per core, frame and slice threading; 1 single-threaded.
    bool Open(const VideoInputSetup& setup, int threads);
    void Close();
    bool IsOpen() const { return m_ctx != nullptr || m_raw; }

    // Decodes one packet (time in 100-ns units or INT64_MIN); every picture that
    // comes out goes to sink. False when the packet or a picture was damaged.
    bool Decode(const uint8_t* data, size_t size, int64_t time, bool keyFrame, const FrameSink& sink);
    // End of stream: the pictures still held by frame threads come out.
    void Drain(const FrameSink& sink);
    // After a seek: everything held is dropped.
    void Flush();

private:
    bool WrapRaw(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink);
    // Passes a picture on once the decoder has a picture of its own to refer to.
    void Hand(AVFrame* frame, const FrameSink& sink);

    bool m_raw = false;
    // At the start and after a flush: until the first key picture, a picture
    // is decoded against a blank reference (a grey one for MPEG-4).
    bool m_awaitingKey = true;
    VideoInputSetup m_setup;
};

}  // namespace ovavf
