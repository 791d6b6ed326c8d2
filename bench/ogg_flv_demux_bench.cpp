// Demultiplexing throughput of the Ogg and FLV sources in a real graph beside
// plainly reading the same file in the same run, and for Ogg what a seek costs:
// the page headers read to land near each target of a long file.
// usage: ogg_flv_demux_bench FILE [runs]   (.ogg/.ogm/.oga or .flv; default 5 runs)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/flv/flv_splitter.h"
#include "splitters/ogg/ogg_splitter.h"

#include "bench/demux_kit.h"

#include <cstdlib>
#include <cwctype>

namespace {

constexpr int kSeeks = 64;
constexpr double kThroughputGoal = 0.8;

bool IsFlv(const std::wstring& path)
{
    std::wstring ext = path.substr(path.find_last_of(L'.') + 1);
    for (wchar_t& c : ext)
        c = wchar_t(std::towlower(c));
    return ext == L"flv";
}

const char* Measure(const std::wstring& path, int runs, bool flv, bench::Throughput& t)
{
    if (flv)
        return bench::MeasureThroughput<CFLVSplitterFilter>(path, runs, bench::MakeSource<CFLVSourceFilter>(), t);
    return bench::MeasureThroughput<COggSplitter>(path, runs, bench::MakeSource<COggSource>(), t);
}

struct SeekCost {
    bool ok = false;
    double meanPages = 0, meanMs = 0;
    uint64_t maxPages = 0;
};

// Repositions an opened Ogg source onto evenly spread targets, one after another.
SeekCost OggSeeks(const std::wstring& path)
{
    SeekCost cost;
    bench::SplitterGraph<COggSplitter> graph(bench::MakeSource<COggSource>());
    IFileSourceFilter* source = nullptr;
    IBaseFilter* base = static_cast<IBaseFilter*>(graph.Filter());
    if (!graph.Ready() || FAILED(base->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))))
        return cost;
    const HRESULT hr = source->Load(path.c_str(), nullptr);
    source->Release();
    COggFile* file = graph.Filter()->File();
    LONGLONG duration = 0;
    if (FAILED(hr) || !file || FAILED(graph.Filter()->GetDuration(&duration)) || duration <= 0)
        return cost;
    uint64_t total = 0;
    double ms = 0;
    for (int i = 0; i < kSeeks; i++) {
        // A stride that visits the file out of order: near and far jumps alike.
        const REFERENCE_TIME target = duration * ((i * 37) % kSeeks + 1) / (kSeeks + 1);
        const uint64_t before = file->PageHeadersRead();
        bench::Stopwatch clock;
        graph.Filter()->RepositionDemux(target);
        ms += clock.Ms();
        const uint64_t pages = file->PageHeadersRead() - before;
        total += pages;
        cost.maxPages = std::max(cost.maxPages, pages);
    }
    cost.meanPages = double(total) / kSeeks;
    cost.meanMs = ms / kSeeks;
    cost.ok = true;
    return cost;
}

int Run(const std::wstring& path, int runs)
{
    const bool flv = IsFlv(path);
    bench::Throughput t;
    if (const char* error = Measure(path, runs, flv, t))
        return bench::CannotRun(error);
    bench::Table table(bench::Format("%s demultiplexing: %s, best of %d runs", flv ? "FLV" : "Ogg",
                                     bench::Megabytes(double(t.size)).c_str(), runs));
    bench::ThroughputRows(table, t, flv ? "tag scan" : "header scan");
    bench::RatioRow(table, t, kThroughputGoal);
    if (!flv) {
        const SeekCost seeks = OggSeeks(path);
        if (!seeks.ok)
            return bench::CannotRun("the Ogg source did not open the file for seeking");
        // A walk would read every page up to the target: thousands in a long file.
        table.Row(bench::Format("page headers read per seek, %d seeks", kSeeks),
                  bench::Format("%.1f mean, %llu most", seeks.meanPages, (unsigned long long)seeks.maxPages),
                  "small (a few dozen)", bench::Verdict(seeks.maxPages <= 64));
        table.Row("time per seek", bench::Format("%.2f ms", seeks.meanMs));
    }
    table.Print();
    bench::PrintForScript(t);
    return 0;
}

}  // namespace

int main()
{
    return bench::RunOnFile("usage: ogg_flv_demux_bench FILE [runs]", Run);
}
