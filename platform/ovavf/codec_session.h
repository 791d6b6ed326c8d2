// What the audio and video decoders share: one libavcodec context with its
// packet and frame; packets in, frames out, damaged input and damaged frames
// dropped and counted instead of failing the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace ovavf {

class CodecSession {
public:
    using FrameSink = std::function<void(AVFrame* frame)>;

    CodecSession(const CodecSession&) = delete;
    CodecSession& operator=(const CodecSession&) = delete;

    // Packets or frames dropped as damaged since the decoder opened.
    int DroppedCount() const { return m_dropped; }

protected:
    // audio: frames without samples are not handed on.
    explicit CodecSession(bool audio) : m_audio(audio) {}
    ~CodecSession();

    // A context for the codec with the stream's fields every decoder sets
    // (stamps in 100-ns units); false when it cannot be allocated.
    bool AllocContext(const AVCodec* codec, uint32_t codecTag, int bitsPerSample,
                      const std::vector<uint8_t>& extradata);
    // Opens the allocated context; frees it when that fails.
    bool OpenContext(const AVCodec* codec);
    void CloseSession();

    // One packet to the decoder (flags: AV_PKT_FLAG_*); every frame that comes
    // out goes to sink. False when the packet or a frame was damaged.
    bool Send(const uint8_t* data, size_t size, int64_t pts, int flags, const FrameSink& sink);
    // The frames still held; a drained decoder takes packets again afterwards.
    void DrainContext(const FrameSink& sink);

    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_dropped = 0;

private:
    bool Receive(const FrameSink& sink);
    // m_packet with room for size bytes, in the last packet's buffer when the
    // decoder holds that no more and it is large enough: an allocation and a
    // free per packet cost about as much as the rest around the decoding.
    bool PreparePacket(size_t size);

    const bool m_audio;
};

}  // namespace ovavf
