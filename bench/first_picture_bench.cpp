// Start to first picture: the player started with the bundled sample, as the
// run command starts it, beside a trivial program (notepad) started the same
// way in the same run. The player's time is split at what shows from outside:
// its window mapped, the caption naming the file (the graph is built), and
// the first many-coloured picture in its view.
#include <windows.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "player/app/testing/app_test_support.h"

namespace {

constexpr int kRounds = 3;
constexpr DWORD kTimeoutMs = 60000;

std::wstring ProgramFolder()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// A visible top-level window of the process (of the class, when given).
HWND VisibleWindowOf(DWORD pid, const wchar_t* className)
{
    struct Search {
        DWORD pid;
        const wchar_t* className;
        HWND found;
    } search{pid, className, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != s->pid || !IsWindowVisible(w))
                return TRUE;
            if (s->className) {
                wchar_t name[128] = {};
                GetClassNameW(w, name, 128);
                if (wcscmp(name, s->className) != 0)
                    return TRUE;
            }
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Process {
public:
    explicit Process(std::wstring line)
    {
        STARTUPINFOW si{sizeof(si)};
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_) != 0;
    }
    ~Process()
    {
        if (!started_)
            return;
        TerminateProcess(pi_.hProcess, 0);
        WaitForSingleObject(pi_.hProcess, 10000);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool Started() const { return started_; }
    DWORD Id() const { return pi_.dwProcessId; }

private:
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

struct PlayerTimes {
    double window = -1, opened = -1, picture = -1;
};

double NotepadWindowMs()
{
    bench::Stopwatch clock;
    Process notepad(L"notepad.exe");
    if (!notepad.Started())
        return -1;
    HWND w = nullptr;
    if (!bench::WaitUntil([&] { return (w = VisibleWindowOf(notepad.Id(), nullptr)) != nullptr; }, kTimeoutMs, 5))
        return -1;
    return clock.Ms();
}

PlayerTimes PlayerRun(const std::wstring& sample)
{
    PlayerTimes t;
    bench::Stopwatch clock;
    Process player(L"\"" + ProgramFolder() + L"VazPlayer.exe\" \"" + sample + L"\"");
    if (!player.Started())
        return t;
    HWND main = nullptr;
    if (!bench::WaitUntil([&] { return (main = VisibleWindowOf(player.Id(), L"__XELO_MAIN_WINDOW_CLASS__")); },
                          kTimeoutMs, 5))
        return t;
    t.window = clock.Ms();
    const bool picture = bench::WaitUntil(
        [&] {
            if (t.opened < 0) {
                wchar_t title[256] = {};
                GetWindowTextW(main, title, 256);
                // "[row/rows] " comes first when the kept playlist has more entries.
                const std::wstring caption = title, name = L"vazplayer_sample.avi";
                if (caption.size() >= name.size() && caption.compare(caption.size() - name.size(), name.size(), name) == 0)
                    t.opened = clock.Ms();
            }
            RECT area;
            HWND view = GetDlgItem(main, 0xFFFF);
            return view && GetWindowRect(view, &area) && AppTest::CountScreenColours(area) > 8;
        },
        kTimeoutMs, 20);
    if (picture)
        t.picture = clock.Ms();
    return t;
}

double Best(const std::vector<double>& ms)
{
    double best = -1;
    for (double v : ms)
        if (v >= 0 && (best < 0 || v < best))
            best = v;
    return best;
}

}  // namespace

int main()
{
    const std::wstring sample = ProgramFolder() + L"sample\\vazplayer_sample.avi";
    if (GetFileAttributesW(sample.c_str()) == INVALID_FILE_ATTRIBUTES)
        return bench::CannotRun("the bundled sample is missing (build the vaz_app_fixtures target)");
    std::vector<double> notepad, window, opened, picture;
    for (int round = 0; round < kRounds; ++round) {
        notepad.push_back(NotepadWindowMs());
        const PlayerTimes t = PlayerRun(sample);
        window.push_back(t.window);
        opened.push_back(t.opened);
        picture.push_back(t.picture);
    }
    const double reference = Best(notepad);
    const double first = Best(picture);
    if (reference < 0)
        return bench::CannotRun("notepad showed no window");
    bench::Table table(bench::Format("Start to first picture, best of %d (each with min / median / max)", kRounds));
    table.Row("notepad: window mapped (reference)", bench::Spread(notepad));
    table.Row("player: main window mapped", bench::Spread(window));
    table.Row("player: caption names the file (graph built)", bench::Spread(opened));
    table.Row("player: first many-coloured picture", bench::Spread(picture),
              bench::Format("<= 2 x reference = %.0f ms", 2 * reference),
              bench::Verdict(first >= 0 && first <= 2 * reference));
    table.Print();
    return 0;
}
