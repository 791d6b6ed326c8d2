// Turns a decoded picture into an output frame: deinterlacing (yadif), cropping,
// flips, colour controls, then conversion and scaling into the renderer's format.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

struct AVFrame;
struct AVFilterGraph;
struct AVFilterContext;
struct SwsContext;

namespace ovavf {

// The output formats the transform offers.
enum class OutputFormat { NV12, YV12, YUY2, RGB32 };

AVPixelFormat PixelFormatOf(OutputFormat f);
// Bytes of one frame at the given stride (in pixels) and height.
size_t FrameBytes(OutputFormat f, int stride, int height);
int BitsPerPixel(OutputFormat f);

struct PictureSettings {
    bool colour = false;
    int brightness = 0;    // -128..128
    int contrast = 100;    // 0..200
    int hue = 0;           // degrees
    int saturation = 100;  // 0..200
    bool flipVertical = false;
    bool flipHorizontal = false;
    bool flipOutput = false;
    bool crop = false;
    RECT cropMargins = {};  // left, top, right, bottom in pixels
    bool deinterlace = false;
    int deinterlaceMode = 1;  // 1 one frame per frame, 2 one per field
};

// Where the output picture goes.
struct OutputTarget {
    OutputFormat format = OutputFormat::RGB32;
    int width = 0;
    int height = 0;
    int stride = 0;         // pixels per row of the buffer
    bool bottomUp = false;  // RGB with a positive height
    BYTE* bits = nullptr;
};

class PicturePipeline {
public:
    PicturePipeline();
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    void SetSettings(const PictureSettings& s) { m_settings = s; }
    const PictureSettings& Settings() const { return m_settings; }

    // Deinterlacing may hold a picture back or give two for one: each picture
    // ready for conversion goes to sink (with its time in 100-ns units).
    void Push(AVFrame* decoded, const std::function<void(AVFrame*)>& sink);
    // End of stream or seek: pictures held by the deinterlacer come out (drain) or go.
    void Drain(const std::function<void(AVFrame*)>& sink);
    void Reset();

    // Crop, flips and colour on the picture, then scaled and converted into target.
    bool Render(AVFrame* picture, const OutputTarget& target);

private:
    bool EnsureDeinterlacer(const AVFrame* f);
    void FreeDeinterlacer();
    void Pull(const std::function<void(AVFrame*)>& sink);
    AVFrame* Adjusted(AVFrame* in);

    PictureSettings m_settings;
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    int m_graphWidth = 0, m_graphHeight = 0, m_graphFormat = -1, m_graphMode = 0;
    AVFrame* m_filtered = nullptr;
    AVFrame* m_work = nullptr;  // owned copy the flips and colour controls change
    SwsContext* m_sws = nullptr;
    SwsContext* m_toWork = nullptr;
};

}  // namespace ovavf
