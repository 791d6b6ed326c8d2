// The async reader classes on their own and feeding the system's parsers.
#include <gtest/gtest.h>

#include <thread>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/pull_sink.h"
#include "platform/dshow/testkit/sink_filter.h"

using namespace vaz::dshow::testkit;

namespace {

// The system WAVE parser, {D51BD5A1-7548-11CF-A520-0080C77EF58A}.
const CLSID CLSID_WAVEParser = {0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};

// The i / 251 term keeps the bytes from repeating every 256 positions. Byte 0 is 0, while byte 256
// is (1792 + 1) & 0xFF = 1. With i * 7 alone both would be 0, and a read from an offset wrong by
// 256 would still compare equal.
std::vector<BYTE> Pattern(size_t n)
{
    std::vector<BYTE> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = static_cast<BYTE>((i * 7 + i / 251) & 0xFF);
    return v;
}

// Bundles a memory source filled with Pattern(size) and the IAsyncReader taken from its output
// pin, so tests can call the reader with no graph around it. The data member keeps the expected
// bytes for comparison. Members are destroyed in reverse order, so com, declared first, goes after
// the COM pointers.
struct Reader {
    ComScope com;
    ComPtr<MemoryAsyncSource> source;
    ComPtr<IAsyncReader> reader;
    std::vector<BYTE> data;
    Reader(size_t size, DWORD align) : data(Pattern(size))
    {
        source.Attach(MemoryAsyncSource::Create(data, MEDIASUBTYPE_Avi, align));
        ComPtr<IPin> pin = FindPin(source.Get(), PINDIR_OUTPUT, false);
        EXPECT_TRUE(pin);
        // EXPECT does not end the constructor, so the null check is what keeps a missing pin from
        // being dereferenced.
        if (pin) {
            EXPECT_EQ(pin.As(&reader), S_OK);
        }
    }
    // Returns a committed allocator, or null when RequestAllocator gave none. It asks for an
    // alignment of 1 and no prefix, which leaves any stricter alignment to the reader. Without the
    // Commit, GetBuffer would fail in the tests. They call Decommit themselves when done.
    ComPtr<IMemAllocator> Allocator(long count, long size)
    {
        ALLOCATOR_PROPERTIES props = {count, size, 1, 0};
        ComPtr<IMemAllocator> alloc;
        EXPECT_EQ(reader->RequestAllocator(nullptr, &props, &alloc), S_OK);
        if (alloc) {
            EXPECT_EQ(alloc->Commit(), S_OK);
        }
        return alloc;
    }
    static void SetRange(IMediaSample* s, LONGLONG pos, LONGLONG len)
    {
        // IAsyncReader takes byte positions through the sample times, scaled by UNITS
        // (10,000,000). Position 512 with length 512 becomes start 5,120,000,000 and stop
        // 10,240,000,000. The stop is exclusive.
        REFERENCE_TIME a = pos * UNITS, b = (pos + len) * UNITS;
        s->SetTime(&a, &b);
    }
};

}  // namespace

TEST(DShowAsyncReader, AllocatorHonoursTheReaderAlignment)
{
    Reader r(8192, 512);
    // 1000 is not a multiple of 512 and the requested alignment is 1, so the checks below pass
    // only if the reader changes both values.
    ALLOCATOR_PROPERTIES props = {2, 1000, 1, 0};
    ComPtr<IMemAllocator> alloc;
    ASSERT_EQ(r.reader->RequestAllocator(nullptr, &props, &alloc), S_OK);
    ALLOCATOR_PROPERTIES actual;
    alloc->GetProperties(&actual);
    EXPECT_EQ(actual.cbAlign, 512);
    EXPECT_EQ(actual.cbBuffer % 512, 0);
    LONGLONG total = 0, available = 0;
    EXPECT_EQ(r.reader->Length(&total, &available), S_OK);
    EXPECT_EQ(total, 8192);
    EXPECT_EQ(available, 8192);
    // Limits how much of the stream counts as available, as with a file still arriving. Length has
    // to follow the change on its next call, down to 4096 from 8192.
    r.source->Stream().SetAvailable(4096);
    EXPECT_EQ(r.reader->Length(&total, &available), S_OK);
    EXPECT_EQ(available, 4096);
}

TEST(DShowAsyncReader, AlignedRequestsCompleteInOrderWithTheirData)
{
    // 10000 bytes hold the four 1024-byte requests (0 to 4095) in full, so no read here is cut
    // short by the end of the stream.
    Reader r(10000, 512);
    ComPtr<IMemAllocator> alloc = r.Allocator(4, 1024);
    IMediaSample* samples[4];
    for (int i = 0; i < 4; i++) {
        // One reference per sample is taken here. It travels through Request and WaitForNext and
        // is dropped by the single Release in the second loop.
        ASSERT_EQ(alloc->GetBuffer(&samples[i], nullptr, nullptr, 0), S_OK);
        Reader::SetRange(samples[i], i * 1024, 1024);
        // The second argument is a caller's tag that must come back unchanged with the sample.
        // Starting at 100 makes a tag left at 0 show up as an error.
        ASSERT_EQ(r.reader->Request(samples[i], 100 + i), S_OK);
    }
    for (int i = 0; i < 4; i++) {
        IMediaSample* done = nullptr;
        DWORD_PTR user = 0;
        ASSERT_EQ(r.reader->WaitForNext(5000, &done, &user), S_OK);
        // Compares pointers, not contents: the reader must hand back the very sample that was
        // queued, and in the order of the requests.
        ASSERT_EQ(done, samples[i]);
        EXPECT_EQ(user, static_cast<DWORD_PTR>(100 + i));
        BYTE* p;
        done->GetPointer(&p);
        EXPECT_EQ(done->GetActualDataLength(), 1024);
        EXPECT_EQ(memcmp(p, r.data.data() + i * 1024, 1024), 0) << i;
        done->Release();
    }
    // Nothing pending: a bounded wait times out.
    IMediaSample* none = nullptr;
    DWORD_PTR user;
    EXPECT_EQ(r.reader->WaitForNext(20, &none, &user), VFW_E_TIMEOUT);
    EXPECT_EQ(none, nullptr);
    alloc->Decommit();
}

TEST(DShowAsyncReader, UnalignedRequestsAreRefusedButSyncReadsServeThem)
{
    Reader r(10000, 512);
    ComPtr<IMemAllocator> alloc = r.Allocator(1, 1024);
    IMediaSample* s = nullptr;
    ASSERT_EQ(alloc->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
    // Only the start is off here: 100 is not a multiple of 512, while the length of 512 is. Both
    // the queued and the synchronous aligned call must refuse it.
    Reader::SetRange(s, 100, 512);
    EXPECT_EQ(r.reader->Request(s, 0), VFW_E_BADALIGN);
    EXPECT_EQ(r.reader->SyncReadAligned(s), VFW_E_BADALIGN);
    // The refused calls left the sample with the caller, so the same buffer is given a new range
    // and used again.
    Reader::SetRange(s, 512, 512);
    ASSERT_EQ(r.reader->SyncReadAligned(s), S_OK);
    BYTE* p;
    s->GetPointer(&p);
    EXPECT_EQ(memcmp(p, r.data.data() + 512, 512), 0);

    // The last block is short: the read reports S_FALSE and what it got.
    Reader::SetRange(s, 9728, 1024);
    // 9728 is 19 * 512, and the stop at 10752 is 21 * 512, so the range passes the alignment check
    // although it runs beyond the 10000 bytes. Only 272 bytes are left to read, which must be the
    // sample's actual length.
    EXPECT_EQ(r.reader->SyncReadAligned(s), S_FALSE);
    EXPECT_EQ(s->GetActualDataLength(), 10000 - 9728);
    s->Release();

    // SyncRead takes any position and length, even on a reader with 512 alignment. The cases cover
    // odd offsets, a read ending exactly at the end (9990 + 10), one running past it (9995 + 10),
    // and one crossing a block boundary (511 to 513).
    struct Case {
        LONGLONG pos;
        LONG len;
        HRESULT hr;
    } cases[] = {{0, 10, S_OK}, {3, 17, S_OK}, {9990, 10, S_OK}, {9995, 10, S_FALSE}, {511, 2, S_OK}};
    for (const Case& c : cases) {
        std::vector<BYTE> buf(static_cast<size_t>(c.len), 0xEE);
        EXPECT_EQ(r.reader->SyncRead(c.pos, c.len, buf.data()), c.hr) << c.pos;
        // Compares just the bytes that exist. For position 9995 and length 10 this gives min(10,
        // 5) = 5, so neither the tail of buf nor memory past the end of data is looked at.
        LONGLONG n = std::min<LONGLONG>(c.len, 10000 - c.pos);
        EXPECT_EQ(memcmp(buf.data(), r.data.data() + c.pos, static_cast<size_t>(n)), 0) << c.pos;
    }
    alloc->Decommit();
}

TEST(DShowAsyncReader, FlushReturnsQueuedRequestsAndRefusesNewOnes)
{
    Reader r(64 * 1024, 1);
    // Slows the reads so that requests are still waiting when the flush begins. Without the delay
    // all eight could finish first and the check for failed ones would not hold.
    r.source->Stream().SetReadDelay(30);
    ComPtr<IMemAllocator> alloc = r.Allocator(8, 1024);
    IMediaSample* samples[8];
    for (int i = 0; i < 8; i++) {
        ASSERT_EQ(alloc->GetBuffer(&samples[i], nullptr, nullptr, 0), S_OK);
        Reader::SetRange(samples[i], i * 1024, 1024);
        ASSERT_EQ(r.reader->Request(samples[i], i), S_OK);
    }
    // Gives the reader a moment to start on the queue, so the flush meets work in progress as well
    // as waiting requests.
    Sleep(10);
    ASSERT_EQ(r.reader->BeginFlush(), S_OK);
    // Every request comes back, the cancelled ones with a failure, then the reader says "flushing".
    int ok = 0, failed = 0;
    // The result may be a success or a failure, but a sample must come back each time. Releasing
    // all eight also empties the pool of eight buffers again, without which the GetBuffer further
    // down would block.
    for (int i = 0; i < 8; i++) {
        IMediaSample* done = nullptr;
        DWORD_PTR user;
        HRESULT hr = r.reader->WaitForNext(5000, &done, &user);
        ASSERT_NE(done, nullptr) << i;
        (SUCCEEDED(hr) ? ok : failed)++;
        done->Release();
    }
    // At least one request was cancelled, and fewer than eight reads reached the stream, so the
    // flush dropped waiting work instead of carrying it out. The exact split depends on timing and
    // is left open.
    EXPECT_GT(failed, 0);
    EXPECT_LT(r.source->Stream().ReadCount(), 8);
    IMediaSample* none = nullptr;
    DWORD_PTR user;
    // With the queue drained and the flush still on, the wait must report the wrong state and not
    // VFW_E_TIMEOUT. A pulling thread can then tell a flush from slow data.
    EXPECT_EQ(r.reader->WaitForNext(1000, &none, &user), VFW_E_WRONG_STATE);
    IMediaSample* s = nullptr;
    // A flush does not decommit the allocator, so buffers can still be had. The sample stays with
    // the test after the refused Request and is queued again, with the same range, once EndFlush
    // has been called.
    ASSERT_EQ(alloc->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
    Reader::SetRange(s, 0, 1024);
    EXPECT_EQ(r.reader->Request(s, 0), VFW_E_WRONG_STATE);
    // After the flush requests flow again.
    ASSERT_EQ(r.reader->EndFlush(), S_OK);
    r.source->Stream().SetReadDelay(0);
    ASSERT_EQ(r.reader->Request(s, 9), S_OK);
    IMediaSample* done = nullptr;
    ASSERT_EQ(r.reader->WaitForNext(5000, &done, &user), S_OK);
    EXPECT_EQ(done, s);
    EXPECT_EQ(user, 9u);
    done->Release();
    alloc->Decommit();
}

TEST(DShowAsyncReader, ConnectsOnlyToPinsThatPull)
{
    ComScope com;
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ComPtr<MemoryAsyncSource> source;
    source.Attach(MemoryAsyncSource::Create(Pattern(4096), MEDIASUBTYPE_Avi, 1));
    ComPtr<RecordingSink> sink;
    sink.Attach(RecordingSink::Create());
    ASSERT_EQ(graph.Add(source.Get(), L"Reader"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
    // A push input pin never asks for IAsyncReader, so the connection has no transport.
    EXPECT_EQ(graph.ConnectDirect(source.Get(), sink.Get()), VFW_E_NO_TRANSPORT);
    ComPtr<IPin> out = FindPin(source.Get(), PINDIR_OUTPUT, false);
    ComPtr<IPin> peer;
    // A failed connection must be undone completely: the output pin may not keep a peer from the
    // attempt.
    EXPECT_EQ(out->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
}

TEST(DShowFixtures, EveryContainerClipExistsAndIsSmall)
{
    for (const wchar_t* name : {L"clip.avi", L"clip.mkv", L"clip.mp4", L"clip.mpg", L"clip.ts", L"clip.ogg",
                                L"clip.flv", L"clip.wmv", L"clip.mp3", L"clip.wav", L"clip_mpeg1.mpg"}) {
        std::wstring path = FixturePath(name);
        ASSERT_FALSE(path.empty()) << "missing fixture";
        std::vector<BYTE> data = ReadWholeFile(path);
        // The lower bound catches empty or cut-off clips, the upper one (524288 bytes) keeps the
        // fixtures small.
        EXPECT_GT(data.size(), 1000u);
        EXPECT_LT(data.size(), 512u * 1024);
    }
}

namespace {

// Wine's system parsers sit on GStreamer; without the host's plugin they cannot parse.
bool HostHasGstPlugin(const wchar_t* plugin)
{
    std::wstring path = std::wstring(L"Z:\\usr\\lib\\x86_64-linux-gnu\\gstreamer-1.0\\") + plugin;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// File source -> system parser -> sink, run to the end.
struct ParserRun {
    // Declared first so that it is destroyed last, after the graph and the filters have been
    // released.
    ComScope com;
    Graph graph;
    ComPtr<FileAsyncSource> source;
    ComPtr<IBaseFilter> parser;
    ComPtr<RecordingSink> sink;
    long code = 0;

    // Creates the graph and the three filters, connects file to parser, then tries the parser's
    // output pins against the sink. Returns the first failure met on the way, or the result of the
    // last pin tried. Call it once per object, before running the graph.
    HRESULT Build(const wchar_t* clip, const CLSID& parserClsid, const GUID& wantMajor)
    {
        HRESULT hr = graph.Create();
        if (FAILED(hr))
            return hr;
        source.Attach(FileAsyncSource::Create());
        std::wstring path = FixturePath(clip);
        if (path.empty())
            return E_FAIL;
        hr = source->Load(path.c_str(), nullptr);
        if (FAILED(hr))
            return hr;
        hr = CoCreateInstance(parserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&parser));
        if (FAILED(hr))
            return hr;
        sink.Attach(RecordingSink::Create());
        // The sink's type check picks the stream: any major type but the wanted one gets S_FALSE,
        // which counts as a refusal. The lambda copies the GUID because it is called later, when
        // the reference parameter may be gone.
        sink->SetAcceptor([wantMajor](const CMediaType& mt) { return mt.majortype == wantMajor ? S_OK : S_FALSE; });
        graph.Add(source.Get(), L"File");
        graph.Add(parser.Get(), L"Parser");
        graph.Add(sink.Get(), L"Sink");
        hr = graph.ConnectDirect(source.Get(), parser.Get());
        if (FAILED(hr))
            return hr;
        // The parser's pins appear after its input connects; take the one the sink accepts.
        ComPtr<IEnumPins> pins;
        parser->EnumPins(&pins);
        ComPtr<IPin> pin;
        ComPtr<IPin> sinkIn = FindPin(sink.Get(), PINDIR_INPUT);
        // Starts as a failure so that the loop is entered, and is what the caller gets if the
        // parser shows no output pin. The loop stops at the first pin that connects.
        hr = VFW_E_NOT_FOUND;
        while (FAILED(hr) && pins->Next(1, &pin, nullptr) == S_OK) {
            PIN_DIRECTION dir;
            pin->QueryDirection(&dir);
            if (dir == PINDIR_OUTPUT)
                hr = graph.Builder()->ConnectDirect(pin.Get(), sinkIn.Get(), nullptr);
            // Drops this pin's reference before Next writes another pin into the same pointer.
            pin.Reset();
        }
        return hr;
    }
};

}  // namespace

TEST(DShowAsyncReader, FeedsTheSystemWaveParser)
{
    if (!HostHasGstPlugin(L"libgstwavparse.so"))
        GTEST_SKIP() << "host lacks the GStreamer wavparse plugin";
    ParserRun run;
    ASSERT_EQ(run.Build(L"clip.wav", CLSID_WAVEParser, MEDIATYPE_Audio), S_OK);
    ASSERT_EQ(run.graph.RunToCompletion(15000, &run.code), S_OK);
    EXPECT_EQ(run.code, EC_COMPLETE);
    // One second of 22050 Hz mono 16-bit PCM.
    long bytes = 0;
    // Adds up sizes instead of counting samples, since how the parser cuts the audio into buffers
    // is its own choice.
    for (const SinkEvent& e : run.sink->Samples())
        bytes += e.size;
    std::vector<BYTE> file = ReadWholeFile(FixturePath(L"clip.wav"));
    // One second is 22050 * 2 = 44100 bytes. The parser may deliver up to 4096 fewer, but no more
    // than the file holds with its headers.
    EXPECT_GE(bytes, 44100 - 4096);
    EXPECT_LE(static_cast<size_t>(bytes), file.size());
    EXPECT_EQ(run.sink->CountOf(SinkEvent::Kind::EndOfStream), 1u);
    EXPECT_EQ(run.sink->ConnectedType().subtype, MEDIASUBTYPE_PCM);
}

TEST(DShowAsyncReader, FeedsTheSystemAviSplitter)
{
    if (!HostHasGstPlugin(L"libgstavi.so"))
        GTEST_SKIP() << "host lacks the GStreamer avi plugin";
    ParserRun run;
    ASSERT_EQ(run.Build(L"clip_raw.avi", CLSID_AviSplitter, MEDIATYPE_Video), S_OK);
    ASSERT_EQ(run.graph.RunToCompletion(15000, &run.code), S_OK);
    // 25 frames of the one-second clip, with rising times.
    auto samples = run.sink->Samples();
    // This check does not stop the test, so what follows must cope with no samples: the loop
    // starts at 1 and is skipped, and the last line tests for empty before it reads samples[0].
    EXPECT_EQ(samples.size(), 25u);
    for (size_t i = 1; i < samples.size(); i++)
        EXPECT_GT(samples[i].start, samples[i - 1].start);
    EXPECT_TRUE(!samples.empty() && samples[0].syncPoint);
}

TEST(DShowAsyncReader, FeedsTheSystemMpegAudioSplitter)
{
    if (!HostHasGstPlugin(L"libgstaudioparsers.so"))
        GTEST_SKIP() << "host lacks the GStreamer audioparsers plugin";
    ParserRun run;
    ASSERT_EQ(run.Build(L"clip.mp3", CLSID_MPEG1Splitter, MEDIATYPE_Audio), S_OK);
    ASSERT_EQ(run.graph.RunToCompletion(15000, &run.code), S_OK);
    long bytes = 0;
    for (const SinkEvent& e : run.sink->Samples())
        bytes += e.size;
    // A loose lower bound: it shows that audio came through the splitter without fixing an exact
    // byte count.
    EXPECT_GT(bytes, 1000);
}

TEST(DShowAsyncReader, PullConsumerReadsTheWholeStreamThroughTheGraph)
{
    ComScope com;
    // The sizes vary how the stream ends. 100000 in blocks of 4096 leaves 1696 bytes, 4097 in
    // blocks of 1000 leaves 97, and 65536 is exactly eight blocks of 8192, with as many requests
    // allowed as there are blocks.
    struct Case {
        size_t size;
        DWORD align;
        long block;
        int depth;
    } cases[] = {{100000, 512, 4096, 4}, {4097, 1, 1000, 2}, {65536, 4096, 8192, 8}};
    for (const Case& c : cases) {
        Graph graph;
        ASSERT_EQ(graph.Create(), S_OK);
        std::vector<BYTE> data = Pattern(c.size);
        ComPtr<MemoryAsyncSource> source;
        source.Attach(MemoryAsyncSource::Create(data, MEDIASUBTYPE_Avi, c.align));
        ComPtr<PullSink> sink;
        sink.Attach(PullSink::Create(c.block, c.depth));
        ASSERT_EQ(graph.Add(source.Get(), L"Reader"), S_OK);
        ASSERT_EQ(graph.Add(sink.Get(), L"Puller"), S_OK);
        ASSERT_EQ(graph.ConnectDirect(source.Get(), sink.Get()), S_OK);
        long code = 0;
        ASSERT_EQ(graph.RunToCompletion(10000, &code), S_OK) << c.size;
        EXPECT_TRUE(sink->Finished());
        EXPECT_EQ(sink->LastError(), S_OK);
        EXPECT_EQ(sink->BytesRead(), static_cast<LONGLONG>(c.size));
        // The byte count alone would not notice blocks with the wrong contents, so the hash is
        // compared with that of the source data.
        EXPECT_EQ(sink->Hash(), HashBytes(data.data(), data.size())) << c.size;
    }
}

TEST(DShowAsyncReader, StoppingFlushesAPullInProgress)
{
    ComScope com;
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ComPtr<MemoryAsyncSource> source;
    source.Attach(MemoryAsyncSource::Create(Pattern(1 << 20), MEDIASUBTYPE_Avi, 1));
    // The stream takes 256 blocks of 4096 bytes, and the delay on reads makes sure that the 100 ms
    // before Stop end in the middle of it.
    source->Stream().SetReadDelay(20);
    ComPtr<PullSink> sink;
    sink.Attach(PullSink::Create(4096, 4));
    ASSERT_EQ(graph.Add(source.Get(), L"Reader"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Puller"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.Get(), sink.Get()), S_OK);
    ASSERT_EQ(graph.Run(), S_OK);
    Sleep(100);
    DWORD start = GetTickCount();
    ASSERT_EQ(graph.Stop(), S_OK);
    // Stop has to cancel the waiting reads and not sit through the rest of the stream. The
    // unsigned subtraction stays right even if the tick count wraps in between.
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_FALSE(sink->Finished());
    EXPECT_LT(sink->BytesRead(), 1 << 20);
    // And it runs again from the start afterwards.
    source->Stream().SetReadDelay(0);
    ASSERT_EQ(graph.RunToCompletion(10000), S_OK);
    // The total is exactly one stream length, so the bytes from the interrupted run must not be
    // counted in.
    EXPECT_EQ(sink->BytesRead(), 1 << 20);
}

TEST(DShowAsyncReader, FileSourceServesAFixtureToAPullConsumer)
{
    ComScope com;
    std::wstring path = FixturePath(L"clip.avi");
    ASSERT_FALSE(path.empty());
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ComPtr<FileAsyncSource> source;
    source.Attach(FileAsyncSource::Create());
    ASSERT_EQ(source->GetPinCount(), 0);  // no pin before a file is loaded
    ASSERT_EQ(source->Load(path.c_str(), nullptr), S_OK);
    // A source takes one file in its life: a second Load is refused, even for the same path.
    EXPECT_EQ(source->Load(path.c_str(), nullptr), E_UNEXPECTED);
    LPOLESTR name = nullptr;
    AM_MEDIA_TYPE mt;
    // The name and the format block of the media type belong to the caller, which is why both are
    // freed below.
    ASSERT_EQ(source->GetCurFile(&name, &mt), S_OK);
    EXPECT_EQ(path, name);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_Avi);
    CoTaskMemFree(name);
    FreeMediaType(mt);
    ComPtr<PullSink> sink;
    // 3000 is not a power of two and need not divide the file size, so block edges fall at uneven
    // offsets in the file.
    sink.Attach(PullSink::Create(3000, 3));
    ASSERT_EQ(graph.Add(source.Get(), L"File"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Puller"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.Get(), sink.Get()), S_OK);
    ASSERT_EQ(graph.RunToCompletion(10000), S_OK);
    std::vector<BYTE> file = ReadWholeFile(path);
    EXPECT_EQ(sink->BytesRead(), static_cast<LONGLONG>(file.size()));
    EXPECT_EQ(sink->Hash(), HashBytes(file.data(), file.size()));
}
