/*
 * Compiles HLSL source with two functions looked up by name in the D3DX library, then makes a
 * pixel shader and a disassembly from the bytecode if the caller wants them. The constructor finds
 * both functions and takes a device reference that the destructor gives back. CompileShader relies
 * on both functions even when no disassembly is asked for.
 */
#include "player/video/pixel_shader_compiler.h"

#include <d3dx9shader.h>

#include <cstring>

#include "player/video/d3dx9_library.h"

namespace {

// Stops at the first NUL, which the buffer's size may include, and never reads past that size.
std::string BufferText(ID3DXBuffer* buffer)
{
    const char* p = static_cast<const char*>(buffer->GetBufferPointer());
    const size_t n = buffer->GetBufferSize();
    return std::string(p, strnlen(p, n));
}

}  // namespace

PixelShaderCompiler::PixelShaderCompiler(IDirect3DDevice9* device)
    : m_compile(reinterpret_cast<CompileFn>(D3DX9Entry("D3DXCompileShader"))),
      m_disassemble(reinterpret_cast<DisassembleFn>(D3DX9Entry("D3DXDisassembleShader"))), m_device(device)
{
    if (m_device)
        m_device->AddRef();
}

PixelShaderCompiler::~PixelShaderCompiler()
{
    if (m_device)
        m_device->Release();
}

HRESULT PixelShaderCompiler::CompileShader(const char* source, const char* entry, const char* profile, DWORD flags,
                                           IDirect3DPixelShader9** shader, std::string* disassembly,
                                           std::string* errors)
{
    if (shader)
        *shader = nullptr;
    if (!m_compile || !m_disassemble)
        return E_FAIL;
    if (!source || !entry || !profile)
        return E_POINTER;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    HRESULT hr =
        m_compile(source, UINT(strlen(source)), nullptr, nullptr, entry, profile, flags, &code, &messages, nullptr);
    // A success code without bytecode counts as a failure too and becomes E_FAIL.
    if (FAILED(hr) || !code) {
        if (errors)
            *errors = messages ? BufferText(messages) : "Unexpected compiler error";
        if (messages)
            messages->Release();
        if (code)
            code->Release();
        return FAILED(hr) ? hr : E_FAIL;
    }
    // Warnings of a successful compile are dropped; *errors stays untouched.
    if (messages)
        messages->Release();
    // Points into code, which must therefore live until the shader and the disassembly are done.
    const DWORD* function = static_cast<const DWORD*>(code->GetBufferPointer());
    if (shader) {
        // The device is needed only here, so a pure syntax check works without one.
        hr = m_device ? m_device->CreatePixelShader(function, shader) : E_FAIL;
        if (FAILED(hr)) {
            if (shader)
                *shader = nullptr;
            code->Release();
            return hr;
        }
    }
    if (disassembly) {
        ID3DXBuffer* text = nullptr;
        // A failed disassembly does not fail the call; the string just keeps its old content.
        if (SUCCEEDED(m_disassemble(function, FALSE, nullptr, &text)) && text) {
            *disassembly = BufferText(text);
            text->Release();
        }
    }
    code->Release();
    return S_OK;
}
