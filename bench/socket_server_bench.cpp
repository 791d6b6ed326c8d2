// The XML socket server on 127.0.0.1 under 16 loopback clients: element
// throughput, connect latency, whether pooled contexts and socket objects are
// allocated again once warmed up, and how long the thread pool takes to stop.
// Allocations are counted by replacing the global operator new, and blocks of
// exactly the size of a context or socket object stand for those.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "bench/bench_util.h"
#include "framework/net/acceptor.h"
#include "framework/net/blocking_socket.h"
#include "framework/net/xml_server_socket.h"

#include <psapi.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace KW::System;
using namespace KW::System::Net;

namespace {

// Raised on the server's threads and read by the benchmark thread. RunBenchmark subtracts two
// readings, so the warm-up's elements drop out of the throughput.
std::atomic<long long> g_elements{0};
constexpr char kAck[] = "<ack/>";
// sizeof counts the terminating null, so 7 - 1 leaves the 6 characters that go over the wire.
// RoundTrip waits for exactly this many bytes.
constexpr int kAckLength = sizeof(kAck) - 1;

// Counts every element but answers only "sync", so a batch of 50 elements costs one reply. The
// count goes up before the reply is sent: once a client has its reply, the element that asked for
// it is already in g_elements.
class BenchSocket : public XMLServerSocket<8192> {
public:
    void OnXML(const XMLElement& element) override
    {
        ++g_elements;
        if (element.name == "sync")
            Send(kAck, kAckLength);
    }
};

// The overlay link server's sizes, on an ephemeral port.
class BenchServer : public Acceptor<BenchSocket> {
public:
    BenchServer() : Acceptor<BenchSocket>(0, htonl(INADDR_LOOPBACK), 10, 10, 1000, 1000, 1000, 1000, 1000, 1000, 0, 0)
    {}
};

// ---- allocation counting

enum Watched { kReadWriteContext, kAcceptContext, kDisconnectContext, kSocketObject, kWatchedCount };
// Indexed by Watched, so the order here must follow the enum. A size that appeared twice would
// count one block under both entries, since CountedAllocate doesn't stop at the first match.
constexpr std::size_t kWatchedSize[kWatchedCount] = {sizeof(IOReadContext), sizeof(IOAcceptContext),
                                                     sizeof(IODisconnectContext), sizeof(BenchSocket)};
// Only the read context's size is in the table. Write contexts are counted through it, and would
// go unnoticed if the two sizes ever differed.
static_assert(sizeof(IOReadContext) == sizeof(IOWriteContext), "one block size for both buffer contexts");

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_watched[kWatchedCount];

// Every replaced operator new ends here. It must take its memory from malloc and use nothing that
// calls operator new, or it would recurse. Returns null on failure and leaves it to the caller to
// throw or pass that on.
void* CountedAllocate(std::size_t n) noexcept
{
    // Relaxed order is enough because the counters are plain tallies and no other data is
    // published through them.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    for (int i = 0; i < kWatchedCount; ++i)
        if (n == kWatchedSize[i])
            g_watched[i].fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing operator new would take for exhausted memory;
    // asking for 1 byte avoids that.
    return std::malloc(n ? n : 1);
}

// A reading of the process-wide counters. Two readings and Since give what one phase cost,
// including whatever the client side of this same process allocated.
struct Counts {
    long long all = 0;
    long long watched[kWatchedCount] = {};
    double privateBytes = 0;

    // Each counter is loaded on its own, so the reading is only consistent while the traffic is
    // quiet. RunBenchmark takes it when the clients are waiting at an event or already gone.
    static Counts Now()
    {
        Counts c;
        c.all = g_allocations.load();
        for (int i = 0; i < kWatchedCount; ++i)
            c.watched[i] = g_watched[i].load();
        // PrivateUsage exists only in the extended structure; cb tells the call which of the two
        // it was given. If the call fails, privateBytes stays 0.
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof(memory);
        if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                 sizeof(memory)))
            c.privateBytes = double(memory.PrivateUsage);
        return c;
    }

    Counts Since(const Counts& before) const
    {
        Counts d;
        d.all = all - before.all;
        for (int i = 0; i < kWatchedCount; ++i)
            d.watched[i] = watched[i] - before.watched[i];
        // Held as a double, so a phase that gives memory back shows as a negative growth.
        d.privateBytes = privateBytes - before.privateBytes;
        return d;
    }
};

// ---- loopback clients

constexpr int kClients = 16;
constexpr int kElementsPerBatch = 50;  // the last one asks for the reply
// Includes the batch that times the first reply, so RunClient's warm-up loop sends 9 more.
constexpr int kWarmupBatches = 10;
constexpr int kSteadyBatches = 60;
constexpr int kChurnConnections = 200;
// Bounds every wait between the phases, so a thread that never reports can't hang the run for
// good.
constexpr DWORD kPhaseWaitMs = 30000;

// 49 numbered elements and one "sync", which makes kElementsPerBatch. RoundTrip depends on there
// being exactly one "sync" in the text.
std::string MakeBatch()
{
    std::string text;
    for (int i = 0; i + 1 < kElementsPerBatch; ++i)
        text += bench::Format("<m i=\"%d\" v=\"abc\"/>", i);
    return text + "<sync/>";
}

bool ConnectClient(BlockingSocket& s, unsigned short port)
{
    if (!s.Create() || !s.Connect("127.0.0.1", port, 3000))
        return false;
    // Without a receive timeout, a reply that never comes would block RoundTrip forever; after 5
    // seconds Receive fails and the client counts as not completed.
    DWORD timeout = 5000;
    BOOL noDelay = TRUE;
    setsockopt(s.GetHandle(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
    // Turns off Nagle's algorithm, which could hold back a small segment until earlier data is
    // acknowledged and so add its delay to the measured times.
    setsockopt(s.GetHandle(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
    return true;
}

// Sends the text and reads the one reply it asks for.
bool RoundTrip(BlockingSocket& s, const std::string& text)
{
    // A send may take only part of the text, so the rest is offered again from where it stopped.
    for (size_t sent = 0; sent < text.size();) {
        const int n = s.Send(text.data() + sent, int(text.size() - sent));
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    char reply[kAckLength];
    // TCP keeps no message boundaries, so the 6 bytes may arrive in pieces. Only their number is
    // checked. A text with two "sync" elements would leave 6 bytes behind, and the next call would
    // take them for its own reply.
    for (int got = 0; got < kAckLength;) {
        const int n = s.Receive(reply + got, kAckLength - got);
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

// The gates that keep the clients in step with RunBenchmark. The events are manual-reset, so one
// SetEvent lets all 16 clients through, including one that arrives late. The clients hold a
// reference to this object, so they must be joined before it goes.
struct Phases {
    unsigned short port = 0;
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE steady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> warmed{0};
    std::atomic<int> finished{0};
    ~Phases()
    {
        CloseHandle(start);
        CloseHandle(steady);
        CloseHandle(release);
    }
};

// -1 marks a step that was not reached; RunBenchmark leaves those out of the latency figures.
struct ClientResult {
    double connectMs = -1;
    double firstReplyMs = -1;
    bool ok = false;
};

// One client's whole life: connect, warm up, send the steady batches, then hold the connection
// until released. After a failure it skips the remaining traffic but still passes each gate.
void RunClient(Phases& phases, const std::string& batch, ClientResult& result)
{
    BlockingSocket s;
    WaitForSingleObject(phases.start, kPhaseWaitMs);
    // Started after the gate, so creating the thread isn't part of the latency. Both times run
    // from here, so firstReplyMs includes the connect.
    bench::Stopwatch clock;
    bool ok = ConnectClient(s, phases.port);
    result.connectMs = ok ? clock.Ms() : -1;
    ok = ok && RoundTrip(s, batch);
    result.firstReplyMs = ok ? clock.Ms() : -1;
    for (int i = 1; ok && i < kWarmupBatches; ++i)
        ok = RoundTrip(s, batch);
    // Raised for failed clients too; otherwise RunBenchmark would sit out its full wait for a
    // count that can't be reached.
    ++phases.warmed;
    WaitForSingleObject(phases.steady, kPhaseWaitMs);
    for (int i = 0; ok && i < kSteadyBatches; ++i)
        ok = RoundTrip(s, batch);
    ++phases.finished;
    // Staying connected until released keeps the disconnects out of the steady phase's counts.
    WaitForSingleObject(phases.release, kPhaseWaitMs);
    result.ok = ok;
    s.Close();
}

std::string Blocks(long long count)
{
    return bench::Format("%lld new blocks", count);
}

// ---- thread pool stop

class PlainPool : public Threading::ThreadPool {
public:
    static constexpr ULONG_PTR kStuckKey = 1;
    static constexpr DWORD kStuckMs = 10000;
    using ThreadPool::ThreadPool;
    void OnCompletion(bool, DWORD, ULONG_PTR key, OVERLAPPED*, Runner*) override
    {
        if (key == kStuckKey) {
            // Set before the sleep, so TimePoolStop knows a runner is inside the handler before it
            // starts the clock.
            stuck = true;
            Sleep(kStuckMs);
        }
    }
    std::atomic<bool> stuck{false};
};

// Milliseconds Stop takes for a pool of default size, optionally with one
// runner caught in a handler that outlasts the stop's bound.
double TimePoolStop(bool oneStuck, int* runners)
{
    PlainPool pool(0);
    pool.Start();
    *runners = pool.GetThreadCount();
    if (oneStuck) {
        PostQueuedCompletionStatus(pool.GetCompletionPort(), 0, PlainPool::kStuckKey, nullptr);
        bench::WaitUntil([&] { return pool.stuck.load(); }, 2000);
    }
    Sleep(50);
    bench::Stopwatch clock;
    pool.Stop();
    return clock.Ms();
}

// The order matters: the steady phase warms the pools that the churn phase expects to reuse, and
// the server is stopped last, under load. The plain thread pools are timed only after the server's
// table is printed.
int RunBenchmark()
{
    BenchServer server;
    server.Start();
    Phases phases;
    phases.port = server.GetListeningPort();
    if (phases.port == 0)
        return bench::CannotRun("the server has no listening port");
    const bool acceptsReady =
        bench::WaitUntil([&] { return server.GetPostedAccepts() == server.GetAcceptCount(); }, 2000);
    // Read before any client starts, since a connection uses up a posted accept.
    const int postedIdle = server.GetPostedAccepts();

    // Steady phase: all clients connect at once, warm up, then send while counted.
    const std::string batch = MakeBatch();
    // Sized up front because each thread keeps a reference to its own element; growing the vector
    // later would leave those dangling.
    std::vector<ClientResult> results(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back(RunClient, std::ref(phases), std::cref(batch), std::ref(results[size_t(i)]));
    SetEvent(phases.start);
    bench::WaitUntil([&] { return phases.warmed.load() == kClients; }, kPhaseWaitMs);
    // All clients that warmed up are now waiting for the steady event, so their warm-up
    // allocations fall before this reading.
    const Counts before = Counts::Now();
    const long long elementsBefore = g_elements.load();
    bench::Stopwatch steadyClock;
    SetEvent(phases.steady);
    bench::WaitUntil([&] { return phases.finished.load() == kClients; }, kPhaseWaitMs);
    const double steadyMs = steadyClock.Ms();
    // Taken before the release event, while the connections are still open. If every client
    // completes, elements comes to 16 x 60 x 50 = 48000.
    const Counts steady = Counts::Now().Since(before);
    const long long elements = g_elements.load() - elementsBefore;
    SetEvent(phases.release);
    // Joining also makes the results readable without a lock.
    for (std::thread& t : clients)
        t.join();
    int clientsOk = 0;
    std::vector<double> connectMs, firstReplyMs;
    for (const ClientResult& r : results) {
        clientsOk += r.ok ? 1 : 0;
        if (r.connectMs >= 0)
            connectMs.push_back(r.connectMs);
        if (r.firstReplyMs >= 0)
            firstReplyMs.push_back(r.firstReplyMs);
    }
    if (clientsOk == 0)
        return bench::CannotRun("no client completed its exchange");
    bench::WaitUntil([&] { return server.GetConnectedCount() == 0; }, 5000);

    // Churn phase: one connection after another, each with one exchange.
    const std::string shortExchange = "<m i=\"1\"/><sync/>";
    const Counts churnStart = Counts::Now();
    int churned = 0;
    for (int i = 0; i < kChurnConnections; ++i) {
        BlockingSocket s;
        if (ConnectClient(s, phases.port) && RoundTrip(s, shortExchange))
            ++churned;
        s.Close();
        // Waiting for the server to drop the connection lets its socket object go back before the
        // next client needs one; overlapping connections could call for more objects than the
        // phase means to test.
        bench::WaitUntil([&] { return server.GetConnectedCount() == 0; }, 2000);
    }
    Sleep(100);  // the last disconnects complete
    const Counts churn = Counts::Now().Since(churnStart);

    // Stop with every client still connected.
    std::vector<BlockingSocket> idle(kClients);
    for (BlockingSocket& s : idle)
        ConnectClient(s, phases.port);
    bench::WaitUntil([&] { return server.GetConnectedCount() == size_t(kClients); }, 5000);
    // The connects above aren't checked, so the table shows the number really connected when Stop
    // was called.
    const size_t connectedAtStop = server.GetConnectedCount();
    bench::Stopwatch stopClock;
    // Called before the clients close, so the time covers the server ending live connections
    // itself.
    server.Stop();
    const double serverStopMs = stopClock.Ms();
    for (BlockingSocket& s : idle)
        s.Close();

    const double rate = steadyMs > 0 ? double(elements) * 1000.0 / steadyMs : 0;
    bench::Table net(bench::Format("Socket server: %d loopback clients, %d elements each, %d runners", kClients,
                                   (kWarmupBatches + kSteadyBatches) * kElementsPerBatch, server.GetThreadCount()));
    net.Row("clients completed", bench::Format("%d of %d", clientsOk, kClients), "all",
            bench::Verdict(clientsOk == kClients));
    net.Row("accepts posted while idle", bench::Format("%d", postedIdle), bench::Format("%d", server.GetAcceptCount()),
            bench::Verdict(acceptsReady));
    net.Row("connect latency (min/median/max)", bench::Spread(connectMs), "no wait for a thread");
    net.Row("connect to first reply (min/median/max)", bench::Spread(firstReplyMs), "no wait for a thread");
    net.Row("steady phase elements", bench::Format("%lld in %.0f ms", elements, steadyMs));
    net.Row("steady phase throughput", bench::Format("%.0f elements/s", rate));
    // A pool grows only while more contexts are in flight at once than ever before:
    // per client one receive being handed over, the next one posted and one reply.
    net.Row(
        "read/write contexts, steady phase",
        bench::Format("%lld new blocks for %d replies", steady.watched[kReadWriteContext], kClients * kSteadyBatches),
        bench::Format("none per operation (<= %d in flight)", 3 * kClients),
        bench::Verdict(steady.watched[kReadWriteContext] <= 3 * kClients));
    // Every client connected during warm-up, so no connection, and no new socket object, is due in
    // this phase.
    net.Row("socket objects, steady phase", Blocks(steady.watched[kSocketObject]), "0",
            bench::Verdict(steady.watched[kSocketObject] == 0));
    net.Row(
        "all heap allocations, steady phase",
        bench::Format("%lld (%.2f per element)", steady.all, elements ? double(steady.all) / double(elements) : 0.0));
    net.Row("private bytes growth, steady phase", bench::Format("%.0f KB", steady.privateBytes / 1024.0));
    net.Row("connections churned", bench::Format("%d of %d", churned, kChurnConnections), "all",
            bench::Verdict(churned == kChurnConnections));
    net.Row("socket objects, churn", Blocks(churn.watched[kSocketObject]), "0",
            bench::Verdict(churn.watched[kSocketObject] == 0));
    net.Row("accept/disconnect contexts, churn",
            Blocks(churn.watched[kAcceptContext] + churn.watched[kDisconnectContext]), "0",
            bench::Verdict(churn.watched[kAcceptContext] + churn.watched[kDisconnectContext] == 0));
    net.Row("all heap allocations per connection, churn",
            bench::Format("%.2f", churned ? double(churn.all) / churned : 0.0));
    net.Row("socket handles reused after disconnect",
            server.ReusesHandles() ? bench::Format("yes, %zu idle in the pool", server.GetSocketPool().Count())
                                   : std::string("no: this system's disconnected handles do not accept again"),
            "reused", server.ReusesHandles() ? "met" : "MISSED (platform)");
    net.Print();

    int runners = 0, stuckRunners = 0;
    const double idleStopMs = TimePoolStop(false, &runners);
    const double stuckStopMs = TimePoolStop(true, &stuckRunners);
    const double perRunnerBound = Threading::ThreadPool::kRunnerStopMilliseconds;
    bench::Table pool("Thread pool stop");
    pool.Row(bench::Format("socket server, %zu clients connected", connectedAtStop),
             bench::Format("%.1f ms", serverStopMs),
             bench::Format("<= %.0f ms per runner + 2 x 3000 ms waits", perRunnerBound),
             bench::Verdict(serverStopMs <= perRunnerBound * server.GetThreadCount() + 6000));
    pool.Row(bench::Format("%d idle runners", runners), bench::Format("%.1f ms", idleStopMs),
             bench::Format("<= %.0f ms per runner", perRunnerBound),
             bench::Verdict(idleStopMs <= perRunnerBound * runners));
    pool.Row(bench::Format("%d runners, one stuck for %lu ms", stuckRunners, PlainPool::kStuckMs),
             bench::Format("%.1f ms", stuckStopMs), bench::Format("<= %.0f ms per runner", perRunnerBound),
             bench::Verdict(stuckStopMs <= perRunnerBound * stuckRunners));
    pool.Print();
    return 0;
}

}  // namespace

// Replaces the operator for the whole program, which is how the server's own allocations are seen.
void* operator new(std::size_t n)
{
    if (void* p = CountedAllocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    // Forwards to the single-object form, so an array is counted once.
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return CountedAllocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return CountedAllocate(n);
}
void operator delete(void* p) noexcept
{
    // Memory from CountedAllocate comes from malloc, so every form of delete must hand it to free;
    // leaving one at its default could pair the wrong allocator.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    // Called by the language only when a constructor throws during a nothrow new.
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

int main()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return bench::CannotRun("WSAStartup failed");
    int rc = 0;
    try {
        rc = RunBenchmark();
    } catch (const char* error) {
        rc = bench::CannotRun(error);
    }
    // RunBenchmark has returned by now, so its server and client sockets are destroyed while
    // Winsock is still up.
    WSACleanup();
    return rc;
}
