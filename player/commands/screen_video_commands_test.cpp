// The screen, video and pan-and-scan commands over the real option tree, and
// their feedback lines against a fixture language document.
#include <gtest/gtest.h>

#include "player/commands/command_options.h"
#include "player/commands/testing/playback_command_rig.h"

namespace {

using PlaybackCommandsTest::CommandRig;

constexpr wchar_t kVideoKey[] = L"Software\\MORVA\\VazPlayer\\Video";

DWORD Stored(const wchar_t* key, const wchar_t* name, DWORD fallback)
{
    DWORD value = fallback, size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

void Store(const wchar_t* key, const wchar_t* name, DWORD value)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof(value));
}

class ScreenVideoCommands : public CommandRig {};

// Identifier -> the Video or Play value it changes, from a preset to the
// value after the command; the bounds of the steps and both toggle ways.
TEST_F(ScreenVideoCommands, OptionCommandsChangeTheirValue)
{
    const struct {
        int id;
        int page;
        int value;
        int before;
        int after;
    } cases[] = {
        {0x1601, 14, 2, 1, 0},    {0x1602, 14, 2, 0, 1},    {0x1603, 14, 0, 3, 0},    {0x1604, 14, 0, 0, 1},
        {0x1605, 14, 0, 0, 2},    {0x1606, 14, 0, 0, 3},    {0x1607, 14, 0, 0, 4},    {0x1608, 14, 0, 0, 5},
        {0x1614, 14, 66, 0, 1},   {0x1614, 14, 66, 1, 0},   {0x1616, 14, 68, 1, 0},   {0x1A03, 14, 15, 0, 1},
        {0x1A04, 14, 17, 1, 0},   {0x1A05, 14, 19, 0, 1},   {0x1A06, 14, 21, 0, 1},   {0x1A07, 14, 23, 0, 1},
        {0x1A08, 14, 25, 0, 1},   {0x1A09, 14, 28, 0, 1},   {0x1A0A, 14, 13, 0, 1},   {0x1A0B, 14, 14, 0, 1},
        {0x1A15, 14, 7, 0, 1},    {0x1A0D, 14, 3, 99, 100}, {0x1A0D, 14, 3, 100, 100}, {0x1A0E, 14, 3, 1, 0},
        {0x1A0E, 14, 3, 0, 0},    {0x1A0F, 14, 4, 50, 52},  {0x1A10, 14, 4, 50, 48},  {0x1A11, 14, 5, 50, 52},
        {0x1A12, 14, 5, 50, 48},  {0x1A13, 14, 6, 50, 52},  {0x1A14, 14, 6, 50, 48},  {0x1812, 4, 3, 0, 1},
        {0x180E, 11, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Preset(c.page, c.value, c.before);
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        EXPECT_EQ(c.after, Number(c.page, c.value)) << std::hex << c.id << " from " << std::dec << c.before;
    }
}

// The commands' one reader of option numbers takes a range's position and a
// colour as well as flags, numbers and percentages; no value reads nothing.
TEST_F(ScreenVideoCommands, OptionNumbersReadEveryNumericKind)
{
    using namespace OvMMPlayer::Option;
    Page* video = director.GetPage(14);
    ASSERT_TRUE(video);
    ValueRange* range = nullptr;
    ValueColor* colour = nullptr;
    int rangeAt = -1, colourAt = -1;
    for (int i = 0; i < video->GetValueCount(); ++i) {
        if (auto* r = dynamic_cast<ValueRange*>(video->GetValue(i)); r && !range)
            range = r, rangeAt = i;
        if (auto* c = dynamic_cast<ValueColor*>(video->GetValue(i)); c && !colour)
            colour = c, colourAt = i;
    }
    ASSERT_TRUE(range && colour);
    range->SetPos(range->GetMin() + range->GetStep());
    colour->Set(RGB(1, 2, 3));
    Preset(14, 3, 61);
    int n = 0;
    ASSERT_TRUE(OvMMPlayer::ReadOptionNumber(video, rangeAt, &n));
    EXPECT_EQ(range->GetPos(), n);
    ASSERT_TRUE(OvMMPlayer::ReadOptionNumber(video, colourAt, &n));
    EXPECT_EQ(static_cast<int>(RGB(1, 2, 3)), n);
    ASSERT_TRUE(OvMMPlayer::ReadOptionNumber(video, 3, &n));
    EXPECT_EQ(61, n);
    EXPECT_FALSE(OvMMPlayer::ReadOptionNumber(video, video->GetValueCount(), &n));
    EXPECT_FALSE(OvMMPlayer::ReadOptionNumber(nullptr, 0, &n));
}

// A choice or step that changes nothing neither saves nor applies; a
// toggle always does both.
TEST_F(ScreenVideoCommands, OnlyAChangeIsSavedAndApplied)
{
    Preset(14, 0, 2);
    Store(kVideoKey, L"ScreenRatio", 7);
    EXPECT_TRUE(Commands()->Execute(0x1605));  // 16:9 in force
    EXPECT_EQ(7u, Stored(kVideoKey, L"ScreenRatio", 99));
    EXPECT_TRUE(view.TakeLog().empty());  // the ratio's apply lays the video out
    EXPECT_TRUE(Commands()->Execute(0x1604));
    EXPECT_EQ(1u, Stored(kVideoKey, L"ScreenRatio", 99));
    EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"layout"}));

    Preset(14, 3, 100);
    Store(kVideoKey, L"Luminosity", 7);
    EXPECT_TRUE(Commands()->Execute(0x1A0D));
    EXPECT_EQ(7u, Stored(kVideoKey, L"Luminosity", 99));
    EXPECT_TRUE(Commands()->Execute(0x1A0E));
    EXPECT_EQ(98u, Stored(kVideoKey, L"Luminosity", 99));

    Preset(14, 66, 0);
    EXPECT_TRUE(Commands()->Execute(0x1614));
    EXPECT_EQ(1u, Stored(kVideoKey, L"ScreenNaked", 99));
    EXPECT_TRUE(Commands()->Execute(0x1614));
    EXPECT_EQ(0u, Stored(kVideoKey, L"ScreenNaked", 99));
}

// The seven sizes run the window-size callback once with their size, after
// the playlist's keep-size flag is cleared; the stored size stays.
TEST_F(ScreenVideoCommands, VideoSizesApplyOnceAndKeepTheStoredSize)
{
    Preset(4, 0, 2);
    Store(L"Software\\MORVA\\VazPlayer\\Play", L"ScreenSize", 2);
    for (int size = 0; size < 7; ++size) {
        playlist.continuation = true;
        EXPECT_TRUE(Commands()->Execute(0x1609 + size));
        EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"keep size cleared", L"screen size " + std::to_wstring(size)}))
            << size;
        EXPECT_EQ(2, Number(4, 0));
    }
    EXPECT_EQ(2u, Stored(L"Software\\MORVA\\VazPlayer\\Play", L"ScreenSize", 99));

    // Without a playlist window the size is still applied.
    handler.SetPlaylist(nullptr);
    EXPECT_TRUE(Commands()->Execute(0x160D));
    EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"screen size 4"}));
}

TEST_F(ScreenVideoCommands, FitAndFullScreenGoThroughThePlayerHandler)
{
    EXPECT_TRUE(Commands()->Execute(0x1610));
    EXPECT_TRUE(Commands()->Execute(0x1611));  // 1 -> 2
    EXPECT_TRUE(Commands()->Execute(0x1610));  // full screen: restored, not fitted
    // Back to the window mode before full screen, not play/pause.
    EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"fit 1 0", L"mode 2", L"mode 1"}));
    // The script without "Maximize": nothing, and still handled.
    EXPECT_TRUE(Commands()->Execute(0x1615));
    EXPECT_TRUE(view.TakeLog().empty());
}

TEST_F(ScreenVideoCommands, ScreenLines)
{
    const struct {
        int id;
        int mode;
        bool maximized;
        const wchar_t* line;
    } cases[] = {
        {0x1605, 1, false, L"[ SCREEN : 16:9 ]"},
        {0x1603, 3, true, L"[ SCREEN : ORIGINAL ]"},
        {0x160D, 1, false, L"[ VSIZE : DOUBLE ]"},
        {0x160D, 1, true, L""},
        {0x160D, 4, false, L""},
        {0x160E, 2, true, L"[ VSIZE : MAX ]"},
        {0x160F, 1, false, L"[ VSIZE : FIT ]"},
        {0x1610, 1, false, L"[ VSIZE : FIT ]"},
        {0x1611, 2, false, L"[ VSIZE : FULL ]"},
        {0x1611, 1, false, L"[ VSIZE : RESTORE ]"},
        {0x1612, 3, false, L"[ VSIZE : CROP ]"},
        {0x1613, 2, false, L"[ VSIZE : FULL2 ]"},  // any full-screen mode names its own kind
        {0x1614, 1, false, L"[ NAKED ]"},
        {0x1615, 1, false, L""},
        {0x1616, 1, false, L""},
        {0x1609, 1, false, L"[ VSIZE :  ]"},  // a missing item node leaves the separator
    };
    for (const auto& c : cases) {
        view.mode = c.mode;
        view.maximized = c.maximized;
        EXPECT_EQ(c.line, LineOf(c.id)) << std::hex << c.id << " mode " << c.mode;
    }
}

TEST_F(ScreenVideoCommands, VideoLines)
{
    Preset(14, 15, 1);
    Preset(14, 21, 0);
    Preset(14, 3, 100);
    Preset(14, 6, 48);
    Preset(14, 7, 1);
    const struct {
        int id;
        const wchar_t* line;
    } cases[] = {
        {0x1A03, L"[ SMOOTH : ON ]"}, {0x1A06, L"[ DEINT : OFF ]"},  {0x1A04, L"[  : OFF ]"},
        {0x1A0A, L"[ FLIPV ]"},       {0x1A0B, L"[ MIRROR ]"},        {0x1A0C, L"[ ADJUST : DEFAULT ]"},
        {0x1A0D, L"[ LUM : 100 ]"},   {0x1A0E, L"[ LUM : 100 ]"},     {0x1A14, L"[ TONE : 48 ]"},
        {0x1A15, L"[ HWOVL : ON ]"},  {0x1A16, L"[ CLIP ]"},          {0x1A17, L"[ IMAGE ]"},
        {0x1A1B, L""},                {0x1A18, L""},                  {0x1A01, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, LineOf(c.id)) << std::hex << c.id;
}

TEST_F(ScreenVideoCommands, PanAndScanStepsWithinTheirBounds)
{
    // Without a player nothing moves.
    EXPECT_TRUE(Commands()->Execute(0x2203));
    EXPECT_TRUE(Commands()->Execute(0x220B));
    EXPECT_EQ(100, handler.GetPanScanSize());
    EXPECT_EQ(0, handler.GetPanScanOffsetX());
    EXPECT_EQ(L"[ POS(0, 0), SIZE(100)%, W(100)%, H(100)% ]", LineOf(0x2201));

    view.SetPlayer();
    const struct {
        int id;
        int before[5];  // size, width, height, x, y
        int after[5];
    } cases[] = {
        {0x2203, {500, 100, 100, 0, 0}, {500, 100, 100, 0, 0}},
        {0x2204, {20, 100, 100, 0, 0}, {20, 100, 100, 0, 0}},
        {0x2204, {21, 100, 100, 0, 0}, {21, 100, 100, 0, 0}},  // 19 is refused
        {0x2203, {100, 100, 100, 0, 0}, {102, 100, 100, 0, 0}},
        {0x2205, {100, 498, 100, 0, 0}, {100, 500, 100, 0, 0}},
        {0x2206, {100, 100, 100, 0, 0}, {100, 98, 100, 0, 0}},
        {0x2207, {100, 100, 600, 0, 0}, {100, 100, 602, 0, 0}},
        {0x2208, {100, 100, 100, 0, 0}, {100, 100, 98, 0, 0}},
        {0x220B, {100, 100, 100, 99, 0}, {100, 100, 100, 100, 0}},
        {0x220B, {100, 100, 100, 100, 0}, {100, 100, 100, 100, 0}},
        {0x220A, {100, 100, 100, 0, 0}, {100, 100, 100, -2, 0}},
        {0x220C, {100, 100, 100, 0, -100}, {100, 100, 100, 0, -100}},
        {0x220D, {100, 100, 100, 0, 0}, {100, 100, 100, 0, 2}},
        {0x220E, {100, 100, 100, -100, 50}, {100, 100, 100, -100, 48}},
        {0x220F, {100, 100, 100, 0, 0}, {100, 100, 100, 2, -2}},
        {0x2210, {100, 100, 100, 0, 0}, {100, 100, 100, -2, 2}},
        {0x2211, {100, 100, 100, 0, 0}, {100, 100, 100, 2, 2}},
        {0x2209, {120, 90, 80, 10, -10}, {120, 90, 80, 0, 0}},
        {0x2201, {120, 90, 80, 10, -10}, {100, 100, 100, 0, 0}},
        {0x2202, {120, 90, 80, 10, -10}, {120, 90, 80, 10, -10}},
        {0x2213, {120, 90, 80, 10, -10}, {120, 90, 80, 10, -10}},
    };
    for (const auto& c : cases) {
        handler.ResetPanScan();
        handler.SetPanScanSize(c.before[0]);
        handler.SetPanScanWidth(c.before[1]);
        handler.SetPanScanHeight(c.before[2]);
        handler.SetPanScanOffset(c.before[3], c.before[4]);
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        const int now[5] = {handler.GetPanScanSize(), handler.GetPanScanWidth(), handler.GetPanScanHeight(),
                            handler.GetPanScanOffsetX(), handler.GetPanScanOffsetY()};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.after[i], now[i]) << std::hex << c.id << " number " << i;
    }
    // The line after the command, its percent signs shown as they are.
    handler.ResetPanScan();
    view.TakeOsd();
    EXPECT_TRUE(Commands()->Execute(0x220E));
    EXPECT_TRUE(Commands()->Execute(0x2204));
    EXPECT_EQ(view.TakeOsd(), (std::vector<std::wstring>{L"[ POS(-2, -2), SIZE(100)%, W(100)%, H(100)% ]",
                                                         L"[ POS(-2, -2), SIZE(98)%, W(100)%, H(100)% ]"}));
    EXPECT_EQ(L"", LineOf(0x2212));
}

// A paused copy takes the frame first and replaces the clipboard only with one.
TEST_F(ScreenVideoCommands, APausedCopyReplacesTheClipboardOnlyWithAFrame)
{
    const auto putText = [] {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, sizeof(L"mine"));
        memcpy(GlobalLock(text), L"mine", sizeof(L"mine"));
        GlobalUnlock(text);
        SetClipboardData(CF_UNICODETEXT, text);
        CloseClipboard();
    };
    putText();
    EXPECT_TRUE(Commands()->Execute(0x1A16));  // no player: nothing
    view.SetPlayer(OvMMPlayer::Player::kStatePaused);
    EXPECT_TRUE(Commands()->Execute(0x1A16));  // the view gives no frame
    EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"capture"}));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));

    BITMAPINFOHEADER header = {sizeof(header), 2, 1, 1, 32, BI_RGB};
    view.frame.assign(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof(header));
    for (BYTE b : {1, 2, 3, 4, 5, 6, 7, 8})
        view.frame.push_back(b);
    EXPECT_TRUE(Commands()->Execute(0x1A16));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_TRUE(dib);
    ASSERT_GE(GlobalSize(dib), view.frame.size());
    EXPECT_EQ(0, memcmp(GlobalLock(dib), view.frame.data(), view.frame.size()));
    GlobalUnlock(dib);
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(ScreenVideoCommands, CaptureCommandsNeedAPlayerOrAView)
{
    EXPECT_TRUE(Commands()->Execute(0x1A18));
    EXPECT_EQ(view.TakeLog(), (std::vector<std::wstring>{L"capture dialog"}));
    EXPECT_TRUE(Commands()->Execute(0x1A17));  // no player: no capture
    EXPECT_TRUE(Commands()->Execute(0x1901));
    EXPECT_TRUE(Commands()->Execute(0x1A01));
    EXPECT_EQ(view.Take(), (std::vector<std::wstring>{L"filter settings", L"settings 3"}));
}

}  // namespace
