// The five entry points the player binds; the handler itself grows behind them.
#include <windows.h>

extern "C" void WINAPI SetDumpFilePath(const wchar_t*) {}

extern "C" int WINAPI SetHttpInfo(const wchar_t* host, const wchar_t*)
{
    return host && *host ? 1 : 0;
}

extern "C" void WINAPI SetAdditionalInfo(const wchar_t*) {}

extern "C" void WINAPI StartHandler(int) {}

extern "C" void WINAPI StopHandler() {}
