// What the demultiplexing benchmarks share: the file's size, plainly reading it,
// and one run of a source filter delivering every stream into counting sinks.
#pragma once

#include "bench/bench_util.h"
#include "bench/splitter_graph.h"

#include <shellapi.h>

#include <cwchar>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

inline int64_t FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a))
        return -1;
    return int64_t(a.nFileSizeHigh) << 32 | a.nFileSizeLow;
}

// Reads the whole file in 1 MB blocks; the milliseconds, or -1.
inline double PlainRead(const std::wstring& path)
{
    constexpr DWORD kBlock = 1 << 20;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    std::vector<BYTE> block(kBlock);
    Stopwatch clock;
    DWORD got = 0;
    while (ReadFile(h, block.data(), kBlock, &got, nullptr) && got > 0) {}
    const double ms = clock.Ms();
    CloseHandle(h);
    return ms;
}

inline double Best(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

struct DemuxRun {
    bool ok = false;
    double loadMs = 0, runMs = 0;
    size_t samples = 0;
    int64_t bytes = 0;
};

// Loads the file into a new source made by `make`, runs the graph to the end of
// every stream and counts what the sinks received (without hashing it).
template <class F, class Make>
DemuxRun Demux(const std::wstring& path, Make make, DWORD waitMs = 600000)
{
    DemuxRun r;
    SplitterGraph<F> graph(make);
    Stopwatch loadClock;
    if (!graph.Ready() || !graph.LoadAndConnect(path))
        return r;
    r.loadMs = loadClock.Ms();
    for (vaz::dshow::testkit::RecordingSink* sink : graph.Sinks())
        sink->SetHashSamples(false);
    Stopwatch clock;
    if (FAILED(graph.Graph().Run()))
        return r;
    // The graph's completion, not the sinks' own wait: a thread waiting on a sink is woken
    // at every sample, which a null sink must not cost.
    long code = 0;
    bool ended = graph.Graph().WaitForCompletion(waitMs, &code) == S_OK && code == EC_COMPLETE;
    r.runMs = clock.Ms();
    for (vaz::dshow::testkit::RecordingSink* sink : graph.Sinks())
        ended = ended && sink->CountOf(vaz::dshow::testkit::SinkEvent::Kind::EndOfStream) > 0;
    graph.Graph().Stop();
    for (vaz::dshow::testkit::RecordingSink* sink : graph.Sinks())
        for (const vaz::dshow::testkit::SinkEvent& e : sink->Samples()) {
            r.samples++;
            r.bytes += e.size;
        }
    r.ok = ended;
    return r;
}

// Plainly reading the file and the source playing it, `runs` times each, in turns.
struct Throughput {
    int runs = 0;
    int64_t size = 0;
    std::vector<double> reads, loads, demuxes, totals;
    DemuxRun last;
    double Read() const { return Best(reads); }
    double Total() const { return Best(totals); }
    // The share of the plain read's speed the source reaches.
    double Ratio() const { return Total() > 0 ? Read() / Total() : 0; }
};

// Fills `t`; null, or what kept it from running: the file cannot be read or the source made
// by `make` did not play it to its end.
template <class F, class Make>
const char* MeasureThroughput(const std::wstring& path, int runs, Make make, Throughput& t)
{
    t = Throughput();
    t.runs = runs;
    t.size = FileBytes(path);
    if (t.size <= 0)
        return "the file cannot be read";
    for (int i = 0; i < runs; i++) {
        const double read = PlainRead(path);
        if (read < 0)
            return "the file cannot be read";
        t.reads.push_back(read);
        t.last = Demux<F>(path, make);
        if (!t.last.ok)
            return "the source did not play the file to its end";
        t.loads.push_back(t.last.loadMs);
        t.demuxes.push_back(t.last.runMs);
        t.totals.push_back(t.last.loadMs + t.last.runMs);
    }
    return nullptr;
}

// The rows every demultiplexing benchmark shows; `load` says what opening does.
inline void ThroughputRows(Table& table, const Throughput& t, const char* load)
{
    const double mb = double(t.size) / (1024.0 * 1024.0);
    auto rate = [mb](double ms) { return Format("%.0f MB/s", ms > 0 ? mb * 1000.0 / ms : 0.0); };
    table.Row("plain read, 1 MB blocks", Format("%.0f ms (%s)", t.Read(), rate(t.Read()).c_str()));
    table.Row("plain read, all runs", Spread(t.reads));
    table.Row(Format("source: load (%s)", load), Format("%.0f ms", Best(t.loads)));
    table.Row("source: run to end of stream", Format("%.0f ms (%s)", Best(t.demuxes), rate(Best(t.demuxes)).c_str()));
    table.Row("source: all runs (load + run)", Spread(t.totals));
    table.Row("samples / payload bytes delivered",
              Format("%zu / %s", t.last.samples, Megabytes(double(t.last.bytes)).c_str()));
}

inline void RatioRow(Table& table, const Throughput& t, double goal)
{
    table.Row("throughput against plain reading", Format("%.2f", t.Ratio()), Format(">= %.1f", goal),
              Verdict(t.Ratio() >= goal));
}

// For the wrapper scripts: the best load + run and the best plain read, in milliseconds.
inline void PrintForScript(const Throughput& t)
{
    std::printf("best_source_ms=%.0f\nbest_read_ms=%.0f\n", t.Total(), t.Read());
}

// The benchmarks' command line "FILE [runs]" (5 runs unless given, 1 to 50).
inline int RunOnFile(const char* usage, int (*run)(const std::wstring& path, int runs))
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return CannotRun(usage);
    const int runs = argc > 2 ? int(std::wcstol(argv[2], nullptr, 10)) : 5;
    const std::wstring path = argv[1];
    LocalFree(argv);
    if (runs < 1 || runs > 50)
        return CannotRun("the number of runs must lie between 1 and 50");
    return run(path, runs);
}

}  // namespace bench
