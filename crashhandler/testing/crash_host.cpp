// Crashes under OvCrashHandler.dll as the tests ask:
//   crash.host.exe <host|-> <object path> <dump folder|-> <additional info|-> <fault: null|outside>
#include <windows.h>

#include <cwchar>

namespace {

using SetTextFn = BOOL(WINAPI*)(const wchar_t*);
using SetHttpInfoFn = BOOL(WINAPI*)(const wchar_t*, const wchar_t*);
using StartFn = BOOL(WINAPI*)(BOOL);

template <class Fn>
Fn Bind(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

bool Given(const wchar_t* arg)
{
    return wcscmp(arg, L"-") != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc != 6)
        return 2;
    HMODULE handler = ::LoadLibraryW(L"OvCrashHandler.dll");
    if (!handler)
        return 3;
    auto setHttpInfo = Bind<SetHttpInfoFn>(handler, "SetHttpInfo");
    auto setDumpFilePath = Bind<SetTextFn>(handler, "SetDumpFilePath");
    auto setAdditionalInfo = Bind<SetTextFn>(handler, "SetAdditionalInfo");
    auto startHandler = Bind<StartFn>(handler, "StartHandler");
    if (!setHttpInfo || !setDumpFilePath || !setAdditionalInfo || !startHandler)
        return 4;
    if (Given(argv[1]))
        setHttpInfo(argv[1], argv[2]);
    if (Given(argv[3]))
        setDumpFilePath(argv[3]);
    if (Given(argv[4]))
        setAdditionalInfo(argv[4]);
    if (!startHandler(TRUE))
        return 5;
    if (wcscmp(argv[5], L"outside") == 0) {
        // A call into an address no module holds.
        auto nowhere = reinterpret_cast<void (*)()>(static_cast<ULONG_PTR>(0x10));
        nowhere();
    } else {
        *static_cast<volatile int*>(nullptr) = 1;
    }
    return 0;
}
