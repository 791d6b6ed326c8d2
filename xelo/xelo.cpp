// The processor count the player probes at start-up; the rest of the library's
// exports come straight from the scaling, post-processing and MP3 libraries.
#include <windows.h>

extern "C" __declspec(dllexport) int __cdecl cpuCount()
{
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
