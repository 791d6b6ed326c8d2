// One libavcodec audio decoder behind the audio transform: packets in (split into
// whole frames by the codec's parser where the container does not), frames out.
// Damaged packets are dropped and counted instead of failing the stream.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ovavf/audio_codec_map.h"
#include "platform/ovavf/codec_session.h"

struct AVCodecParserContext;

namespace ovavf {

class AudioDecoder : public CodecSession {
public:
    AudioDecoder();
    ~AudioDecoder();

    bool Open(const AudioInputSetup& setup);
    void Close();
    bool IsOpen() const { return m_ctx != nullptr || m_waitingHeaders; }

    // time in 100-ns units or INT64_MIN; frames carry it in pts. False when
    // the packet was damaged.
    bool Decode(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink);
    void Drain(const FrameSink& sink);
    void Flush();

    // The decoder's own view once it has decoded (rate and channels of its frames).
    const AVCodecContext* Context() const { return m_ctx; }

private:
    bool OpenCodec();
    void ResetParser();
    // Whole frames with nothing of them held by the parser go straight to the
    // decoder; the parser only earns its cost on cut frames.
    bool SendWholeFrames(const uint8_t* data, size_t size, int64_t pts, const FrameSink& sink, bool* clean);

    AudioInputSetup m_setup;
    AVCodecParserContext* m_parser = nullptr;
    bool m_parserHolds = false;  // the parser has seen a cut frame since the last start
    bool m_waitingHeaders = false;
    std::vector<std::vector<uint8_t>> m_headers;
    std::vector<uint8_t> m_scratch;
};

}  // namespace ovavf
