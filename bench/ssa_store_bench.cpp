// Reading a large SSA/ASS script (about 50,000 events, many overlapping) into
// the subtitle store, beside a plain line-by-line read of the same file in
// the same run; then the file twice as long, which must take about twice as
// long (adding an entry does not walk every segment from the first).
// usage: ssa_store_bench
#include "bench/bench_util.h"

#include <string>

#include "player/subtitles/subtitle_readers.h"

namespace {

constexpr int kRuns = 5;

std::wstring TempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

// Events 400 ms apart that last 2 to 5 s, so each overlaps five to twelve others.
bool WriteScript(const std::wstring& path, int events)
{
    std::string text =
        "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1280\r\n\r\n[V4+ Styles]\r\n"
        "Style: Default,Arial,28,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2,1,2,20,20,"
        "20,1\r\n\r\n[Events]\r\n";
    for (int i = 0; i < events; ++i) {
        const int start = i * 40, end = start + 200 + (i * 37) % 300;  // hundredths
        text += bench::Format("Dialogue: %d,%d:%02d:%02d.%02d,%d:%02d:%02d.%02d,Default,,0,0,0,,", i % 3,
                              start / 360000, start / 6000 % 60, start / 100 % 60, start % 100, end / 360000,
                              end / 6000 % 60, end / 100 % 60, end % 100);
        text += "{\\i1}Line number " + std::to_string(i) + "{\\i0}\\Nwith a second row of text\r\n";
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

double PlainRead(const std::wstring& path)
{
    bench::Stopwatch watch;
    EncodedTextFile file;
    if (!file.OpenRead(path.c_str()))
        return -1;
    CString line;
    size_t characters = 0;
    while (file.ReadString(line))
        characters += line.GetLength();
    return characters ? watch.Ms() : -1;
}

double StoreRead(const std::wstring& path, int* entries)
{
    bench::Stopwatch watch;
    EncodedTextFile file;
    SubtitleStore store;
    if (!file.OpenRead(path.c_str()) || !ReadSsa(file, store, DEFAULT_CHARSET))
        return -1;
    const double ms = watch.Ms();
    *entries = store.GetCount();
    return ms;
}

struct Timing {
    double plain = 1e30, store = 1e30;
    int entries = 0;
};

Timing Measure(const std::wstring& path)
{
    Timing t;
    for (int run = 0; run < kRuns; ++run) {
        const double plain = PlainRead(path), store = StoreRead(path, &t.entries);
        if (plain < 0 || store < 0)
            return Timing{-1, -1, 0};
        t.plain = std::min(t.plain, plain);
        t.store = std::min(t.store, store);
    }
    return t;
}

}  // namespace

int main()
{
    const std::wstring one = TempFile(L"vaz_ssa_bench_1.ass"), two = TempFile(L"vaz_ssa_bench_2.ass");
    if (!WriteScript(one, 50000) || !WriteScript(two, 100000))
        return bench::CannotRun("the scripts could not be written");
    const Timing a = Measure(one), b = Measure(two);
    DeleteFileW(one.c_str());
    DeleteFileW(two.c_str());
    if (a.plain < 0 || b.plain < 0)
        return bench::CannotRun("a script could not be read");

    const double ratio = a.store / a.plain, growth = b.store / a.store;
    bench::Table t(bench::Format("SSA script into the subtitle store, 50,000 events (best of %d)", kRuns));
    t.Row("plain line read, 1x file", bench::Format("%.1f ms", a.plain));
    t.Row("store read, 1x file", bench::Format("%.1f ms, %d entries", a.store, a.entries));
    t.Row("store / plain read", bench::Format("%.1f x", ratio), "<= 25 x", bench::Verdict(ratio <= 25));
    t.Row("store read, 2x file", bench::Format("%.1f ms, %d entries", b.store, b.entries));
    t.Row("2x file / 1x file", bench::Format("%.2f x", growth), "about 2 x (<= 2.6)", bench::Verdict(growth <= 2.6));
    t.Print();
    return 0;
}
