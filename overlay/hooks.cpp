// Exports of the overlay: the data block hand-over and the two global hooks.
#include <windows.h>

extern "C" BOOL WINAPI Initialize(const void* dataBlock)
{
    return dataBlock != nullptr;
}

extern "C" LRESULT CALLBACK MouseProc(int code, WPARAM wp, LPARAM lp)
{
    return CallNextHookEx(nullptr, code, wp, lp);
}

extern "C" LRESULT CALLBACK WndProcRet(int code, WPARAM wp, LPARAM lp)
{
    return CallNextHookEx(nullptr, code, wp, lp);
}
