// Picture conversions of the video output path, once per frame: the widest
// path this processor allows and the plain one, beside libswscale called
// directly on the same pictures. Best of several runs, per frame.
#include "bench/bench_util.h"
#include "player/graph/picture_convert.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Fills I420 planes with repeatable noise, then times three jobs on them: conversion to YUY2,
// conversion to RGB32 and a plane copy. Each job is a callable that BestPerFrame repeats. The
// player's routines choose their path by the global CpuFeatures, so the helper named ours sets it
// for one measurement and then puts the detected value back. All jobs share the same buffers and
// run one after another, and the results end up in one table.
constexpr int kWidth = 1920, kHeight = 1080, kFrames = 30, kRuns = 5;

// 64-byte aligned storage.
struct Plane {
    // The offset to the next 64-byte boundary is 0 to 63, so the 64 spare bytes leave room for n
    // bytes after it. An address 16 past a boundary gives an offset of 48. storage must stay
    // declared before data, because data is computed from it.
    explicit Plane(size_t n) : storage(n + 64), data(storage.data() + (64 - uintptr_t(storage.data()) % 64) % 64) {}
    std::vector<uint8_t> storage;
    uint8_t* data;
};

// Averages over the 30 frames of a run and keeps the fastest of five runs, so a run slowed by
// other activity does not count.
double BestPerFrame(const std::function<void()>& frame)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        bench::Stopwatch watch;
        for (int i = 0; i < kFrames; ++i)
            frame();
        best = std::min(best, watch.Ms() / kFrames);
    }
    return best;
}

}  // namespace

int main()
{
    // I420 has one luma byte per pixel and two chroma planes of half width and half height:
    // 2,073,600 bytes and twice 518,400.
    Plane y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4);
    Plane yuy2(kWidth * kHeight * 2), rgb(kWidth * kHeight * 4);
    // The fixed seed gives the same picture in each run of the program. The loop bound leaves out
    // the 64 spare bytes, so exactly the picture bytes are filled.
    std::mt19937 rng(1);
    for (Plane* p : {&y, &u, &v})
        for (size_t i = 0; i + 64 < p->storage.size(); ++i)
            p->data[i] = uint8_t(rng());

    // Source and target have the same size, so only the pixel format changes and no scaling is
    // timed.
    SwsContext* toYuy2 = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kWidth, kHeight, AV_PIX_FMT_YUYV422,
                                        SWS_POINT, nullptr, nullptr, nullptr);
    SwsContext* toRgb = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_POINT,
                                       nullptr, nullptr, nullptr);
    if (!toYuy2 || !toRgb)
        return bench::CannotRun("libswscale gave no context");
    const uint8_t* in[3] = {y.data, u.data, v.data};
    const int inPitch[3] = {kWidth, kWidth / 2, kWidth / 2};

    // Must run before widest is read, since that keeps the detected features for the later
    // measurements.
    DetectCpuFeatures();
    const DWORD widest = CpuFeatures;
    auto ours = [&](DWORD features, const std::function<void()>& frame) {
        CpuFeatures = features;
        const double ms = BestPerFrame(frame);
        CpuFeatures = widest;
        return ms;
    };
    auto yuy2Frame = [&] {
        ConvertI420ToYuy2(kWidth, kHeight, yuy2.data, kWidth * 2, y.data, u.data, v.data, kWidth, false);
    };
    auto rgbFrame = [&] {
        ConvertI420ToRgb(kWidth, kHeight, rgb.data, kWidth * 4, 32, y.data, u.data, v.data, kWidth);
    };
    // Copies rows of 3,840 bytes, the size of a YUY2 picture, from the first half of the RGB
    // buffer.
    auto copyFrame = [&] { CopyImagePlane(kWidth * 2, kHeight, yuy2.data, kWidth * 2, rgb.data, kWidth * 2); };

    const double yuy2Widest = ours(widest, yuy2Frame), yuy2Plain = ours(0, yuy2Frame);
    const double yuy2Sws = BestPerFrame([&] {
        uint8_t* out[1] = {yuy2.data};
        const int outPitch[1] = {kWidth * 2};
        sws_scale(toYuy2, in, inPitch, 0, kHeight, out, outPitch);
    });
    const double rgbWidest = ours(widest, rgbFrame), rgbPlain = ours(0, rgbFrame);
    const double rgbSws = BestPerFrame([&] {
        uint8_t* out[1] = {rgb.data};
        const int outPitch[1] = {kWidth * 4};
        sws_scale(toRgb, in, inPitch, 0, kHeight, out, outPitch);
    });
    const double copyWidest = ours(widest, copyFrame);
    const double copyPlain = BestPerFrame([&] { std::memcpy(yuy2.data, rgb.data, size_t(kWidth) * 2 * kHeight); });

    bench::Table table(bench::Format("Picture conversion, %dx%d, best of %d runs of %d frames (ms per frame)", kWidth,
                                     kHeight, kRuns, kFrames));
    // Only the comparison with the plain path gets a verdict; the libswscale rows are for
    // reference, and a missed verdict does not change the exit code.
    table.Row("I420 to YUY2, widest path", bench::Format("%.2f", yuy2Widest), bench::Format("< plain %.2f", yuy2Plain),
              bench::Verdict(yuy2Widest < yuy2Plain));
    table.Row("I420 to YUY2, libswscale", bench::Format("%.2f", yuy2Sws));
    table.Row("I420 to RGB32, widest path", bench::Format("%.2f", rgbWidest), bench::Format("< plain %.2f", rgbPlain),
              bench::Verdict(rgbWidest < rgbPlain));
    table.Row("I420 to RGB32, libswscale", bench::Format("%.2f", rgbSws));
    table.Row("plane copy, 4 MB", bench::Format("%.2f", copyWidest), bench::Format("memcpy %.2f", copyPlain));
    table.Print();
    sws_freeContext(toYuy2);
    sws_freeContext(toRgb);
    return 0;
}
