// The sampled media hash of a sparse 6 GiB file beside a 1 MiB file in the
// same run: the large file must take at most about twice as long, and the
// bytes read stay within ten 1 KiB samples, the 10 KiB tail and 512 bytes.
// usage: sampled_media_hash_bench
#include "bench/bench_util.h"

#include <winioctl.h>

#include "framework/files/sampled_media_hash.h"

namespace {

constexpr int kRuns = 7;
constexpr int kCalls = 20;
constexpr std::uint64_t kReadBound = 10 * 1024 + 10240 + 512;

std::wstring TempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

bool MakeFile(const std::wstring& path, LONGLONG length, bool sparse)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    if (sparse)
        DeviceIoControl(f, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &done, nullptr);
    std::vector<char> block(64 * 1024, 'v');
    LONGLONG written = 0;
    // The small file is written whole; the large one only at its start.
    const LONGLONG filled = sparse ? static_cast<LONGLONG>(block.size()) : length;
    while (written < filled) {
        DWORD n = 0;
        WriteFile(f, block.data(), static_cast<DWORD>(std::min<LONGLONG>(block.size(), filled - written)), &n,
                  nullptr);
        written += n;
    }
    LARGE_INTEGER end;
    end.QuadPart = length;
    const bool ok = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    return ok;
}

// Best of the runs, in milliseconds per call; the bytes read by one call.
double Measure(const std::wstring& path, std::uint64_t& bytes)
{
    double best = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        bench::Stopwatch watch;
        for (int i = 0; i < kCalls; ++i) {
            MD5Context c;
            MD5Init(&c);
            SampledMediaHash(&c, path.c_str(), &bytes);
        }
        best = std::min(best, watch.Ms() / kCalls);
    }
    return best;
}

}  // namespace

int main()
{
    const std::wstring small = TempFile(L"smh_bench_1m.bin");
    const std::wstring large = TempFile(L"smh_bench_6g.bin");
    if (!MakeFile(small, 1 << 20, false) || !MakeFile(large, 6LL << 30, true))
        return bench::CannotRun("cannot make the files");
    std::uint64_t smallBytes = 0, largeBytes = 0;
    const double smallMs = Measure(small, smallBytes);
    const double largeMs = Measure(large, largeBytes);
    DeleteFileW(small.c_str());
    DeleteFileW(large.c_str());

    bench::Table table("SampledMediaHash, best of 7 runs of 20 calls");
    table.Row("1 MiB file", bench::Format("%.3f ms, %llu bytes read", smallMs, (unsigned long long)smallBytes));
    table.Row("6 GiB sparse file", bench::Format("%.3f ms, %llu bytes read", largeMs, (unsigned long long)largeBytes));
    const double ratio = largeMs / smallMs;
    table.Row("time ratio", bench::Format("%.2fx", ratio), "<= 2x", bench::Verdict(ratio <= 2.0));
    table.Row("bytes read (large)", bench::Format("%llu", (unsigned long long)largeBytes),
              bench::Format("<= %llu", (unsigned long long)kReadBound), bench::Verdict(largeBytes <= kReadBound));
    table.Print();
    return 0;
}
