#include "player/video/pixel_shader_compiler.h"

#include <d3dx9shader.h>

#include <cstdio>
#include <cstring>

namespace {

using CompileFn = HRESULT(WINAPI*)(const char*, UINT, const D3DXMACRO*, ID3DXInclude*, const char*, const char*, DWORD,
                                   ID3DXBuffer**, ID3DXBuffer**, ID3DXConstantTable**);

// Loaded once for the process and kept.
CompileFn CompileEntry()
{
    static CompileFn entry = []() -> CompileFn {
        for (int version = 43; version >= 24; --version) {
            wchar_t name[32];
            swprintf(name, 32, L"d3dx9_%d.dll", version);
            if (HMODULE module = LoadLibraryW(name)) {
                if (auto fn = reinterpret_cast<CompileFn>(GetProcAddress(module, "D3DXCompileShader")))
                    return fn;
                FreeLibrary(module);
            }
        }
        return nullptr;
    }();
    return entry;
}

}  // namespace

PixelShaderCompiler::PixelShaderCompiler(IDirect3DDevice9* device) : m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

PixelShaderCompiler::~PixelShaderCompiler()
{
    if (m_device)
        m_device->Release();
}

bool PixelShaderCompiler::Available()
{
    return CompileEntry() != nullptr;
}

HRESULT PixelShaderCompiler::CompileShader(const char* source, const char* entry, const char* profile, DWORD flags,
                                           IDirect3DPixelShader9** shader, std::string* errors)
{
    if (!source || !entry || !profile || !shader)
        return E_POINTER;
    *shader = nullptr;
    if (!m_device)
        return E_UNEXPECTED;
    CompileFn compile = CompileEntry();
    if (!compile)
        return E_FAIL;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    HRESULT hr =
        compile(source, UINT(strlen(source)), nullptr, nullptr, entry, profile, flags, &code, &messages, nullptr);
    if (errors) {
        errors->clear();
        if (messages)
            errors->assign(static_cast<const char*>(messages->GetBufferPointer()), messages->GetBufferSize());
    }
    if (messages)
        messages->Release();
    if (FAILED(hr)) {
        if (code)
            code->Release();
        return hr;
    }
    if (!code)
        return E_FAIL;
    hr = m_device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), shader);
    code->Release();
    return hr;
}
