// Direct3D 9 pictures on a real device: sizes, locking and filling, clearing,
// copying into device pictures, blending onto a render target, surface pooling,
// and the arithmetic every picture shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/testing/d3d9_target.h"

using subtitles_testing::D3D9Target;

namespace {

// Releases its pointer at the end of the scope. Operator & hands out the bare address for an out
// parameter and releases nothing first, so use each one for a single result, and don't copy it, or
// the pointer is released twice.
template <class T>
struct Ref {
    T* p = nullptr;
    ~Ref()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    T** operator&() { return &p; }
};

// Each test starts with an allocator for 64 x 32 textures and may replace it through Make. The
// fixture holds one reference; a test that releases it early must set the pointer to null, which
// TearDown accepts.
struct D3D9Fixture : ::testing::Test {
    D3D9Target target;
    D3D9SubtitleImageAllocator* allocator = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(target.Ok());
        Make(SIZE{64, 32});
    }
    void TearDown() override
    {
        if (allocator)
            allocator->Release();
    }
    void Make(SIZE texture)
    {
        if (allocator)
            allocator->Release();
        // Aspect 4:3, with rounding to powers of two switched on; 64 x 32 passes through the
        // rounding unchanged.
        allocator = new D3D9SubtitleImageAllocator(target.Device(), texture, 4, 3, true);
        allocator->AddRef();
    }
    // Paints rect of the static picture in colour and unlocks with it as painted.
    void Paint(ISubtitleImage* picture, RECT rect, DWORD colour)
    {
        SubtitleImageDesc desc;
        ASSERT_EQ(picture->Lock(&desc), S_OK);
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x] = colour;
        picture->Unlock(&rect);
    }
    // Works on the static picture alone, since dynamic ones can't be locked. Unlocking with null
    // makes the whole picture dirty, so a test that goes on to use the dirty rectangle must set it
    // again.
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

TEST_F(D3D9Fixture, SurfacesAreRoundedUpToPowersOfTwoAndDescribeThemselves)
{
    // Neither side is a power of two, so both get rounded, to 1024 and 512, while the described
    // size stays 720 x 480.
    Make(SIZE{720, 480});
    Ref<ISubtitleImage> st, dyn;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(allocator->AllocDynamic(&dyn), S_OK);
    for (ISubtitleImage* p : {st.p, dyn.p}) {
        SIZE max;
        ASSERT_EQ(p->GetMaxSize(&max), S_OK);
        EXPECT_EQ(max.cx, 1024);
        EXPECT_EQ(max.cy, 512);
        SubtitleImageDesc desc;
        ASSERT_EQ(p->GetDesc(&desc), S_OK);
        EXPECT_EQ(desc.kind, 0);
        EXPECT_EQ(desc.width, 720);  // the current size starts as the texture size
        EXPECT_EQ(desc.height, 480);
        EXPECT_EQ(desc.bitsPerPixel, 32);
        EXPECT_EQ(desc.pitch, 0);
        EXPECT_EQ(desc.bits, nullptr);
        EXPECT_EQ(desc.aspectX, 4);
        EXPECT_EQ(desc.aspectY, 3);
        EXPECT_NE(p->GetObject(), nullptr);
    }
    EXPECT_TRUE(allocator->IsDynamicWriteOnly());
    // A null out pointer is refused before any picture is made or touched.
    EXPECT_EQ(allocator->GetStatic(nullptr), E_POINTER);
    // Only its own interface and IUnknown.
    void* other = nullptr;
    EXPECT_EQ(st->QueryInterface(IID_ISubtitleImageAllocator, &other), E_NOINTERFACE);
    EXPECT_EQ(allocator->QueryInterface(IID_ISubtitleImage, &other), E_NOINTERFACE);
}

TEST_F(D3D9Fixture, StaticPictureIsFilledReadBackAndClearedOnlyWhereDirty)
{
    Ref<ISubtitleImage> st;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);  // fresh: all of it is dirty
    RECT dirty;
    st->GetDirtyRect(&dirty);
    EXPECT_TRUE(IsRectEmpty(&dirty));
    EXPECT_EQ(st->ClearDirtyRect(0x12345678), S_FALSE);  // nothing dirty: no pixel touched
    // Had the second call written anything, this pixel would hold its colour instead.
    EXPECT_EQ(PixelOf(st.p, 40, 20), kSubtitleClearColour);

    SubtitleImageDesc desc;
    ASSERT_EQ(st->Lock(&desc), S_OK);
    EXPECT_EQ(desc.pitch >= 64 * 4, true);
    ASSERT_NE(desc.bits, nullptr);
    // A marker at (0, 0): it must outlive the later clear, which may reach just the dirty
    // rectangle.
    reinterpret_cast<DWORD*>(desc.bits)[0] = 0x11223344;  // outside what will be reported
    const RECT painted = {10, 5, 20, 9};
    // The colour grows with the column, so a pixel written or read in the wrong column shows up:
    // column 10 holds 0x00808080 + 10 and column 19, the last one painted, holds + 19.
    for (LONG y = painted.top; y < painted.bottom; ++y)
        for (LONG x = painted.left; x < painted.right; ++x)
            reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x] = 0x00808080 + DWORD(x);
    st->Unlock(&painted);
    st->GetDirtyRect(&dirty);
    EXPECT_EQ(dirty.left, 9);  // grown by a pixel, so blending keeps the outermost ring
    EXPECT_EQ(dirty.top, 4);
    EXPECT_EQ(dirty.right, 21);
    EXPECT_EQ(dirty.bottom, 10);
    EXPECT_EQ(PixelOf(st.p, 10, 5), 0x00808080u + 10);
    EXPECT_EQ(PixelOf(st.p, 19, 8), 0x00808080u + 19);
    // Unlock(nullptr) above made the whole picture dirty again; set it back.
    st->SetDirtyRect(&dirty);
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);
    EXPECT_EQ(PixelOf(st.p, 10, 5), kSubtitleClearColour);
    EXPECT_EQ(PixelOf(st.p, 0, 0), 0x11223344u);  // outside the dirty rectangle
}

// Follows a picture along its whole path: painted in system memory, copied into a dynamic picture
// with its times and text, mapped to a target and blended over blue.
TEST_F(D3D9Fixture, CopiedPictureBlendsWithTransparencyAlpha)
{
    Ref<ISubtitleImage> st, dyn;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);
    SubtitleImageDesc desc;
    ASSERT_EQ(st->Lock(&desc), S_OK);
    // Opaque red at 10..30 x 4..12; half-transparent green (premultiplied) at 30..40.
    for (int y = 4; y < 12; ++y)
        for (int x = 10; x < 40; ++x)
            reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x] = x < 30 ? 0x00FF0000 : 0x80008000;
    // Right and bottom are exclusive, matching the loops above. Unlock grows this to {9, 3, 41,
    // 13}.
    const RECT painted = {10, 4, 40, 12};
    st->Unlock(&painted);
    st->SetStart(10);
    st->SetStop(20);
    st->AddText(L"hello", &painted);
    ASSERT_EQ(allocator->AllocDynamic(&dyn), S_OK);
    ASSERT_EQ(st->CopyTo(dyn.p), S_OK);
    EXPECT_EQ(dyn->GetStart(), 10);
    EXPECT_EQ(dyn->GetStop(), 20);
    ASSERT_EQ(dyn->GetTextCount(), 1);
    SubtitleTextEntry e;
    ASSERT_EQ(dyn->GetText(0, &e), S_OK);
    EXPECT_STREQ(e.text, L"hello");
    // With one text stored, index 1 is just past the end.
    EXPECT_EQ(dyn->GetText(1, &e), E_FAIL);

    // A target as large as the picture gives a scale of one, so the dirty rectangle shrunk by a
    // pixel on each side, {10, 4, 40, 12}, serves as both source and target.
    SIZE size = {64, 32};
    RECT source, target;
    ASSERT_EQ(dyn->GetSourceAndTarget(&size, &source, &target), S_OK);
    EXPECT_EQ(source.left, 10);
    EXPECT_EQ(source.right, 40);
    // The target becomes {110, 54, 140, 62}: red covers columns 110 to 129 and green 130 to 139.
    OffsetRect(&target, 100, 50);
    this->target.Clear(D3DCOLOR_XRGB(0, 0, 200));
    // Direct3D draws only between BeginScene and EndScene, and BlendTo leaves both to its caller.
    ASSERT_TRUE(this->target.BeginScene());
    SubtitleImageDesc targetDesc;
    targetDesc.filter = kFilterPoint;
    EXPECT_EQ(dyn->BlendTo(&source, &target, &targetDesc), S_OK);
    this->target.EndScene();
    const auto px = this->target.Read();
    ASSERT_FALSE(px.empty());
    auto at = [&](int x, int y) { return this->target.At(px, x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(115, 58), 0xFF0000u);  // opaque: the subtitle alone
    EXPECT_EQ(at(110, 54), 0xFF0000u);  // the painted edge survives the shrink by one
    const DWORD half = at(135, 58);     // green + blue x 0x80/255
    // Green is premultiplied, so its 0x80 is added whole, while the blue of 200 is scaled to about
    // 100. A tolerance of 2 leaves room for the device's rounding.
    EXPECT_EQ((half >> 16) & 0xFF, 0u);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 0x80, 2);
    EXPECT_NEAR(int(half & 0xFF), 200 * 0x80 / 255, 2);
    EXPECT_EQ(at(105, 58), 200u);  // outside: untouched
    EXPECT_EQ(at(115, 70), 200u);
}

TEST_F(D3D9Fixture, CopyOfAnEmptyPictureCarriesItsTimesAndTexts)
{
    Ref<ISubtitleImage> st, dyn;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(allocator->AllocDynamic(&dyn), S_OK);
    // An empty dirty rectangle stands for a picture with nothing painted: CopyTo has no pixels to
    // upload and answers S_FALSE, yet what was set on the picture must arrive.
    const RECT none = {};
    st->SetDirtyRect(&none);
    st->SetStart(5);
    st->SetStop(7);
    st->AddText(L"t", &none);
    EXPECT_EQ(st->CopyTo(dyn.p), S_FALSE);
    EXPECT_EQ(dyn->GetStop(), 7);
    EXPECT_EQ(dyn->GetTextCount(), 1);
    // A missing target is an error even when there is nothing to upload.
    EXPECT_EQ(st->CopyTo(nullptr), E_POINTER);
    SubtitleTextArray texts;
    ASSERT_EQ(st->CopyTexts(&texts), S_OK);
    EXPECT_EQ(texts.GetSize(), 1);
    st->ClearTexts();
    EXPECT_EQ(st->GetTextCount(), 0);
}

TEST_F(D3D9Fixture, DeadPicturesReturnSurfacesToThePoolUntilTheDeviceChanges)
{
    ISubtitleImage* a = nullptr;
    ASSERT_EQ(allocator->AllocDynamic(&a), S_OK);
    EXPECT_EQ(allocator->LiveCount(), 1u);
    // GetObject gives the texture that holds the surface. The pool keeps it alive after the
    // release, so the same address later proves that it was reused.
    void* surface = a->GetObject();
    // The last reference: the destructor takes the picture off the live list and puts its surface
    // into the pool.
    a->Release();
    EXPECT_EQ(allocator->LiveCount(), 0u);
    EXPECT_EQ(allocator->PooledCount(), 1u);
    ASSERT_EQ(allocator->AllocDynamic(&a), S_OK);  // the pooled surface again
    EXPECT_EQ(a->GetObject(), surface);
    EXPECT_EQ(allocator->PooledCount(), 0u);

    EXPECT_EQ(allocator->ChangeDevice(nullptr), E_NOINTERFACE);
    // Naming the device already in use still counts as a change: the pool is emptied and the live
    // picture is cut off from the allocator.
    ASSERT_EQ(allocator->ChangeDevice(target.Device()), S_OK);
    a->Release();  // forgotten by the allocator: not pooled
    EXPECT_EQ(allocator->PooledCount(), 0u);

    // A picture that outlives its allocator does not reach back into it.
    ASSERT_EQ(allocator->AllocDynamic(&a), S_OK);
    // This destroys the allocator while a picture is alive; its destructor first clears the
    // picture's pointer to it.
    allocator->Release();
    allocator = nullptr;
    SubtitleImageDesc desc;
    // The picture has its own reference on the surface, so it still works alone.
    EXPECT_EQ(a->GetDesc(&desc), S_OK);
    a->Release();
}

TEST_F(D3D9Fixture, NewTextureSizeRenewsTheScratchPicture)
{
    // The first picture is held throughout, so it outlives the resize while the allocator makes
    // another for the second request.
    Ref<ISubtitleImage> first, second;
    ASSERT_EQ(allocator->GetStatic(&first), S_OK);
    ASSERT_EQ(allocator->SetTextureSize(SIZE{200, 100}), S_OK);
    ASSERT_EQ(allocator->GetStatic(&second), S_OK);
    SIZE max;
    second->GetMaxSize(&max);
    // 200 x 100 rounds up to 256 x 128.
    EXPECT_EQ(max.cx, 256);
    EXPECT_EQ(max.cy, 128);
    SubtitleImageDesc desc;
    second->GetDesc(&desc);
    EXPECT_EQ(desc.width, 200);  // and it became the current size
    // Goes back to the 64 x 32 given to the constructor, not to the size used just before.
    ASSERT_EQ(allocator->ResetTextureSize(), S_OK);
    Ref<ISubtitleImage> third;
    ASSERT_EQ(allocator->GetStatic(&third), S_OK);
    third->GetMaxSize(&max);
    EXPECT_EQ(max.cx, 64);
}

// ---- arithmetic shared by every picture

struct SetSizeCase {
    // The first pair goes into SetSize; the second is what the picture must then describe.
    SIZE size;
    RECT video;
    SIZE wantSize;
    RECT wantVideo;
};

// The surface is 512 x 256. A size of 256 x 512 is halved to fit the height, and its video
// rectangle {0, 100, 256, 412} with it, to {0, 50, 128, 206}. The square of 1024 must shrink to a
// quarter: half would fit the width but still be 512 high.
TEST_F(D3D9Fixture, SetSizeShrinksToTheSurfaceKeepingItsAspect)
{
    Make(SIZE{512, 256});
    const SetSizeCase cases[] = {
        {{400, 200}, {0, 10, 400, 190}, {400, 200}, {0, 10, 400, 190}},     // fits: unchanged
        {{1024, 256}, {0, 0, 1024, 256}, {512, 128}, {0, 0, 512, 128}},     // too wide
        {{256, 512}, {0, 100, 256, 412}, {128, 256}, {0, 50, 128, 206}},    // too tall
        {{1024, 1024}, {100, 0, 924, 1024}, {256, 256}, {25, 0, 231, 256}}  // both
    };
    Ref<ISubtitleImage> p;
    ASSERT_EQ(allocator->AllocDynamic(&p), S_OK);
    // One picture serves all cases, so each SetSize must start from the size it is given, not from
    // the result of the last.
    for (const auto& c : cases) {
        p->SetSize(c.size, c.video);
        SubtitleImageDesc d;
        ASSERT_EQ(p->GetDesc(&d), S_OK);
        EXPECT_EQ(d.width, c.wantSize.cx) << c.size.cx << "x" << c.size.cy;
        EXPECT_EQ(d.height, c.wantSize.cy) << c.size.cx << "x" << c.size.cy;
        EXPECT_TRUE(EqualRect(&d.videoRect, &c.wantVideo))
            << d.videoRect.left << "," << d.videoRect.top << "," << d.videoRect.right << "," << d.videoRect.bottom;
    }
}

struct MappingCase {
    SIZE virtualSize;
    RECT dirty;
    SIZE targetSize;
    HRESULT result;
    RECT source, target;
    // GetSourceAndTarget also changes the size passed in; this is the height it must leave there.
    LONG targetHeightAfter;
};

// The dirty rectangle {10, 80, 90, 100} shrinks to {11, 81, 89, 99}, 78 x 18. On a 200 x 100
// target the width doubles, so the height becomes 36, and with the bottom at 99 the top is 63. On
// a 100 x 200 target the height stays 18; ending at 198 it would start at 180, and moving it up by
// half of 200 - 100 gives 130.
TEST_F(D3D9Fixture, SourceAndTargetMapTheShrunkDirtyRectangle)
{
    Make(SIZE{128, 128});
    const MappingCase cases[] = {
        // 10 x 10 painted: 8 x 8 used.
        {{100, 100}, {0, 0, 10, 10}, {100, 100}, S_OK, {1, 1, 9, 9}, {1, 1, 9, 9}, 100},
        // Even scale: a plain scaling.
        {{100, 100}, {10, 80, 90, 100}, {200, 200}, S_OK, {11, 81, 89, 99}, {22, 162, 178, 198}, 200},
        // Wider target: own aspect, bottom where the stretched bottom was.
        {{100, 100}, {10, 80, 90, 100}, {200, 100}, S_OK, {11, 81, 89, 99}, {22, 63, 178, 99}, 200},
        // Taller target: the stretched picture was taller, so moved half-way.
        {{100, 100}, {10, 80, 90, 100}, {100, 200}, S_OK, {11, 81, 89, 99}, {11, 130, 89, 148}, 100},
        // Nothing to map onto or from.
        {{100, 100}, {0, 0, 10, 10}, {0, 100}, E_INVALIDARG, {}, {}, 100},
        {{0, 0}, {0, 0, 10, 10}, {100, 100}, E_INVALIDARG, {}, {}, 100},
    };
    Ref<ISubtitleImage> p;
    ASSERT_EQ(allocator->AllocDynamic(&p), S_OK);
    for (const auto& c : cases) {
        p->SetVirtualTexture(c.virtualSize.cx, c.virtualSize.cy, 0, 0);
        p->SetDirtyRect(&c.dirty);
        SIZE size = c.targetSize;
        RECT source = {}, target = {};
        ASSERT_EQ(p->GetSourceAndTarget(&size, &source, &target), c.result) << c.targetSize.cx;
        // After a refusal the rectangles and the size are not compared.
        if (c.result != S_OK)
            continue;
        EXPECT_TRUE(EqualRect(&source, &c.source));
        EXPECT_TRUE(EqualRect(&target, &c.target)) << c.targetSize.cx << "x" << c.targetSize.cy << ": " << target.left
                                                   << "," << target.top << "," << target.right << "," << target.bottom;
        EXPECT_EQ(size.cy, c.targetHeightAfter);
    }
    // The virtual offset moves the target, not the source.
    p->SetVirtualTexture(100, 100, 5, 10);
    const RECT dirty = {0, 0, 10, 10};
    p->SetDirtyRect(&dirty);
    SIZE size = {100, 100};
    RECT source, target;
    ASSERT_EQ(p->GetSourceAndTarget(&size, &source, &target), S_OK);
    // The shrink gives {1, 1, 9, 9}; the offset of 5 and 10 then puts the target's corner at (6,
    // 11).
    EXPECT_EQ(source.left, 1);
    EXPECT_EQ(target.left, 6);
    EXPECT_EQ(target.top, 11);
    EXPECT_EQ(p->GetSourceAndTarget(&size, nullptr, &target), E_POINTER);
}

// A background texture is drawn first, around the picture, with ordinary alpha.
TEST_F(D3D9Fixture, BackgroundIsDrawnAroundThePictureAndCopiedAlong)
{
    // Fills system-memory textures alone, because default-pool ones can't be locked; those get
    // their pixels through UpdateTexture.
    auto makeTexture = [&](D3DPOOL pool, DWORD fill) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(target.Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, pool, &t, nullptr), S_OK);
        if (pool == D3DPOOL_SYSTEMMEM) {
            D3DLOCKED_RECT lr;
            t->LockRect(0, &lr, nullptr, 0);
            for (int y = 0; y < 4; ++y)
                std::fill_n(reinterpret_cast<DWORD*>(static_cast<BYTE*>(lr.pBits) + y * lr.Pitch), 4, fill);
            t->UnlockRect(0);
        }
        return t;
    };
    IDirect3DTexture9* grey = makeTexture(D3DPOOL_SYSTEMMEM, 0xFF808080);  // opaque grey
    IDirect3DTexture9* mine = makeTexture(D3DPOOL_DEFAULT, 0);
    IDirect3DTexture9* theirs = makeTexture(D3DPOOL_DEFAULT, 0);
    // This upload also clears the dirty mark on grey, so the later CopyTo works only if it marks
    // the texture again.
    ASSERT_EQ(target.Device()->UpdateTexture(grey, mine), S_OK);

    Ref<ISubtitleImage> st, a, b;
    ASSERT_EQ(allocator->GetStatic(&st), S_OK);
    ASSERT_EQ(st->ClearDirtyRect(kSubtitleClearColour), S_OK);
    SubtitleImageDesc desc;
    ASSERT_EQ(st->Lock(&desc), S_OK);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x)
            reinterpret_cast<DWORD*>(desc.bits + size_t(y) * desc.pitch)[x] = 0x00FF0000;
    const RECT painted = {10, 10, 30, 20};
    st->Unlock(&painted);
    ASSERT_EQ(allocator->AllocDynamic(&a), S_OK);
    ASSERT_EQ(st->CopyTo(a.p), S_OK);
    ASSERT_EQ(a->SetBackground(mine), S_OK);
    EXPECT_EQ(a->GetBackground(), mine);

    // Both rectangles are 20 x 10, so the picture isn't scaled. The background around it covers
    // {20, 80, 240, 130}, which the points below probe from inside and outside.
    RECT source = painted, placed = {120, 100, 140, 110};
    target.Clear(D3DCOLOR_XRGB(0, 0, 200));
    ASSERT_TRUE(target.BeginScene());
    EXPECT_EQ(a->BlendTo(&source, &placed, nullptr), S_OK);
    target.EndScene();
    auto px = target.Read();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(target.At(px, 130, 105) & 0xFFFFFF, 0xFF0000u);  // the picture over it
    EXPECT_EQ(target.At(px, 60, 90) & 0xFFFFFF, 0x808080u);    // 100 px left, 20 px up: background
    EXPECT_EQ(target.At(px, 230, 120) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(target.At(px, 130, 140) & 0xFFFFFF, 200u);  // beyond it
    EXPECT_EQ(target.At(px, 10, 105) & 0xFFFFFF, 200u);

    // Copying a picture with a background into one that has one copies it too.
    ASSERT_EQ(allocator->AllocDynamic(&b), S_OK);
    ASSERT_EQ(b->SetBackground(theirs), S_OK);
    ISubtitleImage* withBackground = nullptr;
    // This is the same static picture as st, with one more reference. It is still dirty from the
    // painting, so CopyTo has something to upload.
    ASSERT_EQ(allocator->GetStatic(&withBackground), S_OK);
    withBackground->SetBackground(grey);
    EXPECT_EQ(withBackground->CopyTo(b.p), S_OK);
    // The static picture is shared, so a background left on it would go along with later copies.
    withBackground->SetBackground(nullptr);
    withBackground->Release();
    target.Clear(D3DCOLOR_XRGB(0, 0, 200));
    ASSERT_TRUE(target.BeginScene());
    EXPECT_EQ(b->BlendTo(&source, &placed, nullptr), S_OK);
    target.EndScene();
    px = target.Read();
    EXPECT_EQ(target.At(px, 60, 90) & 0xFFFFFF, 0x808080u);
    // These are the test's own references; pictures a and b keep theirs until they are released at
    // the end of the scope.
    grey->Release();
    mine->Release();
    theirs->Release();
}

// The queue's worker allocates and drops pictures while the device changes
// back and forth: afterwards every picture is of the device in use.
TEST_F(D3D9Fixture, DeviceChangesWhileAWorkerAllocatesPoolNoSurfaceOfTheOldDevice)
{
    // A second real device, so that the surfaces of one are of no use on the other.
    D3D9Target other;
    ASSERT_TRUE(other.Ok());
    // The main thread clears run to park the worker, which answers through idle; stop ends the
    // loop even while the worker is parked.
    std::atomic<bool> run{true}, stop{false};
    std::atomic<int> idle{0};
    std::thread worker([&] {
        while (!stop) {
            if (!run) {
                idle = 1;
                ::Sleep(1);
                continue;
            }
            idle = 0;
            ISubtitleImage* picture = nullptr;
            // Releasing at once sends the surface through Recycle, so the pool is filled and
            // emptied while ChangeDevice runs on the other thread.
            if (allocator->AllocDynamic(&picture) == S_OK)
                picture->Release();
        }
    });
    // Returns the device's address without a reference, good for comparing and nothing else.
    const auto deviceOf = [](ISubtitleImage* picture) {
        IDirect3DDevice9* device = nullptr;
        if (SUCCEEDED(static_cast<IDirect3DResource9*>(picture->GetObject())->GetDevice(&device)) && device)
            device->Release();
        return device;
    };
    int wrong = 0;
    for (int round = 0; round < 20; ++round) {
        // Even rounds switch to the second device and odd ones back, so the last round, 19, ends
        // on the fixture's device.
        IDirect3DDevice9* device = round % 2 ? target.Device() : other.Device();
        // The worker must be running during the change itself, since that is the overlap under
        // test; it is parked just afterwards.
        run = true;
        ASSERT_EQ(allocator->ChangeDevice(device), S_OK);
        run = false;
        // Waits through at most 2000 sleeps, so a stuck worker can't hang the test here.
        for (int i = 0; i < 2000 && !idle; ++i)
            ::Sleep(1);
        // Held together, so none of the three can reuse the surface of another.
        ISubtitleImage* pictures[3] = {};
        for (ISubtitleImage*& picture : pictures) {
            ASSERT_EQ(allocator->AllocDynamic(&picture), S_OK);
            wrong += deviceOf(picture) != device;
        }
        for (ISubtitleImage* picture : pictures)
            picture->Release();
    }
    stop = true;
    // The worker uses the allocator, so it must have ended before TearDown releases it.
    worker.join();
    EXPECT_EQ(wrong, 0);
}
