/*
 * Turns packets into pictures, either through libavcodec or, for raw video, by describing the
 * caller's bytes as a frame without a codec. Open chooses the path and Decode follows it. Codec
 * pictures pass through Hand, which holds them back until a key picture has come; Open, Drain and
 * Flush set that wait again. Raw pictures go straight to the sink.
 */
#include "platform/ovavf/video_decoder.h"

#include <windows.h>

#include <climits>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace ovavf {

VideoDecoder::VideoDecoder() : CodecSession(false) {}

VideoDecoder::~VideoDecoder()
{
    Close();
}

bool VideoDecoder::Open(const VideoInputSetup& setup, int threads)
{
    Close();
    m_setup = setup;
    m_dropped = 0;
    m_awaitingKey = true;
    m_frame = av_frame_alloc();
    // Raw video needs no context or packet, just the frame. m_ctx stays null, which is why Drain
    // and Flush test it.
    if (setup.codec == AV_CODEC_ID_RAWVIDEO && setup.rawFormat != AV_PIX_FMT_NONE) {
        m_raw = true;
        return m_frame != nullptr;
    }
    const AVCodec* codec = avcodec_find_decoder(setup.codec);
    if (!codec || !m_frame)
        return false;
    m_packet = av_packet_alloc();
    if (!m_packet || !AllocContext(codec, setup.codecTag, setup.bitsPerSample, setup.extradata)) {
        Close();
        return false;
    }
    m_ctx->width = setup.width;
    m_ctx->height = setup.height;
    if (threads <= 0) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        threads = int(si.dwNumberOfProcessors);
    }
    m_ctx->thread_count = threads;
    m_ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    // Damaged pictures are reported to us, so they can be dropped.
    m_ctx->flags |= AV_CODEC_FLAG_OUTPUT_CORRUPT;
    if (!OpenContext(codec)) {
        Close();
        return false;
    }
    return true;
}

void VideoDecoder::Close()
{
    CloseSession();
    m_raw = false;
}

// Nothing is copied: the frame points into data, so the sink must use or copy the picture before
// it returns.
bool VideoDecoder::WrapRaw(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink)
{
    const int w = m_setup.width, h = m_setup.height;
    const AVPixelFormat fmt = m_setup.rawFormat;
    // Rows of DIB formats are padded to 4 bytes.
    const int need = av_image_get_buffer_size(fmt, w, h, 4);
    // A 3x2 picture of 24 bits has rows of 9 bytes padded to 12 and needs 24 bytes; a shorter
    // sample is counted as dropped.
    if (need <= 0 || size_t(need) > size) {
        ++m_dropped;
        return false;
    }
    av_frame_unref(m_frame);
    av_image_fill_arrays(m_frame->data, m_frame->linesize, data, fmt, w, h, 4);
    if (m_setup.swapChroma)
        std::swap(m_frame->data[1], m_frame->data[2]);
    // Starts at the last row in memory and steps backwards, so readers see the top row first. With
    // 240 rows of 960 bytes the pointer moves on by 229440 and the row step becomes -960.
    if (m_setup.bottomUp) {
        m_frame->data[0] += ptrdiff_t(m_frame->linesize[0]) * (h - 1);
        m_frame->linesize[0] = -m_frame->linesize[0];
    }
    m_frame->width = w;
    m_frame->height = h;
    m_frame->format = fmt;
    m_frame->pts = m_frame->best_effort_timestamp = time == INT64_MIN ? AV_NOPTS_VALUE : time;
    sink(m_frame);
    // The planes belong to the caller's sample.
    memset(m_frame->data, 0, sizeof(m_frame->data));
    return true;
}

bool VideoDecoder::Decode(const uint8_t* data, size_t size, int64_t time, bool keyFrame, const FrameSink& sink)
{
    if (m_raw)
        return WrapRaw(data, size, time, sink);
    if (!m_ctx)
        return false;
    return Send(data, size, time == INT64_MIN ? AV_NOPTS_VALUE : time, keyFrame ? AV_PKT_FLAG_KEY : 0,
                [&](AVFrame* frame) { Hand(frame, sink); });
}

void VideoDecoder::Hand(AVFrame* frame, const FrameSink& sink)
{
    if (m_awaitingKey) {
        if (!frame->key_frame && frame->pict_type != AV_PICTURE_TYPE_I) {
            ++m_dropped;
            return;
        }
        m_awaitingKey = false;
    }
    sink(frame);
}

void VideoDecoder::Drain(const FrameSink& sink)
{
    if (!m_ctx)
        return;
    // The held pictures still go through Hand, so the wait for a key picture may be set again only
    // after this call.
    DrainContext([&](AVFrame* frame) { Hand(frame, sink); });
    m_awaitingKey = true;  // the drain flushed the references too
}

void VideoDecoder::Flush()
{
    if (m_ctx)
        avcodec_flush_buffers(m_ctx);
    m_awaitingKey = true;
}

}  // namespace ovavf
