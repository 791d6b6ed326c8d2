// Compiles HLSL pixel shaders for one device through the system's D3DX
// library (the newest d3dx9_NN.dll found). Errors come back as the
// compiler's text.
#pragma once

#include <d3d9.h>

#include <string>

class PixelShaderCompiler {
public:
    explicit PixelShaderCompiler(IDirect3DDevice9* device);
    ~PixelShaderCompiler();
    PixelShaderCompiler(const PixelShaderCompiler&) = delete;
    PixelShaderCompiler& operator=(const PixelShaderCompiler&) = delete;

    HRESULT CompileShader(const char* source, const char* entry, const char* profile, DWORD flags,
                          IDirect3DPixelShader9** shader, std::string* errors = nullptr);

    // Whether a D3DX library with a compiler was found.
    static bool Available();

private:
    IDirect3DDevice9* m_device;
};
