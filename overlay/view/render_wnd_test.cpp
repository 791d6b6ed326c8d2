#include "overlay/view/render_wnd.h"

#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The player's side of the frame buffer, as its renderer writes it.
class FrameWriter {
public:
    explicit FrameWriter(DWORD dataSize) { EXPECT_TRUE(block_.Create(KW::kTxRenderName, dataSize)); }
    void Frame(uint32_t format, int32_t width, int32_t height, uint64_t counter)
    {
        KW::TxRenderPacket* head = block_.Head();
        head->format = format;
        head->width = width;
        head->height = height;
        head->frameCounter = counter;
    }

private:
    KW::XMMF<KW::TxRenderPacket> block_;
};

class VideoWindow : public testing::Test {
protected:
    void SetUp() override
    {
        RECT r = {0, 0, 400, 400};
        ASSERT_TRUE(window_.Create(nullptr, &r, -1, nullptr));
    }
    void TearDown() override { window_.Destroy(); }
    HRESULT Paint() { return window_.DrawBackground(&framework_.Recorder()); }

    FakeFramework framework_;
    RenderWnd window_;
};

TEST_F(VideoWindow, BlackUntilTheWriterExistsThenTheNewestFrameLetterboxed)
{
    EXPECT_EQ(Paint(), S_OK);  // nothing to open: black
    EXPECT_FALSE(window_.HasTexture());
    FrameWriter writer(640 * 480 * 4);
    writer.Frame(0, 640, 480, 1);
    Paint();  // opens
    framework_.Recorder().calls.clear();
    Paint();
    ASSERT_TRUE(window_.HasTexture());
    EXPECT_EQ(window_.VideoWidth(), 640);
    auto textures = framework_.Recorder().CallsOf("texture");
    ASSERT_EQ(textures.size(), 1u);
    // 640 x 480 in 400 x 400: 50-pixel bars above and below.
    EXPECT_EQ(textures[0].rect.top, 50);
    EXPECT_EQ(textures[0].rect.bottom, 350);
    EXPECT_EQ(textures[0].rect.left, 0);
    EXPECT_EQ(framework_.Recorder().CallsOf("fill")[0].colour, 0xff000000u);

    // The same counter loads nothing; a new one of the same size goes into
    // the same texture, unless that fails; a new size makes a texture.
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 1);
    EXPECT_EQ(window_.FramesLoaded(), 0);
    writer.Frame(0, 640, 480, 2);
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 1);
    EXPECT_EQ(window_.FramesLoaded(), 1);
    framework_.Recorder().loadFails = true;
    writer.Frame(0, 640, 480, 3);
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 2);
    framework_.Recorder().loadFails = false;
    writer.Frame(0x32595559, 320, 240, 4);  // YUY2
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 3);
    EXPECT_EQ(window_.FramesLoaded(), 1);
    EXPECT_EQ(window_.VideoWidth(), 320);

    // A frame that would not fit the view, or has no size, keeps the last picture.
    writer.Frame(0, 1024, 768, 5);
    Paint();
    writer.Frame(0, 0, 0, 6);
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 3);
    EXPECT_EQ(window_.VideoWidth(), 320);
    EXPECT_TRUE(window_.HasTexture());
}

// The tree is painted twice a frame; a video frame written between the two
// paintings waits for the next frame.
TEST_F(VideoWindow, BothPaintingsOfAFrameDrawTheFrameReadByTheFirst)
{
    FrameWriter writer(64 * 64 * 4);
    writer.Frame(0, 64, 64, 1);
    Paint();  // opens
    framework_.SetFrame(1);
    Paint();
    writer.Frame(0, 64, 64, 2);
    Paint();
    EXPECT_EQ(window_.TexturesMade(), 1);
    EXPECT_EQ(window_.FramesLoaded(), 0);
    framework_.SetFrame(2);
    Paint();
    Paint();
    EXPECT_EQ(window_.FramesLoaded(), 1);
    EXPECT_EQ(framework_.Recorder().CallsOf("texture").size(), 4u);  // drawn by every painting
}

TEST_F(VideoWindow, AWriterHoldingTheMutexCostsOneFrameNotTheGame)
{
    FrameWriter writer(64 * 64 * 4);
    writer.Frame(0, 64, 64, 1);
    Paint();
    Paint();
    ASSERT_EQ(window_.TexturesMade(), 1);
    writer.Frame(0, 32, 32, 2);

    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        HANDLE mutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, L"TxRender_MMF_MUTEX");
        WaitForSingleObject(mutex, INFINITE);
        SetEvent(held);
        WaitForSingleObject(release, INFINITE);
        CloseHandle(mutex);  // ends the thread holding it: abandoned
    });
    WaitForSingleObject(held, INFINITE);
    DWORD start = GetTickCount();
    framework_.Recorder().calls.clear();
    Paint();
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(window_.TexturesMade(), 1);  // the last picture again
    EXPECT_EQ(framework_.Recorder().CallsOf("texture").size(), 1u);
    SetEvent(release);
    holder.join();
    Paint();  // an abandoned mutex counts as acquired
    EXPECT_EQ(window_.TexturesMade(), 2);
    CloseHandle(held);
    CloseHandle(release);
}

}  // namespace
