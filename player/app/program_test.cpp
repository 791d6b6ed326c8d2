// The program itself, started as its own process under the same display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/program_folder.h"

#include "crashhandler/info_dialog.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/program_copy.h"
#include "player/app/main_frame.h"

using AppTest::ClassOf;
using AppTest::Clip;
using AppTest::TextOf;

namespace {

std::wstring ProgramPath()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"VazPlayer.exe";
}

bool IsDefaultTitle(const std::wstring& title)
{
    return title == L"VazPlayer - 1125" || title == L"VazPlayer(stand-alone) - 1125";
}

// One run of the program with an optional file, in a program folder of its own.
class Program {
public:
    explicit Program(const std::wstring& file) : Program(file, std::make_shared<AppTest::ProgramFolder>()) {}
    // A second start of the same installation.
    Program(const std::wstring& file, const Program& beside) : Program(file, beside.folder_) {}
    Program(const std::wstring& file, std::shared_ptr<AppTest::ProgramFolder> folder) : folder_(std::move(folder))
    {
        std::wstring line = L"\"" + folder_->Program() + L"\"";
        if (!file.empty())
            line += L" \"" + file + L"\"";
        STARTUPINFOW si{sizeof(si)};
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
    }
    ~Program()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool Started() const { return started_ != FALSE; }
    const std::filesystem::path& Folder() const { return folder_->Folder(); }
    HANDLE Process() const { return pi_.hProcess; }
    DWORD Id() const { return pi_.dwProcessId; }

    // The program's main window, once it exists.
    HWND WaitForMainWindow(DWORD ms)
    {
        return WaitFor([&] { return main_ = FindMain(); }, ms) ? main_ : nullptr;
    }
    template <class F>
    bool WaitFor(F done, DWORD ms)
    {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms || WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0)
                return done();
            Sleep(50);
        }
        return true;
    }
    // The exit code once the process ended by itself, or -1.
    long WaitForExit(DWORD ms)
    {
        DWORD code = 0;
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0 || !GetExitCodeProcess(pi_.hProcess, &code))
            return -1;
        return static_cast<long>(code);
    }
    // Closes the main window; the exit code, or -1 when it does not end.
    long CloseAndWait(DWORD ms)
    {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    HWND FindMain()
    {
        for (HWND w = FindWindowW(kMainWindowClass, nullptr); w;
             w = FindWindowExW(nullptr, w, kMainWindowClass, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == pi_.dwProcessId && IsWindowVisible(w))
                return w;
        }
        return nullptr;
    }

    std::shared_ptr<AppTest::ProgramFolder> folder_;
    PROCESS_INFORMATION pi_{};
    BOOL started_ = FALSE;
    HWND main_ = nullptr;
};

}  // namespace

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

bool Near(DWORD pixel, COLORREF expected)
{
    // Captures are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::abs(r - GetRValue(expected)) <= 3 && std::abs(g - GetGValue(expected)) <= 3 &&
           std::abs(b - GetBValue(expected)) <= 3;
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
    ASSERT_TRUE(program.WaitFor(
        [&] {
            top = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"top");
            control = FindWindowExW(view, nullptr, L"__XELO_SKIN_WINDOW_CLASS__", L"control");
            // The shape comes in a message of its own after the sections.
            return top && control && RegionHolds(main, 100, 100) && !RegionHolds(main, 0, 0);
        },
        20000));
    RECT frame;
    GetWindowRect(main, &frame);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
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
            const std::vector<DWORD> around = AppTest::CaptureScreen(RECT{area.left + 2, area.top + 2, area.left + 3,
                                                                          area.top + 3});
            return mark.size() == 1 && around.size() == 1 && Near(mark[0], RGB(235, 238, 242)) &&
                   Near(around[0], RGB(28, 31, 36));
        },
        10000));
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

// The clip alone in a folder of its own: files named like it would follow it
// in the playlist.
static std::wstring ClipAlone(const wchar_t* name)
{
    const std::filesystem::path copy = ProgramCopy::FreshTempFolder(L"alone") / name;
    std::error_code ec;
    std::filesystem::copy_file(Clip(name), copy, ec);
    return ec ? std::wstring() : copy.wstring();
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
    EXPECT_TRUE(program.WaitFor([&] { return TextOf(main) == L"[1/2] show 01.avi"; }, 20000))
        << TextOf(main).c_str();
    // The next episode plays when the first ends; the unrelated file does not.
    EXPECT_TRUE(program.WaitFor([&] { return TextOf(main) == L"[2/2] show 02.avi"; }, 30000))
        << TextOf(main).c_str();
    EXPECT_TRUE(program.WaitFor([&] { return IsDefaultTitle(TextOf(main)); }, 30000)) << TextOf(main).c_str();
    EXPECT_EQ(program.CloseAndWait(20000), 0);
}

TEST(Program, ASecondStartHandsItsFileToTheRunningPlayerAndEnds)
{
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
    Program second((folder / L"later.avi").wstring(), running);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(20000), 0);
    EXPECT_TRUE(running.WaitFor([&] { return TextOf(main) == L"later.avi"; }, 20000)) << TextOf(main).c_str();
    EXPECT_EQ(running.CloseAndWait(20000), 0);
}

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
                    pictures.insert(std::hash<std::string_view>{}(std::string_view(
                        reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(DWORD))));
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
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi));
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
    ASSERT_TRUE(program.WaitFor([&] { return TextOf(main) == L"long_mpeg4_pcm.avi"; }, 20000))
        << TextOf(main).c_str();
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
    PostMessageW(GetDlgItem(main, kPlayViewId), WM_COMMAND, 0x1804, 0);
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
    HANDLE thread = CreateRemoteThread(program.Process(), nullptr, 0,
                                       reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<ULONG_PTR>(0x10)),
                                       nullptr, 0, nullptr);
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
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].rfind(L"VazPlayer_", 0), 0u) << ::testing::PrintToString(dumps[0]);
}
