// Opens a large AVI file without an index through the AVI source in a real
// graph: how long the first indexing pass holds back the first sample, and how
// long the background rebuild takes to index the rest while it plays.
// usage: avi_rebuild_bench [chunks]   (default 120000, video and audio alternating)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/avi/avi_splitter.h"
#include "splitters/avi/testing/avi_writer.h"
#include "splitters/testing/temp_dir.h"

#include "bench/bench_util.h"
#include "bench/splitter_graph.h"

#include <cstdlib>

namespace {

constexpr int kDefaultChunks = 120000;
constexpr int kMinChunks = 1000;
constexpr int kMaxChunks = 1000000;
constexpr double kFirstSampleGoalMs = 1000;
constexpr double kFirstSampleSlackMs = 100;  // "about" 1000 ms
constexpr DWORD kWaitMs = 120000;

// 25 frames/s video with a key frame every 12, and 8 kHz 8-bit mono audio
// whose 320-byte chunks last one frame each; small chunks make many of them.
avitest::Layout IndexlessClip(int chunks)
{
    using namespace avitest;
    Layout l;
    l.index = IndexKind::None;
    const int frames = chunks / 2;
    l.totalFrames = DWORD(frames);
    l.streams.push_back({Fourcc("vids"), Fourcc("XVID"), 1, 25, VideoFormat(64, 48, Fourcc("XVID"))});
    l.streams.push_back({Fourcc("auds"), 0, 1, 8000, PcmFormat(1, 8000, 8)});
    l.chunks.reserve(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        l.chunks.push_back({0, VideoPayload(200, i % 12 == 0, BYTE(i)), i % 12 == 0});
        l.chunks.push_back({1, std::vector<BYTE>(320, BYTE(i)), true});
    }
    return l;
}

size_t IndexedChunks(CAviFile* file)
{
    size_t total = 0;
    for (size_t i = 0; i < file->StreamCount(); ++i) {
        AviStream* s = file->Stream(i);
        CAutoLock lock(&s->lock);
        total += s->chunks.size();
    }
    return total;
}

int Run(int chunks)
{
    bench::Stopwatch writeClock;
    const avitest::Written written = avitest::Write(IndexlessClip(chunks));
    testing_support::TempDir dir;  // outlives the graph, which holds the file open
    const std::wstring path = dir.Write(L"rebuild.avi", written.bytes);
    const double writeMs = writeClock.Ms();

    bench::SplitterGraph<CAviSplitterFilter> graph(bench::MakeSource<CAviSourceFilter>());
    bench::Stopwatch loadClock;
    if (!graph.Ready() || !graph.LoadAndConnect(path))
        return bench::CannotRun("the AVI source did not open the file into a graph");
    const double loadMs = loadClock.Ms();
    CAviFile* file = graph.Filter()->File();
    if (!file || !file->m_needsRebuild)
        return bench::CannotRun("the file was not taken for one without an index");

    bench::Stopwatch clock;
    if (FAILED(graph.Graph().Run()))
        return bench::CannotRun("the graph did not run");
    const bool started = bench::WaitUntil([&] { return graph.SamplesDelivered() > 0; }, kWaitMs);
    const double firstSampleMs = clock.Ms();
    const size_t indexedAtStart = IndexedChunks(file);
    const bool rebuilt = bench::WaitUntil([&] { return !file->m_needsRebuild; }, kWaitMs, 2);
    const double rebuildMs = clock.Ms();
    const size_t indexed = IndexedChunks(file);
    bool ended = true;
    for (vaz::dshow::testkit::RecordingSink* sink : graph.Sinks())
        ended = sink->WaitForEndOfStream(kWaitMs) && ended;
    const double endMs = clock.Ms();
    graph.Graph().Stop();
    const size_t delivered = graph.SamplesDelivered();

    bench::Table table(bench::Format("AVI index rebuild: %d chunks, %s, no index", chunks,
                                     bench::Megabytes(double(written.bytes.size())).c_str()));
    table.Row("write the file", bench::Format("%.0f ms", writeMs));
    table.Row("load and connect", bench::Format("%.0f ms", loadMs));
    table.Row("run to first delivered sample", started ? bench::Format("%.0f ms", firstSampleMs) : "none",
              bench::Format("about %.0f ms at most", kFirstSampleGoalMs),
              bench::Verdict(started && firstSampleMs <= kFirstSampleGoalMs + kFirstSampleSlackMs));
    table.Row("chunks indexed at the first sample",
              bench::Format("%zu (%.0f%%)", indexedAtStart, 100.0 * double(indexedAtStart) / chunks));
    table.Row("run to rebuild complete", rebuilt ? bench::Format("%.0f ms", rebuildMs) : "not within the wait",
              "in the background", bench::Verdict(rebuilt));
    table.Row("chunks indexed in all", bench::Format("%zu of %d", indexed, chunks), "all",
              bench::Verdict(indexed == size_t(chunks)));
    table.Row("indexing rate overall",
              bench::Format("%.0f chunks/s", rebuildMs > 0 ? indexed * 1000.0 / rebuildMs : 0.0));
    table.Row("run to end of stream", ended ? bench::Format("%.0f ms", endMs) : "not within the wait");
    table.Row("samples delivered", bench::Format("%zu of %d", delivered, chunks), "all",
              bench::Verdict(delivered == size_t(chunks)));
    table.Print();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int chunks = argc > 1 ? int(std::strtol(argv[1], nullptr, 10)) : kDefaultChunks;
    if (chunks < kMinChunks || chunks > kMaxChunks)
        return bench::CannotRun("the chunk count must lie between 1000 and 1000000");
    return Run(chunks & ~1);
}
