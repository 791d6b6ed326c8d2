#include "player/video/d3dx9_library.h"

#include <cwchar>

HMODULE LoadD3DX9()
{
    static HMODULE module = []() -> HMODULE {
        for (int version = 43; version >= 24; --version) {
            wchar_t name[32];
            swprintf(name, 32, L"d3dx9_%d.dll", version);
            if (HMODULE m = LoadLibraryW(name))
                return m;
        }
        return nullptr;
    }();
    return module;
}

FARPROC D3DX9Entry(const char* name)
{
    HMODULE module = LoadD3DX9();
    return module ? GetProcAddress(module, name) : nullptr;
}
