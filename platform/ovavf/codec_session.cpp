#include "platform/ovavf/codec_session.h"

#include <climits>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ovavf {

CodecSession::~CodecSession()
{
    CloseSession();
}

bool CodecSession::AllocContext(const AVCodec* codec, uint32_t codecTag, int bitsPerSample,
                                const std::vector<uint8_t>& extradata)
{
    m_ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_ctx)
        return false;
    m_ctx->codec_tag = codecTag;
    m_ctx->bits_per_coded_sample = bitsPerSample;
    m_ctx->pkt_timebase = AVRational{1, 10000000};
    if (!extradata.empty()) {
        m_ctx->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (m_ctx->extradata) {
            memcpy(m_ctx->extradata, extradata.data(), extradata.size());
            m_ctx->extradata_size = int(extradata.size());
        }
    }
    return true;
}

bool CodecSession::OpenContext(const AVCodec* codec)
{
    if (avcodec_open2(m_ctx, codec, nullptr) < 0) {
        avcodec_free_context(&m_ctx);
        return false;
    }
    return true;
}

void CodecSession::CloseSession()
{
    if (m_ctx)
        avcodec_free_context(&m_ctx);
    if (m_packet)
        av_packet_free(&m_packet);
    if (m_frame)
        av_frame_free(&m_frame);
}

bool CodecSession::Receive(const FrameSink& sink)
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
        if ((m_frame->flags & AV_FRAME_FLAG_CORRUPT) || m_frame->decode_error_flags) {
            clean = false;
            ++m_dropped;
        } else if (!m_audio || m_frame->nb_samples > 0) {
            sink(m_frame);
        }
        av_frame_unref(m_frame);
    }
    return clean;
}

bool CodecSession::PreparePacket(size_t size)
{
    const size_t need = size + AV_INPUT_BUFFER_PADDING_SIZE;
    if (need > size_t(INT_MAX) / 2)
        return false;
    AVBufferRef* buf = m_packet->buf;
    m_packet->buf = nullptr;
    av_packet_unref(m_packet);  // the fields to their defaults
    if (buf && (!av_buffer_is_writable(buf) || size_t(buf->size) < need))
        av_buffer_unref(&buf);
    // Some room over, so a slightly larger next packet fits too.
    if (!buf && !(buf = av_buffer_alloc(need + need / 4)))
        return false;
    m_packet->buf = buf;
    m_packet->data = buf->data;
    m_packet->size = int(size);
    memset(buf->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return true;
}

bool CodecSession::Send(const uint8_t* data, size_t size, int64_t pts, int flags, const FrameSink& sink)
{
    if (!PreparePacket(size))
        return false;
    memcpy(m_packet->data, data, size);
    m_packet->pts = pts;
    m_packet->flags |= flags;
    bool clean = true;
    int r = avcodec_send_packet(m_ctx, m_packet);
    if (r == AVERROR(EAGAIN)) {
        clean = Receive(sink);
        r = avcodec_send_packet(m_ctx, m_packet);
    }
    if (r < 0 && r != AVERROR(EAGAIN)) {
        ++m_dropped;
        clean = false;
    }
    return Receive(sink) && clean;
}

void CodecSession::DrainContext(const FrameSink& sink)
{
    avcodec_send_packet(m_ctx, nullptr);
    Receive(sink);
    avcodec_flush_buffers(m_ctx);
}

}  // namespace ovavf
