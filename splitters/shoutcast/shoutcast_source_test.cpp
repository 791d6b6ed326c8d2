// The Shoutcast source against a local ICY server: metadata removal and
// titles, redirects, the agent retry, refused streams and the queue cap.
#include "splitters/shoutcast/shoutcast_socket.h"

#include "splitters/shoutcast/shoutcast_source.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <mmreg.h>
#include <psapi.h>
#include <uuids.h>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/shoutcast/testing/icy_server.h"

using namespace vaz::dshow::testkit;
using testing_support::IcyServer;

namespace {
// The expected numbers in these tests belong to this fixture: 128 kbps, 44.1 kHz, stereo, about
// two seconds long.
std::vector<BYTE> Mp3Frames()
{
    return ReadWholeFile(FixturePath(L"frames.mp3"));
}

// A route that serves the fixture. By default it has no metadata interval and no titles; tests
// change single fields of the result to make a faulty or unusual server.
IcyServer::Route Radio(int metaInterval = 0, std::vector<std::string> titles = {})
{
    IcyServer::Route r;
    r.body = Mp3Frames();
    r.metaInterval = metaInterval;
    r.titles = std::move(titles);
    return r;
}

// Holds one filter outside any graph. A new filter starts with a count of 0, so the constructor's
// AddRef is the reference that the destructor gives back. The COM scope is declared first and
// therefore ends after the filter is released.
struct Source {
    ComScope com;
    CShoutcastSource* filter = nullptr;
    Source()
    {
        HRESULT hr = E_FAIL;
        filter = new CShoutcastSource(nullptr, &hr);
        filter->NonDelegatingAddRef();
    }
    ~Source() { filter->NonDelegatingRelease(); }
    HRESULT Load(const std::wstring& url) { return filter->Load(url.c_str(), nullptr); }
    std::wstring CurFile()
    {
        LPOLESTR name = nullptr;
        EXPECT_EQ(filter->GetCurFile(&name, nullptr), S_OK);
        std::wstring out = name ? name : L"";
        // GetCurFile hands over a COM allocation, so the string is copied and then freed here.
        CoTaskMemFree(name);
        return out;
    }
    std::wstring Title()
    {
        BSTR title = nullptr;
        EXPECT_EQ(filter->get_Title(&title), S_OK);
        std::wstring out = title ? title : L"";
        SysFreeString(title);
        return out;
    }
};

// Adds up payload sizes, for comparing what reached the sink with what the server was given.
long TotalBytes(const std::vector<SinkEvent>& samples)
{
    long n = 0;
    for (const SinkEvent& e : samples)
        n += e.size;
    return n;
}
}  // namespace

// Drives the socket directly, without a filter or threads, so that payload and titles can be
// checked after each read.
TEST(ShoutcastSocket, TakesOutMetadataAndKeepsTitles)
{
    IcyServer server;
    server.Add("/live", Radio(1000, {"First Song", "", "Second Song"}));
    AfxSocketInit();
    CShoutcastSocket socket;
    CUrl url;
    ASSERT_TRUE(url.CrackUrl(server.Url("/live").c_str()));
    CStringW redirected;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.ConnectTo(url, redirected));
    EXPECT_EQ(socket.m_bitRate, 128000);
    EXPECT_EQ(socket.m_sampleRate, 44100);
    EXPECT_EQ(socket.m_channels, 2);
    EXPECT_EQ(socket.m_metaInterval, 1000);
    std::vector<BYTE> payload;
    std::vector<std::wstring> titles;
    BYTE buf[5761];
    for (int n; (n = socket.Receive(buf, sizeof(buf))) > 0;) {
        payload.insert(payload.end(), buf, buf + n);
        // Records only changes, so several reads under one title make one entry, and a title
        // wrongly emptied by a zero-length block would show up as an entry of its own.
        if (titles.empty() || titles.back() != socket.m_title.GetString())
            titles.push_back(socket.m_title.GetString());
    }
    // Every MP3 byte, none of the metadata; a zero-length block keeps the title.
    EXPECT_EQ(payload, Mp3Frames());
    // The first read already reaches the first block.
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[0], L"First Song");
    EXPECT_EQ(titles[1], L"Second Song");
    // The server starts its title list again after the last entry, which brings the first title
    // back.
    EXPECT_EQ(titles[2], L"First Song");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), L""), 0);
    EXPECT_EQ(std::wstring(socket.m_url.GetString()), L"http://radio.test/");
}

// Checks that a wrong interval neither stops the reader nor makes it return more than the buffer
// holds. Exact payload is not compared, because audio is lost around the misplaced blocks.
TEST(ShoutcastSocket, SlippedMetadataIsRealignedWithinTheRead)
{
    // Blocks every 700 bytes while 1000 are announced: the title text turns up
    // inside a read and is found there; damaged blocks never crash the reader.
    IcyServer server;
    IcyServer::Route r = Radio(1000, {"Slipped"});
    r.slipEvery = 700;
    server.Add("/slip", r);
    AfxSocketInit();
    CShoutcastSocket socket;
    CUrl url;
    ASSERT_TRUE(url.CrackUrl(server.Url("/slip").c_str()));
    CStringW redirected;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.ConnectTo(url, redirected));
    BYTE buf[5761];
    long total = 0;
    bool sawTitle = false;
    for (int n; (n = socket.Receive(buf, sizeof(buf))) > 0;) {
        // Realigning moves bytes within the caller's buffer, so the count must stay within its
        // size.
        ASSERT_LE(n, int(sizeof(buf)));
        total += n;
        sawTitle = sawTitle || socket.m_title == L"Slipped";
    }
    EXPECT_TRUE(sawTitle);
    EXPECT_GT(total, 0);
    // Strictly less than the fixture: some audio goes with the blocks that were read at the wrong
    // place.
    EXPECT_LT(total, long(Mp3Frames().size()));
}

// Follows one stream from Load to its end through a real graph: address handling, media type, time
// stamps, title and progress.
TEST(ShoutcastSource, PlaysTheStreamTimedByItsBitRate)
{
    IcyServer server;
    server.Add("/live", Radio(4000, {"Night Show"}));
    Source source;
    // Without a scheme the address is taken as HTTP.
    ASSERT_EQ(source.Load(server.Url("/live", false)), S_OK);
    // The reported address carries the scheme that Load put in front.
    EXPECT_EQ(source.CurFile(), server.Url("/live"));
    // The pin of the first load is still there, so a second one is refused before it connects.
    EXPECT_EQ(source.Load(server.Url("/live")), VFW_E_ALREADY_CONNECTED);

    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ASSERT_EQ(graph.Add(source.filter, L"radio"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    ASSERT_EQ(graph.Add(sink, L"sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.filter, sink), S_OK);
    CMediaType mt = sink->ConnectedType();
    ASSERT_EQ(mt.subtype, FOURCCMap(WAVE_FORMAT_MPEGLAYER3));
    auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(mt.Format());
    EXPECT_EQ(wfx->nChannels, 2);
    EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
    // 128000 bits per second divided by 8.
    EXPECT_EQ(wfx->nAvgBytesPerSec, 16000u);
    EXPECT_EQ(wfx->nBlockAlign, 1);

    ASSERT_EQ(graph.Run(), S_OK);
    // The server ends the stream after two seconds: it plays out, then ends.
    ASSERT_TRUE(sink->WaitForEndOfStream(20000));
    const std::vector<SinkEvent> samples = sink->Samples();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(TotalBytes(samples), long(Mp3Frames().size()));
    EXPECT_EQ(samples[0].start, 0);
    // The queue is empty when the run starts, so the first sample comes out of the refill wait,
    // which marks it.
    EXPECT_TRUE(samples[0].discontinuity);
    REFERENCE_TIME expected = 0;
    for (const SinkEvent& e : samples) {
        EXPECT_EQ(e.start, expected);
        // The same sum as in ReceiveLoop, in bytes per second: 4000 bytes give 2500000 units. One
        // byte is exactly 625 units at this rate, so no rounding disturbs the exact comparison.
        expected += REFERENCE_TIME(e.size) * 10000000 / 16000;
        EXPECT_EQ(e.stop, expected);
    }
    EXPECT_EQ(source.Title(), L"Night Show");
    LONGLONG total = 0, current = 0;
    EXPECT_EQ(source.filter->QueryProgress(&total, &current), S_OK);
    EXPECT_EQ(total, 100);
    // Played out: the source waits for a refill that cannot come.
    EXPECT_EQ(current, 0);
    graph.Stop();
    sink->Release();
}

// Covers two ways in which the first request does not bring the stream: the server points
// elsewhere, or it drops the connection because of the agent header.
TEST(ShoutcastSource, FollowsARedirectAndRetriesWithoutAgent)
{
    IcyServer server;
    IcyServer::Route moved;
    moved.status = 302;
    // The port is known only at run time, so the target is put together here.
    moved.location = "http://127.0.0.1:" + std::to_string(server.Port()) + "/new";
    server.Add("/old", moved);
    server.Add("/new", Radio());
    IcyServer::Route picky = Radio();
    picky.resetAgents = true;
    server.Add("/picky", picky);

    Source redirected;
    ASSERT_EQ(redirected.Load(server.Url("/old")), S_OK);
    // The address after the redirect is reported, not the one that was loaded.
    EXPECT_EQ(redirected.CurFile(), server.Url("/new"));

    // A server that resets requests carrying an agent gets one without.
    Source retried;
    ASSERT_EQ(retried.Load(server.Url("/picky")), S_OK);
    bool plainRequest = false;
    // rfind with position 0 tests for a prefix. Both conditions must hold for the same request, so
    // a request without an agent for another path does not count.
    for (const std::string& r : server.Requests())
        plainRequest = plainRequest || (r.rfind("GET /picky", 0) == 0 && r.find("User-Agent") == std::string::npos);
    EXPECT_TRUE(plainRequest);
}

// Each address must fail in Load itself, since a stream accepted there would get a media type that
// its data does not match, or no data at all.
TEST(ShoutcastSource, RefusesStreamsItCannotPlay)
{
    IcyServer server;
    IcyServer::Route wrongRate = Radio();
    // The fixture's frames are 128 kbps, so synchronisation finds none of the announced rate.
    wrongRate.announcedKbps = 64;
    server.Add("/rate", wrongRate);
    IcyServer::Route noRate = Radio();
    noRate.announcedKbps = 0;
    server.Add("/norate", noRate);
    IcyServer::Route plain = Radio();
    plain.icy = false;
    server.Add("/plain", plain);
    IcyServer::Route noise = Radio();
    // An MP3 frame header begins with a byte of 0xFF, which this body does not contain.
    noise.body.assign(20000, 0x5A);
    server.Add("/noise", noise);
    IcyServer::Route cut = Radio();
    // One byte short of the four that a frame header takes.
    cut.body.resize(3);
    server.Add("/cut", cut);
    // A header without end, and one endless line: both are given up on.
    IcyServer::Route flood = Radio();
    // Each line is 113 bytes long, so 73 of them pass the limit of 8192 bytes for the response
    // header.
    flood.headerFlood = "icy-notice:" + std::string(100, 'x') + "\r\n";
    server.Add("/flood", flood);
    IcyServer::Route longLine = Radio();
    longLine.headerFlood = std::string(1000, 'y');
    server.Add("/longline", longLine);
    const std::wstring cases[] = {server.Url("/rate"),      server.Url("/norate"),       server.Url("/plain"),
                                  server.Url("/noise"),     server.Url("/cut"),          server.Url("/missing"),
                                  L"ftp://127.0.0.1/radio", L"http://127.0.0.1:1/closed", server.Url("/flood"),
                                  server.Url("/longline")};
    for (const std::wstring& url : cases) {
        // A new filter for each address keeps one case from affecting the next.
        Source source;
        EXPECT_EQ(source.Load(url), E_FAIL) << testing::PrintToString(std::string(url.begin(), url.end()));
        // The stream registers its pin while it is being constructed, so a count of 0 shows that
        // Load deleted it.
        EXPECT_EQ(source.filter->GetPinCount(), 0);
        LONGLONG total = 0, current = 0;
        // Without a pin there is no stream to ask for progress.
        EXPECT_EQ(source.filter->QueryProgress(&total, &current), E_UNEXPECTED);
    }
}

TEST(ShoutcastSource, AHugeMetadataIntervalTakesNoHugeBuffer)
{
    // Almost 2 GiB between blocks: the stream plays with the source's own read buffer.
    IcyServer server;
    // The interval is far longer than the fixture, so the stream ends before any metadata block is
    // due.
    server.Add("/huge", Radio(2000000000));
    Source source;
    ASSERT_EQ(source.Load(server.Url("/huge")), S_OK);
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ASSERT_EQ(graph.Add(source.filter, L"radio"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    ASSERT_EQ(graph.Add(sink, L"sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.filter, sink), S_OK);
    PROCESS_MEMORY_COUNTERS before = {sizeof(before)}, after = {sizeof(after)};
    // Taken after loading and connecting, so that only memory used by the run counts, which is
    // when ReceiveLoop allocates its read buffer.
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
    ASSERT_EQ(graph.Run(), S_OK);
    ASSERT_TRUE(sink->WaitForEndOfStream(20000));
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
    EXPECT_EQ(TotalBytes(sink->Samples()), long(Mp3Frames().size()));
    // The peak is compared because it also keeps a buffer that was already freed by the time of
    // the second reading. The limit is 256 MiB, far below the announced interval.
    EXPECT_LT(after.PeakPagefileUsage - before.PeakPagefileUsage, SIZE_T(256) << 20);
    graph.Stop();
    sink->Release();
}

// Checks the queue cap from the server's side, by watching how fast the count of sent bytes grows
// while the sink is slow.
TEST(ShoutcastSource, StopsReadingWhileNothingIsTakenOff)
{
    IcyServer server;
    IcyServer::Route endless = Radio();
    endless.endless = true;
    server.Add("/endless", endless);
    Source source;
    ASSERT_EQ(source.Load(server.Url("/endless")), S_OK);
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ASSERT_EQ(graph.Add(source.filter, L"radio"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    // Half a second for each sample lets the sink take about two a second, or some 11500 bytes,
    // while the server can send much faster.
    sink->SetReceiveDelay(500);
    ASSERT_EQ(graph.Add(sink, L"sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.filter, sink), S_OK);
    ASSERT_EQ(graph.Run(), S_OK);
    // Reading comes to rest once the queue (30 s of 128 kbps audio) and the
    // sockets' buffers are full; the host sizes those, so no total is fixed.
    // From then on only what the slow sink takes off is read again.
    long long sent = server.BytesSent();
    bool rested = false;
    for (int waited = 0; waited < 30 && !rested; waited++) {
        Sleep(1000);
        const long long now = server.BytesSent();
        // 480000 bytes are 30 s at 16000 bytes per second, so a pause before the queue can be full
        // does not count as rest. Growth below 256 KiB in one second leaves ample room for what
        // the sink takes off.
        rested = now > 480000 && now - sent < 256 * 1024;
        sent = now;
    }
    EXPECT_TRUE(rested) << sent << " bytes sent";
    graph.Stop();
    sink->Release();
}

// Puts a real decoder behind the pin, which must accept the layer-3 format block from GetMediaType
// and the packets, although these are cut without regard to frame borders. The final limit is
// 264600 bytes, or 1.5 s of the 2 s of PCM.
TEST(ShoutcastSource, WineMp3DecoderPlaysTheStreamToTheEnd)
{
    const CLSID wineMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
    IcyServer server;
    server.Add("/live", Radio(8192, {"Decoded"}));
    Source source;
    ASSERT_EQ(source.Load(server.Url("/live")), S_OK);
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(CoCreateInstance(wineMp3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&decoder)), S_OK);
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ASSERT_EQ(graph.Add(source.filter, L"radio"), S_OK);
    ASSERT_EQ(graph.Add(decoder.Get(), L"mp3"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    ASSERT_EQ(graph.Add(sink, L"sink"), S_OK);
    // Upstream first: the decoder's output format depends on the input type it has been given.
    ASSERT_EQ(graph.ConnectDirect(source.filter, decoder.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(decoder.Get(), sink), S_OK);
    ASSERT_EQ(graph.Run(), S_OK);
    EXPECT_TRUE(sink->WaitForEndOfStream(20000));
    // Two seconds of 44.1 kHz stereo 16-bit PCM, less the decoder's delay.
    EXPECT_GT(TotalBytes(sink->Samples()), 44100 * 4 * 3 / 2);
    graph.Stop();
    sink->Release();
}
