// What a splitter costs per sample: one source over a file of many small samples,
// every pin into Wine's sample grabber (counting in its callback) and Wine's null
// renderer, no clock, beside the same graph's floor: a source that delivers as
// many empty samples on pins of the same types, so the harness's own cost per
// sample is known. sample_cost_bench.sh makes the files and adds the native ffmpeg.
// usage: sample_cost_bench avi|mkv|ts|mp4 FILE [runs]   (default 3 runs, best of each)
// The splitter headers come first: the graph kit's headers deprecate the
// formatting functions the class library's strings use.
#include "splitters/avi/avi_splitter.h"
#include "splitters/matroska/matroska_splitter.h"
#include "splitters/mp4/mp4_splitter.h"
#include "splitters/mpeg/mpeg_splitter.h"

#include "bench/demux_kit.h"

#include <qedit.h>

#include <atomic>
#include <cwchar>
#include <functional>
#include <memory>

namespace {

using vaz::dshow::testkit::ComPtr;

// Plays a media file through a splitter without a clock and counts what arrives, then repeats the
// graph with a source that sends equally many empty samples. Play builds and times both graphs, so
// they differ only in the source. The streams found in the splitter's run carry the media types
// and sample counts from which the floor source makes its pins, so the splitter must run first in
// each round. Main keeps the best times of all rounds and sets the splitter's time against the
// floor and a plain read of the file.
const CLSID kSampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
const CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
// Ten minutes for one run to reach its end; a run that takes longer counts as failed.
constexpr DWORD kWaitMs = 600000;

// Counts what the grabber hands it; lives on the stack of the run.
class Counter : public ISampleGrabberCB {
public:
    // Hands out the pointer without counting, since the reference count here is fixed.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == __uuidof(ISampleGrabberCB)) {
            *ppv = static_cast<ISampleGrabberCB*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Constant counts, because COM references do not control the lifetime: Play owns the object
    // and must keep it until the graph is gone.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SampleCB(double, IMediaSample* s) override
    {
        // Atomic because the callback runs on a streaming thread while Play reads the totals from
        // its own.
        samples++;
        bytes += s->GetActualDataLength();
        return S_OK;
    }
    // Needed to complete the interface; the grabber is set to call SampleCB instead.
    STDMETHODIMP BufferCB(double, BYTE*, long) override { return S_OK; }
    std::atomic<long> samples{0};
    std::atomic<long long> bytes{0};
};

// ---- the floor: one pin per stream, each with its own thread delivering empty samples

class FloorPin : public CBaseOutputPin {
public:
    FloorPin(CBaseFilter* filter, CCritSec* lock, const CMediaType& mt, long count, HRESULT* phr)
        : CBaseOutputPin(NAME("floor pin"), filter, lock, phr, L"Out"), m_type(mt),
          m_count(count)
    {}
    // Waits for the thread before the members it uses go away; after Inactive there is nothing
    // left to wait for.
    ~FloorPin() override { Join(); }
    // Accepts just the type copied from the splitter's pin, so the floor connects with the same
    // type.
    HRESULT CheckMediaType(const CMediaType* mt) override { return *mt == m_type ? S_OK : E_FAIL; }
    HRESULT GetMediaType(int i, CMediaType* mt) override
    {
        if (i != 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = m_type;
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props) override
    {
        // Raises small requests and keeps larger ones: a request for 1 buffer of 0 bytes becomes 4
        // of 4096. Samples carry no data, but an allocator needs a buffer size above zero.
        props->cBuffers = std::max(props->cBuffers, 4L);
        props->cbBuffer = std::max(props->cbBuffer, 4096L);
        ALLOCATOR_PROPERTIES actual = {};
        return alloc->SetProperties(props, &actual);
    }
    HRESULT Active() override
    {
        // The base call commits the allocator, so it must come before the thread starts; otherwise
        // the first request for a buffer would fail and end the thread. An unconnected pin gets no
        // thread.
        HRESULT hr = CBaseOutputPin::Active();
        if (SUCCEEDED(hr) && IsConnected())
            m_thread = CreateThread(nullptr, 0, DeliverAll, this, 0, nullptr);
        return hr;
    }
    HRESULT Inactive() override
    {
        // The order matters: joining first could wait forever for a thread that is itself waiting
        // for a free buffer.
        HRESULT hr = CBaseOutputPin::Inactive();  // decommits: a waiting GetBuffer returns
        Join();
        return hr;
    }

private:
    void Join()
    {
        // Clearing the handle makes a second call harmless, as when the destructor follows
        // Inactive, and lets the pin be activated again.
        if (m_thread) {
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }
    static DWORD WINAPI DeliverAll(void* self)
    {
        auto* pin = static_cast<FloorPin*>(self);
        for (long i = 0; i < pin->m_count; i++) {
            IMediaSample* s = nullptr;
            // Fails once the allocator is decommitted, which is how a stop ends the loop early.
            if (FAILED(pin->GetDeliveryBuffer(&s, nullptr, nullptr, 0)))
                return 0;
            // Each sample lasts 1 ms in units of 100 ns: sample 3 runs from 30000 to 40000. The LL
            // matters because long has 32 bits on Windows and the product would overflow from
            // sample 214749 on.
            REFERENCE_TIME start = i * 10000LL, stop = start + 10000;
            s->SetActualDataLength(0);
            s->SetTime(&start, &stop);
            s->SetSyncPoint(TRUE);
            HRESULT hr = pin->Deliver(s);
            // Released before the result is tested, so the buffer goes back to the allocator on
            // both paths.
            s->Release();
            // S_FALSE also ends the loop, as it means that the receiver wants no more samples.
            if (hr != S_OK)
                return 0;
        }
        // The graph reports completion only after each renderer has seen the end of its stream, so
        // a pin with zero samples must send this too.
        pin->DeliverEndOfStream();
        return 0;
    }
    CMediaType m_type;
    long m_count;
    HANDLE m_thread = nullptr;
};

class FloorSource : public CBaseFilter {
public:
    FloorSource() : CBaseFilter(NAME("floor source"), nullptr, &m_lock, CLSID_NULL) {}
    void AddPin(const CMediaType& mt, long count)
    {
        HRESULT hr = S_OK;
        m_pins.push_back(std::make_unique<FloorPin>(this, &m_lock, mt, count, &hr));
    }
    int GetPinCount() override { return int(m_pins.size()); }
    // A null pointer past the last pin ends the enumeration. The pins belong to m_pins, and
    // references to them are counted on the filter.
    CBasePin* GetPin(int n) override { return n >= 0 && n < int(m_pins.size()) ? m_pins[n].get() : nullptr; }

private:
    // Declared before m_pins so that it is destroyed after the pins, which hold a pointer to it.
    CCritSec m_lock;
    std::vector<std::unique_ptr<FloorPin>> m_pins;
};

// ---- one run of a source through grabber and null renderer per pin

struct Stream {
    std::wstring name;
    // Kept so that PlayFloor can make a pin of the same type.
    CMediaType type;
    long samples = 0;
    long long bytes = 0;
};

// ok stays false until a run has reached its end and its counts are read, so an early return from
// Play gives a failed run.
struct Run {
    bool ok = false;
    double loadMs = 0, runMs = 0;
    std::vector<Stream> streams;
    long Samples() const
    {
        long n = 0;
        for (const Stream& s : streams)
            n += s.samples;
        return n;
    }
    long long Bytes() const
    {
        long long n = 0;
        for (const Stream& s : streams)
            n += s.bytes;
        return n;
    }
};

// Adds grabber and null renderer behind each output pin of `source` and runs to the end.
Run Play(IBaseFilter* source, double loadMs)
{
    Run r;
    r.loadMs = loadMs;
    std::vector<std::unique_ptr<Counter>> counters;  // outlive the graph: the grabbers hold them
    vaz::dshow::testkit::Graph graph;
    if (graph.Create() != S_OK || graph.Add(source, L"source") != S_OK)
        return r;
    ComPtr<IMediaFilter> mf;
    // Without a clock the null renderers do not wait for a sample's time, so the run goes as fast
    // as the source can deliver. Set before the run, or the graph would choose a clock itself.
    if (FAILED(graph.Builder()->QueryInterface(IID_PPV_ARGS(&mf))) || FAILED(mf->SetSyncSource(nullptr)))
        return r;
    std::vector<ComPtr<IPin>> outs;
    // The audio and video pins: a renderer behind a pin that may never carry a sample (a
    // subpicture stream a transport stream announces) would keep the graph from running.
    std::vector<ComPtr<IPin>> candidates;
    ComPtr<IEnumPins> pins;
    if (FAILED(source->EnumPins(&pins)))
        return r;
    // The loop drops the previous pin's reference before it fetches the next; pins that matter are
    // kept in candidates.
    for (ComPtr<IPin> pin; pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
        PIN_DIRECTION dir;
        AM_MEDIA_TYPE* mt = nullptr;
        ComPtr<IEnumMediaTypes> types;
        // Only the first type a pin offers is looked at; a pin that offers none is passed over.
        if (FAILED(pin->QueryDirection(&dir)) || dir != PINDIR_OUTPUT || FAILED(pin->EnumMediaTypes(&types)) ||
            types->Next(1, &mt, nullptr) != S_OK)
            continue;
        const bool av = mt->majortype == MEDIATYPE_Video || mt->majortype == MEDIATYPE_Audio;
        DeleteMediaType(mt);
        if (av)
            candidates.push_back(pin);
    }
    for (size_t i = 0; i < candidates.size(); i++) {
        ComPtr<IPin> out = candidates[i];
        ComPtr<IBaseFilter> grabber, null;
        ComPtr<ISampleGrabber> sg;
        if (FAILED(CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&grabber))) ||
            FAILED(CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&null))) ||
            FAILED(grabber.As(&sg)))
            return r;
        counters.push_back(std::make_unique<Counter>());
        // The 0 selects SampleCB, which gets the sample itself; 1 would select BufferCB. Any
        // failure in this loop ends the run, so counters[i] belongs to outs[i] further down.
        sg->SetCallback(counters.back().get(), 0);
        const std::wstring n = std::to_wstring(i);
        if (graph.Add(grabber.Get(), (L"grabber " + n).c_str()) != S_OK ||
            graph.Add(null.Get(), (L"null " + n).c_str()) != S_OK)
            return r;
        ComPtr<IPin> in = vaz::dshow::testkit::FindPin(grabber.Get(), PINDIR_INPUT);
        // Direct connections keep the graph from inserting decoders or other filters, whose cost
        // would be counted as the source's.
        if (graph.Builder()->ConnectDirect(out.Get(), in.Get(), nullptr) != S_OK ||
            graph.ConnectDirect(grabber.Get(), null.Get()) != S_OK)
            return r;
        outs.push_back(out);
    }
    // A source with no audio or video pin counts as a failed run.
    if (outs.empty())
        return r;
    bench::Stopwatch clock;
    long code = 0;
    // The time includes starting the graph but not building it. A timeout or an end by error or
    // abort gives another result or code, and the run is dropped.
    if (FAILED(graph.Run()) || graph.WaitForCompletion(kWaitMs, &code) != S_OK || code != EC_COMPLETE)
        return r;
    // Taken before Stop, so shutting down the threads is not counted. Stop then comes before the
    // counters are read, when no more samples arrive.
    r.runMs = clock.Ms();
    graph.Stop();
    for (size_t i = 0; i < outs.size(); i++) {
        Stream s;
        AM_MEDIA_TYPE mt = {};
        if (SUCCEEDED(outs[i]->ConnectionMediaType(&mt))) {
            // The assignment copies the format block too, so the original can be freed right
            // after.
            s.type = mt;
            FreeMediaType(mt);
        }
        PIN_INFO info = {};
        if (SUCCEEDED(outs[i]->QueryPinInfo(&info))) {
            s.name = info.achName;
            // QueryPinInfo adds a reference to the filter, which must be given back or the source
            // would never be destroyed.
            if (info.pFilter)
                info.pFilter->Release();
        }
        s.samples = counters[i]->samples;
        s.bytes = counters[i]->bytes;
        r.streams.push_back(std::move(s));
    }
    r.ok = true;
    return r;
}

// The new filter has a reference count of zero, so the caller must take the first reference. An
// unknown kind gives null.
CBaseSplitterFilter* MakeSplitter(const std::wstring& kind)
{
    HRESULT hr = S_OK;
    if (kind == L"avi")
        return new CAviSourceFilter(nullptr, &hr);
    if (kind == L"mkv")
        return new CMatroskaSourceFilter(nullptr, &hr);
    if (kind == L"ts")
        return new CMpegSourceFilter(nullptr, &hr);
    if (kind == L"mp4")
        return new CMP4SourceFilter(nullptr, &hr);
    return nullptr;
}

Run PlaySplitter(const std::wstring& kind, const std::wstring& path)
{
    CBaseSplitterFilter* f = MakeSplitter(kind);
    if (!f)
        return {};
    // This reference keeps the filter alive while the graph and the interface pointer come and go;
    // the matching release at the end destroys it.
    f->NonDelegatingAddRef();
    Run r;
    bench::Stopwatch load;
    IFileSourceFilter* fs = nullptr;
    if (SUCCEEDED(f->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs)))) {
        // The load time is read once Load has succeeded and before Play builds its graph. Creating
        // the filter is not part of it. If Load fails, the run stays marked as failed.
        if (SUCCEEDED(fs->Load(path.c_str(), nullptr)))
            r = Play(static_cast<IBaseFilter*>(f), load.Ms());
        fs->Release();
    }
    f->NonDelegatingRelease();
    return r;
}

// Makes one pin for each stream of the given run: streams of 1,000 and 4,000 samples become two
// pins that send 5,000 in all. There is no file to open, so the load time is 0.
Run PlayFloor(const Run& like)
{
    auto* f = new FloorSource;
    f->NonDelegatingAddRef();
    for (const Stream& s : like.streams)
        f->AddPin(s.type, s.samples);
    Run r = Play(static_cast<IBaseFilter*>(f), 0);
    f->NonDelegatingRelease();
    return r;
}

int Main()
{
    int argc = 0;
    // Read from the wide command line, so file names outside the ANSI code page arrive intact.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return bench::CannotRun("usage: sample_cost_bench avi|mkv|ts|mp4 FILE [runs]");
    const std::wstring kind = argv[1], path = argv[2];
    const int runs = argc > 3 ? int(std::wcstol(argv[3], nullptr, 10)) : 3;
    // The strings are copied and the number is parsed by now, so the argument block can go.
    LocalFree(argv);
    // Text that is not a number parses as 0 and is refused here.
    if (runs < 1 || runs > 50)
        return bench::CannotRun("the number of runs must lie between 1 and 50");

    vaz::dshow::testkit::ComScope com;
    std::vector<double> reads, loads, sources, floors;
    Run last, floor;
    for (int i = 0; i < runs; i++) {
        // The read comes first in each round, so the splitter is not the first to go through the
        // file.
        const double read = bench::PlainRead(path);
        if (read < 0)
            return bench::CannotRun("the file cannot be read");
        reads.push_back(read);
        last = PlaySplitter(kind, path);
        if (!last.ok)
            return bench::CannotRun("the source did not play the file to its end");
        loads.push_back(last.loadMs);
        sources.push_back(last.runMs);
        floor = PlayFloor(last);
        // With a different sample count the two times would stand for different amounts of work
        // and could not be compared.
        if (!floor.ok || floor.Samples() != last.Samples())
            return bench::CannotRun("the floor source did not deliver its samples");
        floors.push_back(floor.runMs);
    }
    const double src = bench::Best(sources), flo = bench::Best(floors), read = bench::Best(reads);
    const long n = last.Samples();
    // Allows half as much again as the floor, plus reading the file: a floor of 200 ms and a read
    // of 50 ms give 350 ms.
    const double aim = 1.5 * flo + read;
    bench::Table table(bench::Format("%ls: %ls, %s, best of %d runs", kind.c_str(), path.c_str(),
                                     bench::Megabytes(double(bench::FileBytes(path))).c_str(), runs));
    table.Row("samples / payload delivered", bench::Format("%ld / %s in %zu streams", n,
                                                           bench::Megabytes(double(last.Bytes())).c_str(),
                                                           last.streams.size()));
    for (const Stream& s : last.streams)
        table.Row(bench::Format("  stream \"%ls\"", s.name.c_str()),
                  bench::Format("%ld samples, %s", s.samples, bench::Megabytes(double(s.bytes)).c_str()));
    table.Row("plain read in Wine, 1 MB blocks", bench::Format("%.0f ms", read));
    // Milliseconds times 1000 over the count gives microseconds: 200 ms for 100,000 samples is 2.0
    // us. The minimum of 1 avoids dividing by zero when nothing was delivered.
    table.Row("floor: empty samples, same pins and sinks", bench::Format("%.0f ms (%.1f us a sample)", flo,
                                                                           1000.0 * flo / std::max(n, 1L)));
    table.Row("floor: all runs", bench::Spread(floors));
    table.Row("source: load", bench::Format("%.0f ms", bench::Best(loads)));
    table.Row("source: run to end of stream", bench::Format("%.0f ms (%.1f us a sample)", src,
                                                              1000.0 * src / std::max(n, 1L)),
              bench::Format("<= 1.5 x floor + read = %.0f ms", aim), bench::Verdict(src <= aim));
    table.Row("source: all runs", bench::Spread(sources));
    // Takes off what the sinks and sample passing cost in the floor graph. It can be negative when
    // the source's best run beats the floor's.
    table.Row("source above floor, per sample", bench::Format("%.1f us", 1000.0 * (src - flo) / std::max(n, 1L)));
    table.Print();
    // The main figures once more as name=value lines, with whole milliseconds. A missed verdict
    // above still gives exit code 0.
    std::printf("best_source_ms=%.0f\nbest_load_ms=%.0f\nbest_floor_ms=%.0f\nbest_read_ms=%.0f\nsamples=%ld\n", src,
                bench::Best(loads), flo, read, n);
    return 0;
}

}  // namespace

int main()
{
    return Main();
}
