// MP4 source: open time of a movie of hours of samples with its movie header at
// the end, against reading that header plainly; seek cost at the start, middle
// and end of the movie; demultiplexing throughput into a sink, against reading
// the same file plainly in the same run. Best of several runs.
#include "splitters/mp4/mp4_splitter.h"

#include <cstdlib>

#include "bench/bench_util.h"
#include "bench/splitter_graph.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "platform/mp4/testing/mp4_writer.h"
#include "splitters/testing/temp_dir.h"

using namespace mp4test;

namespace {
constexpr int kRuns = 5;

// Hours of 25 fps video and 43 packets/s sound, a few bytes each: a large movie header.
MovieSpec LongMovie(int hours)
{
    MovieSpec m;
    TrackSpec v;
    v.id = 1;
    v.handler = "vide";
    v.timescale = 25;
    v.entry = VisualEntry("avc1", 64, 48, {Box("avcC", Bytes{1, 0x42, 0, 0x1E, 0xFF, 0xE0, 0})});
    TrackSpec a;
    a.id = 2;
    a.handler = "soun";
    a.timescale = 44100;
    a.entry = SoundEntry("mp4a", 2, 16, 44100, {Esds(0x40, 5, Bytes{0x12, 0x10})});
    a.samplesPerChunk = 10;
    v.samplesPerChunk = 5;
    for (int i = 0; i < hours * 3600 * 25; i++)
        v.samples.push_back({Bytes(4 + i % 5, uint8_t(i)), 1, (i % 3) == 1 ? 2 : 0, i % 50 == 0});
    for (int i = 0; i < hours * 3600 * 43; i++)
        a.samples.push_back({Bytes(3 + i % 2, uint8_t(i)), 1024, 0, true});
    m.tracks = {v, a};
    return m;
}

// Fewer, large samples: the bytes dominate.
MovieSpec BulkMovie(int megabytes)
{
    MovieSpec m;
    TrackSpec v;
    v.id = 1;
    v.handler = "vide";
    v.timescale = 25;
    v.entry = VisualEntry("avc1", 64, 48, {Box("avcC", Bytes{1, 0x42, 0, 0x1E, 0xFF, 0xE0, 0})});
    TrackSpec a = v;
    a.id = 2;
    a.handler = "soun";
    a.timescale = 44100;
    a.entry = SoundEntry("mp4a", 2, 16, 44100, {Esds(0x40, 5, Bytes{0x12, 0x10})});
    int frames = megabytes * 1024 / 64;
    for (int i = 0; i < frames; i++)
        v.samples.push_back({Bytes(60 * 1024, uint8_t(i)), 1, 0, i % 25 == 0});
    for (int i = 0; i < frames * 2; i++)
        a.samples.push_back({Bytes(2 * 1024, uint8_t(i)), 22050 / 25 * 2 / 2, 0, true});
    m.tracks = {v, a};
    return m;
}

double ReadPlainly(const std::wstring& path, uint64_t from, uint64_t count, bool hash)
{
    bench::Stopwatch w;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(from);
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    std::vector<BYTE> buf(65536);
    uint64_t sum = 0;
    while (count) {
        DWORD n = 0;
        if (!ReadFile(h, buf.data(), DWORD(std::min<uint64_t>(count, buf.size())), &n, nullptr) || n == 0)
            break;
        if (hash)
            sum += vaz::dshow::testkit::HashBytes(buf.data(), n);
        count -= n;
    }
    CloseHandle(h);
    volatile uint64_t keep = sum;
    (void)keep;
    return w.Ms();
}

CMP4SplitterFilter* MakeSource()
{
    HRESULT hr = S_OK;
    return new CMP4SourceFilter(nullptr, &hr);
}
}  // namespace

int main(int argc, char** argv)
{
    int hours = argc > 1 ? std::atoi(argv[1]) : 3;
    if (hours < 1 || hours > 24)
        return bench::CannotRun("the movie length must lie between 1 and 24 hours");
    testing_support::TempDir dir;
    MovieSpec longSpec = LongMovie(hours);
    Bytes longBytes = WriteMovie(longSpec);
    uint64_t moovAt = MediaDataOffset(longSpec) - 8;
    {
        // The header follows the media data.
        uint64_t mdatSize = (uint64_t(longBytes[moovAt]) << 24) | (longBytes[moovAt + 1] << 16) |
                            (longBytes[moovAt + 2] << 8) | longBytes[moovAt + 3];
        moovAt += mdatSize;
    }
    uint64_t moovSize = longBytes.size() - moovAt;
    size_t samples = longSpec.tracks[0].samples.size() + longSpec.tracks[1].samples.size();
    std::wstring longPath = dir.Write(L"long.mp4", longBytes);
    longBytes.clear();
    longBytes.shrink_to_fit();
    longSpec = MovieSpec();

    bench::Table table(bench::Format("MP4 source: %d h movie, %zu samples, header %s at the end", hours, samples,
                                     bench::Megabytes(double(moovSize)).c_str()));
    std::vector<double> openMs, headerMs;
    for (int r = 0; r < kRuns; r++) {
        headerMs.push_back(ReadPlainly(longPath, moovAt, moovSize, false));
        bench::SplitterGraph<CMP4SplitterFilter> g(MakeSource);
        IFileSourceFilter* fs = nullptr;
        static_cast<IBaseFilter*>(g.Filter())->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
        bench::Stopwatch w;
        HRESULT hr = fs->Load(longPath.c_str(), nullptr);
        openMs.push_back(w.Ms());
        fs->Release();
        if (FAILED(hr))
            return bench::CannotRun("the long movie did not open");

        if (r == 0) {
            // Seek cost: the sample lookups a seek does, at three places of the movie.
            AP4_Track* track = g.Filter()->File()->GetMovie()->GetTrack(1);
            AP4_UI64 lengthMs = track->GetDurationMs();
            for (double where : {0.01, 0.5, 0.99}) {
                std::vector<double> lookups;
                for (int k = 0; k < kRuns; k++) {
                    bench::Stopwatch s;
                    for (int i = 0; i < 20000; i++) {
                        AP4_Ordinal index = 0;
                        track->GetSampleIndexForTimeStampMs(AP4_UI64(lengthMs * where) + i % 1000, index);
                        AP4_Sample sample;
                        track->GetSample(index, sample);
                    }
                    lookups.push_back(s.Ms() * 1000.0 / 20000);
                }
                table.Row(bench::Format("seek lookup at %.0f%%", where * 100),
                          bench::Format("%.3f us", *std::min_element(lookups.begin(), lookups.end())),
                          "the same everywhere");
            }
        }
    }
    double open = *std::min_element(openMs.begin(), openMs.end());
    double header = *std::min_element(headerMs.begin(), headerMs.end());
    table.Row("open (best)", bench::Format("%.1f ms", open));
    table.Row("reading the header plainly (best)", bench::Format("%.1f ms", header));
    table.Row("open / reading the header", bench::Format("%.1f x", header > 0 ? open / header : 0.0), "small multiple");

    MovieSpec bulkSpec = BulkMovie(256);
    Bytes bulk = WriteMovie(bulkSpec);
    uint64_t bulkBytes = bulk.size();
    std::wstring bulkPath = dir.Write(L"bulk.mp4", bulk);
    bulk.clear();
    bulk.shrink_to_fit();
    bulkSpec = MovieSpec();
    std::vector<double> demuxMs, readMs, readHashMs;
    for (int r = 0; r < kRuns; r++) {
        readMs.push_back(ReadPlainly(bulkPath, 0, bulkBytes, false));
        readHashMs.push_back(ReadPlainly(bulkPath, 0, bulkBytes, true));
        bench::SplitterGraph<CMP4SplitterFilter> g(MakeSource);
        if (!g.LoadAndConnect(bulkPath))
            return bench::CannotRun("the bulk movie did not connect");
        bench::Stopwatch w;
        long code = 0;
        if (g.Graph().RunToCompletion(120000, &code) != S_OK)
            return bench::CannotRun("the bulk movie did not play to its end");
        demuxMs.push_back(w.Ms());
    }
    double demux = *std::min_element(demuxMs.begin(), demuxMs.end());
    double read = *std::min_element(readMs.begin(), readMs.end());
    double readHash = *std::min_element(readHashMs.begin(), readHashMs.end());
    auto rate = [&](double ms) { return bench::Format("%.0f MB/s", bulkBytes / 1048576.0 / (ms / 1000.0)); };
    table.Row(bench::Format("demultiplexing %s into recording sinks", bench::Megabytes(double(bulkBytes)).c_str()),
              rate(demux));
    table.Row("reading the file plainly", rate(read));
    table.Row("reading it plainly, hashing like the sinks", rate(readHash));
    double ratio = readHash > 0 ? readHash / demux : 0;
    table.Row("demultiplexing / plain reading with the sinks' hashing", bench::Format("%.2f", ratio), ">= 0.8",
              bench::Verdict(ratio >= 0.8));
    table.Row("demultiplexing / plain reading", bench::Format("%.2f", read / demux));
    table.Print();
    return 0;
}
