// The Matroska source: what opening reads of a short and of a long file (it
// reads the head and what the SeekHead points to, never the clusters), and the
// demultiplexing throughput into a null sink beside plainly reading the same
// file, best of several runs.
// usage: mkv_splitter_bench [megabytes]   (default 96)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/matroska/matroska_splitter.h"
#include "splitters/matroska/testing/counting_reader.h"
#include "splitters/matroska/testing/ebml_writer.h"
#include "splitters/testing/temp_dir.h"

#include "bench/bench_util.h"
#include "platform/dshow/testkit/graph_runner.h"

#include <cstdlib>

namespace {

// Writes synthetic Matroska files to a temporary directory and measures two things on them.
// Opening cost comes from constructing a CMatroskaFile over a reader that counts its reads, once
// for 10 clusters and once for 3000. Throughput comes from running the source filter in a graph
// with a NullSink on every pin, set against a ReadFile loop over the same file. The measuring
// thread learns of the end through each sink's event and reads the byte counts after stopping the
// graph.
constexpr int kRuns = 3;
// Lowest accepted ratio of plain time to demultiplexing time; 0.8 lets demultiplexing take at most
// 1.25 times as long.
constexpr double kThroughputGoal = 0.8;
constexpr DWORD kWaitMs = 300000;

// An input pin that takes every sample and does nothing with it.
class NullSink : public CBaseFilter {
public:
    NullSink() : CBaseFilter(NAME("null sink"), nullptr, &m_lock, CLSID_NULL), m_pin(this, &m_lock)
    {
        // A manual-reset event stays set, so an end that arrives before anyone waits is not lost.
        m_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~NullSink() { CloseHandle(m_done); }
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }
    bool WaitForEnd(DWORD ms) { return WaitForSingleObject(m_done, ms) == WAIT_OBJECT_0; }
    void Reset() { ResetEvent(m_done); }
    LONGLONG bytes = 0;

private:
    class Pin : public CBaseInputPin {
    public:
        Pin(NullSink* f, CCritSec* lock) : CBaseInputPin(NAME("null in"), f, lock, &m_hr, L"In"), m_sink(f) {}
        // Accepting every type lets the same sink class serve video and audio pins.
        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
        // Does not call the base class, so little more than the byte count is added to the
        // measured time.
        STDMETHODIMP Receive(IMediaSample* s) override
        {
            m_sink->bytes += s->GetActualDataLength();
            return S_OK;
        }
        // Sends no EC_COMPLETE to the graph; the end is known through the event alone.
        STDMETHODIMP EndOfStream() override
        {
            SetEvent(m_sink->m_done);
            return S_OK;
        }

    private:
        HRESULT m_hr = S_OK;
        NullSink* m_sink;
    };
    // Declared before m_pin, so the lock is already constructed when the pin receives its address.
    CCritSec m_lock;
    Pin m_pin;
    HANDLE m_done;
};

// A cluster stands for 1000 ms, made of 25 steps of 40 ms, so 3000 clusters are 50 minutes. With
// audioBytes at 0 both the audio track and its blocks are left out.
mkvtest::FileSpec Clip(int clusters, size_t videoBytes, size_t audioBytes)
{
    mkvtest::FileSpec f;
    f.duration = clusters * 1000.0;
    mkvtest::TrackSpec v;
    v.codecPrivate = mkvtest::BitmapHeader(640, 480, "XVID");
    v.extra = mkvtest::VideoElement(640, 480);
    f.tracks.push_back(v);
    if (audioBytes) {
        mkvtest::TrackSpec a;
        // Must match the 2 that the audio blocks below carry; the video blocks carry 1.
        a.number = 2;
        a.type = 2;
        a.codecId = "A_MPEG/L3";
        a.extra = mkvtest::AudioElement(44100, 2);
        f.tracks.push_back(a);
    }
    for (int i = 0; i < clusters; i++) {
        mkvtest::ClusterSpec c;
        c.timecode = uint64_t(i) * 1000;
        for (int k = 0; k < 25; k++) {
            // Block times are relative to their cluster, at most 24 * 40 = 960, which fits
            // int16_t. The flag is true for the first video block of a cluster and for every audio
            // block.
            c.blocks.push_back({1, int16_t(k * 40), k == 0, {mkvtest::Bytes(videoBytes, BYTE(k))}});
            if (audioBytes)
                c.blocks.push_back({2, int16_t(k * 40), true, {mkvtest::Bytes(audioBytes, BYTE(i))}});
        }
        f.clusters.push_back(std::move(c));
    }
    return f;
}

struct OpenCost {
    LONG reads = 0;
    LONGLONG bytes = 0;
    double ms = 0;
    bool ok = false;
};

// Reads, bytes and outcome all belong to the fastest run; they are not separate minima.
OpenCost MeasureOpen(const std::wstring& path)
{
    OpenCost best;
    for (int run = 0; run < kRuns; run++) {
        // A new reader per run, so the counts cover one opening.
        mkvtest::CountingReader reader(path);
        bench::Stopwatch clock;
        HRESULT hr = E_FAIL;
        MatroskaReader::CMatroskaFile file(&reader, &hr);
        double ms = clock.Ms();
        if (run == 0 || ms < best.ms) {
            best.ms = ms;
            best.reads = reader.Reads();
            best.bytes = reader.BytesRead();
            best.ok = SUCCEEDED(hr);
        }
    }
    return best;
}

double PlainRead(const std::wstring& path)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    std::vector<BYTE> buffer(65536);
    bench::Stopwatch clock;
    DWORD got = 0;
    // Storing into a volatile gives the data an observable use, at the cost of one byte per block.
    volatile BYTE sink = 0;
    // A successful read of zero bytes marks the end of the file.
    while (ReadFile(h, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got)
        sink = sink + buffer[got - 1];
    double ms = clock.Ms();
    CloseHandle(h);
    return ms;
}

// Load, connect one null sink per pin, run to the end of every stream: the milliseconds, or -1.
double Demultiplex(const std::wstring& path, LONGLONG* delivered)
{
    vaz::dshow::testkit::Graph graph;
    if (graph.Create() != S_OK)
        return -1;
    HRESULT hr = S_OK;
    auto* source = new CMatroskaSourceFilter(nullptr, &hr);
    // Filters of the base classes start with no references. Without this one, releasing fs below
    // could delete the source while it is still in use.
    source->NonDelegatingAddRef();
    std::vector<NullSink*> sinks;
    double ms = -1;
    IFileSourceFilter* fs = nullptr;
    source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    // Load runs before the pins are counted further down. The chain stops at the first failure,
    // and the cleanup at the end still runs.
    bool ready = fs && SUCCEEDED(fs->Load(path.c_str(), nullptr)) &&
                 graph.Add(static_cast<IBaseFilter*>(source), L"source") == S_OK;
    if (fs)
        fs->Release();
    for (size_t i = 0; ready && i < source->OutputPinCount(); i++) {
        auto* sink = new NullSink();
        sink->NonDelegatingAddRef();
        sinks.push_back(sink);
        ready = graph.Add(sink, (L"sink " + std::to_wstring(i)).c_str()) == S_OK &&
                graph.ConnectDirect(static_cast<IBaseFilter*>(source), sink) == S_OK;
    }
    if (ready) {
        // The time covers Run up to the last sink's end, leaving out loading, connecting and
        // stopping.
        bench::Stopwatch clock;
        if (SUCCEEDED(graph.Run())) {
            bool ended = true;
            // The wait stands left of the &&, so every sink is waited for even after an earlier
            // one timed out.
            for (NullSink* s : sinks)
                ended = s->WaitForEnd(kWaitMs) && ended;
            if (ended)
                ms = clock.Ms();
        }
        // Stopping also follows a failed Run or a timeout, and it ends delivery before the byte
        // counts are read.
        graph.Stop();
    }
    *delivered = 0;
    // The graph keeps its own references to added filters until it is destroyed on return, so
    // these releases drop only the ones taken here.
    for (NullSink* s : sinks) {
        *delivered += s->bytes;
        s->NonDelegatingRelease();
    }
    source->NonDelegatingRelease();
    return ms;
}

int Run(int megabytes)
{
    vaz::dshow::testkit::ComScope com;
    testing_support::TempDir dir;

    // Open cost: 10 clusters against 3000 (50 minutes).
    const std::wstring shortPath = dir.Write(L"short.mkv", mkvtest::Write(Clip(10, 200, 40)).bytes);
    const std::wstring longPath = dir.Write(L"long.mkv", mkvtest::Write(Clip(3000, 200, 40)).bytes);
    const OpenCost a = MeasureOpen(shortPath), b = MeasureOpen(longPath);
    if (!a.ok || !b.ok)
        return bench::CannotRun("the reader did not open the written files");

    // Throughput: about the asked size, 25 video frames and 25 audio blocks a second.
    const size_t video = 16384, audio = 1024;
    // One cluster carries 25 * (16384 + 1024) = 435,200 payload bytes, so the default 96 megabytes
    // (100,663,296 bytes) gives 231 clusters.
    const int clusters = std::max(1, int(double(megabytes) * 1048576.0 / (25.0 * (video + audio))));
    mkvtest::Written big = mkvtest::Write(Clip(clusters, video, audio));
    const double fileBytes = double(big.bytes.size());
    const std::wstring bigPath = dir.Write(L"big.mkv", big.bytes);
    big.bytes.clear();
    // Clearing alone keeps the capacity; this asks for the memory back, so the file image does not
    // weigh on the timed passes.
    big.bytes.shrink_to_fit();

    std::vector<double> plain, demux;
    LONGLONG delivered = 0;
    for (int run = 0; run < kRuns; run++) {
        // Plain reading goes first, so any cost of a cold file cache falls on it and not on the
        // demultiplexer.
        plain.push_back(PlainRead(bigPath));
        double ms = Demultiplex(bigPath, &delivered);
        if (ms < 0)
            return bench::CannotRun("the graph did not play the file to its end");
        demux.push_back(ms);
    }
    const double bestPlain = *std::min_element(plain.begin(), plain.end());
    const double bestDemux = *std::min_element(demux.begin(), demux.end());
    // Both times are for the same file, so 50 ms plain and 60 ms demultiplexing give 0.83, which
    // passes.
    const double ratio = bestPlain / bestDemux;

    bench::Table table("Matroska source");
    table.Row("open, 10 clusters", bench::Format("%ld reads, %lld bytes, %.2f ms", a.reads, a.bytes, a.ms));
    // The long file has 300 times the clusters but may cost only eight more reads, so a reader
    // that visited each cluster would fail.
    table.Row("open, 3000 clusters (50 min)", bench::Format("%ld reads, %lld bytes, %.2f ms", b.reads, b.bytes, b.ms),
              "about the same reads", bench::Verdict(b.reads <= a.reads + 8));
    table.Row("file for throughput", bench::Format("%s, %d clusters", bench::Megabytes(fileBytes).c_str(), clusters));
    table.Row("plainly reading it", bench::Spread(plain));
    table.Row("demultiplexing into null sinks", bench::Spread(demux));
    table.Row("payload delivered", bench::Megabytes(double(delivered)));
    table.Row("throughput against plain reading", bench::Format("%.2f", ratio),
              bench::Format(">= %.1f", kThroughputGoal), bench::Verdict(ratio >= kThroughputGoal));
    table.Print();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number parses as 0 and is refused by the range check.
    int megabytes = argc > 1 ? int(std::strtol(argv[1], nullptr, 10)) : 96;
    if (megabytes < 1 || megabytes > 2048)
        return bench::CannotRun("the size must lie between 1 and 2048 megabytes");
    return Run(megabytes);
}
