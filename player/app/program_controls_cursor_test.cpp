// The default skin's controls used as a user uses them: the program in its
// own process, the real cursor on its windows (a display of its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/program_process.h"

using AppTest::ClipAlone;
using AppTest::IsDefaultTitle;
using AppTest::Near;
using AppTest::Program;
using AppTest::TextOf;

namespace {

constexpr wchar_t kSectionClass[] = L"__XELO_SKIN_WINDOW_CLASS__";
// A slider's thumb, and its look while hovered or pressed.
constexpr COLORREF kThumb = RGB(235, 238, 242), kThumbHot = RGB(255, 255, 255);

HWND SectionOf(HWND host, const wchar_t* name)
{
    return FindWindowExW(host, nullptr, kSectionClass, name);
}

int Width(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return r.right;
}

// The real cursor to a point of a window's client area.
void MoveTo(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

void Button(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

RECT OnScreen(HWND window, RECT r)
{
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Whether a slider's thumb is drawn between left and right (client
// coordinates of the section), along the slider's middle row: an enabled
// slider draws its thumb, a disabled one only its track.
bool ThumbWithin(HWND section, int left, int right, int top, int bottom)
{
    const int y = (top + bottom) / 2;
    const std::vector<DWORD> row = AppTest::CaptureScreen(OnScreen(section, RECT{left, y, right, y + 1}));
    return std::any_of(row.begin(), row.end(), [](DWORD p) { return Near(p, kThumb) || Near(p, kThumbHot); });
}

bool ThumbNear(HWND section, int x, int top, int bottom)
{
    return ThumbWithin(section, x - 4, x + 5, top, bottom);
}

// A top-level window of the process with this title, visible or not.
HWND WindowOf(DWORD pid, const wchar_t* title)
{
    for (HWND w = FindWindowW(nullptr, title); w; w = FindWindowExW(nullptr, w, nullptr, title)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid)
            return w;
    }
    return nullptr;
}

DWORD ProcessOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The main window and the panels side by side, clear of each other, where
// an earlier run may have left them: Wine without a window manager draws a
// window lying inside another black.
void PlaceWindows(HWND main)
{
    const UINT flags = SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(main, nullptr, 10, 10, 0, 0, flags);
    RECT placed{};
    GetWindowRect(main, &placed);
    const UINT redraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;
    if (HWND box = WindowOf(ProcessOf(main), L"Control Box")) {
        SetWindowPos(box, nullptr, placed.right + 20, 10, 0, 0, flags);
        RedrawWindow(box, nullptr, nullptr, redraw);
    }
    if (HWND list = WindowOf(ProcessOf(main), L"Play List")) {
        SetWindowPos(list, nullptr, placed.right + 20, 300, 0, 0, flags);
        RedrawWindow(list, nullptr, nullptr, redraw);
    }
}

// The main skin's bar: x 10, y 7, width # - 20, height 12; a 12-pixel thumb.
constexpr int kSeekLeft = 10, kSeekTop = 7, kSeekBottom = 19, kThumbWidth = 12;

// The thumb's centre for a share of the range, as the slider places it.
int SeekX(int sectionWidth, int percent)
{
    const int track = sectionWidth - 20;
    return kSeekLeft + kThumbWidth / 2 + (track - kThumbWidth + 1) * percent / 100;
}

struct SeekCase {
    const wchar_t* clip;
    bool drag;
};

class ProgramSeekBar : public ::testing::TestWithParam<SeekCase> {};

}  // namespace

// A press near the bar's end (or a drag of its thumb there) seeks: the 40 s
// clip ends a few seconds later and the caption shows the default title.
TEST_P(ProgramSeekBar, AClickNearItsEndEndsTheMediaWellBeforeItsLength)
{
    const SeekCase c = GetParam();
    const std::wstring clip = ClipAlone(c.clip);
    ASSERT_FALSE(clip.empty());
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main) == c.clip; }, 20000)) << TextOf(main).c_str();
    const DWORD playing = GetTickCount();
    PlaceWindows(main);
    HWND view = GetDlgItem(main, kPlayViewId);
    HWND control = SectionOf(view, L"control");
    ASSERT_NE(control, nullptr);
    const int width = Width(control);
    // The bar is enabled once the player knows the clip's length.
    ASSERT_TRUE(program.WaitFor(
        [&] { return ThumbWithin(control, kSeekLeft, width - kSeekLeft, kSeekTop, kSeekBottom); }, 10000));

    if (c.drag) {
        MoveTo(control, SeekX(width, 10), 13);
        Button(true);
        for (int percent = 20; percent <= 96; percent += 19)
            MoveTo(control, SeekX(width, percent), 13);
        // Held there, the thumb stays under the cursor over the view's updates.
        EXPECT_TRUE(program.WaitFor([&] { return ThumbNear(control, SeekX(width, 96), kSeekTop, kSeekBottom); },
                                    5000));
        Button(false);
    } else {
        MoveTo(control, SeekX(width, 96), 13);
        Button(true);
        Button(false);
    }
    EXPECT_TRUE(program.WaitFor([&] { return IsDefaultTitle(TextOf(main)); }, 20000)) << TextOf(main).c_str();
    EXPECT_LT(GetTickCount() - playing, 30000u) << "the clip played on from where it was";
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, ProgramSeekBar,
                         ::testing::Values(SeekCase{L"seek_mpeg4_mp3.avi", false},
                                           SeekCase{L"seek_h264_aac.mp4", true}),
                         [](const ::testing::TestParamInfo<SeekCase>& info) {
                             return std::string(info.param.drag ? "Dragged" : "Clicked") + "_" +
                                    std::to_string(info.index);
                         });

namespace {

// The volume the program keeps in its folder (it runs portable there): its
// settings file holds the Audio page's values once it has ended; -1 without one.
int StoredVolume(const std::filesystem::path& programFolder)
{
    std::ifstream in(programFolder / L"config" / L"VazPlayer.xfg", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string key = "<value name=\"Volume\" type=\"integer\" value=\"";
    const size_t audio = text.find("<page name=\"Audio\">");
    const size_t at = audio == std::string::npos ? audio : text.find(key, audio);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

}  // namespace

// The volume slider sets the player's volume through the skin's script.
TEST(ProgramVolumeSlider, APressOnItSetsTheVolumeThere)
{
    const std::wstring clip = ClipAlone(L"seek_mpeg4_mp3.avi");
    ASSERT_FALSE(clip.empty());
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main) == L"seek_mpeg4_mp3.avi"; }, 20000));
    PlaceWindows(main);
    HWND control = SectionOf(GetDlgItem(main, kPlayViewId), L"control");
    ASSERT_NE(control, nullptr);
    // The slider: x # - 122, y 29, 100 by 12, range 100, a 12-pixel thumb.
    const int left = Width(control) - 122, offset = 27;
    const int expected = offset * 100 / (100 - kThumbWidth + 1);
    // It shows the volume the player starts with before anyone touches it.
    EXPECT_TRUE(program.WaitFor([&] { return ThumbNear(control, left + 100 - kThumbWidth / 2, 29, 41); }, 10000));
    MoveTo(control, left + kThumbWidth / 2 + offset, 35);
    Button(true);
    Button(false);
    EXPECT_TRUE(program.WaitFor([&] { return ThumbNear(control, left + kThumbWidth / 2 + offset, 29, 41); }, 10000));
    ASSERT_EQ(program.CloseAndWait(20000), 0);
    EXPECT_EQ(StoredVolume(program.Folder()), expected);
}

namespace {

// Whether a rectangle of the screen holds a readable text: more than two
// colours, and ink that stands well apart from the colour most of it has.
bool Readable(const RECT& area, std::string* why)
{
    const std::vector<DWORD> pixels = AppTest::CaptureScreen(area);
    std::map<DWORD, int> counts;
    for (DWORD p : pixels)
        ++counts[p];
    if (counts.size() <= 2) {
        *why = std::to_string(counts.size()) + " colours";
        return false;
    }
    const DWORD back =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    auto luma = [](DWORD p) {
        return static_cast<int>((299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000);
    };
    const int ink = static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(), [&](DWORD p) { return std::abs(luma(p) - luma(back)) >= 90; }));
    *why = std::to_string(ink) + " ink pixels";
    return ink >= 6;
}

struct Label {
    const wchar_t* window;  // a window title, empty for the main window
    const wchar_t* section;
    RECT rect;  // in the section
};

}  // namespace

// Every caption and label of the control box, the playlist's title and the
// main window's caption are drawn as text a user can read.
TEST(ProgramTexts, TheControlBoxAndPlaylistLabelsCanBeRead)
{
    Program program(L"");
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    HWND view = GetDlgItem(main, kPlayViewId);
    const DWORD pid = ProcessOf(main);
    // Both panels exist with the view. The commands toggle them, and the
    // program may still be showing the ones an earlier run left shown: a
    // panel still hidden a while after its command is asked for again.
    HWND box = nullptr, list = nullptr;
    ASSERT_TRUE(program.WaitFor(
        [&] { return (box = WindowOf(pid, L"Control Box")) && (list = WindowOf(pid, L"Play List")); }, 20000));
    // Brings both panels to the wanted state, asking again for one still
    // in the other a while after its command.
    auto panels = [&](bool shown) {
        DWORD asked = 0;
        return program.WaitFor(
            [&] {
                const bool boxDone = (IsWindowVisible(box) != FALSE) == shown;
                const bool listDone = (IsWindowVisible(list) != FALSE) == shown;
                if (boxDone && listDone)
                    return true;
                if (GetTickCount() - asked > 2000) {
                    asked = GetTickCount();
                    if (!boxDone)
                        PostMessageW(view, WM_COMMAND, 0x1006, 0);  // the control box
                    if (!listDone)
                        PostMessageW(view, WM_COMMAND, 0x1004, 0);  // the playlist
                }
                return false;
            },
            20000);
    };
    ASSERT_TRUE(panels(true));
    // Shown again where they now stand: a window first shown inside the main
    // one stays black under Wine without a window manager.
    PlaceWindows(main);
    ASSERT_TRUE(panels(false));
    ASSERT_TRUE(panels(true));
    PlaceWindows(main);
    const Label labels[] = {
        {L"", L"top", {10, 4, 210, 20}},
        {L"Control Box", L"menu", {4, 4, 68, 22}},
        {L"Control Box", L"menu", {72, 4, 136, 22}},
        {L"Control Box", L"menu", {140, 4, 204, 22}},
        {L"Control Box", L"menu", {208, 4, 272, 22}},
        {L"Control Box", L"client_video", {8, 6, 78, 20}},
        {L"Control Box", L"client_video", {8, 26, 78, 40}},
        {L"Control Box", L"client_video", {8, 46, 78, 60}},
        {L"Control Box", L"client_video", {8, 66, 78, 80}},
        {L"Control Box", L"client_video", {236, 4, 308, 22}},
        {L"Control Box", L"client_video", {8, 88, 80, 106}},
        {L"Control Box", L"client_video", {84, 110, 156, 128}},
        {L"Control Box", L"client_video", {236, 110, 308, 128}},
        {L"Control Box", L"client_video", {8, 132, 80, 150}},
        {L"Play List", L"pl_top", {10, 6, 49, 17}},
    };
    for (const Label& label : labels) {
        HWND host = *label.window ? (std::wstring(label.window) == L"Control Box" ? box : list) : view;
        HWND section = SectionOf(host, label.section);
        ASSERT_NE(section, nullptr) << label.section;
        std::string why;
        EXPECT_TRUE(program.WaitFor([&] { return Readable(OnScreen(section, label.rect), &why); }, 10000))
            << ::testing::PrintToString(std::wstring(label.section)) << " at " << label.rect.left << ","
            << label.rect.top << ": " << why;
    }
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}
