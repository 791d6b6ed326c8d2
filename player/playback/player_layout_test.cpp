// The video layout on real graphs with Wine's Video Renderer: rectangles for
// video sizes, aspect options, screen modes and window sizes, and what the
// renderer is handed.
#include "player/playback/player.h"

#include "player/playback/player_interfaces.h"
#include "player/playback/testing/playback_rig.h"
#include "player/settings/page_index.h"

#include <gtest/gtest.h>

#include <dshow.h>

using namespace OvMMPlayer::Player;
using PlaybackTest::ClipPath;
using PlaybackTest::Equal;
using PlaybackTest::Rig;
using PlaybackTest::Text;

namespace {

using OvMMPlayer::Option::kVideoPage;
// These are value numbers on the video page. They have to match the ones the layout reads, or the
// options set here would have no effect on it.
constexpr int kScreenRatio = 0;
constexpr int kCustomRatio = 1;
constexpr int kUseAspectRatio = 2;

// Each test gets its own rig, which opens a clip and makes the players. Players are locals of the
// test body, so they are gone before the rig is destroyed.
class LayoutTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A clip that fails
    // to open is therefore recorded, and MakePlayer still runs.
    std::unique_ptr<Player> Open(const wchar_t* clip)
    {
        EXPECT_TRUE(rig_.Open(ClipPath(clip)));
        return rig_.MakePlayer();
    }
    // Only changes what the player will read; the layout moves at the next UpdateVideoPosition.
    // The custom value matters only with ratio 5, where the default gives 652:256.
    void Options(int ratio, int useAspect, int screenMode, int custom = 652)
    {
        rig_.SetOption(kVideoPage, kScreenRatio, ratio);
        rig_.SetOption(kVideoPage, kUseAspectRatio, useAspect);
        rig_.SetOption(kVideoPage, kCustomRatio, custom);
        rig_.screenMode = screenMode;
    }
    Rig rig_;
};

}  // namespace

// Expected rectangles follow whole-pixel rounding. For 16:9 in 1000 x 600 the height is cut from
// 562.5 to 562, and half of the remaining 38 puts the top at 19 and the bottom at 581.
TEST_F(LayoutTest, VideoRectanglesForSizesAspectModesAndWindows)
{
    struct Case {
        const wchar_t* clip;
        int ratio, useAspect, screenMode;
        RECT layout;
        RECT video;
    } const cases[] = {
        // 320 x 240, the clip's own 4:3
        {L"keys.avi", 0, 0, 1, {0, 0, 1000, 600}, {100, 0, 900, 600}},
        {L"keys.avi", 0, 0, 1, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {L"keys.avi", 0, 0, 1, {0, 0, 300, 600}, {0, 187, 300, 412}},
        {L"keys.avi", 0, 0, 1, {10, 20, 1010, 620}, {100, 0, 900, 600}},  // the area's own origin is not added
        // ScreenRatio 1..5
        {L"keys.avi", 1, 0, 1, {0, 0, 1000, 600}, {100, 0, 900, 600}},
        {L"keys.avi", 2, 0, 1, {0, 0, 1000, 600}, {0, 19, 1000, 581}},
        {L"keys.avi", 2, 0, 1, {0, 0, 640, 480}, {0, 60, 640, 420}},
        {L"keys.avi", 3, 0, 1, {0, 0, 1000, 600}, {0, 30, 1000, 570}},
        {L"keys.avi", 4, 0, 1, {0, 0, 1000, 600}, {0, 87, 1000, 512}},
        {L"keys.avi", 5, 0, 1, {0, 0, 1000, 600}, {0, 104, 1000, 496}},  // 652 : 256
        // UseAspectRatio fills the area, except in screen modes 2 and 3
        {L"keys.avi", 2, 1, 1, {0, 0, 1000, 600}, {0, 0, 1000, 600}},
        {L"keys.avi", 0, 1, 5, {0, 0, 1000, 600}, {0, 0, 1000, 600}},
        {L"keys.avi", 0, 1, 2, {0, 0, 1000, 600}, {100, 0, 900, 600}},
        {L"keys.avi", 2, 1, 2, {0, 0, 1000, 600}, {0, 19, 1000, 581}},
        // Screen mode 3 covers the area with the video's own aspect
        {L"keys.avi", 2, 1, 3, {0, 0, 1000, 600}, {0, -75, 1000, 675}},
        // 320 x 180, 16:9
        {L"wide.avi", 0, 0, 1, {0, 0, 1000, 600}, {0, 19, 1000, 581}},
        {L"wide.avi", 0, 0, 1, {0, 0, 800, 600}, {0, 75, 800, 525}},
        {L"wide.avi", 0, 0, 3, {0, 0, 800, 600}, {-133, 0, 933, 600}},
        {L"wide.avi", 1, 0, 1, {0, 0, 800, 600}, {0, 0, 800, 600}},
    };
    const wchar_t* opened = nullptr;
    std::unique_ptr<Player> player;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.clip, c.clip + wcslen(c.clip)) << " ratio " << c.ratio
                                        << " use " << c.useAspect << " mode " << c.screenMode << " area "
                                        << Text(c.layout));
        // Compares the pointers, not the text. Equal literals may have different addresses, but
        // then the clip is merely opened once more.
        if (opened != c.clip) {
            // The old player goes first, so it no longer holds on to its graph when the rig opens
            // the next clip.
            player.reset();
            player = Open(c.clip);
            opened = c.clip;
        }
        // The same player serves many rows, so this also checks that options and screen mode are
        // read afresh at each layout.
        Options(c.ratio, c.useAspect, c.screenMode);
        EXPECT_EQ(player->UpdateVideoPosition(c.layout), S_OK);
        // The stored area keeps its origin while the fitted rectangle does not: {10, 20, 1010,
        // 620} comes back unchanged, yet its video starts at {100, 0}.
        EXPECT_TRUE(Equal(player->GetLayoutRect(), c.layout)) << Text(player->GetLayoutRect());
        EXPECT_TRUE(Equal(player->GetFittedVideoRect(), c.video)) << Text(player->GetFittedVideoRect());
        // No pan-and-scan: the destination is the video rectangle.
        EXPECT_TRUE(Equal(player->GetDestinationRect(), c.video)) << Text(player->GetDestinationRect());
        EXPECT_EQ(player->CalcSubtitleBandHeight(c.layout.right - c.layout.left), 0);  // no band for this renderer

        // The window takes the area, the renderer the picture.
        QIVideoWindow window = player->GetGraph();
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(window->GetWindowPosition(&x, &y, &w, &h), S_OK);
        // Wine answers in screen coordinates, not in the owner's client area.
        POINT origin = {0, 0};
        ClientToScreen(rig_.Owner(), &origin);
        EXPECT_TRUE(x == c.layout.left || x == c.layout.left + origin.x) << x;
        EXPECT_TRUE(y == c.layout.top || y == c.layout.top + origin.y) << y;
        EXPECT_EQ(w, c.layout.right - c.layout.left);
        EXPECT_EQ(h, c.layout.bottom - c.layout.top);
        QIBasicVideo basic = player->GetGraph();
        // Rows where the picture covers the area have a negative left or top, and their
        // destination is not read back from the renderer. The player's own rectangles were already
        // compared above.
        if (c.video.left >= 0 && c.video.top >= 0 && SUCCEEDED(basic->GetDestinationPosition(&x, &y, &w, &h))) {
            EXPECT_EQ(x, c.video.left);
            EXPECT_EQ(y, c.video.top);
            EXPECT_EQ(w, c.video.right - c.video.left);
            EXPECT_EQ(h, c.video.bottom - c.video.top);
        }
    }
}

// The picture fills 1000 x 600, so each expected rectangle comes from scale and offset alone.
// Scale 50 gives 500 x 300 centred at {250, 150}, and an offset of 10 moves the left edge to 260.
TEST_F(LayoutTest, PanAndScanMovesAndScalesTheDestination)
{
    auto player = Open(L"keys.avi");
    Options(0, 1, 1);  // the video fills the area
    struct Case {
        int scale, scaleWidth, scaleHeight, x, y;
        RECT destination;
    } const cases[] = {
        {100, 100, 100, 0, 0, {0, 0, 1000, 600}},    {50, 100, 100, 10, 0, {260, 150, 760, 450}},
        {100, 200, 100, 0, 0, {-500, 0, 1500, 600}}, {100, 100, 50, 0, -20, {0, 130, 1000, 430}},
        {150, 50, 100, 0, 0, {125, -150, 875, 750}},  // 1500 wide, then half of that
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.scaleWidth << " " << c.scaleHeight << " (" << c.x << ", "
                                        << c.y << ")");
        // All three scales and the offset are set in each round, so nothing carries over from the
        // row before. The setters are followed by a layout, which is what brings the new values
        // into the destination.
        player->SetScale(c.scale);
        player->SetScaleWidth(c.scaleWidth);
        player->SetScaleHeight(c.scaleHeight);
        player->SetOffset(c.x, c.y);
        EXPECT_EQ(player->GetOffset().x, c.x);
        EXPECT_EQ(player->UpdateVideoPosition({0, 0, 1000, 600}), S_OK);
        // Pan-and-scan must leave the fitted rectangle alone and change only the destination.
        EXPECT_TRUE(Equal(player->GetFittedVideoRect(), RECT{0, 0, 1000, 600}));
        EXPECT_TRUE(Equal(player->GetDestinationRect(), c.destination)) << Text(player->GetDestinationRect());
    }
    // A refresh lays out again with the stored area, also with a delta
    // larger than the area.
    player->SetScale(100);
    player->SetScaleWidth(100);
    player->SetScaleHeight(100);
    player->SetOffset(0, 0);
    // Delta 0 and 5000 lay out once, the latter because it exceeds the area. Delta 5 lays out a
    // smaller area first, and the checks prove that the original one is stored again afterwards.
    for (int delta : {0, 5, 5000}) {
        EXPECT_EQ(player->RefreshVideoPosition(delta), S_OK);
        EXPECT_TRUE(Equal(player->GetLayoutRect(), RECT{0, 0, 1000, 600})) << delta;
        EXPECT_TRUE(Equal(player->GetDestinationRect(), RECT{0, 0, 1000, 600})) << delta;
    }
}

// Covers both directions of the final fit: 16:9 forced on 320 x 240 cuts the height to 180, while
// 4:3 forced on 320 x 180 cuts the width to 240.
TEST_F(LayoutTest, DisplaySizeFollowsTheAspect)
{
    struct Case {
        const wchar_t* clip;
        int ratio;
        SIZE display;
        SIZE aspect;
    } const cases[] = {
        {L"keys.avi", 0, {320, 240}, {4, 3}},
        {L"keys.avi", 2, {320, 180}, {16, 9}},
        {L"wide.avi", 0, {320, 180}, {16, 9}},
        {L"wide.avi", 1, {240, 180}, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.clip, c.clip + wcslen(c.clip)) << " ratio " << c.ratio);
        auto player = Open(c.clip);
        Options(c.ratio, 0, 1);
        // With ratio 0 the pair comes from the video itself, and it is expected in reduced form,
        // as 4:3 rather than 320:240.
        const SIZE aspect = player->CalcAspectPair();
        EXPECT_EQ(aspect.cx, c.aspect.cx);
        EXPECT_EQ(aspect.cy, c.aspect.cy);
        const SIZE size = player->GetDisplaySize();
        EXPECT_EQ(size.cx, c.display.cx);
        EXPECT_EQ(size.cy, c.display.cy);
    }
}

TEST_F(LayoutTest, TheRenderersOwnAspectCorrectionIsSwitchedOff)
{
    // VMR-9 windowed answers the aspect control; Wine's Video Renderer does not.
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi"), {5, true}));
    auto player = rig_.MakePlayer();
    // The first call has no cached renderer, so it must find the filter by walking the graph.
    EXPECT_EQ(player->DisableRendererAspectRatio(), S_OK);
    CComPtr<IEnumFilters> filters;
    ASSERT_EQ(player->GetGraph()->EnumFilters(&filters), S_OK);
    int controls = 0;
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
        CComPtr<IVMRAspectRatioControl> control;  // the VMR-9 one has the same slots
        if (SUCCEEDED(f->QueryInterface(IID_VMRAspectRatioControl9, reinterpret_cast<void**>(&control)))) {
            // Starts with a value other than VMR_ARMODE_NONE, so a call that leaves it untouched
            // cannot pass the comparison.
            DWORD mode = 99;
            EXPECT_EQ(control->GetAspectRatioMode(&mode), S_OK);
            EXPECT_EQ(mode, static_cast<DWORD>(VMR_ARMODE_NONE));
            ++controls;
        }
    }
    // Without this count the test would pass even if no filter had answered and the mode had never
    // been checked.
    EXPECT_EQ(controls, 1);
    // Again through the cached renderer.
    EXPECT_EQ(player->DisableRendererAspectRatio(), S_OK);

    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    // A new player is needed, because the first one keeps its cached renderer and would still
    // succeed through it.
    auto plain = rig_.MakePlayer();
    // No filter in this graph offers the control, so the initial E_FAIL comes back.
    // UpdateVideoPosition ignores that result, which is why the layout tests above still get S_OK.
    EXPECT_EQ(plain->DisableRendererAspectRatio(), E_FAIL);
}
