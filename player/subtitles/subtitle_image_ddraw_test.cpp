// DirectDraw 7 pictures on a real Direct3D 7 device: sizes, locking and filling,
// colour-fill clearing, loading into managed pictures and blending.
#include <gtest/gtest.h>

#include "player/subtitles/subtitle_image_ddraw.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/subtitles/testing/ddraw_target.h"
#include "player/subtitles/testing/scripted_provider.h"
#include "player/subtitles/testing/test_window.h"

using namespace subtitles_testing;

namespace {

// Gives each test a fresh device target and an allocator for 100 x 50 pictures on power-of-two
// surfaces. The allocator is reference counted, so it is released rather than deleted.
struct DDrawFixture : ::testing::Test {
    DDrawTarget target;
    DDrawSubtitleImageAllocator* allocator = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(target.Ok());
        allocator = new DDrawSubtitleImageAllocator(target.Device(), SIZE{100, 50}, 16, 9, true);
        allocator->AddRef();
    }
    void TearDown() override { allocator->Release(); }
    // Reads one pixel through Lock, stepping rows by the pitch in bytes. Unlock(nullptr) marks the
    // whole picture dirty, so a test that needs the old dirty rectangle must set it again.
    DWORD PixelOf(ISubtitleImage* picture, int x, int y)
    {
        SubtitleImageDesc desc;
        EXPECT_EQ(picture->Lock(&desc), S_OK);
        const DWORD p = reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x];
        picture->Unlock(nullptr);
        return p;
    }
};

}  // namespace

TEST_F(DDrawFixture, PicturesAreAlphaTexturesOfPowerOfTwoSides)
{
    ISubtitleImage *st = nullptr, *dyn = nullptr;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(allocator->AllocDynamic(&dyn), S_OK);
    for (ISubtitleImage* p : {st, dyn}) {
        SIZE max;
        p->GetMaxSize(&max);
        // 100 and 50 round up to the next powers of two, 128 and 64, while the described width
        // below stays 100.
        EXPECT_EQ(max.cx, 128);
        EXPECT_EQ(max.cy, 64);
        SubtitleImageDesc desc;
        ASSERT_EQ(p->GetDesc(&desc), S_OK);
        EXPECT_EQ(desc.bitsPerPixel, 32);
        EXPECT_EQ(desc.width, 100);
        EXPECT_EQ(desc.aspectX, 16);
        auto* surface = static_cast<IDirectDrawSurface7*>(p->GetObject());
        DDSURFACEDESC2 sd = {};
        sd.dwSize = sizeof(sd);
        ASSERT_EQ(surface->GetSurfaceDesc(&sd), S_OK);
        EXPECT_EQ(sd.ddpfPixelFormat.dwRGBAlphaBitMask, 0xFF000000u);
        EXPECT_TRUE(sd.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
    }
    DDSURFACEDESC2 sd = {};
    sd.dwSize = sizeof(sd);
    static_cast<IDirectDrawSurface7*>(st->GetObject())->GetSurfaceDesc(&sd);
    EXPECT_TRUE(sd.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(dyn->SetBackground(nullptr), E_NOTIMPL);
    EXPECT_EQ(dyn->GetBackground(), nullptr);
    EXPECT_EQ(allocator->SetTextureSize(SIZE{10, 10}), E_NOTIMPL);
    EXPECT_EQ(allocator->ResetTextureSize(), S_OK);
    // The refused null leaves the current device in place, and setting the same device again
    // succeeds.
    EXPECT_EQ(allocator->ChangeDevice(nullptr), E_NOINTERFACE);
    EXPECT_EQ(allocator->ChangeDevice(target.Device()), S_OK);
    st->Release();
    dyn->Release();
}

TEST_F(DDrawFixture, FilledClearedLoadedAndBlended)
{
    ISubtitleImage *st = nullptr, *dyn = nullptr;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    // A new picture starts out dirty, so the first clear has work to do and the second finds an
    // empty rectangle.
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);
    EXPECT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_FALSE);
    EXPECT_EQ(PixelOf(st, 50, 30), kSubtitleClearColour);
    SubtitleImageDesc desc;
    ASSERT_EQ(st->Lock(&desc), S_OK);
    ASSERT_NE(desc.bits, nullptr);
    // Opaque yellow at 20..40 x 10..20, half-transparent grey at 40..50.
    for (int y = 10; y < 20; ++y)
        for (int x = 20; x < 50; ++x)
            reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x] = x < 40 ? 0x00FFFF00 : 0x80404040;
    // RECT excludes its right and bottom edges, so this covers x 20 to 49 and y 10 to 19, as the
    // loops do.
    const RECT painted = {20, 10, 50, 20};
    st->Unlock(&painted);
    RECT dirty;
    st->GetDirtyRect(&dirty);
    // The dirty rectangle reaches one pixel beyond the painted one: left 20 becomes 19 and bottom
    // 20 becomes 21.
    EXPECT_EQ(dirty.left, 19);
    EXPECT_EQ(dirty.bottom, 21);
    EXPECT_EQ(PixelOf(st, 25, 15), 0x00FFFF00u);
    st->SetDirtyRect(&dirty);  // the read-back unlock made all of it dirty

    ASSERT_EQ(allocator->AllocDynamic(&dyn), S_OK);
    ASSERT_EQ(st->CopyTo(dyn), S_OK);
    SIZE size = {100, 50};
    RECT source, target;
    ASSERT_EQ(dyn->GetSourceAndTarget(&size, &source, &target), S_OK);
    EXPECT_TRUE(EqualRect(&source, &painted));
    // Moves the picture so that its pixel (25, 15) lands on (85, 115) and (45, 15) on (105, 115).
    OffsetRect(&target, 60, 100);
    this->target.Clear(0xFF0000C8);
    EXPECT_EQ(dyn->BlendTo(&source, &target, nullptr), S_OK);
    const auto px = this->target.Read();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(this->target.At(px, 85, 115), 0xFFFF00u);
    const DWORD half = this->target.At(px, 105, 115);  // 0x40 grey + 0xC8 blue x 0x80/255
    EXPECT_NEAR(int((half >> 16) & 0xFF), 0x40, 2);
    // Blue is 64 + 200 x 128 / 255 = 164; red gets nothing from the background and stays 64. The
    // tolerance of 2 absorbs rounding.
    EXPECT_NEAR(int(half & 0xFF), 0x40 + 0xC8 * 0x80 / 255, 2);
    EXPECT_EQ(this->target.At(px, 75, 115), 0xC8u);  // outside
    EXPECT_EQ(this->target.At(px, 85, 125), 0xC8u);

    // Clearing fills the dirty rectangle back with transparency.
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);
    EXPECT_EQ(PixelOf(st, 25, 15), kSubtitleClearColour);
    st->Release();
    dyn->Release();
}

// The queue's worker paints and loads DirectDraw pictures while this thread blends.
TEST_F(DDrawFixture, QueueRendersDirectDrawPicturesAhead)
{
    constexpr SubtitleTime kSecond = 10000000;
    ScriptedSpan first{0, kSecond}, second{kSecond, 3 * kSecond};
    second.paint = RECT{30, 20, 60, 30};
    second.colour = 0x0000FF00;
    ScriptedProvider provider({first, second});
    provider.SetTextureSize(SIZE{100, 50});
    HRESULT hr;
    auto* queue = new SubtitleImageQueue(3, allocator, &hr);
    queue->AddRef();
    ASSERT_EQ(hr, S_OK);
    queue->SetProvider(&provider);
    // At 0.5 s the first span is showing and the second, from 1 s to 3 s, is still ahead.
    queue->SetTime(kSecond / 2);
    ISubtitleImage* picture = nullptr;
    // LookupImage adds a reference only when it succeeds, so polling leaves exactly one to
    // release.
    ASSERT_TRUE(WaitFor([&] { return queue->LookupImage(2 * kSecond, &picture); }));
    EXPECT_EQ(picture->GetStart(), kSecond);
    SIZE size = {100, 50};
    RECT source, placed;
    ASSERT_EQ(picture->GetSourceAndTarget(&size, &source, &placed), S_OK);
    EXPECT_TRUE(EqualRect(&placed, &second.paint));
    target.Clear(0xFF000000);
    EXPECT_EQ(picture->BlendTo(&source, &placed, nullptr), S_OK);
    picture->Release();
    const auto px = target.Read();
    ASSERT_FALSE(px.empty());
    // Alpha 0 means opaque, so 0x0000FF00 comes out as pure green; y = 35 lies below the painted
    // rectangle, which ends at 30.
    EXPECT_EQ(target.At(px, 45, 25), 0x00FF00u);
    EXPECT_EQ(target.At(px, 45, 35), 0u);
    // This last release waits for the worker to end, which must happen before the provider on this
    // stack is destroyed.
    queue->Release();
}
