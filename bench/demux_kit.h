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
