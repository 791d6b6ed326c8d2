#include "player/dialogs/codecs/cpu_meters.h"

#include <pdh.h>

SystemCpuCounter::SystemCpuCounter(const wchar_t* counterPath)
{
    PDH_HQUERY query = nullptr;
    if (PdhOpenQueryW(nullptr, 0, &query) != ERROR_SUCCESS)
        return;
    query_ = query;
    PDH_HCOUNTER counter = nullptr;
    if (PdhAddCounterW(query, counterPath, 0, &counter) == ERROR_SUCCESS)
        counter_ = counter;
}

SystemCpuCounter::~SystemCpuCounter()
{
    Close();
}

void SystemCpuCounter::Close()
{
    if (counter_)
        PdhRemoveCounter(counter_);
    if (query_)
        PdhCloseQuery(query_);
    counter_ = query_ = nullptr;
}

int SystemCpuCounter::Sample()
{
    if (!query_ || !counter_ || PdhCollectQueryData(query_) != ERROR_SUCCESS)
        return 0;
    PDH_FMT_COUNTERVALUE value = {};
    if (PdhGetFormattedCounterValue(counter_, PDH_FMT_LONG, nullptr, &value) != ERROR_SUCCESS)
        return 0;
    return static_cast<int>(value.longValue);
}

ProcessCpuMeter::ProcessCpuMeter(DWORD processId)
{
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    processors_ = info.dwNumberOfProcessors < 1 ? 1 : static_cast<int>(info.dwNumberOfProcessors);
    process_ = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    lastProcess_ = GetProcessTime();
    lastClock_ = ReadClock();
}

ProcessCpuMeter::~ProcessCpuMeter()
{
    if (process_)
        CloseHandle(process_);
}

std::uint64_t ProcessCpuMeter::GetProcessTime() const
{
    FILETIME created, exited, kernel, user;
    if (!process_ || !GetProcessTimes(process_, &created, &exited, &kernel, &user))
        return 0;
    const auto count = [](const FILETIME& t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return count(kernel) + count(user);
}

std::int64_t ProcessCpuMeter::ReadClock()
{
    LARGE_INTEGER frequency, counter;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0 || !QueryPerformanceCounter(&counter))
        return 0;
    // Whole seconds and the remainder apart, so the product cannot overflow.
    const std::int64_t seconds = counter.QuadPart / frequency.QuadPart;
    const std::int64_t rest = counter.QuadPart % frequency.QuadPart;
    return seconds * 10000000 + rest * 10000000 / frequency.QuadPart;
}

int ProcessCpuMeter::Percent(std::uint64_t processDelta, std::int64_t clockDelta, int processors)
{
    if (clockDelta <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(processDelta) * (100.0 / (processors < 1 ? 1 : processors)) /
                            static_cast<double>(clockDelta));
}

int ProcessCpuMeter::Sample()
{
    const std::uint64_t process = GetProcessTime();
    const std::int64_t clock = ReadClock();
    const int percent = Percent(process - lastProcess_, clock - lastClock_, processors_);
    lastProcess_ = process;
    lastClock_ = clock;
    return percent;
}
