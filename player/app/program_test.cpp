// The program itself, started as its own process under the same display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/program_process.h"
#include "player/app/testing/program_folder.h"

#include "crashhandler/info_dialog.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/program_copy.h"
#include "player/app/main_frame.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/settings_frame.h"

#include <objidl.h>
#include <gdiplus.h>

using AppTest::ClassOf;
using AppTest::Clip;
using AppTest::ClipAlone;
using AppTest::IsDefaultTitle;
using AppTest::Near;
using AppTest::Program;
using AppTest::ProgramPath;
using AppTest::TextOf;

TEST(Program, StartsWithItsFrameAndViewAndEndsCleanly)
{
    Program program(L"");
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(IsDefaultTitle(TextOf(main))) << TextOf(main).c_str();
    EXPECT_EQ(GetWindowLongW(main, GWL_STYLE) & 0x900B0000u, 0x900B0000u);
    HWND view = GetDlgItem(main, kPlayViewId);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ClassOf(view), kPlayViewClass);
    EXPECT_EQ(TextOf(view), kPlayViewText);
    HWND render = GetDlgItem(view, kRenderWindowId);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(TextOf(render), kRenderWindowText);
    // A command sent to the view, as a menu pick sends it, runs: minimise.
    PostMessageW(view, WM_COMMAND, 0x1003, 0);
    EXPECT_TRUE(program.WaitFor([&] { return IsIconic(main) != FALSE; }, 10000));
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

namespace {

bool RegionHolds(HWND window, int x, int y)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool inside = GetWindowRgn(window, region) != ERROR && PtInRegion(region, x, y);
    DeleteObject(region);
    return inside;
}

}  // namespace

// The default skin beside the program: sections over the view, the main
// window cut to the skin's rounded corners, its pictures on the screen.
TEST(Program, WearsItsDefaultSkin)
{
    Program program(L"");
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    HWND view = GetDlgItem(main, kPlayViewId);
    ASSERT_NE(view, nullptr);
    HWND top = nullptr, control = nullptr;
    RECT frame{};
    int w = 0, h = 0;
    ASSERT_TRUE(program.WaitFor(
        [&] {
            top = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"top");
            control = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"control");
            GetWindowRect(main, &frame);
            w = frame.right - frame.left;
            h = frame.bottom - frame.top;
            // The shape comes in a message of its own after the sections, and
            // again after the window takes the skin's size.
            return top && control && RegionHolds(main, 100, 100) && !RegionHolds(main, 0, 0) &&
                   !RegionHolds(main, w - 1, 0) && !RegionHolds(main, 0, h - 1) && !RegionHolds(main, w - 1, h - 1);
        },
        20000));
    EXPECT_FALSE(RegionHolds(main, 0, 0));
    EXPECT_FALSE(RegionHolds(main, w - 1, 0));
    EXPECT_FALSE(RegionHolds(main, 0, h - 1));
    EXPECT_FALSE(RegionHolds(main, w - 1, h - 1));
    EXPECT_TRUE(RegionHolds(main, w / 2, 12));
    RECT placed;
    GetWindowRect(top, &placed);
    EXPECT_EQ(placed.bottom - placed.top, 24);
    EXPECT_EQ(placed.right - placed.left, w);
    GetWindowRect(control, &placed);
    EXPECT_EQ(placed.bottom, frame.bottom);
    EXPECT_EQ(placed.bottom - placed.top, 52);

    // The top bar's gradient and the play button's face, read back from the screen.
    SetForegroundWindow(main);
    EXPECT_TRUE(program.WaitFor(
        [&] {
            const RECT bar{frame.left + w / 2, frame.top + 12, frame.left + w / 2 + 1, frame.top + 13};
            const RECT button{frame.left + 48, frame.bottom - 52 + 26, frame.left + 49, frame.bottom - 52 + 27};
            const std::vector<DWORD> a = AppTest::CaptureScreen(bar), b = AppTest::CaptureScreen(button);
            return a.size() == 1 && b.size() == 1 && Near(a[0], RGB(35, 38, 44)) && Near(b[0], RGB(52, 57, 66));
        },
        10000));
    // Nothing plays: the logo window covers the video area with the skin's logo.
    HWND logo = FindWindowExW(view, nullptr, nullptr, L"Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(IsWindowVisible(logo));
    RECT area;
    GetWindowRect(logo, &area);
    EXPECT_EQ(area.top, frame.top + 24);
    EXPECT_EQ(area.bottom, frame.bottom - 52);
    EXPECT_TRUE(program.WaitFor(
        [&] {
            const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
            const std::vector<DWORD> mark = AppTest::CaptureScreen(RECT{x, y, x + 1, y + 1});
            const std::vector<DWORD> around =
                AppTest::CaptureScreen(RECT{area.left + 2, area.top + 2, area.left + 3, area.top + 3});
            return mark.size() == 1 && around.size() == 1 && Near(mark[0], RGB(235, 238, 242)) &&
                   Near(around[0], RGB(28, 31, 36));
        },
        10000));
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

TEST(Program, PlaysAFileWithPictureToItsEnd)
{
    const std::wstring clip = ClipAlone(L"app_clip.avi");
    ASSERT_FALSE(clip.empty());
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    // The caption names the file while it plays.
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main) == L"app_clip.avi"; }, 20000)) << TextOf(main).c_str();
    HWND view = GetDlgItem(main, kPlayViewId);
    SetForegroundWindow(main);
    RECT area;
    GetWindowRect(view, &area);
    // The test picture has many colours; the idle view is black.
    int colours = 0;
    EXPECT_TRUE(program.WaitFor([&] { return (colours = AppTest::CountScreenColours(area)) > 8; }, 3000))
        << colours << " colours in the view";
    // At the end the media closes and the default title comes back.
    EXPECT_TRUE(program.WaitFor([&] { return IsDefaultTitle(TextOf(main)); }, 20000)) << TextOf(main).c_str();
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

TEST(Program, AFileFromTheCommandLineIsFollowedByTheFilesNamedLikeIt)
{
    const std::filesystem::path folder = ProgramCopy::FreshTempFolder(L"episodes");
    std::error_code ec;
    for (const wchar_t* name : {L"show 02.avi", L"show 01.avi", L"other.avi"})
        std::filesystem::copy_file(Clip(L"app_clip.avi"), folder / name, ec);
    ASSERT_FALSE(ec);
    Program program((folder / L"show 01.avi").wstring());
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    // The caption counts the playlist's rows.
    EXPECT_TRUE(program.WaitFor([&] { return TextOf(main) == L"[1/2] show 01.avi"; }, 20000)) << TextOf(main).c_str();
    // The next episode plays when the first ends; the unrelated file does not.
    EXPECT_TRUE(program.WaitFor([&] { return TextOf(main) == L"[2/2] show 02.avi"; }, 30000)) << TextOf(main).c_str();
    EXPECT_TRUE(program.WaitFor([&] { return IsDefaultTitle(TextOf(main)); }, 30000)) << TextOf(main).c_str();
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

namespace {

// The second start runs from the running player's program folder, or from
// another installation's.
class ProgramSecondStart : public ::testing::TestWithParam<bool> {};

}  // namespace

TEST_P(ProgramSecondStart, HandsItsFileToTheRunningPlayerAndEnds)
{
    const bool otherFolder = GetParam();
    const std::filesystem::path folder = ProgramCopy::FreshTempFolder(L"handover");
    std::error_code ec;
    for (const wchar_t* name : {L"first.avi", L"later.avi"})
        std::filesystem::copy_file(Clip(L"app_clip.avi"), folder / name, ec);
    ASSERT_FALSE(ec);
    Program running((folder / L"first.avi").wstring());
    ASSERT_TRUE(running.Started());
    HWND main = running.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(running.WaitFor([&] { return TextOf(main) == L"first.avi"; }, 20000)) << TextOf(main).c_str();

    // The second process writes its record, posts 0x9401 and ends without a window.
    const std::wstring later = (folder / L"later.avi").wstring();
    Program second = otherFolder ? Program(later) : Program(later, running);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Folder() != running.Folder(), otherFolder);
    EXPECT_EQ(second.WaitForExit(20000), 0);
    EXPECT_TRUE(running.WaitFor([&] { return TextOf(main) == L"later.avi"; }, 20000)) << TextOf(main).c_str();
    EXPECT_EQ(running.CloseAndWait(20000), 0);
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramSecondStart, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FromAnotherProgramFolder" : "FromTheSameProgramFolder";
                         });

namespace {

// What a user sees of the view over a while: the most colours of one
// capture and the number of different many-coloured pictures.
struct ViewSeen {
    int mostColours = 0;
    size_t pictures = 0;
};

ViewSeen WatchView(Program& program, HWND main, DWORD ms, size_t enough)
{
    ViewSeen seen;
    std::set<size_t> pictures;
    program.WaitFor(
        [&] {
            RECT area;
            HWND view = GetDlgItem(main, kPlayViewId);
            if (view && GetWindowRect(view, &area)) {
                const std::vector<DWORD> pixels = AppTest::CaptureScreen(area);
                const int colours = AppTest::CountColours(pixels, area.right - area.left);
                seen.mostColours = std::max(seen.mostColours, colours);
                if (colours > 8)
                    pictures.insert(std::hash<std::string_view>{}(
                        std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(DWORD))));
            }
            seen.pictures = pictures.size();
            return seen.pictures >= enough;
        },
        ms);
    return seen;
}

std::wstring BundledSample()
{
    const std::wstring program = ProgramPath();
    return program.substr(0, program.find_last_of(L'\\') + 1) + L"sample\\vazplayer_sample.avi";
}

class ProgramPicture : public ::testing::TestWithParam<const wchar_t*> {};

}  // namespace

// The program as the run command starts it: its own process under the same
// prefix and display, one file on its command line, and no help from the test
// (nothing brought to the front). The picture must show and move: the test
// clips change with every frame.
TEST_P(ProgramPicture, ShowsAManyColouredPictureThatKeepsChanging)
{
    const std::wstring name = GetParam();
    const std::wstring clip = name.empty() ? BundledSample() : ClipAlone(name.c_str());
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(std::filesystem::exists(clip)) << std::filesystem::path(clip).string();
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    const ViewSeen seen = WatchView(program, main, 20000, 4);
    EXPECT_GE(seen.pictures, 4u) << "most colours in one capture: " << seen.mostColours;
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, ProgramPicture,
                         ::testing::Values(L"", L"long_mpeg4_mp3.avi", L"long_mpeg4_pcm.avi", L"long_mjpeg_pcm.avi",
                                           L"long_raw_pcm.avi", L"long_mjpeg_pcm.mov", L"long_h264_aac.mkv"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             std::string n;
                             for (const wchar_t* c = info.param; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<char>(*c) : '_';
                             return n.empty() ? std::string("BundledSample") : n;
                         });

namespace {

// The text of a message box the process shows, once it shows one.
std::wstring WaitForMessageBoxText(DWORD pid, HWND* box, DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != pid || !IsWindowVisible(w))
                continue;
            *box = w;
            for (HWND child = GetWindow(w, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (ClassOf(child) == L"Static" && !TextOf(child).empty())
                    return TextOf(child);
        }
        Sleep(50);
    } while (GetTickCount() - start < ms);
    return {};
}

bool HasMainWindow(DWORD pid)
{
    for (HWND w = FindWindowW(kMainWindowClass, nullptr); w; w = FindWindowExW(nullptr, w, kMainWindowClass, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid)
            return true;
    }
    return false;
}

}  // namespace

// A start without one of the libraries the program binds names it in a box
// and ends once the box is answered, before any window of its own shows.
TEST(Program, AMissingLibraryIsNamedInABoxAndTheStartEnds)
{
    const std::filesystem::path built = std::filesystem::path(ProgramPath()).parent_path();
    struct Case {
        std::vector<const wchar_t*> beside;
        const wchar_t* named;
    } const cases[] = {
        {{}, L"'ovcodec.dll' is not found or invalid..!!"},
        {{L"ovcodec.dll"}, L"'xelo.dll' is not found or invalid..!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const std::filesystem::path folder = ProgramCopy::FreshTempFolder(L"prerequisites");
        ASSERT_TRUE(CopyFileW((built / L"VazPlayer.exe").c_str(), (folder / L"VazPlayer.exe").c_str(), FALSE));
        for (const wchar_t* library : c.beside)
            ASSERT_TRUE(CopyFileW((built / library).c_str(), (folder / library).c_str(), FALSE));
        std::wstring line = L"\"" + (folder / L"VazPlayer.exe").wstring() + L"\"";
        STARTUPINFOW si{sizeof(si)};
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(
            CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
        HWND box = nullptr;
        const std::wstring text = WaitForMessageBoxText(pi.dwProcessId, &box, 30000);
        EXPECT_EQ(text.rfind(c.named, 0), 0u) << ::testing::PrintToString(text);
        EXPECT_FALSE(HasMainWindow(pi.dwProcessId));
        if (box)
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
        TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

namespace {

// A control of the process by its id and class, in any of its windows.
HWND FindControlOf(DWORD pid, int id, const wchar_t* className)
{
    struct Search {
        DWORD pid;
        int id;
        const wchar_t* className;
        HWND found;
    } search{pid, id, className, nullptr};
    EnumWindows(
        [](HWND top, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            if (owner != s->pid)
                return TRUE;
            EnumChildWindows(
                top,
                [](HWND child, LPARAM param) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(param);
                    if (GetDlgCtrlID(child) != s->id || ClassOf(child) != s->className)
                        return TRUE;
                    s->found = child;
                    return FALSE;
                },
                param);
            return s->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Picks the item of a combo box of the process as a user does.
void Choose(HWND combo, LRESULT item)
{
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// A visible box of the process with an OK button, other than the main window.
HWND FindConfirmBox(DWORD pid, HWND main)
{
    HWND ok = FindControlOf(pid, IDOK, L"Button");
    HWND box = ok ? GetAncestor(ok, GA_ROOT) : nullptr;
    return box && box != main && IsWindowVisible(box) ? box : nullptr;
}

}  // namespace

// Ordinary use in one run: play, switch the language, load the skin again,
// import settings, two files handed in back to back, close.
TEST(Program, AnOrdinarySessionEndsCleanly)
{
    const std::filesystem::path folder = ProgramCopy::FreshTempFolder(L"session");
    std::error_code ec;
    for (const wchar_t* name : {L"one.avi", L"two.avi"})
        std::filesystem::copy_file(Clip(L"app_clip.avi"), folder / name, ec);
    ASSERT_FALSE(ec);
    const std::wstring settings = (folder / L"settings.xfg").wstring();
    {
        CPlayView exporter;
        ASSERT_TRUE(exporter.GetDirector()->BuildPages());
        ASSERT_TRUE(exporter.GetSettingFrame()->ExportSettings(settings.c_str()));
    }
    Program running((folder / L"one.avi").wstring());
    ASSERT_TRUE(running.Started());
    HWND main = running.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(running.WaitFor([&] { return TextOf(main) == L"one.avi"; }, 20000)) << TextOf(main).c_str();

    PostMessageW(GetDlgItem(main, kPlayViewId), WM_COMMAND, 0x1005, 0);  // the options window
    HWND language = nullptr;
    ASSERT_TRUE(running.WaitFor([&] { return language = FindControlOf(running.Id(), 1653, L"ComboBox"); }, 20000));
    const LRESULT korean =
        SendMessageW(language, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"korean.xml"));
    ASSERT_GE(korean, 0);
    Choose(language, korean);
    HWND skins = FindControlOf(running.Id(), 1082, L"ComboBox");
    ASSERT_NE(skins, nullptr);
    Choose(skins, SendMessageW(skins, CB_GETCURSEL, 0, 0));

    Program importer(L"", L"-lc \"" + settings + L"\"");
    ASSERT_TRUE(importer.Started());
    EXPECT_EQ(importer.WaitForExit(20000), 0);
    HWND box = nullptr;
    ASSERT_TRUE(running.WaitFor([&] { return box = FindConfirmBox(running.Id(), main); }, 20000));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(running.WaitFor([&] { return !IsWindow(box); }, 20000));

    Program first((folder / L"two.avi").wstring());
    Program second((folder / L"one.avi").wstring());
    EXPECT_EQ(first.WaitForExit(20000), 0);
    EXPECT_EQ(second.WaitForExit(20000), 0);
    EXPECT_TRUE(running.WaitFor([&] { return TextOf(main) == L"one.avi" || TextOf(main) == L"two.avi"; }, 20000))
        << TextOf(main).c_str();
    EXPECT_EQ(running.CloseAndWait(30000), 0);
}

namespace {

// The first line narrow from 2 s to 5 s, the second wide from 6 s to 11 s; the clip lasts 14 s.
constexpr char kTwoLines[] = "1\r\n00:00:02,000 --> 00:00:05,000\r\nI\r\n\r\n"
                             "2\r\n00:00:06,000 --> 00:00:13,000\r\nWWWWWWWWWW\r\n\r\n";
constexpr UINT kSeekFiveSecondsOn = 0x1817;

// The black clip alone in a folder with its same-named subtitle file.
std::wstring BlackClipWithSubtitles()
{
    const std::wstring clip = ClipAlone(L"black_clip.avi");
    if (!clip.empty())
        std::ofstream(std::filesystem::path(clip).replace_extension(L".srt"), std::ios::binary) << kTwoLines;
    return clip;
}

// The video renderer as the Video option "Output" chooses it at the start,
// written into the settings file beside the program (it runs portable there);
// the file comes back as it was afterwards.
class RendererChoice {
public:
    RendererChoice(const std::filesystem::path& programFolder, int kind)
        : file_(programFolder / L"config" / L"VazPlayer.xfg")
    {
        std::ifstream in(file_, std::ios::binary);
        had_ = in.good();
        old_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        const std::string number = std::to_string(kind);
        std::string text = old_;
        const std::string key = "<value name=\"Output\" type=\"integer\" value=\"";
        const size_t video = text.find("<page name=\"Video\">");
        const size_t at = video == std::string::npos ? video : text.find(key, video);
        if (at != std::string::npos) {
            const size_t from = at + key.size();
            text.replace(from, text.find('"', from) - from, number);
        } else if (!had_) {
            text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xelo><page name=\"Video\">" + key + number +
                   "\"/></page></xelo>\n";
        } else {
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        std::ofstream(file_, std::ios::binary) << text;
        ok_ = true;
    }
    ~RendererChoice()
    {
        if (had_)
            std::ofstream(file_, std::ios::binary) << old_;
        else
            DeleteFileW(file_.c_str());
    }
    bool Ok() const { return ok_; }

private:
    std::filesystem::path file_;
    std::string old_;
    bool had_ = false, ok_ = false;
};

// The lower half of the picture: between the skin's top bar and control box,
// below where messages show.
RECT LowerVideoArea(HWND main)
{
    HWND view = GetDlgItem(main, kPlayViewId);
    RECT area{}, part{};
    GetWindowRect(view, &area);
    if (HWND top = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"top");
        top && GetWindowRect(top, &part))
        area.top = part.bottom;
    if (HWND control = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"control");
        control && GetWindowRect(control, &part))
        area.bottom = part.top;
    area.top = (area.top + area.bottom) / 2;
    return area;
}

enum class LineSeen { kNone, kNarrow, kWide };

const char* NameOf(LineSeen line)
{
    return line == LineSeen::kNone ? "none" : line == LineSeen::kNarrow ? "narrow" : "wide";
}

// On the black picture every light pixel belongs to a line; its spread tells the lines apart.
LineSeen LineIn(const std::vector<DWORD>& pixels, int w)
{
    int light = 0, left = w, right = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const DWORD p = pixels[i];
        if (((p >> 16) & 0xFF) < 0xC0 || ((p >> 8) & 0xFF) < 0xC0 || (p & 0xFF) < 0xC0)
            continue;
        ++light;
        left = std::min(left, int(i % size_t(w)));
        right = std::max(right, int(i % size_t(w)));
    }
    if (light < 6)
        return LineSeen::kNone;
    return (right - left + 1) * 4 > w ? LineSeen::kWide : LineSeen::kNarrow;
}

LineSeen ReadLine(const RECT& area)
{
    return LineIn(AppTest::CaptureScreen(area), area.right - area.left);
}

constexpr UINT kSaveSnapshot = 0x1A17;

// The renderer's own current picture, as the program's snapshot command
// saves it into the capture folder beside the program: its lower half.
class SnapshotReader {
public:
    explicit SnapshotReader(const std::filesystem::path& programFolder) : folder_(programFolder / L"Capture")
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~SnapshotReader() { Gdiplus::GdiplusShutdown(token_); }

    // None when no new snapshot came within the time.
    std::optional<LineSeen> Read(Program& program, HWND main)
    {
        PostMessageW(GetDlgItem(main, kPlayViewId), WM_COMMAND, kSaveSnapshot, 0);
        std::optional<LineSeen> line;
        // Around a seek the renderer may have no picture: the next reading asks again.
        program.WaitFor([&] { return (line = ReadNew()).has_value(); }, 1500);
        return line;
    }

private:
    // A file not read before that decodes whole (the program may still be writing it).
    std::optional<LineSeen> ReadNew()
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            if (seen_.count(entry.path()))
                continue;
            HANDLE file = CreateFileW(entry.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
            if (file == INVALID_HANDLE_VALUE)
                continue;
            CloseHandle(file);
            Gdiplus::Bitmap picture(entry.path().c_str());
            const int w = int(picture.GetWidth()), h = int(picture.GetHeight());
            if (picture.GetLastStatus() != Gdiplus::Ok || w <= 0 || h <= 0)
                continue;
            seen_.insert(entry.path());
            std::vector<DWORD> pixels;
            pixels.reserve(size_t(w) * (h - h / 2));
            for (int y = h / 2; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Gdiplus::Color c;
                    picture.GetPixel(x, y, &c);
                    pixels.push_back(c.GetValue() & 0xFFFFFF);
                }
            return LineIn(pixels, w);
        }
        return std::nullopt;
    }

    std::filesystem::path folder_;
    std::set<std::filesystem::path> seen_;
    ULONG_PTR token_ = 0;
};

// The lines as they follow each other on the screen; a reading counts once
// two in a row agree, so a capture during a repaint does not.
class LineWatch {
public:
    explicit LineWatch(HWND main) : main_(main) {}
    // Reads the renderer's current picture through the program's snapshots, not the screen.
    LineWatch(HWND main, Program& program, SnapshotReader& snapshots)
        : main_(main), program_(&program), snapshots_(&snapshots)
    {
    }
    // One reading; the line shown after it.
    LineSeen Read()
    {
        LineSeen now = last_;
        if (!snapshots_)
            now = ReadLine(LowerVideoArea(main_));
        else if (const std::optional<LineSeen> read = snapshots_->Read(*program_, main_))
            now = *read;
        if (now == last_)
            shown_ = now;
        last_ = now;
        return shown_;
    }
    // Reads until the shown line is `line`; false when a third line came
    // first or the time ran out (`came` says what showed then).
    bool WaitFor(Program& program, LineSeen line, DWORD ms, LineSeen* came)
    {
        const LineSeen from = shown_;
        program.WaitFor(
            [&] {
                const LineSeen now = Read();
                return now == line || (now != LineSeen::kNone && now != from);
            },
            ms);
        *came = shown_;
        return shown_ == line;
    }

private:
    HWND main_;
    Program* program_ = nullptr;
    SnapshotReader* snapshots_ = nullptr;
    LineSeen last_ = LineSeen::kNone, shown_ = LineSeen::kNone;
};

struct RendererCase {
    const char* name;
    int kind;  // Video "Output"
    // Read from the renderer's own current picture, not the screen: under
    // Wine on a bare X server what a renderer draws through Direct3D (an
    // OpenGL child window) reaches the screen late, or in some runs never.
    bool snapshots;
};

class ProgramSubtitles : public ::testing::TestWithParam<RendererCase> {};

}  // namespace

// A fresh start on a black clip with its subtitle file beside it: the first
// line shows at its time and alone; a seek into the second line shows the
// second (the line of the film's position); after it ends the picture holds
// no line until the end. The windowed mixing renderers take no bitmap here,
// so the transform draws the lines into their frames, and their current
// picture holds them. On a loaded machine a renderer slower than the film
// must keep to the clock: were it behind, the seek from the clock's position
// would go past the end and be refused.
TEST_P(ProgramSubtitles, EachLineShowsAtItsTimeAlsoAfterASeek)
{
    const auto installation = std::make_shared<AppTest::ProgramFolder>();
    RendererChoice choice(installation->Folder(), GetParam().kind);
    ASSERT_TRUE(choice.Ok());
    const std::wstring clip = BlackClipWithSubtitles();
    ASSERT_FALSE(clip.empty());
    Program program(clip, installation);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    // The caption carries the subtitle mark after the name.
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main).rfind(L"black_clip.avi [", 0) == 0; }, 20000))
        << TextOf(main).c_str();
    // The picture is up once the video area reads black: until a mixing
    // renderer has drawn its first frame (its Direct3D start takes seconds
    // under Wine's software GL) the area keeps what was drawn there before.
    SnapshotReader snapshots(installation->Folder());
    int black = 0;
    if (!GetParam().snapshots)
        ASSERT_TRUE(program.WaitFor(
            [&] { return (black = ReadLine(LowerVideoArea(main)) == LineSeen::kNone ? black + 1 : 0) >= 2; }, 60000));
    LineWatch watch = GetParam().snapshots ? LineWatch(main, program, snapshots) : LineWatch(main);
    LineSeen came;
    ASSERT_TRUE(watch.WaitFor(program, LineSeen::kNarrow, 20000, &came)) << NameOf(came);
    PostMessageW(GetDlgItem(main, kPlayViewId), WM_COMMAND, kSeekFiveSecondsOn, 0);
    // From within the first line into the second, not the first line kept on
    // (a late seek held it for 15 s). The limit leaves room for a loaded
    // 2-core machine, where a mixing renderer's picture read back takes a second.
    EXPECT_TRUE(watch.WaitFor(program, LineSeen::kWide, 8000, &came)) << NameOf(came);
    EXPECT_TRUE(watch.WaitFor(program, LineSeen::kNone, 15000, &came)) << NameOf(came);
    // Nothing more until the media has closed.
    LineSeen after = LineSeen::kNone;
    program.WaitFor([&] { return (after = watch.Read()) != LineSeen::kNone || IsDefaultTitle(TextOf(main)); }, 20000);
    EXPECT_EQ(after, LineSeen::kNone) << NameOf(after);
    EXPECT_TRUE(IsDefaultTitle(TextOf(main))) << TextOf(main).c_str();
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

// Under Wine the DirectDraw presenter choice (4) plays through the plain
// renderer, as Wine's VMR-7 takes no allocator of ours. The Direct3D 9
// presenter (6) draws the lines itself, handed the transform's provider; its
// picture reaches the screen through GDI under Wine.
INSTANTIATE_TEST_SUITE_P(Renderers, ProgramSubtitles,
                         ::testing::Values(RendererCase{"Default", 8, false}, RendererCase{"VideoRenderer", 1, false},
                                           RendererCase{"Vmr7Windowed", 3, true},
                                           RendererCase{"DirectDrawPresenter", 4, false},
                                           RendererCase{"Vmr9Windowed", 5, true}, RendererCase{"D3d9Presenter", 6, false}),
                         [](const ::testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

namespace {

class ProgramTextTrack : public ::testing::TestWithParam<const wchar_t*> {};

}  // namespace

// A film whose lines are a text track inside it, with the options of a fresh
// install: each line shows at its time; a seek from within the first into the
// second shows the second (the track's lines come again from the seek
// position); none once the last has ended.
TEST_P(ProgramTextTrack, ShowsEachLineOfTheTrackAtItsTimeAlsoAfterASeek)
{
    const std::wstring clip = ClipAlone(GetParam());
    ASSERT_FALSE(clip.empty());
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main).rfind(GetParam(), 0) == 0; }, 20000))
        << TextOf(main).c_str();
    LineWatch watch(main);
    LineSeen came;
    ASSERT_TRUE(watch.WaitFor(program, LineSeen::kNarrow, 20000, &came)) << NameOf(came);
    PostMessageW(GetDlgItem(main, kPlayViewId), WM_COMMAND, kSeekFiveSecondsOn, 0);
    EXPECT_TRUE(watch.WaitFor(program, LineSeen::kWide, 8000, &came)) << NameOf(came);
    EXPECT_TRUE(watch.WaitFor(program, LineSeen::kNone, 15000, &came)) << NameOf(came);
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

INSTANTIATE_TEST_SUITE_P(Containers, ProgramTextTrack,
                         ::testing::Values(L"black_text_track.mkv", L"black_ssa_track.mkv", L"black_text_track.mp4"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             const std::wstring name = info.param;
                             return name.ends_with(L".mp4")      ? std::string("Mp4")
                                    : name.find(L"ssa") != name.npos ? std::string("MatroskaSsa")
                                                                     : std::string("Matroska");
                         });

namespace {

bool WholeWindowShows(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool none = GetWindowRgn(window, region) == ERROR;
    const bool whole = none || (PtInRegion(region, 0, 0) && PtInRegion(region, w - 1, 0) &&
                                PtInRegion(region, 0, h - 1) && PtInRegion(region, w - 1, h - 1));
    DeleteObject(region);
    return whole;
}

bool CoversScreen(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    MONITORINFO monitor{sizeof(monitor)};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return EqualRect(&frame, &monitor.rcMonitor) != FALSE;
}

}  // namespace

// Full screen fills the monitor to its corners; a double click on the
// picture (the fit command's default) brings the window back.
TEST(Program, FullScreenIsAPlainRectangleAndADoubleClickRestores)
{
    const std::wstring clip = ClipAlone(L"long_mpeg4_pcm.avi");
    ASSERT_FALSE(clip.empty());
    Program program(clip);
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main) == L"long_mpeg4_pcm.avi"; }, 20000)) << TextOf(main).c_str();
    // The skin's corners are cut in the window mode.
    ASSERT_TRUE(program.WaitFor([&] { return !RegionHolds(main, 0, 0); }, 10000));
    RECT windowed;
    GetWindowRect(main, &windowed);
    HWND view = GetDlgItem(main, kPlayViewId);
    PostMessageW(view, WM_COMMAND, 0x1611, 0);
    ASSERT_TRUE(program.WaitFor([&] { return CoversScreen(main); }, 10000));
    EXPECT_TRUE(program.WaitFor([&] { return WholeWindowShows(main); }, 5000));

    // Two clicks in the middle of the picture, the cursor there as a user's.
    RECT area;
    GetClientRect(view, &area);
    POINT middle{area.right / 2, area.bottom / 2};
    POINT screen = middle;
    ClientToScreen(view, &screen);
    SetCursorPos(screen.x, screen.y);
    const LPARAM at = MAKELPARAM(middle.x, middle.y);
    for (int click = 0; click < 2; ++click) {
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(view, WM_LBUTTONUP, 0, at);
    }
    EXPECT_TRUE(program.WaitFor(
        [&] {
            RECT now;
            GetWindowRect(main, &now);
            return EqualRect(&now, &windowed) != FALSE;
        },
        10000));
    EXPECT_TRUE(program.WaitFor([&] { return !RegionHolds(main, 0, 0); }, 10000));
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

// Play with nothing open asks for a file: the open dialog.
TEST(Program, PlayWithNothingOpenShowsTheOpenDialog)
{
    Program program(L"");
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    // Posted to no window, the command would go to this thread.
    HWND view = nullptr;
    ASSERT_TRUE(program.WaitFor([&] { return (view = GetDlgItem(main, kPlayViewId)) != nullptr; }, 20000));
    PostMessageW(view, WM_COMMAND, 0x1804, 0);
    // Known by the file name box of the system's open dialog (cmb13, or edt1
    // in the old style).
    auto openDialog = [&] {
        HWND found = FindDialog(program.Id(), 0x47C);
        return found ? found : FindDialog(program.Id(), 0x480);
    };
    HWND dialog = nullptr;
    EXPECT_TRUE(program.WaitFor([&] { return (dialog = openDialog()) != nullptr; }, 20000));
    if (dialog)
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(program.WaitFor([&] { return !openDialog(); }, 10000));
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

// A fault anywhere in the program is caught by the crash reporter: its
// notice names the program, and reporting leaves a minidump beside it.
TEST(Program, AFaultLeavesAMinidumpBesideTheProgram)
{
    Program program(L"");
    ASSERT_TRUE(program.Started());
    HWND main = program.WaitForMainWindow(30000);
    ASSERT_NE(main, nullptr);
    // A thread of the program that calls into an address no module holds.
    HANDLE thread =
        CreateRemoteThread(program.Process(), nullptr, 0,
                           reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<ULONG_PTR>(0x10)), nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    CloseHandle(thread);
    // Wine's dump writer takes its time on a loaded machine.
    HWND notice = WaitForDialog(program.Id(), 0, CrashHandler::kInfoDialogCaption, 120000);
    ASSERT_NE(notice, nullptr);
    wchar_t report[4096] = {};
    SendMessageTimeoutW(GetDlgItem(notice, CrashHandler::kReportEditId), WM_GETTEXT, 4096,
                        reinterpret_cast<LPARAM>(report), SMTO_BLOCK, 5000, nullptr);
    EXPECT_NE(std::wstring(report).find(L"\r\nProcess: VazPlayer.exe\r\n"), std::wstring::npos)
        << ::testing::PrintToString(std::wstring(report));
    PostMessageW(notice, WM_COMMAND, IDOK, 0);
    // The dump of a whole player takes Wine minutes on a loaded machine.
    ASSERT_NE(program.WaitForExit(300000), -1);
    std::vector<std::wstring> dumps;
    for (const auto& entry : std::filesystem::directory_iterator(program.Folder()))
        if (entry.path().extension() == L".dmp")
            dumps.push_back(entry.path().filename().wstring());
    // A thread that faults while the first dump is written leaves one of its own.
    ASSERT_GE(dumps.size(), 1u);
    for (const std::wstring& dump : dumps)
        EXPECT_EQ(dump.rfind(L"VazPlayer_", 0), 0u) << ::testing::PrintToString(dump);
}
