/*
 * Finds and loads the Direct3D extension library once for the whole process and looks up its
 * exports by name.
 */
#include "player/video/d3dx9_library.h"

#include <cwchar>
#include <mutex>

namespace {

// Presenters are made on the loading thread as on the window thread.
std::mutex& LoaderLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

HMODULE D3DX9Loader::Load()
{
    if (m_module)
        return m_module;
    // Stays 0 when just the plain name loads, so a module with version 0 is the unversioned one.
    m_version = 0;
    for (int n = 37; n >= 34; --n) {
        swprintf(m_fileName, MAX_PATH, L"d3dx9_%d.dll", n);
        if ((m_module = ::LoadLibraryW(m_fileName))) {
            m_version = n;
            return m_module;
        }
    }
    wcscpy(m_fileName, L"d3dx9.dll");
    m_module = ::LoadLibraryW(m_fileName);
    return m_module;
}

void D3DX9Loader::Free()
{
    if (m_module)
        ::FreeLibrary(m_module);
    m_module = nullptr;
}

D3DX9Loader& GetD3DX9Loader()
{
    static D3DX9Loader loader;
    return loader;
}

HMODULE LoadD3DX9()
{
    // The lock is taken here and not in Load, so threads must come through this function.
    std::lock_guard<std::mutex> guard(LoaderLock());
    return GetD3DX9Loader().Load();
}

FARPROC D3DX9Entry(const char* name)
{
    HMODULE module = LoadD3DX9();
    return module ? GetProcAddress(module, name) : nullptr;
}
