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

using bench::FileBytes;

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
    bench::Throughput t;
    if (const char* error =
            bench::MeasureThroughput<CMpegSplitterFilter>(path, runs, bench::MakeSource<CMpegSourceFilter>(), t))
        return bench::CannotRun(error);
    bench::Table table(
        bench::Format("MPEG demultiplexing: %s, best of %d runs", bench::Megabytes(double(t.size)).c_str(), runs));
    bench::ThroughputRows(table, t, "stream scan");
    bench::RatioRow(table, t, kThroughputGoal);
    table.Print();
    bench::PrintForScript(t);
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
