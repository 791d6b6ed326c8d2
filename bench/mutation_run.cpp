// Feeds seeded damaged copies of one clip per container (truncations, byte flips, bursts)
// through the container's source filter in a real graph and counts how each copy ended:
// played (to its end of stream), refused (an error at open or during the run), crashed or
// hung. Each copy runs in a worker process, so a crash or a hang costs that copy only.
//
//   mutation_run.exe [--cases N] [--parser-cases N] [--seed S] [--only NAME] [--limit-ms T]
//   mutation_run.exe --list                 the name of every container and parser, one a line
//   mutation_run.exe --replay NAME SEED     one copy outside a worker, kept as a file
//
// Beside the containers, the built-in video decoder's parsers take damaged MPEG-2 and H.264
// elementary streams ("m2v", "h264"): they report played, or crashed. Every other input the
// player is handed (mutation_parsers.h) goes through the program's own reader: "played" is
// read, "refused" refused; text formats also get token-level changes (deep nesting, huge
// numbers, long lines). --parser-cases sets their count apart from the containers'.
// The exit code is 1 when any copy crashed or hung; every such seed is printed.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/mutation_parsers.h"
#include "player/app/testing/program_folder.h"
#include "player/filters/video/bitstream_reader.h"
#include "player/filters/video/h264_headers.h"
#include "player/filters/video/h264_slice.h"
#include "player/filters/video/mpeg2_headers.h"
#include "splitters/asf/asf_splitter.h"
#include "splitters/avi/avi_splitter.h"
#include "splitters/flv/flv_splitter.h"
#include "splitters/matroska/matroska_splitter.h"
#include "splitters/mp4/mp4_splitter.h"
#include "splitters/mpeg/mpeg_splitter.h"
#include "splitters/ogg/ogg_splitter.h"
#include "splitters/testing/temp_dir.h"

// After the splitters' headers: the SDK's dshow.h bans the string functions they use.
#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

using namespace vaz::dshow::testkit;
using Bytes = std::vector<BYTE>;

namespace {

struct Container {
    const char* name;
    const wchar_t* fixture;
    std::function<CBaseSplitterFilter*()> make;  // a source filter, or none for a bitstream
    std::function<void(const Bytes&)> parse;     // the decoder's parsers over a bitstream
    const mutation::Parser* parser = nullptr;    // or one of the other inputs
};

// The picture parser over each picture of an MPEG-2 stream, the sequence carried over.
void ParseMpeg2Stream(const Bytes& es)
{
    Mpeg2Sequence seq;
    size_t from = 0;
    while (from < es.size()) {
        size_t next = es.size();
        for (size_t p = FindStartCode(es.data(), es.size(), from + 4); p + 4 <= es.size();
             p = FindStartCode(es.data(), es.size(), p + 4))
            if (es[p + 3] == 0x00) {
                next = p;
                break;
            }
        Mpeg2Picture pic;
        ParseMpeg2Picture(es.data() + from, next - from, seq, pic);
        from = next;
    }
}

// The parameter set, SEI and slice header parsers over each NAL unit of an H.264 stream.
void ParseH264Stream(const Bytes& es)
{
    static H264Sps sps[32];
    static H264Pps pps[256];
    bool spsValid[32] = {}, ppsValid[256] = {};
    for (size_t p = FindStartCode(es.data(), es.size(), 0); p + 4 <= es.size();) {
        const size_t next = FindStartCode(es.data(), es.size(), p + 4);
        const uint8_t header = es[p + 3];
        Rbsp r;
        r.Assign(es.data() + p + 4, next - p - 4);
        const int type = header & 31;
        if (type == 7) {
            H264Sps s;
            if (ParseH264Sps(r.bytes.data(), r.bytes.size(), s) && s.id >= 0 && s.id < 32)
                sps[s.id] = s, spsValid[s.id] = true;
        } else if (type == 8) {
            H264Pps q;
            if (ParseH264Pps(r.bytes.data(), r.bytes.size(), sps, q) && q.id >= 0 && q.id < 256)
                pps[q.id] = q, ppsValid[q.id] = true;
        } else if (type == 6) {
            H264SeiPicStruct(r.bytes.data(), r.bytes.size(), sps[0]);
        } else if (type == 1 || type == 5) {
            H264Slice slice;
            ParseH264SliceHeader(r.bytes.data(), r.bytes.size(), type, header >> 5, sps, pps, spsValid, ppsValid,
                                 slice);
        }
        p = next;
    }
}

template <class S>
std::function<CBaseSplitterFilter*()> Make()
{
    return [] {
        HRESULT hr = S_OK;
        return static_cast<CBaseSplitterFilter*>(new S(nullptr, &hr));
    };
}

const std::vector<Container>& Containers()
{
    static const std::vector<Container> all = {
        {"avi", L"clip.avi", Make<CAviSourceFilter>(), nullptr},
        {"mkv", L"clip.mkv", Make<CMatroskaSourceFilter>(), nullptr},
        {"mp4", L"clip.mp4", Make<CMP4SourceFilter>(), nullptr},
        {"ps", L"clip.mpg", Make<CMpegSourceFilter>(), nullptr},
        {"ts", L"clip.ts", Make<CMpegSourceFilter>(), nullptr},
        {"ogg", L"clip.ogg", Make<COggSource>(), nullptr},
        {"flv", L"clip.flv", Make<CFLVSourceFilter>(), nullptr},
        {"asf", L"clip.wmv", Make<CASFSourceFilter>(), nullptr},
        {"m2v", L"video_decoder\\mpeg2_clip.m2v", nullptr, ParseMpeg2Stream},
        {"h264", L"video_decoder\\h264_clip.h264", nullptr, ParseH264Stream},
    };
    static const std::vector<Container> withParsers = [] {
        std::vector<Container> list = all;
        for (const mutation::Parser& p : mutation::Parsers())
            list.push_back({p.name, nullptr, nullptr, nullptr, &p});
        return list;
    }();
    return withParsers;
}

const Container* FindContainer(const std::string& name)
{
    for (const Container& c : Containers())
        if (name == c.name)
            return &c;
    return nullptr;
}

// The damaged copy of one seed: a cut, one to four flipped bytes, or a burst of noise or zeros.
Bytes Mutate(const Bytes& clean, uint64_t seed)
{
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
    Bytes b = clean;
    if (b.size() < 16)
        return b;
    auto at = [&](size_t n) { return size_t(rng() % n); };
    switch (seed % 3) {
    case 0: b.resize(16 + at(b.size() - 16)); break;
    case 1:
        for (int i = 0, n = 1 + int(rng() % 4); i < n; i++)
            b[at(b.size())] ^= BYTE(1 + rng() % 255);
        break;
    default: {
        const size_t len = std::min(b.size(), size_t(8) << (rng() % 10));
        const size_t from = at(b.size() - len + 1);
        const bool zeros = rng() & 1;
        for (size_t i = from; i < from + len; i++)
            b[i] = zeros ? 0 : BYTE(rng());
        break;
    }
    }
    return b;
}

// Text formats take token-level changes on half of the seeds.
Bytes MutateFor(const Container& c, const Bytes& clean, uint64_t seed)
{
    if (c.parser && c.parser->text && seed % 6 >= 3)
        return mutation::MutateTokens(clean, seed);
    return Mutate(clean, seed);
}

// The run works in a program folder of its own, away from the build's fixtures: the
// first process names their folder to the copy it starts, and the workers inherit it.
const wchar_t kFixturesVariable[] = L"VAZ_MUTATION_FIXTURES";

Bytes CleanInput(const Container& c)
{
    if (c.parser)
        return c.parser->clean();
    wchar_t folder[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(kFixturesVariable, folder, MAX_PATH);
    return ReadWholeFile(n && n < MAX_PATH ? std::wstring(folder) + L"\\" + c.fixture : FixturePath(c.fixture));
}

// The play view's workers write settings, the autosaved playlist and the media databases
// into their program folder: the whole run goes to a copy of the build's program folder
// (this program beside it), so the build's stays as the build made it.
int RunInProgramFolder()
{
    AppTest::ProgramFolder folder(L"mutation_run");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring copy = (folder.Folder() / std::filesystem::path(self).filename()).wstring();
    if (!CreateHardLinkW(copy.c_str(), self, nullptr) && !CopyFileW(self, copy.c_str(), FALSE)) {
        fprintf(stderr, "cannot place the run in its program folder (%lu)\n", GetLastError());
        return 2;
    }
    SetEnvironmentVariableW(kFixturesVariable, FixtureDir().c_str());
    const wchar_t* rest = GetCommandLineW();
    // The arguments after the program's own name, as they were given.
    if (*rest == L'"') {
        rest = wcschr(rest + 1, L'"');
        rest = rest ? rest + 1 : L"";
    } else {
        while (*rest && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    std::wstring cmd = L"\"" + copy + L"\"" + rest;
    STARTUPINFOW si = {sizeof(si)};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(copy.c_str(), cmd.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        folder.Folder().c_str(), &si, &pi)) {
        fprintf(stderr, "cannot start the run in its program folder (%lu)\n", GetLastError());
        return 2;
    }
    // The run and its workers end with this process.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
        AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (job)
        CloseHandle(job);
    return int(code);
}

// A damaged copy, written as one made an hour ago: no one is writing it any more.
bool WriteCopy(const std::wstring& path, const Bytes& bytes)
{
    return testing_support::WriteBytes(path, bytes) && testing_support::Backdate(path);
}

enum class Outcome { Played, Refused, Crashed, Hung };
const char* OutcomeName(Outcome o)
{
    static const char* names[] = {"played", "refused", "crashed", "hung"};
    return names[int(o)];
}

// Opens, connects and runs one copy; Hung when the run does not end in time.
Outcome RunCopy(const Container& c, const std::wstring& path, DWORD limitMs)
{
    if (c.parser)
        return c.parser->read(path) ? Outcome::Played : Outcome::Refused;
    if (c.parse) {
        c.parse(ReadWholeFile(path));
        return Outcome::Played;
    }
    ComScope com;
    CBaseSplitterFilter* filter = c.make();
    filter->NonDelegatingAddRef();
    Outcome result = Outcome::Refused;
    {
        Graph graph;
        std::vector<RecordingSink*> sinks;
        IBaseFilter* base = static_cast<IBaseFilter*>(filter);
        IFileSourceFilter* source = nullptr;
        bool ready = graph.Create() == S_OK &&
                     SUCCEEDED(base->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source)));
        ready = ready && SUCCEEDED(source->Load(path.c_str(), nullptr)) && graph.Add(base, L"splitter") == S_OK;
        if (source)
            source->Release();
        for (size_t i = 0; ready && i < filter->OutputPinCount(); ++i) {
            sinks.push_back(RecordingSink::Create());
            const std::wstring name = L"sink " + std::to_wstring(i);
            ready = graph.Add(sinks.back(), name.c_str()) == S_OK && graph.ConnectDirect(base, sinks.back()) == S_OK;
        }
        if (ready && !sinks.empty()) {
            long code = 0;
            const HRESULT hr = graph.RunToCompletion(limitMs, &code);
            if (hr == E_ABORT)
                result = Outcome::Hung;
            else if (hr == S_OK && code == EC_COMPLETE)
                result = Outcome::Played;
        }
        graph.Stop();
        for (RecordingSink* s : sinks)
            s->Release();
    }
    filter->NonDelegatingRelease();
    return result;
}

std::wstring CopyPath(const Container& c)
{
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    if (c.parser) {
        // A folder per worker: some inputs come with files beside them.
        const std::wstring folder = std::wstring(dir) + L"vaz_mutation_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        return folder + L"\\" + c.parser->fileName;
    }
    const std::wstring fixture = c.fixture;
    return std::wstring(dir) + L"vaz_mutation_" + std::to_wstring(GetCurrentProcessId()) +
           fixture.substr(fixture.find_last_of(L'.'));
}

// Worker: the copies of seeds first..first+count-1, one line before and after each.
int Worker(const Container& c, uint64_t first, uint64_t count, DWORD limitMs)
{
    // A crash ends the worker at once: Wine would start its debugger and wait.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
        TerminateProcess(GetCurrentProcess(), 3);
        return EXCEPTION_EXECUTE_HANDLER;
    });
    std::set_terminate([] { TerminateProcess(GetCurrentProcess(), 3); });
    if (c.parser)
        mutation::PrepareWorker();
    const Bytes clean = CleanInput(c);
    if (clean.empty()) {
        printf("missing\n");
        return 2;
    }
    const std::wstring path = CopyPath(c);
    for (uint64_t seed = first; seed < first + count; seed++) {
        printf("begin %llu\n", (unsigned long long)seed);
        fflush(stdout);
        WriteCopy(path, MutateFor(c, clean, seed));
        const Outcome o = RunCopy(c, path, limitMs);
        printf("end %llu %s\n", (unsigned long long)seed, OutcomeName(o));
        fflush(stdout);
    }
    DeleteFileW(path.c_str());
    if (c.parser) {
        mutation::EndWorker();
        // The worker's folder and what the readers left in it.
        const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
        SHFILEOPSTRUCTW remove = {};
        const std::wstring from = folder + L'\0';
        remove.wFunc = FO_DELETE;
        remove.pFrom = from.c_str();
        remove.fFlags = FOF_NO_UI;
        SHFileOperationW(&remove);
    }
    return 0;
}

// The worker's progress as its lines tell it.
struct Progress {
    CRITICAL_SECTION lock;
    uint64_t current = 0;
    bool inCase = false;
    DWORD caseStart = 0;
    std::map<uint64_t, Outcome> ended;
    bool missing = false;
};

struct Reader {
    HANDLE pipe;
    Progress* progress;
};

DWORD WINAPI ReadLines(void* arg)
{
    auto* r = static_cast<Reader*>(arg);
    std::string line;
    char buf[512];
    DWORD got = 0;
    while (ReadFile(r->pipe, buf, sizeof(buf), &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; i++) {
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            unsigned long long seed = 0;
            char what[32] = {};
            EnterCriticalSection(&r->progress->lock);
            if (sscanf(line.c_str(), "begin %llu", &seed) == 1) {
                r->progress->current = seed;
                r->progress->inCase = true;
                r->progress->caseStart = GetTickCount();
            } else if (sscanf(line.c_str(), "end %llu %31s", &seed, what) == 2) {
                r->progress->inCase = false;
                r->progress->ended[seed] = strcmp(what, "played") == 0   ? Outcome::Played
                                           : strcmp(what, "hung") == 0   ? Outcome::Hung
                                                                         : Outcome::Refused;
            } else if (line == "missing") {
                r->progress->missing = true;
            }
            LeaveCriticalSection(&r->progress->lock);
            line.clear();
        }
    }
    return 0;
}

struct Totals {
    long counts[4] = {};
    std::vector<std::pair<uint64_t, Outcome>> failures;
};

// Runs seeds [first, first+count) of one container through workers, starting a new worker
// after a crash or a hang. False when the clip is missing.
bool RunContainer(const Container& c, uint64_t first, uint64_t count, DWORD limitMs, Totals& totals)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    uint64_t next = first;
    const uint64_t end = first + count;
    while (next < end) {
        SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        CreatePipe(&readEnd, &writeEnd, &sa, 0);
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si = {sizeof(si)};
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --worker " + std::wstring(c.name, c.name + strlen(c.name)) +
                           L" " + std::to_wstring(next) + L" " + std::to_wstring(end - next) + L" " +
                           std::to_wstring(limitMs);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(exe, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            fprintf(stderr, "cannot start a worker (%lu)\n", GetLastError());
            return false;
        }
        CloseHandle(writeEnd);
        Progress progress;
        InitializeCriticalSection(&progress.lock);
        Reader reader = {readEnd, &progress};
        HANDLE thread = CreateThread(nullptr, 0, ReadLines, &reader, 0, nullptr);
        bool killed = false;
        // The worker's own limit ends a run that hangs in the graph; this one a copy stuck
        // anywhere else (opening, stopping) or a worker that no longer answers.
        const DWORD hardLimit = limitMs * 2 + 10000;
        while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
            EnterCriticalSection(&progress.lock);
            const bool stuck = progress.inCase && GetTickCount() - progress.caseStart > hardLimit;
            LeaveCriticalSection(&progress.lock);
            if (stuck) {
                TerminateProcess(pi.hProcess, 3);
                killed = true;
                WaitForSingleObject(pi.hProcess, INFINITE);
                break;
            }
        }
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(readEnd);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        DeleteCriticalSection(&progress.lock);
        if (progress.missing) {
            fprintf(stderr, "%s: the clean input %ls is missing\n", c.name, c.fixture ? c.fixture : L"(made here)");
            return false;
        }
        for (const auto& [seed, outcome] : progress.ended) {
            totals.counts[int(outcome)]++;
            if (outcome == Outcome::Hung)
                totals.failures.push_back({seed, outcome});
            next = std::max(next, seed + 1);
        }
        if (progress.inCase) {
            const Outcome o = killed ? Outcome::Hung : Outcome::Crashed;
            totals.counts[int(o)]++;
            totals.failures.push_back({progress.current, o});
            next = std::max(next, progress.current + 1);
        } else if (progress.ended.empty()) {
            fprintf(stderr, "%s: the worker ended without a copy\n", c.name);
            return false;
        }
    }
    return true;
}

}  // namespace

int main()
{
    if (!GetEnvironmentVariableW(kFixturesVariable, nullptr, 0))
        return RunInProgramFolder();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    uint64_t cases = 100, parserCases = 0, seed = 1;
    DWORD limitMs = 15000;
    std::string only;
    auto narrow = [](const wchar_t* w) { return std::string(w, w + wcslen(w)); };
    for (int i = 1; i < argc; i++) {
        const std::wstring a = argv[i];
        if (a == L"--worker" && i + 4 < argc) {
            const Container* c = FindContainer(narrow(argv[i + 1]));
            return c ? Worker(*c, _wtoi64(argv[i + 2]), _wtoi64(argv[i + 3]), DWORD(_wtoi(argv[i + 4]))) : 2;
        }
        if (a == L"--list") {
            for (const Container& c : Containers())
                printf("%s\n", c.name);
            return 0;
        }
        if (a == L"--replay" && i + 2 < argc) {
            const Container* c = FindContainer(narrow(argv[i + 1]));
            if (!c)
                return 2;
            if (c->parser)
                mutation::PrepareWorker();
            const std::wstring path = CopyPath(*c);
            WriteCopy(path, MutateFor(*c, CleanInput(*c), _wtoi64(argv[i + 2])));
            printf("%ls: %s\n", path.c_str(), OutcomeName(RunCopy(*c, path, limitMs)));
            return 0;
        }
        if (a == L"--cases" && i + 1 < argc)
            cases = _wtoi64(argv[++i]);
        else if (a == L"--parser-cases" && i + 1 < argc)
            parserCases = _wtoi64(argv[++i]);
        else if (a == L"--seed" && i + 1 < argc)
            seed = _wtoi64(argv[++i]);
        else if (a == L"--only" && i + 1 < argc)
            only = narrow(argv[++i]);
        else if (a == L"--limit-ms" && i + 1 < argc)
            limitMs = DWORD(_wtoi(argv[++i]));
    }
    bool failed = false;
    for (const Container& c : Containers()) {
        if (!only.empty() && only != c.name)
            continue;
        Totals t;
        const DWORD started = GetTickCount();
        const uint64_t count = c.parser && parserCases ? parserCases : cases;
        if (!RunContainer(c, seed, count, limitMs, t))
            return 2;
        printf("%-4s %6llu copies: %ld played, %ld refused, %ld crashed, %ld hung (%.1f s)\n", c.name,
               (unsigned long long)count, t.counts[0], t.counts[1], t.counts[2], t.counts[3],
               (GetTickCount() - started) / 1000.0);
        for (const auto& [s, o] : t.failures)
            printf("     seed %llu %s\n", (unsigned long long)s, OutcomeName(o));
        fflush(stdout);
        failed = failed || !t.failures.empty();
    }
    return failed ? 1 : 0;
}
