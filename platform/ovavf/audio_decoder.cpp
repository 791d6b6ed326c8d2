#include "platform/ovavf/audio_decoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ovavf {
namespace {

// Containers cut these streams anywhere; the parser finds the frames.
bool NeedsParser(const AudioInputSetup& s)
{
    switch (s.codec) {
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_DTS:
    case AV_CODEC_ID_AAC_LATM: return true;
    case AV_CODEC_ID_AAC: return s.extradata.empty();  // ADTS
    default: return false;
    }
}

}  // namespace

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder()
{
    Close();
}

bool AudioDecoder::Open(const AudioInputSetup& setup)
{
    Close();
    m_setup = setup;
    m_dropped = 0;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame || !avcodec_find_decoder(setup.codec)) {
        Close();
        return false;
    }
    if (setup.framing == AudioFraming::XiphHeadersInBand && setup.extradata.empty()) {
        m_waitingHeaders = true;
        return true;
    }
    return OpenCodec();
}

bool AudioDecoder::OpenCodec()
{
    const AVCodec* codec = avcodec_find_decoder(m_setup.codec);
    m_ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_ctx)
        return false;
    m_ctx->sample_rate = m_setup.sampleRate;
    if (m_setup.channels > 0)
        av_channel_layout_default(&m_ctx->ch_layout, m_setup.channels);
    m_ctx->bits_per_coded_sample = m_setup.bitsPerSample;
    m_ctx->block_align = m_setup.blockAlign;
    m_ctx->bit_rate = m_setup.bitRate;
    m_ctx->codec_tag = m_setup.codecTag;
    m_ctx->pkt_timebase = AVRational{1, 10000000};
    if (!m_setup.extradata.empty()) {
        m_ctx->extradata = static_cast<uint8_t*>(av_mallocz(m_setup.extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (m_ctx->extradata) {
            memcpy(m_ctx->extradata, m_setup.extradata.data(), m_setup.extradata.size());
            m_ctx->extradata_size = int(m_setup.extradata.size());
        }
    }
    if (avcodec_open2(m_ctx, codec, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    if (NeedsParser(m_setup))
        m_parser = av_parser_init(m_setup.codec);
    return true;
}

void AudioDecoder::Close()
{
    if (m_parser) {
        av_parser_close(m_parser);
        m_parser = nullptr;
    }
    if (m_ctx)
        avcodec_free_context(&m_ctx);
    if (m_packet)
        av_packet_free(&m_packet);
    if (m_frame)
        av_frame_free(&m_frame);
    m_waitingHeaders = false;
    m_headers.clear();
}

bool AudioDecoder::Receive(const FrameSink& sink)
{
    bool clean = true;
    for (;;) {
        const int r = avcodec_receive_frame(m_ctx, m_frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0) {
            clean = false;
            ++m_dropped;
            break;
        }
        if (m_frame->decode_error_flags || (m_frame->flags & AV_FRAME_FLAG_CORRUPT)) {
            clean = false;
            ++m_dropped;
        } else if (m_frame->nb_samples > 0) {
            sink(m_frame);
        }
        av_frame_unref(m_frame);
    }
    return clean;
}

bool AudioDecoder::SendPacket(const uint8_t* data, size_t size, int64_t pts, const FrameSink& sink)
{
    if (av_new_packet(m_packet, int(size)) < 0)
        return false;
    memcpy(m_packet->data, data, size);
    m_packet->pts = pts;
    bool clean = true;
    int r = avcodec_send_packet(m_ctx, m_packet);
    if (r == AVERROR(EAGAIN)) {
        clean = Receive(sink);
        r = avcodec_send_packet(m_ctx, m_packet);
    }
    av_packet_unref(m_packet);
    if (r < 0 && r != AVERROR(EAGAIN)) {
        ++m_dropped;
        clean = false;
    }
    return Receive(sink) && clean;
}

bool AudioDecoder::Decode(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink)
{
    if (m_waitingHeaders) {
        // Vorbis identification, comment and setup headers, then the decoder opens.
        if (size == 0 || !(data[0] & 1))
            return false;
        m_headers.emplace_back(data, data + size);
        if (m_headers.size() < 3)
            return true;
        std::vector<uint8_t> x{2};
        for (int i = 0; i < 2; ++i) {
            size_t n = m_headers[i].size();
            for (; n >= 255; n -= 255)
                x.push_back(255);
            x.push_back(uint8_t(n));
        }
        for (const auto& h : m_headers)
            x.insert(x.end(), h.begin(), h.end());
        m_setup.extradata = x;
        m_waitingHeaders = false;
        m_headers.clear();
        return OpenCodec();
    }
    if (!m_ctx || size == 0)
        return false;
    const int64_t pts = time == INT64_MIN ? AV_NOPTS_VALUE : time;
    if (m_setup.framing == AudioFraming::DvdLpcm) {
        m_scratch.assign({0, m_setup.lpcmHeader, 0x80});
        m_scratch.insert(m_scratch.end(), data, data + size);
        return SendPacket(m_scratch.data(), m_scratch.size(), pts, sink);
    }
    if (!m_parser)
        return SendPacket(data, size, pts, sink);
    bool clean = true;
    int64_t nextPts = pts;
    while (size > 0) {
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used = av_parser_parse2(m_parser, m_ctx, &out, &outSize, data, int(size), nextPts, AV_NOPTS_VALUE, 0);
        if (used < 0)
            return false;
        nextPts = AV_NOPTS_VALUE;
        data += used;
        size -= size_t(used);
        if (outSize > 0)
            clean = SendPacket(out, size_t(outSize), m_parser->pts, sink) && clean;
        if (used == 0 && outSize == 0)
            break;
    }
    return clean;
}

void AudioDecoder::Drain(const FrameSink& sink)
{
    if (!m_ctx)
        return;
    if (m_parser) {
        uint8_t* out = nullptr;
        int outSize = 0;
        av_parser_parse2(m_parser, m_ctx, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0)
            SendPacket(out, size_t(outSize), m_parser->pts, sink);
    }
    avcodec_send_packet(m_ctx, nullptr);
    Receive(sink);
    avcodec_flush_buffers(m_ctx);
}

void AudioDecoder::Flush()
{
    if (m_ctx)
        avcodec_flush_buffers(m_ctx);
    if (m_parser) {
        // A parser keeps the bytes of a frame cut by the seek; start afresh.
        av_parser_close(m_parser);
        m_parser = av_parser_init(m_setup.codec);
    }
}

}  // namespace ovavf
