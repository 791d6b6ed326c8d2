// Stands in for an installer: writes its command line to "started.txt" in
// the folder it was started from.
#include <windows.h>

#include <cstdio>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* cut = wcsrchr(path, L'\\');
    if (!cut)
        return 1;
    wcscpy(cut + 1, L"started.txt");
    FILE* f = _wfopen(path, L"wb");
    if (!f)
        return 1;
    const wchar_t* line = ::GetCommandLineW();
    fwrite(line, sizeof(wchar_t), wcslen(line), f);
    fclose(f);
    return 0;
}
