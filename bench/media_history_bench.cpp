// The media database with 100,000 recorded files (10,000 of them with
// bookmarks) beside one of 1,000 in the same run: recording a file and a
// play, listing the history and reading and stepping one file's bookmarks
// must stay within 2x of the small database; opening, whose prune checks
// every stored path, grows about linearly (time and memory reported).
// usage: media_history_bench
#include "bench/bench_util.h"

#include <psapi.h>

#include <memory>
#include <string>

#include "platform/cppsqlite3/CppSQLite3.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/library/sql_params.h"

using namespace OvMMPlayer;

namespace {

// Seed fills two database files by direct SQL, and Measure then runs the same steps on each
// through MediaHistoryManager, keeping the best time of every step. Seed's manager is destroyed
// before Measure opens the path again, because opening is itself timed. All seeded rows share one
// temporary file as their path, so that file has to exist until both measurements are over.
// Measure reports failure to main as a negative open time.
constexpr int kRuns = 3;
constexpr int kOps = 50;

std::wstring TempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

// Pads to 32 hex digits, so 255 becomes thirty zeros and FF. Measure calls it with the same
// numbers to find seeded files again.
std::string Hash(int i)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%032X", i);
    return text;
}

// Every row names a present local file, so the prune looks each one up on
// disk and keeps it.
bool Seed(const std::wstring& path, int files, int bookmarked, const std::wstring& present)
{
    // Starting without a file keeps rows of an earlier run out of the counts.
    DeleteFileW(path.c_str());
    DeleteFileW((path + L"-journal").c_str());  // left by a run that was stopped
    MediaHistoryManager manager(path);
    if (!manager.Open())
        return false;
    CppSQLite3DB* db = manager.GetDatabase();
    try {
        // One transaction spans all inserts, 250,000 rows for the large database (100,000 files,
        // 100,000 plays, 50,000 bookmarks). Without it SQLite would commit every insert
        // separately.
        db->execDML("begin transaction");
        CppSQLite3Statement file =
            db->compileStatement("insert into tblFileList(hash_string,pathname,reg_time,ref_count) values(?,?,?,1)");
        CppSQLite3Statement play = db->compileStatement("insert into tblHistory(hash_string,time) values(?,?)");
        CppSQLite3Statement mark =
            db->compileStatement("insert into tblBookmark(hash_string,seek,name,thumbnail) values(?,?,?,NULL)");
        const std::string local = ToUtf8(present);
        for (int i = 0; i < files; ++i) {
            const std::string hash = Hash(i);
            const std::string& where = local;
            file.bind(1, hash.c_str());
            file.bind(2, where.c_str());
            file.bind(3, 1700000000);
            file.execDML();
            // SQLite accepts new bindings only on a statement that has been reset.
            file.reset();
            play.bind(1, hash.c_str());
            // Times rise by one per file, so no two plays tie and the last file is the most
            // recent.
            play.bind(2, 1700000000LL + i);
            play.execDML();
            play.reset();
            // Five marks at 10, 20, 30, 40 and 50; Measure rejects a file whose count is not
            // exactly five.
            if (i < bookmarked)
                for (int m = 0; m < 5; ++m) {
                    mark.bind(1, hash.c_str());
                    mark.bind(2, 10.0 * (m + 1));
                    mark.bind(3, "mark");
                    mark.execDML();
                    mark.reset();
                }
        }
        file.finalize();
        play.finalize();
        mark.finalize();
        db->execDML("commit transaction");
    } catch (const CppSQLite3Exception&) {
        return false;
    }
    return true;
}

SIZE_T WorkingSet()
{
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof(c);
    GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c));
    return c.WorkingSetSize;
}

// Times start huge so that the first std::min replaces them, and memory starts at zero for
// std::max. Apart from open, the times are milliseconds per call. The field open has to stay
// first, since Timing{-1} sets just that one as the failure mark.
struct Timing {
    double open = 1e30, record = 1e30, list = 1e30, bookmarks = 1e30;
    double memory = 0;
};

Timing Measure(const std::wstring& path, int files, const std::wstring& present)
{
    Timing t;
    for (int run = 0; run < kRuns; ++run) {
        const SIZE_T before = WorkingSet();
        bench::Stopwatch watch;
        auto manager = std::make_unique<MediaHistoryManager>(path);
        if (!manager->Open())
            return Timing{-1};
        t.open = std::min(t.open, watch.Ms());
        // Taken right after opening, before the timed operations can add memory of their own.
        t.memory = std::max(t.memory, static_cast<double>(WorkingSet() - before));

        watch.Restart();
        for (int i = 0; i < kOps; ++i) {
            // Run 1 uses NEW50 to NEW99, so every call records a hash that is not in the database
            // yet.
            const std::wstring hash = L"NEW" + std::to_wstring(run * kOps + i);
            manager->SetCurrentMedia(present, hash);
            manager->GetHistory()->Touch(L"", 10 * files);
        }
        t.record = std::min(t.record, watch.Ms() / kOps);

        watch.Restart();
        for (int i = 0; i < kOps; ++i)
            manager->GetHistory()->GetRecentPath(i % 20);
        t.list = std::min(t.list, watch.Ms() / kOps);

        watch.Restart();
        for (int i = 0; i < kOps; ++i) {
            // The index goes 0, 7, 14 up to 343, staying below 1,000, so the same files are looked
            // up in both databases and each has bookmarks.
            BookmarkFile* marks = manager->GetBookmarkMan()->Find(FromUtf8(Hash((i * 7) % 1000).c_str()));
            Mark mark;
            if (!marks || marks->GetCount() != 5 || !marks->GetAt(i % 5, mark))
                return Timing{-1};
            marks->SeekNext();  // no graph: the cursor steps, nothing is sought
        }
        t.bookmarks = std::min(t.bookmarks, watch.Ms() / kOps);
        // The rows added by this run go, so each run starts alike.
        manager->Execute(L"delete from tblFileList where hash_string like 'NEW%'");
        // Seeded hashes consist of hex digits, so the NEW pattern cannot match them. Both deletes
        // fall outside the timed spans.
        manager->Execute(L"delete from tblHistory where hash_string like 'NEW%'");
    }
    return t;
}

}  // namespace

int main()
{
    const std::wstring present = TempFile(L"vaz_history_bench_present.avi");
    // The file stays empty, as only its presence on disk matters here.
    HANDLE f = CreateFileW(present.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return bench::CannotRun("the present file could not be made");
    CloseHandle(f);
    const std::wstring small = TempFile(L"vaz_history_bench_small.stg"), large = TempFile(L"vaz_history_bench_large.stg");
    if (!Seed(small, 1000, 1000, present) || !Seed(large, 100000, 10000, present))
        return bench::CannotRun("the databases could not be seeded");
    const Timing a = Measure(small, 1000, present), b = Measure(large, 100000, present);
    DeleteFileW(small.c_str());
    DeleteFileW(large.c_str());
    DeleteFileW(present.c_str());
    if (a.open < 0 || b.open < 0)
        return bench::CannotRun("a database could not be used");

    bench::Table t(bench::Format("Media database, 100,000 files beside 1,000 (best of %d, %d calls each)", kRuns, kOps));
    // The parameters small and large are milliseconds and hide the path strings of the same names.
    // For example, 0.010 and 0.015 ms give 1.50 x, which is within the limit.
    auto row = [&](const char* what, double small, double large) {
        const double ratio = large / small;
        t.Row(bench::Format("%s: 1,000 / 100,000", what), bench::Format("%.3f / %.3f ms (%.2f x)", small, large, ratio),
              "<= 2 x", bench::Verdict(ratio <= 2));
    };
    row("record a file and a play", a.record, b.record);
    row("history entry", a.list, b.list);
    row("read and step a file's bookmarks", a.bookmarks, b.bookmarks);
    // Reported without a verdict, because the work of the prune grows with the number of stored
    // files.
    t.Row("open with prune: 1,000 / 100,000", bench::Format("%.1f / %.1f ms (%.1f x)", a.open, b.open, b.open / a.open),
          "about 100 x (linear)", "");
    t.Row("memory after open: 1,000 / 100,000", bench::Megabytes(a.memory) + " / " + bench::Megabytes(b.memory));
    t.Print();
    return 0;
}
