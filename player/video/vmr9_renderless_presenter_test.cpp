// The VMR-9 in renderless mode with our presenter on a hidden window: real
// graphs from the RGB32 test source, read back from the back buffer.
#include "player/video/testing/video_rig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/dshow/filter_create.h"
#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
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

namespace {

int YellowPixels(const std::vector<DWORD>& pixels)
{
    int n = 0;
    for (DWORD p : pixels)
        n += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x40;
    return n;
}

}  // namespace

// The subtitle transform, handed the presenter as the option callbacks hand
// it, gives the presenter its provider: the loaded line is blended over the
// video, and no longer once the transform has a presenter no more.
TEST_F(VMR9PresenterTest, TheTransformsLinesAreBlendedOnceItIsHandedThePresenter)
{
    VideoSource::Config config;
    config.frames = 5;
    VideoRig rig(config, RECT{0, 0, 64, 48});
    ASSERT_TRUE(rig.Ok());
    IBaseFilter* transform = nullptr;
    ASSERT_EQ(CreateFilterFromLibraries(ovavf::CLSID_VideoTransform, &transform, kOutsideFilterLibrary), S_OK);
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> control(transform);
    ASSERT_TRUE(control);
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"vaz_vmr9_lines" + std::to_wstring(GetCurrentProcessId()) + L".srt";
    std::ofstream(path.c_str(), std::ios::binary) << "1\r\n00:00:00,000 --> 00:00:10,000\r\nHI\r\n";
    CComBSTR file(path.c_str());
    ASSERT_EQ(control->LoadSubtitleFile(file), S_OK);
    ovavf::SubtitleStyle style;
    ASSERT_EQ(control->GetTextStyle(&style), S_OK);
    style.colors[0] = RGB(255, 255, 0);  // no quadrant of the video is yellow
    style.fontSize = 60;
    ASSERT_EQ(control->PutTextStyle(&style), S_OK);
    ASSERT_EQ(control->SetVideoSize(80, 64), S_OK);  // the window
    ASSERT_EQ(control->SetSubtitlePresenter(static_cast<ISubtitlePresenter*>(rig.Presenter())), S_OK);
    ASSERT_TRUE(rig.PlayAll());
    const DWORD start = GetTickCount();
    while (rig.Presenter()->GetCurrentTimes(nullptr, nullptr) != S_OK && GetTickCount() - start < 10000)
        Sleep(10);
    ASSERT_EQ(rig.Presenter()->Paint(true), S_OK);
    int stride = 0;
    std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
    ASSERT_FALSE(pixels.empty());
    EXPECT_GT(YellowPixels(pixels), 10);
    // Away from the line the video shows.
    EXPECT_EQ(pixels[size_t(8) * stride + 8] & 0xFFFFFF, VideoSource::kQuadrants[0]);
    rig.Stop();

    ASSERT_EQ(control->SetSubtitlePresenter(nullptr), S_OK);
    // The queue drops its pictures on its own thread.
    const DWORD dropped = GetTickCount();
    while (rig.Presenter()->GetCurrentTimes(nullptr, nullptr) == S_OK && GetTickCount() - dropped < 10000)
        Sleep(10);
    ASSERT_EQ(rig.Presenter()->Paint(true), S_OK);
    pixels = rig.ReadBackBuffer(&stride);
    EXPECT_EQ(YellowPixels(pixels), 0);
    control.Release();
    transform->Release();
    DeleteFileW(path.c_str());
}

}  // namespace
