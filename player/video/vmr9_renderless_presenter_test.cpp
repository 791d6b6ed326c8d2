// The VMR-9 in renderless mode with our presenter on a hidden window: real
// graphs from the RGB32 test source, read back from the back buffer.
#include "player/video/testing/video_rig.h"

#include <gtest/gtest.h>

#include "player/subtitles/testing/scripted_provider.h"
#include "player/video/renderer_pin_hooks.h"

using vaz::dshow::testkit::VideoSource;
using video_testing::TestSettings;
using video_testing::VideoRig;

namespace {

class VMR9PresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        video_testing::UseTestSettings();
    }
    void TearDown() override
    {
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
};

// Every quadrant's inner pixels where the video rectangle puts them.
void ExpectFrameAt(const std::vector<DWORD>& pixels, int stride, const VideoSource::Config& c, RECT video)
{
    const int vw = video.right - video.left, vh = video.bottom - video.top;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const int x = video.left + vw / 4 + qx * vw / 2, y = video.top + vh / 4 + qy * vh / 2;
            const DWORD expected = VideoSource::kQuadrants[qy * 2 + qx];
            EXPECT_EQ(pixels[size_t(y) * stride + x] & 0xFFFFFF, expected) << "at " << x << "," << y;
        }
}

struct SurfaceCase {
    int surfaceOption;
    int scaler;  // 0 StretchRect, 1 fixed-function quad
};

class SurfaceModeTest : public VMR9PresenterTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceModeTest, FramesReachPresentImageAndTheBackBuffer)
{
    TestSettings().surfaceOption = GetParam().surfaceOption;
    VideoSource::Config config;
    config.frames = 6;
    VideoRig rig(config);
    ASSERT_TRUE(rig.Ok());
    ASSERT_TRUE(rig.PlayAll());
    VMR9RenderlessPresenter* p = rig.Presenter();
    EXPECT_EQ(p->LastScaler(), GetParam().scaler);
    LONG w = 0, h = 0, ax = 0, ay = 0;
    p->GetNativeVideoSize(&w, &h, &ax, &ay);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);

    int stride = 0;
    const std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
    ASSERT_FALSE(pixels.empty());
    ExpectFrameAt(pixels, stride, config, RECT{0, 0, 64, 48});

    // The frame copy: a 32-bit DIB, bottom row first.
    DWORD size = 0;
    ASSERT_EQ(p->CopyCurrentFrame(nullptr, &size), S_OK);
    EXPECT_EQ(size, 40u + 64 * 48 * 4);
    std::vector<BYTE> dib(size);
    DWORD small = size - 1;
    EXPECT_EQ(p->CopyCurrentFrame(dib.data(), &small), E_OUTOFMEMORY);
    ASSERT_EQ(p->CopyCurrentFrame(dib.data(), &size), S_OK);
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    EXPECT_EQ(bih->biWidth, 64);
    EXPECT_EQ(bih->biHeight, 48);
    EXPECT_EQ(bih->biBitCount, 32);
    auto* bits = reinterpret_cast<DWORD*>(dib.data() + 40);
    EXPECT_EQ(bits[0] & 0xFFFFFF, VideoSource::kQuadrants[2]);             // bottom-left
    EXPECT_EQ(bits[47 * 64 + 63] & 0xFFFFFF, VideoSource::kQuadrants[1]);  // top-right
}

INSTANTIATE_TEST_SUITE_P(Modes, SurfaceModeTest,
                         ::testing::Values(SurfaceCase{0, 0}, SurfaceCase{1, 0}, SurfaceCase{2, 1}));

TEST_F(VMR9PresenterTest, ScaledAndPlacedVideoAndTheRendererPinTiming)
{
    VideoSource::Config config;
    config.frames = 5;
    config.videoInfo2 = true;
    config.frameDuration = 400000;
    config.rate = 2.0;
    const RECT video = {20, 10, 148, 106};  // twice the size, moved
    VideoRig rig(config, video);
    ASSERT_TRUE(rig.Ok());
    EXPECT_TRUE(rig.Presenter()->InternalTimer());
    ASSERT_TRUE(rig.PlayAll());
    int stride = 0;
    const std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
    ASSERT_FALSE(pixels.empty());
    ExpectFrameAt(pixels, stride, config, video);
    EXPECT_EQ(pixels[size_t(5) * stride + 5] & 0xFFFFFF, 0u);  // outside the video: cleared
    RECT source, destination;
    rig.Presenter()->GetVideoPosition(&source, &destination);
    EXPECT_TRUE(EqualRect(&destination, &video));

    // The hooked input pin saw the format's frame duration and the segment rate.
    EXPECT_EQ(FrameDuration, 400000);
    EXPECT_EQ(SegmentRate, 2.0);
    rig.Stop();
    UnhookRendererInputPin();
    EXPECT_FALSE(IsRendererInputPinHooked());
    EXPECT_EQ(SegmentRate, 2.0);  // kept after unhooking
    // Statistics are a rate.
    EXPECT_GT(rig.Presenter()->AverageFrameRate(), 0.0f);
}

TEST_F(VMR9PresenterTest, SubtitlePictureIsBlendedWhereItIsPlaced)
{
    VideoSource::Config config;
    config.frames = 5;
    VideoRig rig(config, RECT{0, 0, 64, 48});
    ASSERT_TRUE(rig.Ok());
    subtitles_testing::ScriptedSpan span{0, 100000000};
    span.paint = RECT{8, 8, 24, 16};
    span.colour = 0x00FFFF00;  // opaque yellow
    auto* provider = new subtitles_testing::ScriptedProvider({span});
    provider->SetTextureSize(SIZE{80, 64});  // the window
    rig.Presenter()->SetProvider(provider);
    ASSERT_TRUE(rig.PlayAll());
    const DWORD start = GetTickCount();
    while (rig.Presenter()->GetCurrentTimes(nullptr, nullptr) != S_OK && GetTickCount() - start < 10000)
        Sleep(10);
    ASSERT_EQ(rig.Presenter()->Paint(true), S_OK);
    int stride = 0;
    const std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels[size_t(12) * stride + 16] & 0xFFFFFF, 0x00FFFF00u);
    // Beside the picture the video shows.
    EXPECT_EQ(pixels[size_t(36) * stride + 48] & 0xFFFFFF, VideoSource::kQuadrants[3]);
    rig.Stop();
    rig.Presenter()->SetProvider(nullptr);
    provider->Release();
}

}  // namespace
