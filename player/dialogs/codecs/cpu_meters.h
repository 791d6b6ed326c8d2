// Processor use for the filter information dialog: the whole machine through
// the performance-data counters, one process from its processor times.
#pragma once

#include <windows.h>

#include <cstdint>

class SystemCpuCounter {
public:
    explicit SystemCpuCounter(const wchar_t* counterPath);
    ~SystemCpuCounter();
    SystemCpuCounter(const SystemCpuCounter&) = delete;
    SystemCpuCounter& operator=(const SystemCpuCounter&) = delete;

    // Percent over the interval since the previous sample; 0 on any failure.
    int Sample();
    void Close();

private:
    HANDLE query_ = nullptr;    // PDH_HQUERY
    HANDLE counter_ = nullptr;  // PDH_HCOUNTER
};

class ProcessCpuMeter {
public:
    explicit ProcessCpuMeter(DWORD processId);
    ~ProcessCpuMeter();
    ProcessCpuMeter(const ProcessCpuMeter&) = delete;
    ProcessCpuMeter& operator=(const ProcessCpuMeter&) = delete;

    // Kernel plus user time in 100-ns units; 0 when unreadable.
    std::uint64_t GetProcessTime() const;
    // Percent of all processors' capacity used since the previous sample.
    int Sample();

    // The high-resolution clock in 100-ns units, 0 without one.
    static std::int64_t ReadClock();
    // The percent rule, apart for its edge cases.
    static int Percent(std::uint64_t processDelta, std::int64_t clockDelta, int processors);

private:
    std::uint64_t lastProcess_ = 0;
    std::int64_t lastClock_ = 0;
    HANDLE process_ = nullptr;
    int processors_ = 1;
};
