// One libavcodec audio decoder behind the audio transform: packets in (split into
// whole frames by the codec's parser where the container does not), frames out.
// Damaged packets are dropped and counted instead of failing the stream.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ovavf/audio_codec_map.h"

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

namespace ovavf {

class AudioDecoder {
public:
    using FrameSink = std::function<void(AVFrame* frame)>;

    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    bool Open(const AudioInputSetup& setup);
    void Close();
    bool IsOpen() const { return m_ctx != nullptr || m_waitingHeaders; }

    // time in 100-ns units or INT64_MIN; frames carry it in pts. False when
    // the packet was damaged.
    bool Decode(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink);
    void Drain(const FrameSink& sink);
    void Flush();

    int DroppedCount() const { return m_dropped; }
    // The decoder's own view once it has decoded (rate and channels of its frames).
    const AVCodecContext* Context() const { return m_ctx; }

private:
    bool OpenCodec();
    bool SendPacket(const uint8_t* data, size_t size, int64_t pts, const FrameSink& sink);
    bool Receive(const FrameSink& sink);

    AudioInputSetup m_setup;
    AVCodecContext* m_ctx = nullptr;
    AVCodecParserContext* m_parser = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_waitingHeaders = false;
    std::vector<std::vector<uint8_t>> m_headers;
    std::vector<uint8_t> m_scratch;
    int m_dropped = 0;
};

}  // namespace ovavf
