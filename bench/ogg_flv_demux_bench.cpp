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

bench::DemuxRun Demux(const std::wstring& path, bool flv)
{
    if (flv)
        return bench::Demux<CFLVSplitterFilter>(path, [] {
            HRESULT hr = S_OK;
            return new CFLVSourceFilter(nullptr, &hr);
        });
    return bench::Demux<COggSplitter>(path, [] {
        HRESULT hr = S_OK;
        return new COggSource(nullptr, &hr);
    });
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
    bench::SplitterGraph<COggSplitter> graph([] {
        HRESULT hr = S_OK;
        return new COggSource(nullptr, &hr);
    });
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
    const int64_t size = bench::FileBytes(path);
    if (size <= 0)
        return bench::CannotRun("the file cannot be read");
    std::vector<double> reads, totals;
    bench::DemuxRun last;
    for (int i = 0; i < runs; i++) {
        const double read = bench::PlainRead(path);
        if (read < 0)
            return bench::CannotRun("the file cannot be read");
        reads.push_back(read);
        last = Demux(path, flv);
        if (!last.ok)
            return bench::CannotRun("the source did not play the file to its end");
        totals.push_back(last.loadMs + last.runMs);
    }
    const double read = bench::Best(reads), total = bench::Best(totals);
    const double ratio = total > 0 ? read / total : 0;
    bench::Table table(bench::Format("%s demultiplexing: %s, best of %d runs", flv ? "FLV" : "Ogg",
                                     bench::Megabytes(double(size)).c_str(), runs));
    table.Row("plain read, 1 MB blocks", bench::Format("%.0f ms", read));
    table.Row("source: load + run to end of stream", bench::Format("%.0f ms", total));
    table.Row("throughput as a share of the plain read", bench::Format("%.2f", ratio),
              bench::Format("at least %.1f", kThroughputGoal), bench::Verdict(ratio >= kThroughputGoal));
    table.Row("source: all runs", bench::Spread(totals));
    table.Row("samples / payload bytes delivered",
              bench::Format("%zu / %s", last.samples, bench::Megabytes(double(last.bytes)).c_str()));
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
    return 0;
}

}  // namespace

int main()
{
    return bench::RunOnFile("usage: ogg_flv_demux_bench FILE [runs]", Run);
}
