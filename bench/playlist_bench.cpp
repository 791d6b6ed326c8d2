// The playlist at 1,000 and 10,000 rows in one run, best of several each:
// dropping files (content checked), scanning a folder (up to its budget),
// saving and loading the ASX list; beside a plain enumeration of the folder
// and a plain read of the saved file. 10,000 rows should take at most about
// 12 times the 1,000 rows (the duplicate check must not visit every row).
// usage: playlist_bench
#include "bench/bench_util.h"

#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/system/folders.h"
#include "player/library/playlist/playlist_dialog.h"
#include "player/library/playlist/testing/drop_handle.h"
#include "player/playback/player_handler.h"

namespace {

// Builds two temporary folders of small AVI files and puts a new playlist window through the same
// steps for each size: drop, save, load, clear and scan. The steps depend on their order, as the
// load and the plain read use the file just saved, and the scan needs the list emptied first.
// Times are gathered per step and size over three runs. The best of each give the growth ratio,
// which decides the exit code for the playlist's own steps.
constexpr int kRuns = 3;
constexpr double kGoal = 12.0;
// The length of 16 is given because the text holds zero bytes; without it the string would end
// after five. The literal is split so that the A of AVI is not read as part of the hex escape
// before it. With the padding each file has 80 bytes.
const std::string kAviHeader = std::string("RIFF\x10\x00\x00\x00" "AVI LIST", 16) + std::string(64, '\0');


// The drop uses the list of full file paths, while the scan and the plain enumeration use only the
// folder path.
struct BenchFolder {
    std::wstring path;
    std::vector<std::wstring> files;
};

// Numbering from 100000 keeps the names equally long, so their text order is also their number
// order. Each temporary stream closes its file at the end of the statement.
BenchFolder MakeFolder(const std::filesystem::path& root, int count)
{
    BenchFolder folder{(root / (L"f" + std::to_wstring(count))).wstring(), {}};
    std::filesystem::create_directories(folder.path);
    for (int i = 0; i < count; ++i) {
        folder.files.push_back(folder.path + L"\\Episode " + std::to_wstring(100000 + i) + L".avi");
        std::ofstream(std::filesystem::path(folder.files.back()), std::ios::binary) << kAviHeader;
    }
    return folder;
}

// Needs at least one time, since it dereferences the smallest element.
double Best(const std::vector<double>& ms)
{
    return *std::min_element(ms.begin(), ms.end());
}

}  // namespace

int main()
{
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The process id keeps two runs at the same time out of each other's files.
    const std::filesystem::path root = std::filesystem::path(temp) / (L"vaz_playlist_bench_" + std::to_wstring(::GetCurrentProcessId()));
    SetDataFolder(root.wstring());
    const int sizes[2] = {1000, 10000};
    BenchFolder folders[2] = {MakeFolder(root, sizes[0]), MakeFolder(root, sizes[1])};

    OvMMPlayer::PlayerHandler handler(nullptr);
    std::vector<double> drop[2], scan[2], save[2], load[2], enumerate[2], read[2];
    for (int run = 0; run < kRuns; ++run)
        for (int s = 0; s < 2; ++s) {
            // A new window for each run and size, so no rows carry over from the measurement
            // before.
            OvMMPlayer::CPlayListDialog list(handler);
            if (!list.CreateFor(nullptr, false))
                return bench::CannotRun("no playlist window");
            bench::Stopwatch watch;
            // SendMessage returns only after the window has handled the drop, so the watch covers
            // all of that work; a posted message would return at once.
            list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(PlaylistTest::MakeDrop(folders[s].files, POINT{5, 395})));
            drop[s].push_back(watch.Ms());
            // Fewer rows would mean less work and make the time meaningless, so the run ends here.
            if (list.GetItemCount() != sizes[s])
                return bench::CannotRun("the drop lost rows");

            const std::wstring file = (root / (L"list" + std::to_wstring(s) + L".xpl")).wstring();
            watch.Restart();
            list.SaveAsx(file);
            save[s].push_back(watch.Ms());
            watch.Restart();
            list.LoadAsx(file, false, true);
            load[s].push_back(watch.Ms());
            watch.Restart();
            {
                std::ifstream in(std::filesystem::path(file), std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), {});
            }
            read[s].push_back(watch.Ms());

            // Clears the rows outside the timing. The same files are about to be scanned and would
            // otherwise meet their own entries in the duplicate check.
            list.RemoveAll();
            watch.Restart();
            list.AddPath(folders[s].path, false, 0);
            scan[s].push_back(watch.Ms());
            watch.Restart();
            int seen = 0;
            WIN32_FIND_DATAW data;
            HANDLE find = ::FindFirstFileW((folders[s].path + L"\\*.*").c_str(), &data);
            while (find != INVALID_HANDLE_VALUE && ::FindNextFileW(find, &data))
                ++seen;
            ::FindClose(find);
            enumerate[s].push_back(watch.Ms());
            list.DestroyWindow();
        }
    std::printf("%-28s %12s %12s %8s\n", "best of runs (ms)", "1,000", "10,000", "ratio");
    // Each ms points to a pair of vectors, index 0 for 1,000 rows and 1 for 10,000. goal marks the
    // rows that can fail the run; the plain ones are for comparison.
    const struct {
        const char* name;
        std::vector<double>* ms;
        bool goal;
    } rows[] = {{"drop (content checked)", drop, true},  {"folder scan (budget 3000)", scan, true},
                {"save ASX", save, true},                {"load ASX", load, true},
                {"plain folder enumeration", enumerate, false}, {"plain read of the ASX", read, false}};
    bool ok = true;
    for (const auto& row : rows) {
        // The floor of 0.001 ms prevents a division by zero. Best times of 4 and 44 ms give 11.0,
        // within the goal, while 4 and 52 ms give 13.0 and fail.
        const double ratio = Best(row.ms[1]) / std::max(Best(row.ms[0]), 0.001);
        std::printf("%-28s %12.1f %12.1f %7.1fx%s\n", row.name, Best(row.ms[0]), Best(row.ms[1]), ratio,
                    row.goal ? (ratio <= kGoal ? "" : "  over the goal") : "");
        ok = ok && (!row.goal || ratio <= kGoal);
    }
    // With an error code remove_all does not throw, so a file that cannot be deleted leaves the
    // result as it is.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return ok ? 0 : 1;
}
