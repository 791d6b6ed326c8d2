// A push source of uncompressed RGB32 frames for tests of video renderers:
// four solid quadrants, so a read-back can tell orientation and placement.
#pragma once

#include "platform/dshow/streams.h"

namespace vaz::dshow::testkit {

class VideoSource : public CSource {
public:
    struct Config {
        int width = 64;
        int height = 48;
        LONGLONG frames = 10;
        REFERENCE_TIME frameDuration = 400000;
        bool videoInfo2 = false;  // FORMAT_VideoInfo2 instead of FORMAT_VideoInfo
        double rate = 1.0;        // of the new segment
        bool topDown = false;     // a negative height: the top row first
    };
    // Colours (0x00RRGGBB) of the quadrants: top-left, top-right, bottom-left, bottom-right.
    static constexpr DWORD kQuadrants[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    static DWORD ExpectedPixel(const Config& config, int x, int y);

    static VideoSource* Create(const Config& config);
    LONG Delivered() const { return m_delivered; }

private:
    class Stream;
    explicit VideoSource(const Config& config);
    Config m_config;
    volatile LONG m_delivered = 0;
};

}  // namespace vaz::dshow::testkit
