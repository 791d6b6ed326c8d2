/*
 * Takes decoded pictures through optional deinterlacing and draws them into a caller's buffer.
 * Push feeds a yadif filter graph and hands whatever comes out to a sink callback, or passes the
 * picture straight on; Drain delivers what the graph still holds. Render works on one picture:
 * flips and colour changes that alter pixels go to a private copy, while cropping and vertical
 * flips only move plane pointers and strides before swscale converts and scales. The graph, the
 * work frame and both swscale contexts are kept between pictures and rebuilt when their parameters
 * change.
 */
#include "platform/ovavf/picture_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ovavf {

AVPixelFormat PixelFormatOf(OutputFormat f)
{
    switch (f) {
    case OutputFormat::NV12: return AV_PIX_FMT_NV12;
    // YUV420P stores U before V and YV12 the reverse; Render makes up for it by swapping the
    // destination pointers.
    case OutputFormat::YV12: return AV_PIX_FMT_YUV420P;
    case OutputFormat::YUY2: return AV_PIX_FMT_YUYV422;
    case OutputFormat::RGB32: return AV_PIX_FMT_BGR0;
    }
    return AV_PIX_FMT_NONE;
}

int BitsPerPixel(OutputFormat f)
{
    switch (f) {
    case OutputFormat::NV12:
    case OutputFormat::YV12: return 12;
    case OutputFormat::YUY2: return 16;
    case OutputFormat::RGB32: return 32;
    }
    return 0;
}

size_t FrameBytes(OutputFormat f, int stride, int height)
{
    // The stride counts pixels, not bytes. Widening to size_t first avoids int overflow, and
    // dividing last keeps the 12-bit formats exact: NV12 at 1920 by 1080 gives 3110400.
    return size_t(stride) * size_t(height) * size_t(BitsPerPixel(f)) / 8;
}

PicturePipeline::PicturePipeline() = default;

PicturePipeline::~PicturePipeline()
{
    FreeDeinterlacer();
    av_frame_free(&m_filtered);
    av_frame_free(&m_work);
    sws_freeContext(m_sws);
    sws_freeContext(m_toWork);
}

void PicturePipeline::FreeDeinterlacer()
{
    // Freeing the graph frees its filters too, so the source and sink pointers would dangle if
    // they were not cleared with it.
    avfilter_graph_free(&m_graph);
    m_source = m_sink = nullptr;
    m_graphFormat = -1;
}

bool PicturePipeline::EnsureDeinterlacer(const AVFrame* f)
{
    // Mode 2 makes yadif put out one picture per field, doubling the rate; other values give one
    // per frame.
    const int mode = m_settings.deinterlaceMode == 2 ? 1 : 0;
    // The buffer source is configured for one size and pixel format, so a change in either, or in
    // the mode, needs a new graph. Pictures still held in the old one are dropped.
    if (m_graph && m_graphWidth == f->width && m_graphHeight == f->height && m_graphFormat == f->format &&
        m_graphMode == mode)
        return true;
    FreeDeinterlacer();
    m_graph = avfilter_graph_alloc();
    if (!m_graph)
        return false;
    char args[160];
    snprintf(args, sizeof(args), "video_size=%dx%d:pix_fmt=%d:time_base=1/10000000:pixel_aspect=1/1", f->width,
             f->height, f->format);
    AVFilterContext* yadif = nullptr;
    char yadifArgs[48];
    // parity=-1 takes the field order from each frame, and deint=0 processes frames even when they
    // are not flagged as interlaced.
    snprintf(yadifArgs, sizeof(yadifArgs), "mode=%d:parity=-1:deint=0", mode);
    if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in", args, nullptr, m_graph) < 0 ||
        avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "yadif", yadifArgs, nullptr, m_graph) < 0 ||
        avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, m_graph) <
            0 ||
        avfilter_link(m_source, 0, yadif, 0) < 0 || avfilter_link(yadif, 0, m_sink, 0) < 0 ||
        avfilter_graph_config(m_graph, nullptr) < 0) {
        // Drops the half-built graph, so m_graph is non-null only when fully configured and the
        // next call starts afresh.
        FreeDeinterlacer();
        return false;
    }
    m_graphWidth = f->width;
    m_graphHeight = f->height;
    m_graphFormat = f->format;
    m_graphMode = mode;
    return true;
}

void PicturePipeline::Pull(const std::function<void(AVFrame*)>& sink)
{
    if (!m_filtered)
        m_filtered = av_frame_alloc();
    // One input can yield no picture, one or several, because yadif needs the following frame
    // before it can finish the current one. A negative result, whether more input is needed or the
    // stream has ended, stops the loop.
    while (m_sink && av_buffersink_get_frame(m_sink, m_filtered) >= 0) {
        sink(m_filtered);
        // The frame is reused on the next turn, so a sink that needs the picture after it returns
        // must take its own reference.
        av_frame_unref(m_filtered);
    }
}

void PicturePipeline::Push(AVFrame* decoded, const std::function<void(AVFrame*)>& sink)
{
    // If the graph cannot be built, the picture is shown as decoded rather than lost. Turning
    // deinterlacing off also discards the graph and anything it holds.
    if (!m_settings.deinterlace || !EnsureDeinterlacer(decoded)) {
        if (m_graph && !m_settings.deinterlace)
            FreeDeinterlacer();
        sink(decoded);
        return;
    }
    decoded->pts = decoded->best_effort_timestamp;
    // KEEP_REF leaves the caller's reference in decoded intact; without it the graph would take
    // the reference and empty the frame.
    if (av_buffersrc_add_frame_flags(m_source, decoded, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
        sink(decoded);
        return;
    }
    Pull(sink);
}

void PicturePipeline::Drain(const std::function<void(AVFrame*)>& sink)
{
    if (!m_graph)
        return;
    // A null frame marks the end of the stream and makes yadif release what it held back. The
    // graph accepts no input after that, so it is freed and the next Push builds another.
    if (av_buffersrc_add_frame_flags(m_source, nullptr, 0) >= 0)
        Pull(sink);
    FreeDeinterlacer();
}

void PicturePipeline::Reset()
{
    // Unlike Drain, this throws away the pictures still inside the graph.
    FreeDeinterlacer();
}

namespace {

// Owned 8-bit 4:2:0 copy of a picture, which the flips and colour controls may change.
bool CopyToWork(AVFrame* in, AVFrame*& work, SwsContext*& sws)
{
    if (!work)
        work = av_frame_alloc();
    if (!work)
        return false;
    // The buffer is reused while the size stays the same.
    if (work->width != in->width || work->height != in->height || work->format != AV_PIX_FMT_YUV420P) {
        av_frame_unref(work);
        work->width = in->width;
        work->height = in->height;
        work->format = AV_PIX_FMT_YUV420P;
        if (av_frame_get_buffer(work, 32) < 0)
            return false;
    }
    // Both formats have the same plane layout, so the bytes are copied as they are, with no range
    // conversion.
    if (in->format == AV_PIX_FMT_YUV420P || in->format == AV_PIX_FMT_YUVJ420P) {
        av_image_copy(work->data, work->linesize, const_cast<const uint8_t**>(in->data), in->linesize,
                      AV_PIX_FMT_YUV420P, in->width, in->height);
        return true;
    }
    sws = sws_getCachedContext(sws, in->width, in->height, AVPixelFormat(in->format), in->width, in->height,
                               AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws)
        return false;
    sws_scale(sws, in->data, in->linesize, 0, in->height, work->data, work->linesize);
    return true;
}

void MirrorRows(uint8_t* p, int linesize, int width, int height)
{
    // Reverses single bytes, which is right only for planes with one byte per sample, as in the
    // work frame.
    for (int y = 0; y < height; ++y)
        std::reverse(p + ptrdiff_t(y) * linesize, p + ptrdiff_t(y) * linesize + width);
}

void AdjustColour(AVFrame* f, const PictureSettings& s)
{
    // Luma: contrast around mid grey, then brightness.
    uint8_t lut[256];
    // With contrast 150 and brightness 10, level 100 becomes -28 * 150 / 100 + 138 = 96. Neutral
    // settings map each level to itself.
    for (int i = 0; i < 256; ++i)
        lut[i] = uint8_t(std::clamp((i - 128) * s.contrast / 100 + 128 + s.brightness, 0, 255));
    for (int y = 0; y < f->height; ++y) {
        uint8_t* row = f->data[0] + ptrdiff_t(y) * f->linesize[0];
        for (int x = 0; x < f->width; ++x)
            row[x] = lut[row[x]];
    }
    if (s.hue == 0 && s.saturation == 100)
        return;
    // Chroma: rotation by the hue angle and scaling by the saturation, in 1/256 steps.
    const double a = s.hue * 3.14159265358979 / 180.0;
    // 256 stands for 1.0. At hue 90 and saturation 100, c is 0 and sn is 256, so a du of 10 with
    // dv 0 leaves u at 128 and moves v to 138.
    const int c = int(std::lround(std::cos(a) * s.saturation * 256 / 100));
    const int sn = int(std::lround(std::sin(a) * s.saturation * 256 / 100));
    const int cw = (f->width + 1) / 2, ch = (f->height + 1) / 2;
    for (int y = 0; y < ch; ++y) {
        uint8_t* u = f->data[1] + ptrdiff_t(y) * f->linesize[1];
        uint8_t* v = f->data[2] + ptrdiff_t(y) * f->linesize[2];
        for (int x = 0; x < cw; ++x) {
            // Both offsets are read before either sample is written, since each result depends on
            // both.
            const int du = u[x] - 128, dv = v[x] - 128;
            u[x] = uint8_t(std::clamp(128 + ((du * c - dv * sn) >> 8), 0, 255));
            v[x] = uint8_t(std::clamp(128 + ((du * sn + dv * c) >> 8), 0, 255));
        }
    }
}

}  // namespace

AVFrame* PicturePipeline::Adjusted(AVFrame* in)
{
    // The vertical flip is absent because Render does it through strides. Neutral colour values
    // need no copy either.
    const bool needWork =
        m_settings.flipHorizontal || (m_settings.colour && (m_settings.brightness != 0 || m_settings.contrast != 100 ||
                                                            m_settings.hue != 0 || m_settings.saturation != 100));
    if (!needWork)
        return in;
    // The changes go to the copy, so the incoming picture stays unmodified; if copying fails it is
    // used unadjusted. The returned m_work belongs to the pipeline and is overwritten by a later
    // call.
    if (!CopyToWork(in, m_work, m_toWork))
        return in;
    if (m_settings.flipHorizontal) {
        MirrorRows(m_work->data[0], m_work->linesize[0], m_work->width, m_work->height);
        MirrorRows(m_work->data[1], m_work->linesize[1], (m_work->width + 1) / 2, (m_work->height + 1) / 2);
        MirrorRows(m_work->data[2], m_work->linesize[2], (m_work->width + 1) / 2, (m_work->height + 1) / 2);
    }
    if (m_settings.colour)
        AdjustColour(m_work, m_settings);
    return m_work;
}

bool PicturePipeline::Render(AVFrame* picture, const OutputTarget& t)
{
    if (!t.bits || t.width <= 0 || t.height <= 0)
        return false;
    AVFrame* src = Adjusted(picture);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(src->format));
    if (!d)
        return false;
    // Crop by moving the plane pointers; chroma offsets follow the subsampling.
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    int left = 0, top = 0, w = src->width, h = src->height;
    if (m_settings.crop) {
        // Left and top are rounded down to even so that luma and subsampled chroma start at the
        // same place: a left margin of 5 becomes 4. Width and height keep at least 2 pixels.
        left = std::clamp<int>(m_settings.cropMargins.left, 0, w - 2) & ~1;
        top = std::clamp<int>(m_settings.cropMargins.top, 0, h - 2) & ~1;
        w = std::max(2, w - left - std::max<int>(0, m_settings.cropMargins.right));
        h = std::max(2, h - top - std::max<int>(0, m_settings.cropMargins.bottom));
    }
    int planeCount = 0;
    for (int i = 0; i < 4 && src->data[i]; ++i)
        planeCount = i + 1;
    for (int i = 0; i < planeCount; ++i) {
        const bool chroma = (i == 1 || i == 2) && !(d->flags & AV_PIX_FMT_FLAG_RGB);
        const int px = chroma ? left >> d->log2_chroma_w : left;
        const int py = chroma ? top >> d->log2_chroma_h : top;
        int step = d->comp[0].step;
        for (int c = 0; c < d->nb_components; ++c)
            if (d->comp[c].plane == i)
                step = d->comp[c].step;
        // Negating around the shift rounds up, so 5 luma rows have 3 chroma rows.
        const int ph = chroma ? -((-h) >> d->log2_chroma_h) : h;
        strides[i] = src->linesize[i];
        // In NV12's second plane U and V alternate, so its step is 2: a left crop of 4 is chroma
        // column 2, byte offset 4.
        planes[i] = src->data[i] + ptrdiff_t(py) * src->linesize[i] + ptrdiff_t(px) * step;
        // Starting at the last cropped row with a negative stride reads the plane upwards, without
        // copying.
        if (m_settings.flipVertical) {
            planes[i] += ptrdiff_t(strides[i]) * (ph - 1);
            strides[i] = -strides[i];
        }
    }
    const AVPixelFormat dstFormat = PixelFormatOf(t.format);
    // With equal sizes nothing is scaled, so the cheaper point sampling is chosen.
    m_sws = sws_getCachedContext(m_sws, w, h, AVPixelFormat(src->format), t.width, t.height, dstFormat,
                                 (w == t.width && h == t.height) ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    uint8_t* dst[4] = {};
    int dstStride[4] = {};
    // The two conditions cancel out: a bottom-up target with flipOutput set is written top-down.
    const bool upsideDown = t.bottomUp != m_settings.flipOutput;
    switch (t.format) {
    case OutputFormat::RGB32:
    case OutputFormat::YUY2: {
        const int bpp = t.format == OutputFormat::RGB32 ? 4 : 2;
        // The target's stride is in pixels and swscale wants bytes.
        dstStride[0] = t.stride * bpp;
        dst[0] = t.bits;
        if (upsideDown) {
            dst[0] += ptrdiff_t(dstStride[0]) * (t.height - 1);
            dstStride[0] = -dstStride[0];
        }
        break;
    }
    case OutputFormat::NV12:
    case OutputFormat::YV12: {
        const int chromaRows = (t.height + 1) / 2;
        dst[0] = t.bits;
        dstStride[0] = t.stride;
        if (t.format == OutputFormat::NV12) {
            dst[1] = t.bits + ptrdiff_t(t.stride) * t.height;
            dstStride[1] = t.stride;
        } else {
            // YV12: V plane first, then U.
            dst[2] = t.bits + ptrdiff_t(t.stride) * t.height;
            // With stride 1920 and height 1080, V starts at 2073600 and U follows 960 * 540 bytes
            // later, at 2592000.
            dst[1] = dst[2] + ptrdiff_t(t.stride / 2) * chromaRows;
            dstStride[1] = dstStride[2] = t.stride / 2;
        }
        if (upsideDown) {
            for (int i = 0; i < 3; ++i) {
                // NV12 has no third plane, so its null pointer must not be moved.
                if (!dst[i])
                    continue;
                const int rows = i == 0 ? t.height : chromaRows;
                dst[i] += ptrdiff_t(dstStride[i]) * (rows - 1);
                dstStride[i] = -dstStride[i];
            }
        }
        break;
    }
    }
    // The plane pointers already include the crop origin, so the slice starts at row 0 and covers
    // h rows.
    sws_scale(m_sws, planes, strides, 0, h, dst, dstStride);
    return true;
}

}  // namespace ovavf
