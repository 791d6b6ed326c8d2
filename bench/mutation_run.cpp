// Feeds seeded damaged copies of one clip per container (truncations, byte flips, bursts)
// through the container's source filter in a real graph and counts how each copy ended:
// played (to its end of stream), refused (an error at open or during the run), crashed or
// hung. The copies run in one worker process; after a crash or a hang a new worker takes
// the copies after it, so that costs the one copy only.
//
//   mutation_run.exe [--cases N] [--parser-cases N] [--count NAME=N]... [--seed S] [--only NAME]
//                    [--limit-ms T]
//   mutation_run.exe --list                 the name of every container and parser, one a line
//   mutation_run.exe --replay NAME SEED     one copy outside a worker, kept as a file
//
// Beside the containers, the built-in video decoder's parsers take damaged MPEG-2 and H.264
// elementary streams ("m2v", "h264"): they report played, or crashed. Every other input the
// player is handed (mutation_parsers.h) goes through the program's own reader: "played" is
// read, "refused" refused; text formats also get token-level changes (deep nesting, huge
// numbers, long lines). --parser-cases sets their count apart from the containers', --count
// the count of one input.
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
#include "framework/testutil/process_stacks.h"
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

// A copy without a usable index ends once its index rebuild has seen the file stay the
// same for a few passes (3 s at the player's pace); copies never grow, so the passes
// follow one another closely.
std::function<CBaseSplitterFilter*()> MakeAvi()
{
    return [] {
        HRESULT hr = S_OK;
        auto* filter = new CAviSourceFilter(nullptr, &hr);
        filter->SetRebuildPassInterval(5);
        return static_cast<CBaseSplitterFilter*>(filter);
    };
}

const std::vector<Container>& Containers()
{
    static const std::vector<Container> all = {
        {"avi", L"clip.avi", MakeAvi(), nullptr},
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

// The copies of one input a worker takes: seeds first..first+count-1.
struct Job {
    const Container* c;
    uint64_t first;
    uint64_t count;
};

// Worker: the jobs in order, one line before and after each copy. The play view and
// the rest of the program's parts are set up once, for the first input that needs them.
int Worker(const std::vector<Job>& jobs, DWORD limitMs)
{
    // A crash ends the worker at once: Wine would start its debugger and wait.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG {
        TerminateProcess(GetCurrentProcess(), 3);
        return EXCEPTION_EXECUTE_HANDLER;
    });
    std::set_terminate([] { TerminateProcess(GetCurrentProcess(), 3); });
    bool prepared = false;
    std::wstring parserPath;
    for (const Job& job : jobs) {
        const Container& c = *job.c;
        if (c.parser && !prepared) {
            mutation::PrepareWorker();
            prepared = true;
        }
        const Bytes clean = CleanInput(c);
        if (clean.empty()) {
            printf("missing %s\n", c.name);
            return 2;
        }
        const std::wstring path = CopyPath(c);
        if (c.parser)
            parserPath = path;
        // The clean input must be read whole: else every copy is refused for a fault of the set-up.
        WriteCopy(path, clean);
        if (RunCopy(c, path, limitMs) != Outcome::Played) {
            printf("unclean %s\n", c.name);
            return 2;
        }
        for (uint64_t seed = job.first; seed < job.first + job.count; seed++) {
            printf("begin %s %llu\n", c.name, (unsigned long long)seed);
            fflush(stdout);
            WriteCopy(path, MutateFor(c, clean, seed));
            const Outcome o = RunCopy(c, path, limitMs);
            printf("end %s %llu %s\n", c.name, (unsigned long long)seed, OutcomeName(o));
            fflush(stdout);
        }
        DeleteFileW(path.c_str());
    }
    if (prepared) {
        mutation::EndWorker();
        // The worker's folder and what the readers left in it.
        const std::wstring folder = parserPath.substr(0, parserPath.find_last_of(L'\\'));
        SHFILEOPSTRUCTW remove = {};
        const std::wstring from = folder + L'\0';
        remove.wFunc = FO_DELETE;
        remove.pFrom = from.c_str();
        remove.fFlags = FOF_NO_UI;
        SHFileOperationW(&remove);
    }
    return 0;
}

struct Totals {
    long counts[4] = {};
    std::vector<std::pair<uint64_t, Outcome>> failures;
    DWORD ms = 0;  // the copies' own time, without worker starts
};

// The worker's progress as its lines tell it.
struct Progress {
    CRITICAL_SECTION lock;
    std::string input;  // of the copy begun last
    uint64_t current = 0;
    bool inCase = false;
    DWORD caseStart = 0;
    std::vector<std::pair<std::string, uint64_t>> ended;
    std::map<std::string, Totals>* totals = nullptr;
    std::string missing, unclean;
};

struct Reader {
    HANDLE pipe;
    Progress* progress;
};

DWORD WINAPI ReadLines(void* arg)
{
    auto* r = static_cast<Reader*>(arg);
    Progress& p = *r->progress;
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
            char name[64] = {}, what[32] = {};
            EnterCriticalSection(&p.lock);
            if (sscanf(line.c_str(), "begin %63s %llu", name, &seed) == 2) {
                p.input = name;
                p.current = seed;
                p.inCase = true;
                p.caseStart = GetTickCount();
            } else if (sscanf(line.c_str(), "end %63s %llu %31s", name, &seed, what) == 3) {
                p.inCase = false;
                const Outcome o = strcmp(what, "played") == 0 ? Outcome::Played
                                  : strcmp(what, "hung") == 0 ? Outcome::Hung
                                                              : Outcome::Refused;
                Totals& t = (*p.totals)[name];
                t.counts[int(o)]++;
                t.ms += GetTickCount() - p.caseStart;
                if (o == Outcome::Hung)
                    t.failures.push_back({seed, o});
                p.ended.push_back({name, seed});
            } else if (sscanf(line.c_str(), "missing %63s", name) == 1) {
                p.missing = name;
            } else if (sscanf(line.c_str(), "unclean %63s", name) == 1) {
                p.unclean = name;
            }
            LeaveCriticalSection(&p.lock);
            line.clear();
        }
    }
    return 0;
}

// Runs the jobs through as few workers as it can: one for all of them, and a new one
// after a crash or a hang, from the copy after it. False when a clean input is missing
// or is not read.
bool RunJobs(std::vector<Job> jobs, DWORD limitMs, std::map<std::string, Totals>& totals, int& workers)
{
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    while (!jobs.empty()) {
        SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        CreatePipe(&readEnd, &writeEnd, &sa, 0);
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si = {sizeof(si)};
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring cmd = L"\"" + std::wstring(exe) + L"\" --worker " + std::to_wstring(limitMs);
        for (const Job& j : jobs)
            cmd += L" " + std::wstring(j.c->name, j.c->name + strlen(j.c->name)) + L" " + std::to_wstring(j.first) +
                   L" " + std::to_wstring(j.count);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessW(exe, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            fprintf(stderr, "cannot start a worker (%lu)\n", GetLastError());
            return false;
        }
        ++workers;
        CloseHandle(writeEnd);
        Progress progress;
        progress.totals = &totals;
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
            const std::string input = progress.input;
            const uint64_t seed = progress.current;
            LeaveCriticalSection(&progress.lock);
            if (stuck) {
                // Where it is stuck, for the seed's note.
                fprintf(stderr, "%s %llu stuck; its stacks:\n%s", input.c_str(), (unsigned long long)seed,
                        ProcessStacks::Of(pi.dwProcessId).c_str());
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
        if (!progress.missing.empty() || !progress.unclean.empty()) {
            fprintf(stderr, "%s: the clean input is %s\n",
                    progress.missing.empty() ? progress.unclean.c_str() : progress.missing.c_str(),
                    progress.missing.empty() ? "not read: its set-up is wrong" : "missing");
            return false;
        }
        // Where each input goes on: after its last ended or crashed copy.
        std::map<std::string, uint64_t> next;
        for (const auto& [name, seed] : progress.ended)
            next[name] = seed + 1;
        if (progress.inCase) {
            const Outcome o = killed ? Outcome::Hung : Outcome::Crashed;
            Totals& t = totals[progress.input];
            t.counts[int(o)]++;
            t.failures.push_back({progress.current, o});
            next[progress.input] = progress.current + 1;
        } else if (progress.ended.empty()) {
            fprintf(stderr, "the worker ended without a copy\n");
            return false;
        }
        // The worker takes its jobs in order: those before the last one it began are done.
        const std::string last = progress.inCase ? progress.input : progress.ended.back().first;
        std::vector<Job> rest;
        bool reached = false;
        for (const Job& j : jobs) {
            const bool current = last == j.c->name;
            if (current)
                reached = true;
            if (!reached)
                continue;
            Job r = j;
            if (current) {
                const uint64_t end = j.first + j.count;
                r.first = std::max(j.first, next[last]);
                r.count = end > r.first ? end - r.first : 0;
            }
            if (r.count)
                rest.push_back(r);
        }
        jobs = std::move(rest);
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
    std::map<std::string, uint64_t> counts;
    auto narrow = [](const wchar_t* w) { return std::string(w, w + wcslen(w)); };
    for (int i = 1; i < argc; i++) {
        const std::wstring a = argv[i];
        if (a == L"--worker" && i + 1 < argc) {
            std::vector<Job> jobs;
            for (int j = i + 2; j + 2 < argc; j += 3) {
                const Container* c = FindContainer(narrow(argv[j]));
                if (!c)
                    return 2;
                jobs.push_back({c, uint64_t(_wtoi64(argv[j + 1])), uint64_t(_wtoi64(argv[j + 2]))});
            }
            return Worker(jobs, DWORD(_wtoi(argv[i + 1])));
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
        else if (a == L"--count" && i + 1 < argc) {
            const std::string entry = narrow(argv[++i]);
            const size_t equals = entry.find('=');
            if (equals != std::string::npos)
                counts[entry.substr(0, equals)] = _atoi64(entry.c_str() + equals + 1);
        } else if (a == L"--seed" && i + 1 < argc)
            seed = _wtoi64(argv[++i]);
        else if (a == L"--only" && i + 1 < argc)
            only = narrow(argv[++i]);
        else if (a == L"--limit-ms" && i + 1 < argc)
            limitMs = DWORD(_wtoi(argv[++i]));
    }
    std::vector<Job> jobs;
    for (const Container& c : Containers()) {
        if (!only.empty() && only != c.name)
            continue;
        const auto own = counts.find(c.name);
        jobs.push_back({&c, seed, own != counts.end() ? own->second : c.parser && parserCases ? parserCases : cases});
    }
    std::map<std::string, Totals> totals;
    int workers = 0;
    const DWORD started = GetTickCount();
    if (!RunJobs(jobs, limitMs, totals, workers))
        return 2;
    bool failed = false;
    for (const Job& j : jobs) {
        const Totals& t = totals[j.c->name];
        printf("%-4s %6llu copies: %ld played, %ld refused, %ld crashed, %ld hung (%.1f s)\n", j.c->name,
               (unsigned long long)j.count, t.counts[0], t.counts[1], t.counts[2], t.counts[3], t.ms / 1000.0);
        for (const auto& [s, o] : t.failures)
            printf("     seed %llu %s\n", (unsigned long long)s, OutcomeName(o));
        failed = failed || !t.failures.empty();
    }
    printf("%d worker(s), %.1f s in all\n", workers, (GetTickCount() - started) / 1000.0);
    fflush(stdout);
    return failed ? 1 : 0;
}
