// The program entry points the layer provides (object library
// vaz_mfcwin_main, linked by programs that use them). A library with an
// application object calls AfxDllProcessAttach/AfxDllProcessDetach from its
// DllMain instead.
#include "platform/mfcwin/afxwin.h"

namespace {
// The command line after the program name, as WinMain receives it.
LPWSTR CommandTail()
{
    LPWSTR p = ::GetCommandLineW();
    bool quoted = false;
    for (; *p && (quoted || (*p != L' ' && *p != L'\t')); ++p)
        if (*p == L'"')
            quoted = !quoted;
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}
}  // namespace

extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, CommandTail(), nCmdShow);
}
