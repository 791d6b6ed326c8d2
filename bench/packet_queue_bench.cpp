// The base splitter's demultiplexing into two pins of the test container,
// downstream of which one or both sinks stall: the most packets and bytes the
// pin queues held, against the bounds the demultiplexer pauses at.
// usage: packet_queue_bench [MB for the stalled pin beside a fast one]  (default 540)
#include "splitters/testing/temp_dir.h"
#include "splitters/testing/test_container.h"

#include "bench/bench_util.h"
#include "bench/splitter_graph.h"

#include <cstdlib>

using namespace testcontainer;

namespace {

constexpr REFERENCE_TIME kStep = 400000;
constexpr DWORD kStallMs = 1000;    // a stalled sink takes one sample a second
constexpr DWORD kSettledMs = 1500;  // no new peak for this long: the demultiplexer waits
constexpr DWORD kScenarioCapMs = 90000;
constexpr int kMaxStalledMB = 4000;

struct Scenario {
    const char* name;
    int packets;        // per track
    DWORD firstBytes;   // track 1: always stalled
    DWORD secondBytes;  // track 2
    bool secondStalled;
};

struct Peaks {
    int count[2] = {0, 0};
    double bytes[2] = {0, 0};
    int totalCount = 0;
    double totalBytes = 0;
    double ms = 0;  // time to the last new peak
    bool settled = false;
};

// The file is written in slices of records so a large one never sits in memory whole.
bool WriteClip(const std::wstring& path, const Scenario& s)
{
    const std::vector<Track> tracks = {{1, kVideo, s.firstBytes}, {2, kAudio, s.secondBytes}};
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    auto put = [h](const BYTE* data, size_t size) {
        DWORD written = 0;
        return WriteFile(h, data, DWORD(size), &written, nullptr) && written == size;
    };
    std::vector<BYTE> header = Serialize(tracks, s.packets * kStep, {});
    bool ok = put(header.data(), header.size());
    // Records serialized without tracks still carry the magic, track count and duration.
    const size_t bareHeader = 4 + 4 + 8;
    for (int first = 0; ok && first < s.packets; first += 256) {
        std::vector<Record> records;
        for (int i = first; i < s.packets && i < first + 256; ++i)
            for (const Track& t : tracks)
                records.push_back(
                    {t.number, kSync, i * kStep, (i + 1) * kStep, std::vector<BYTE>(t.sampleSize, BYTE(i))});
        std::vector<BYTE> bytes = Serialize({}, 0, records);
        ok = put(bytes.data() + bareHeader, bytes.size() - bareHeader);
    }
    CloseHandle(h);
    return ok;
}

// Samples both queues every millisecond until no new peak came for a while.
Peaks Watch(CTestContainer* filter)
{
    Peaks p;
    bench::Stopwatch clock;
    double lastPeak = 0;
    while (clock.Ms() < kScenarioCapMs) {
        bool higher = false;
        int count = 0;
        double bytes = 0;
        for (int i = 0; i < 2; ++i) {
            CBaseSplitterOutputPin* pin = filter->OutputPin(size_t(i));
            const int c = pin->QueueCount();
            const double b = pin->QueueBytes();
            higher = higher || c > p.count[i] || b > p.bytes[i];
            p.count[i] = std::max(p.count[i], c);
            p.bytes[i] = std::max(p.bytes[i], b);
            count += c;
            bytes += b;
        }
        higher = higher || count > p.totalCount || bytes > p.totalBytes;
        p.totalCount = std::max(p.totalCount, count);
        p.totalBytes = std::max(p.totalBytes, bytes);
        if (higher)
            lastPeak = clock.Ms();
        if (clock.Ms() - lastPeak > kSettledMs) {
            p.settled = true;
            break;
        }
        Sleep(1);
    }
    p.ms = lastPeak;
    return p;
}

bool RunScenario(const Scenario& s, Peaks* peaks)
{
    testing_support::TempDir dir;  // outlives the graph, which holds the file open
    const std::wstring path = dir.File(L"queue.vztc");
    if (!WriteClip(path, s))
        return false;
    bench::SplitterGraph<CTestContainer> graph([] {
        HRESULT hr = S_OK;
        return new CTestContainer(nullptr, &hr, true);
    });
    if (!graph.Ready() || !graph.LoadAndConnect(path) || graph.Sinks().size() != 2)
        return false;
    graph.Sinks()[0]->SetReceiveDelay(kStallMs);
    if (s.secondStalled)
        graph.Sinks()[1]->SetReceiveDelay(kStallMs);
    if (FAILED(graph.Graph().Run()))
        return false;
    *peaks = Watch(graph.Filter());
    graph.Graph().Stop();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int stalledMB = argc > 1 ? int(std::strtol(argv[1], nullptr, 10)) : 540;
    if (stalledMB < 1 || stalledMB > kMaxStalledMB)
        return bench::CannotRun("the size of the stalled pin's stream must lie between 1 and 4000 MB");
    const DWORD big = 64 * 1024;
    const Scenario scenarios[] = {
        {"both pins stalled, 4 KB packets", 1500, 4096, 4096, true},
        {"both pins stalled, 64 KB packets", 200, big, big, true},
        {"one pin stalled (64 KB), one fast (1 KB)", int(stalledMB * 1024LL * 1024 / big), big, 1024, false},
    };
    const double packetBound = Buffering::kFullCount;
    const double byteBound = Buffering::kFullBytes + 1.0;
    const double pinBound = Buffering::kPinByteLimit;

    bench::Table table("Demultiplexer buffering: peak queue contents, sampled every 1 ms");
    for (const Scenario& s : scenarios) {
        Peaks p;
        if (!RunScenario(s, &p))
            return bench::CannotRun("the test container did not play in a graph");
        table.Row(s.name, "", "");
        for (int i = 0; i < 2; ++i)
            table.Row(bench::Format("  pin %d%s", i + 1, i == 0 || s.secondStalled ? ", stalled" : ", fast"),
                      bench::Format("%d packets, %s", p.count[i], bench::Megabytes(p.bytes[i]).c_str()));
        const bool oneFast = !s.secondStalled;
        // Both stalled: the totals stop the demultiplexer. One fast pin that runs dry
        // lets it go on, and only the stalled pin's own limit stops it.
        const bool met = oneFast ? p.bytes[0] <= pinBound + s.firstBytes
                                 : p.totalCount <= packetBound && p.totalBytes <= byteBound + s.firstBytes;
        table.Row(bench::Format("  total, last peak after %.0f ms", p.ms),
                  bench::Format("%d packets, %s%s", p.totalCount, bench::Megabytes(p.totalBytes).c_str(),
                                p.settled ? "" : ", still growing at the cap"),
                  oneFast ? bench::Format("stalled pin <= %s", bench::Megabytes(pinBound).c_str())
                          : bench::Format("<= %.0f packets and <= %s (+1 packet)", packetBound,
                                          bench::Megabytes(byteBound).c_str()),
                  bench::Verdict(met && p.settled));
    }
    table.Print();
    return 0;
}
