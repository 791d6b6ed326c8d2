// Timing, bounded waits and the result table the benchmark programs print.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double NowMs()
{
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perMs;
}

class Stopwatch {
public:
    Stopwatch() : start_(NowMs()) {}
    void Restart() { start_ = NowMs(); }
    double Ms() const { return NowMs() - start_; }

private:
    double start_;
};

// Polls until done() holds or the time is up; the last answer.
template <class F>
bool WaitUntil(F&& done, DWORD timeoutMs, DWORD stepMs = 1)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    while (!done()) {
        if (GetTickCount64() >= end)
            return done();
        Sleep(stepMs);
    }
    return true;
}

inline std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// "min / median / max" of a set of times in milliseconds.
inline std::string Spread(std::vector<double> ms)
{
    if (ms.empty())
        return "-";
    std::sort(ms.begin(), ms.end());
    return Format("%.2f / %.2f / %.2f ms", ms.front(), ms[ms.size() / 2], ms.back());
}

inline std::string Megabytes(double bytes)
{
    return Format("%.2f MB", bytes / (1024.0 * 1024.0));
}

inline const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// Rows of what was measured, the goal beside it and whether it was met,
// printed with aligned columns.
class Table {
public:
    explicit Table(std::string title) : title_(std::move(title)) {}

    void Row(std::string what, std::string measured, std::string goal = "-", std::string verdict = "")
    {
        rows_.push_back({{std::move(what), std::move(measured), std::move(goal), std::move(verdict)}});
    }

    void Print() const
    {
        size_t width[4] = {0, 0, 0, 0};
        const Line head = {{"measure", "result", "goal", ""}};
        for (const Line& line : rows_)
            for (size_t i = 0; i < 4; ++i)
                width[i] = std::max({width[i], line.cell[i].size(), head.cell[i].size()});
        std::printf("\n%s\n", title_.c_str());
        Print(head, width);
        for (const Line& line : rows_)
            Print(line, width);
        std::fflush(stdout);
    }

private:
    struct Line {
        std::string cell[4];
    };

    static void Print(const Line& line, const size_t* width)
    {
        std::printf("  %-*s | %-*s | %-*s | %s\n", int(width[0]), line.cell[0].c_str(), int(width[1]),
                    line.cell[1].c_str(), int(width[2]), line.cell[2].c_str(), line.cell[3].c_str());
    }

    std::string title_;
    std::vector<Line> rows_;
};

// A failure that keeps the benchmark from running: said on stderr, exit code 2.
inline int CannotRun(const char* what)
{
    std::fprintf(stderr, "benchmark could not run: %s\n", what);
    return 2;
}

}  // namespace bench
