// Demultiplexing throughput of the AVI source in a real graph: every stream of
// a large file into sinks that only count, beside plainly reading the same
// file's bytes in the same run. avi_demux_bench.sh adds the native ffmpeg.
// usage: avi_demux_bench FILE [runs]   (default 5 runs; the best of each is compared)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/avi/avi_splitter.h"

#include "bench/demux_kit.h"

#include <cstdlib>

namespace {

using bench::Best;
using bench::DemuxRun;
using bench::FileBytes;
using bench::PlainRead;

DemuxRun Demux(const std::wstring& path)
{
    return bench::Demux<CAviSplitterFilter>(path, [] {
        HRESULT hr = S_OK;
        return new CAviSourceFilter(nullptr, &hr);
    });
}

int Run(const std::wstring& path, int runs)
{
    const int64_t size = FileBytes(path);
    if (size <= 0)
        return bench::CannotRun("the file cannot be read");
    std::vector<double> reads, loads, demuxes, totals;
    DemuxRun last;
    for (int i = 0; i < runs; i++) {
        double read = PlainRead(path);
        if (read < 0)
            return bench::CannotRun("the file cannot be read");
        reads.push_back(read);
        last = Demux(path);
        if (!last.ok)
            return bench::CannotRun("the AVI source did not play the file to its end");
        loads.push_back(last.loadMs);
        demuxes.push_back(last.runMs);
        totals.push_back(last.loadMs + last.runMs);
    }
    const double mb = double(size) / (1024.0 * 1024.0);
    auto rate = [mb](double ms) { return bench::Format("%.0f MB/s", ms > 0 ? mb * 1000.0 / ms : 0.0); };
    bench::Table table(
        bench::Format("AVI demultiplexing: %s, best of %d runs", bench::Megabytes(double(size)).c_str(), runs));
    table.Row("plain read, 1 MB blocks", bench::Format("%.0f ms (%s)", Best(reads), rate(Best(reads)).c_str()));
    table.Row("plain read, all runs", bench::Spread(reads));
    table.Row("source: load (headers, index)", bench::Format("%.0f ms", Best(loads)));
    table.Row("source: run to end of stream",
              bench::Format("%.0f ms (%s)", Best(demuxes), rate(Best(demuxes)).c_str()));
    table.Row("source: load + run", bench::Format("%.0f ms", Best(totals)), "within a small factor of the plain read",
              bench::Format("%.1fx", Best(totals) / std::max(Best(reads), 1.0)));
    table.Row("source: all runs", bench::Spread(totals));
    table.Row("samples / payload bytes delivered",
              bench::Format("%zu / %s", last.samples, bench::Megabytes(double(last.bytes)).c_str()));
    table.Print();
    // For the wrapper script: the best load + run in milliseconds.
    std::printf("best_source_ms=%.0f\nbest_read_ms=%.0f\n", Best(totals), Best(reads));
    return 0;
}

}  // namespace

int main()
{
    return bench::RunOnFile("usage: avi_demux_bench FILE [runs]", Run);
}
