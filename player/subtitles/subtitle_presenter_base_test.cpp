// The presenter base: timing correction and placement as tables, the 3-D corner
// transform, SetPosition's repaint and invalidation rules, and drawing a queued
// picture onto a Direct3D 9 target through it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/subtitles/subtitle_presenter_base.h"
#include "player/subtitles/testing/d3d9_target.h"
#include "player/subtitles/testing/scripted_provider.h"

using namespace subtitles_testing;

namespace {

constexpr SubtitleTime kSecond = 10000000;
// As a float its cosine is a tiny non-zero value, so the quarter-turn cases also rely on Multiply
// clearing such values.
constexpr float kQuarterTurn = 1.57079632679f;

// A presenter that only counts repaints; the test attaches its allocator and queue.
class TestPresenter : public SubtitlePresenterBase {
public:
    TestPresenter(HWND window, HRESULT* hr) : SubtitlePresenterBase(NAME("TestPresenter"), window, hr) {}
    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown**) override { return E_NOTIMPL; }
    // Records the flag and draws nothing, so the tests can tell a full repaint from a plain one;
    // pixels come only from calling DrawSubtitle directly.
    HRESULT STDMETHODCALLTYPE Paint(bool all) override
    {
        ++paints;
        lastAll = all;
        return S_OK;
    }
    void Attach(ISubtitleImageAllocator* a, ISubtitleImageQueue* q) { AttachSubtitleLayer(a, q); }
    // The base class reads these protected fields in GetVideoSize but does not fill them itself,
    // so the test has to.
    void SetNative(SIZE size, SIZE aspect)
    {
        m_nativeSize = size;
        m_aspect = aspect;
    }
    int paints = 0;
    bool lastAll = false;
};

}  // namespace

// The negative delay shows the subtraction: 0 - (-250 ms) is a quarter of a second. In the last
// row, 7200 s is 7.2e10 units, and the product with 25000 is 1.8e15, far beyond 32 bits.
TEST(SubtitleTiming, DelayAndSpeedCorrectTheStreamTime)
{
    struct Case {
        SubtitleTiming timing;
        SubtitleTime stream, want;
    } cases[] = {
        {{0, 1000, 1000}, 123456789, 123456789},
        {{500, 1000, 1000}, 11 * kSecond, 10 * kSecond + kSecond / 2},  // shown half a second later
        {{-250, 1000, 1000}, 0, kSecond / 4},
        {{0, 1001, 1000}, 1000 * kSecond, 1001 * kSecond},  // 0.1 % ahead
        {{0, 1000, 1001}, 1001 * kSecond, 1000 * kSecond},
        {{0, 1, 3}, 10, 3},                                                   // truncating
        {{0, 1, 3}, -10, -3},                                                 // towards zero
        {{0, 25000, 23976}, 7200 * kSecond, 7200 * kSecond * 25000 / 23976},  // no 32-bit overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToSubtitleTime(c.stream, c.timing), c.want) << c.timing.delayMs << " " << c.timing.speedMul;
}

// Where the video ends at 900, below-video puts the top at 910, which is 90 rows higher than
// before, so the window check is skipped. In the last row the 960-wide video gives a margin of 5,
// so the bottom goes to 900 - 5 = 895 and the 100-high picture starts at 795.
TEST(SubtitlePlacement, BelowVideoAndLimitRectangle)
{
    const RECT window = {0, 0, 1920, 1080};
    const RECT video = {0, 100, 1920, 980};
    const RECT none = {};
    struct Case {
        RECT target;
        RECT video;
        RECT limit;
        bool below;
        LONG top, bottom;
    } cases[] = {
        {{600, 900, 1300, 960}, video, none, false, 900, 960},                // left alone
        {{600, 900, 1300, 960}, video, none, true, 990, 1050},                // 10 px under the video
        {{600, 880, 1300, 980}, video, none, true, 975, 1075},                // would leave the window: up to 1080 - 5
        {{600, 1000, 1300, 1040}, {0, 0, 1920, 900}, none, true, 910, 950},   // moved up: no window check
        {{600, 900, 1300, 1000}, video, {0, 0, 1920, 900}, false, 790, 890},  // limit bottom minus the margin
        {{600, 800, 1300, 880}, video, {0, 0, 1920, 900}, false, 800, 880},   // above the limit already
        {{600, 900, 1300, 1000}, {0, 0, 960, 540}, {0, 0, 960, 900}, false, 795, 895},  // margin scales: 5
    };
    for (const auto& c : cases) {
        const RECT r = PlaceSubtitle(c.target, c.video, window, c.limit, c.below);
        EXPECT_EQ(r.top, c.top) << c.target.top << (c.below ? " below" : "");
        EXPECT_EQ(r.bottom, c.bottom) << c.target.top << (c.below ? " below" : "");
        // Placement only moves pictures vertically, so the left edge must come back unchanged.
        EXPECT_EQ(r.left, c.target.left);
    }
}

TEST(SubtitlePresenter, CornersThroughTheVideoTransform)
{
    HWND w = CreateTestWindow(320, 240);
    HRESULT hr = E_FAIL;
    auto* p = new TestPresenter(w, &hr);
    p->AddRef();
    ASSERT_EQ(hr, S_OK);
    // The rectangle is 200 x 100 with its centre at (100, 50). In the picture-plane turn, the top
    // left corner's offset (-100, -50) becomes (-50, 100), which lands on (50, 150). In the
    // edge-on turn the x offsets become depth, so every x is 100, and the left corners get z = 100
    // / 336 + 0.5 = 0.797619.
    struct Case {
        float x, y, z;
        SubtitleCorner want[4];
    } cases[] = {
        {0, 0, 0, {{0, 0, 0.5f}, {200, 0, 0.5f}, {0, 100, 0.5f}, {200, 100, 0.5f}}},
        // A quarter turn in the picture plane.
        {0, 0, kQuarterTurn, {{50, 150, 0.5f}, {50, -50, 0.5f}, {150, 150, 0.5f}, {150, -50, 0.5f}}},
        // A quarter turn about the vertical axis: edge-on, with perspective.
        {0,
         kQuarterTurn,
         0,
         {{100, 18.6567f, 0.797619f},
          {100, -73.5294f, 0.202381f},
          {100, 81.3433f, 0.797619f},
          {100, 173.5294f, 0.202381f}}},
    };
    for (const auto& c : cases) {
        p->SetVideoAngle(c.x, c.y, c.z, false);
        SubtitleCorner got[4];
        p->TransformCorners(RECT{0, 0, 200, 100}, got);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-3) << c.y << " corner " << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-3) << c.y << " corner " << i;
            EXPECT_NEAR(got[i].z, c.want[i].z, 1e-5) << c.y << " corner " << i;
        }
    }
    // The loop passed false for repaint each time, so no Paint call may have been counted yet.
    EXPECT_EQ(p->paints, 0);
    p->SetVideoAngle(0, 0, 0, true);
    EXPECT_EQ(p->paints, 1);
    EXPECT_TRUE(p->lastAll);
    p->SetNative(SIZE{720, 576}, SIZE{16, 9});
    EXPECT_EQ(p->GetVideoSize(false).cx, 720);
    EXPECT_EQ(p->GetVideoSize(true).cx, 1024);
    EXPECT_EQ(p->SetTiming(0, 1000, 0), E_INVALIDARG);
    EXPECT_EQ(p->GetDIB(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->GetCurrentTimes(nullptr, nullptr), E_FAIL);  // no queue
    p->Release();
    DestroyWindow(w);
    // A failed constructor still leaves an object behind. Its reference count starts at zero, so
    // the AddRef and Release pair is what destroys it.
    auto* bad = new TestPresenter(nullptr, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    bad->AddRef();
    bad->Release();
}

// TearDown releases the presenter and queue while the provider and target, as members of the
// fixture, are still alive; those two go only when the fixture is destroyed.
struct PresenterFixture : ::testing::Test {
    D3D9Target target;
    D3D9SubtitleImageAllocator* allocator = nullptr;
    SubtitleImageQueue* queue = nullptr;
    std::unique_ptr<ScriptedProvider> provider;
    TestPresenter* presenter = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(target.Ok());
        allocator = new D3D9SubtitleImageAllocator(target.Device(), SIZE{256, 256}, 1, 1, true);
        allocator->AddRef();
        HRESULT hr;
        queue = new SubtitleImageQueue(3, allocator, &hr);
        queue->AddRef();
        presenter = new TestPresenter(target.Window(), &hr);
        presenter->AddRef();
        ASSERT_EQ(hr, S_OK);
        presenter->Attach(allocator, queue);
        // The span runs from 10.5 s to 12 s and paints rows 40 to 59 and columns 100 to 139.
        ScriptedSpan span{10 * kSecond + kSecond / 2, 12 * kSecond};
        span.paint = RECT{100, 40, 140, 60};
        span.text = L"line";
        provider = std::make_unique<ScriptedProvider>(std::vector<ScriptedSpan>{span});
        provider->SetTextureSize(SIZE{256, 256});
        presenter->SetProvider(provider.get());
        // Turned off before SetPosition, so the first placement does not count as a repaint.
        presenter->SetAutoPaint(false);
        // The video fills 200 of the window's 256 rows, which leaves room beneath it for the
        // below-video case.
        presenter->SetPosition(RECT{0, 0, 256, 256}, RECT{0, 0, 256, 200});
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so any of these may still
        // be null.
        if (presenter)
            presenter->Release();
        if (queue)
            queue->Release();
        if (allocator)
            allocator->Release();
    }
    // The top and bottom rows of the red subtitle on the target, -1 when absent.
    std::pair<int, int> DrawnRows()
    {
        target.Clear(D3DCOLOR_XRGB(0, 0, 0));
        EXPECT_TRUE(target.BeginScene());
        presenter->DrawSubtitle(SIZE{256, 256}, nullptr);
        target.EndScene();
        const auto px = target.Read();
        int top = -1, bottom = -1;
        // Column 120 lies inside the painted columns. Both results are inclusive, so a rectangle
        // with its bottom at 60 reports 59 as its last row.
        for (int y = 0; y < 256; ++y)
            if ((target.At(px, 120, y) & 0xFFFFFF) == 0xFF0000) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        return {top, bottom};
    }
};

TEST_F(PresenterFixture, DrawsTheDelayedPictureWherePlacementPutsIt)
{
    presenter->SetTiming(500, 1000, 1000);
    // One 100 ns unit before 11 s, which the half-second delay maps to just under 10.5 s.
    presenter->SetTime(11 * kSecond - 1);  // subtitle time just before the span
    // Gives the queue time to paint, so an empty target is not merely a picture that came late.
    Sleep(100);
    EXPECT_EQ(DrawnRows().first, -1);
    presenter->SetTime(11 * kSecond);  // = 10.5 s of subtitle time
    ASSERT_TRUE(WaitFor([&] { return presenter->GetCurrentTimes(nullptr, nullptr) == S_OK; }));
    SubtitleTime start = 0, stop = 0;
    EXPECT_EQ(presenter->GetCurrentTimes(&start, &stop), S_OK);
    EXPECT_EQ(start, 10 * kSecond + kSecond / 2);
    SubtitleTextArray texts;
    ASSERT_EQ(presenter->GetTexts(-1, &texts), S_OK);
    ASSERT_EQ(texts.GetSize(), 1);
    EXPECT_STREQ(texts[0].text, L"line");
    // 20 s is past the end of the span, so there is no picture to take text from.
    EXPECT_EQ(presenter->GetTexts(20 * kSecond, &texts), E_FAIL);

    EXPECT_EQ(DrawnRows(), std::make_pair(40, 59));  // where it was painted
    presenter->SetBelowVideo(true);
    EXPECT_TRUE(presenter->GetBelowVideo());
    // The video ends at 200 and 256 * 10 / 1920 truncates to 1, so the 20-high picture covers 201
    // to 220.
    EXPECT_EQ(DrawnRows(), std::make_pair(201, 220));  // 1 px margin under a 256-wide video
    presenter->SetBelowVideo(false);
    presenter->SetLimitRect(RECT{0, 0, 256, 50});
    // The bottom at 60 passes the limit of 50, so the picture moves by 50 - 1 - 60 = -11 rows.
    EXPECT_EQ(DrawnRows(), std::make_pair(29, 48));  // bottom at the limit minus the margin
}

TEST_F(PresenterFixture, SetPositionRepaintsAndInvalidatesOnlyForRealChanges)
{
    presenter->SetAutoPaint(true);
    presenter->SetTime(11 * kSecond);
    ASSERT_TRUE(WaitFor([&] { return presenter->GetCurrentTimes(nullptr, nullptr) == S_OK; }));
    // Lets painting settle before the baseline counts are taken; a late render would otherwise
    // look like an invalidation.
    Sleep(100);
    const int renders = provider->Renders(0);
    const int paints = presenter->paints;
    presenter->SetPosition(RECT{0, 0, 256, 256}, RECT{0, 0, 256, 200});  // the same: nothing
    EXPECT_EQ(presenter->paints, paints);
    // All four window edges move by 10, so the size is the same: one repaint with the flag false,
    // and the queued picture is kept.
    presenter->SetPosition(RECT{10, 10, 266, 266}, RECT{0, 0, 256, 200});  // a move
    EXPECT_EQ(presenter->paints, paints + 1);
    EXPECT_FALSE(presenter->lastAll);
    // A wrongly invalidated picture would need time to be painted again, so the render count is
    // read only after a pause.
    Sleep(100);
    EXPECT_EQ(provider->Renders(0), renders);                              // not invalidated
    presenter->SetPosition(RECT{10, 10, 266, 266}, RECT{0, 8, 256, 208});  // the video moved
    EXPECT_EQ(presenter->paints, paints + 2);
    EXPECT_TRUE(presenter->lastAll);
    ASSERT_TRUE(WaitFor([&] { return provider->Renders(0) == renders + 1; }));  // invalidated: painted again
    presenter->SetAutoPaint(false);
    // Both the window size and the video rectangle change here, yet the paint count must stay,
    // because auto-paint is off.
    presenter->SetPosition(RECT{0, 0, 200, 200}, RECT{0, 0, 200, 150});
    EXPECT_EQ(presenter->paints, paints + 2);
}
