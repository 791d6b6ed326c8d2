// Listing a folder in the in-game file dialog, which happens inside the game's
// input handling: folders of 1,000 and 10,000 files made here, each listed
// several times (best kept) beside a bare search-and-sort of the same folder.
// The listing should grow about as n log n: 10,000 within 13 times 1,000.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "overlay/d3dui/d3d_file_dialog.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/neighbours_double.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;
const wchar_t* const kExtensions[] = {L".mkv", L".avi", L".mp4", L".smi", L".txt"};

bool MakeFolder(const fs::path& folder, int files)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    for (int i = 0; i < files; ++i) {
        // Names in no particular order, so the sort has work to do.
        unsigned key = static_cast<unsigned>(i) * 2654435761u;
        std::wstring name = L"file" + std::to_wstring(key % 1000003) + L"_" + std::to_wstring(i) + kExtensions[i % 5];
        HANDLE h = CreateFileW((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(h);
    }
    return true;
}

double BareListing(const std::wstring& folder)
{
    bench::Stopwatch watch;
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return -1;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    std::stable_sort(names.begin(), names.end(),
                     [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    return watch.Ms();
}

struct Times {
    double dialog = 1e300, bare = 1e300;
    int rows = 0;
};

Times Measure(D3DFileDialog& dialog, const std::wstring& folder)
{
    Times t;
    for (int round = 0; round < kRounds; ++round) {
        bench::Stopwatch watch;
        dialog.ShowFolder(folder);
        t.dialog = std::min(t.dialog, watch.Ms());
        t.bare = std::min(t.bare, BareListing(folder));
    }
    t.rows = dialog.List()->GetItemCount();
    return t;
}

}  // namespace

int main()
{
    BindTestNeighbours();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    fs::path base = fs::path(temp) / (L"vaz_file_dialog_bench" + std::to_wstring(GetCurrentProcessId()));
    fs::path small = base / L"1000", large = base / L"10000";
    if (!MakeFolder(small, 1000) || !MakeFolder(large, 10000))
        return bench::CannotRun("making the folders");

    int rc = 0;
    {
        FakeFramework framework;
        D3DWindow owner(kPlainKind);
        owner.CreateAt(nullptr, 0, 0, 800, 600, 1, nullptr);
        D3DFileDialog dialog;
        if (!dialog.CreateFileDialog(&owner))
            return bench::CannotRun("creating the dialog");
        dialog.ShowFolder(small.wstring());  // the shell's image lists warm up once
        Times a = Measure(dialog, small.wstring());
        Times b = Measure(dialog, large.wstring());
        double growth = b.dialog / a.dialog;
        bench::Table table("File dialog folder listing (best of 5)");
        table.Row("1,000 files: dialog", bench::Format("%.2f ms (%d rows)", a.dialog, a.rows));
        table.Row("1,000 files: bare search + sort", bench::Format("%.2f ms", a.bare));
        table.Row("10,000 files: dialog", bench::Format("%.2f ms (%d rows)", b.dialog, b.rows));
        table.Row("10,000 files: bare search + sort", bench::Format("%.2f ms", b.bare));
        table.Row("growth 10,000 / 1,000", bench::Format("%.2f x", growth), "<= 13 x", bench::Verdict(growth <= 13));
        table.Row("bare growth 10,000 / 1,000", bench::Format("%.2f x", b.bare / a.bare));
        table.Print();
        rc = growth <= 13 ? 0 : 1;
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    return rc;
}
