// Demultiplexing throughput of the AVI source in a real graph: every stream of
// a large file into sinks that only count, beside plainly reading the same
// file's bytes in the same run. avi_demux_bench.sh adds the native ffmpeg.
// usage: avi_demux_bench FILE [runs]   (default 5 runs; the best of each is compared)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/avi/avi_splitter.h"

#include "bench/demux_kit.h"

namespace {

int Run(const std::wstring& path, int runs)
{
    bench::Throughput t;
    if (const char* error =
            bench::MeasureThroughput<CAviSplitterFilter>(path, runs, bench::MakeSource<CAviSourceFilter>(), t))
        return bench::CannotRun(error);
    bench::Table table(
        bench::Format("AVI demultiplexing: %s, best of %d runs", bench::Megabytes(double(t.size)).c_str(), runs));
    bench::ThroughputRows(table, t, "headers, index");
    table.Row("source: load + run", bench::Format("%.0f ms", t.Total()), "within a small factor of the plain read",
              bench::Format("%.1fx", t.Total() / std::max(t.Read(), 1.0)));
    table.Print();
    bench::PrintForScript(t);
    return 0;
}

}  // namespace

int main()
{
    return bench::RunOnFile("usage: avi_demux_bench FILE [runs]", Run);
}
