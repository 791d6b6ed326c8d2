// The Direct3D extension library, loaded on first use: versions 37 down to
// 34, then the plain name. A failure is not remembered: the next use searches
// again. The program frees it at exit.
#pragma once

#include <windows.h>

class D3DX9Loader {
public:
    ~D3DX9Loader() { Free(); }
    HMODULE Load();
    void Free();
    int GetVersion() const { return m_version; }
    const wchar_t* GetFileName() const { return m_fileName; }
    HMODULE GetModule() const { return m_module; }

private:
    HMODULE m_module = nullptr;
    int m_version = 0;
    wchar_t m_fileName[MAX_PATH] = {};
};

// The process's one loader, which the presenters, the on-screen display and
// the shader compiler share.
D3DX9Loader& GetD3DX9Loader();
HMODULE LoadD3DX9();
// An export of it, or null.
FARPROC D3DX9Entry(const char* name);
