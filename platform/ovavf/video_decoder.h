// One libavcodec video decoder behind the transform: packets in, frames out, with
// corrupt input and corrupt pictures dropped and counted instead of failing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ovavf/codec_map.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace ovavf {

class VideoDecoder {
public:
    using FrameSink = std::function<void(AVFrame* frame)>;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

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

    // Pictures dropped as damaged since Open.
    int DroppedCount() const { return m_dropped; }

private:
    bool Receive(const FrameSink& sink);
    bool WrapRaw(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink);

    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_raw = false;
    VideoInputSetup m_setup;
    int m_dropped = 0;
};

}  // namespace ovavf
