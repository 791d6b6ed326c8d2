// The MPEG source: demultiplexing throughput of a program or transport stream
// into sinks that only count, beside plainly reading the same file in the same
// run; and what opening and seeking cost in a file of several GB (the counted
// bytes show that neither reads the whole file). mpeg_demux_bench.sh makes the
// files and adds the native ffmpeg.
// usage: mpeg_demux_bench FILE [runs]              throughput (default 5 runs)
//        mpeg_demux_bench --seek FILE SECONDS...   open, then seek to each target
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/matroska/testing/counting_reader.h"
#include "splitters/mpeg/mpeg_splitter.h"

#include "bench/demux_kit.h"

#include <cstdlib>

namespace {

using bench::Best;
using bench::DemuxRun;
using bench::FileBytes;
using bench::PlainRead;

constexpr double kThroughputGoal = 0.8;
constexpr REFERENCE_TIME kSecond = 10000000;

// The source reading through a reader that counts what is asked of the file.
class CountedMpegSource : public CMpegSourceFilter {
public:
    CountedMpegSource(mkvtest::CountingReader* reader, HRESULT* phr) : CMpegSourceFilter(nullptr, phr), m_reader(reader)
    {}

protected:
    HRESULT CreateSourceReader(LPCWSTR, IAsyncReader** reader) override
    {
        if (!m_reader->Ok())
            return E_FAIL;
        m_reader->AddRef();
        *reader = m_reader;
        return S_OK;
    }

private:
    mkvtest::CountingReader* m_reader;
};

int Throughput(const std::wstring& path, int runs)
{
    const int64_t size = FileBytes(path);
    if (size <= 0)
        return bench::CannotRun("the file cannot be read");
    std::vector<double> reads, loads, demuxes, totals;
    DemuxRun last;
    for (int i = 0; i < runs; i++) {
        const double read = PlainRead(path);
        if (read < 0)
            return bench::CannotRun("the file cannot be read");
        reads.push_back(read);
        last = bench::Demux<CMpegSplitterFilter>(path, [] {
            HRESULT hr = S_OK;
            return new CMpegSourceFilter(nullptr, &hr);
        });
        if (!last.ok)
            return bench::CannotRun("the MPEG source did not play the file to its end");
        loads.push_back(last.loadMs);
        demuxes.push_back(last.runMs);
        totals.push_back(last.loadMs + last.runMs);
    }
    const double mb = double(size) / (1024.0 * 1024.0);
    auto rate = [mb](double ms) { return bench::Format("%.0f MB/s", ms > 0 ? mb * 1000.0 / ms : 0.0); };
    const double ratio = Best(reads) / std::max(Best(totals), 1.0);
    bench::Table table(
        bench::Format("MPEG demultiplexing: %s, best of %d runs", bench::Megabytes(double(size)).c_str(), runs));
    table.Row("plain read, 1 MB blocks", bench::Format("%.0f ms (%s)", Best(reads), rate(Best(reads)).c_str()));
    table.Row("plain read, all runs", bench::Spread(reads));
    table.Row("source: load (stream scan)", bench::Format("%.0f ms", Best(loads)));
    table.Row("source: run to end of stream",
              bench::Format("%.0f ms (%s)", Best(demuxes), rate(Best(demuxes)).c_str()));
    table.Row("source: all runs (load + run)", bench::Spread(totals));
    table.Row("samples / payload bytes delivered",
              bench::Format("%zu / %s", last.samples, bench::Megabytes(double(last.bytes)).c_str()));
    table.Row("throughput against plain reading", bench::Format("%.2f", ratio),
              bench::Format(">= %.1f", kThroughputGoal), bench::Verdict(ratio >= kThroughputGoal));
    table.Print();
    // For the wrapper script: the best load + run in milliseconds.
    std::printf("best_source_ms=%.0f\nbest_read_ms=%.0f\n", Best(totals), Best(reads));
    return 0;
}

struct Cost {
    double ms = 0;
    LONGLONG bytes = 0;
};

// Opens the file, then seeks to each target the way the demultiplexing thread
// does at a seek (the graph stays stopped, so nothing else reads meanwhile).
int Seeks(const std::wstring& path, const std::vector<double>& targets, int runs)
{
    const int64_t size = FileBytes(path);
    if (size <= 0)
        return bench::CannotRun("the file cannot be read");
    Cost open;
    std::vector<Cost> seeks(targets.size());
    std::vector<REFERENCE_TIME> landed(targets.size(), -1);
    REFERENCE_TIME duration = 0;
    for (int run = 0; run < runs; run++) {
        mkvtest::CountingReader reader(path);
        HRESULT hr = S_OK;
        bench::SplitterGraph<CMpegSplitterFilter> graph([&] { return new CountedMpegSource(&reader, &hr); });
        bench::Stopwatch clock;
        if (!graph.Ready() || !graph.LoadAndConnect(path))
            return bench::CannotRun("the MPEG source did not open the file");
        const Cost o = {clock.Ms(), reader.BytesRead()};
        if (run == 0 || o.ms < open.ms)
            open = o;
        CMpegSplitterFilter* filter = graph.Filter();
        filter->GetDuration(&duration);
        for (size_t i = 0; i < targets.size(); i++) {
            const LONGLONG before = reader.BytesRead();
            clock.Restart();
            filter->RepositionDemux(REFERENCE_TIME(targets[i] * double(kSecond)));
            const Cost s = {clock.Ms(), reader.BytesRead() - before};
            if (run == 0 || s.ms < seeks[i].ms)
                seeks[i] = s;
            // Where reading resumes: the next time stamp of the first stream.
            CMpegSplitterFile* file = filter->File();
            MpegStreamList* primary = file->PrimaryStreamList();
            const REFERENCE_TIME next = primary ? file->NextTimestamp(primary->front().TrackNumber()) : -1;
            landed[i] = next < 0 ? -1 : next - file->m_rtMin;
        }
    }
    bench::Table table(bench::Format("MPEG open and seek: %s (%.0f s), best of %d runs",
                                     bench::Megabytes(double(size)).c_str(), double(duration) / kSecond, runs));
    const bool openSmall = open.bytes < size / 100;
    table.Row("open: time / bytes read",
              bench::Format("%.1f ms / %s", open.ms, bench::Megabytes(double(open.bytes)).c_str()),
              "well under the file (< 1%)", bench::Verdict(openSmall));
    bool seeksSmall = true;
    for (size_t i = 0; i < targets.size(); i++) {
        const bool small = seeks[i].bytes < size / 100;
        seeksSmall = seeksSmall && small;
        table.Row(bench::Format("seek to %.0f s: time / bytes read", targets[i]),
                  bench::Format("%.1f ms / %s, resumes at %.2f s", seeks[i].ms,
                                bench::Megabytes(double(seeks[i].bytes)).c_str(), double(landed[i]) / kSecond),
                  "well under the file (< 1%)", bench::Verdict(small));
    }
    table.Print();
    return openSmall && seeksSmall ? 0 : 1;
}

}  // namespace

int main()
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return bench::CannotRun("usage: mpeg_demux_bench FILE [runs] | --seek FILE SECONDS...");
    const std::wstring first = argv[1];
    if (first == L"--seek") {
        if (argc < 4)
            return bench::CannotRun("usage: mpeg_demux_bench --seek FILE SECONDS...");
        std::vector<double> targets;
        for (int i = 3; i < argc; i++)
            targets.push_back(std::wcstod(argv[i], nullptr));
        const std::wstring path = argv[2];
        LocalFree(argv);
        return Seeks(path, targets, 3);
    }
    LocalFree(argv);
    return bench::RunOnFile("usage: mpeg_demux_bench FILE [runs]", Throughput);
}
