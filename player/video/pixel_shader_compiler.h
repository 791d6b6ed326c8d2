// Compiles HLSL pixel shaders for one device through the D3DX 9 compiler of
// the process's D3DX library, bound when the compiler is made.
#pragma once

#include <d3d9.h>

#include <string>

class PixelShaderCompiler {
public:
    explicit PixelShaderCompiler(IDirect3DDevice9* device);
    virtual ~PixelShaderCompiler();
    PixelShaderCompiler(const PixelShaderCompiler&) = delete;
    PixelShaderCompiler& operator=(const PixelShaderCompiler&) = delete;

    // Each out pointer may be null. E_FAIL without the compiler's exports;
    // a failed compile returns the compiler's code and, in *errors, its text.
    HRESULT CompileShader(const char* source, const char* entry, const char* profile, DWORD flags,
                          IDirect3DPixelShader9** shader, std::string* disassembly = nullptr,
                          std::string* errors = nullptr);

    // Whether a D3DX library with both exports was found.
    bool Available() const { return m_compile && m_disassemble; }

private:
    using CompileFn = HRESULT(WINAPI*)(const char*, UINT, const void* macros, void* include, const char*, const char*,
                                       DWORD, struct ID3DXBuffer**, struct ID3DXBuffer**, void** constants);
    using DisassembleFn = HRESULT(WINAPI*)(const DWORD*, BOOL, const char*, struct ID3DXBuffer**);

    CompileFn m_compile = nullptr;
    DisassembleFn m_disassemble = nullptr;
    IDirect3DDevice9* m_device;
};
