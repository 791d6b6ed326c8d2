// Compiling the resizer shaders of the Direct3D 9 presenter.
#include "player/video/d3d9_allocator_presenter.h"

HRESULT D3D9AllocatorPresenter::PrepareResizers(float a)
{
    // An a of 0 means bilinear, which needs neither the bicubic shaders nor the intermediate
    // texture.
    if (m_resizers[0] && a == 0.0f && m_bicubicA == 0.0f)
        return S_OK;
    // A missing intermediate texture fails this test, so the next call with the same a builds
    // everything again.
    if (m_resizers[1] && m_resizers[2] && a == m_bicubicA && m_intermediate)
        return S_OK;
    if (m_resizerSource.empty())
        return E_FAIL;
    m_bicubicA = a;
    ReleaseResizers();
    if (m_caps.PixelShaderVersion < D3DPS_VERSION(2, 0) || !m_compiler)
        return E_FAIL;
    const char* profile = m_caps.PixelShaderVersion < D3DPS_VERSION(3, 0) ? "ps_2_0" : "ps_3_0";
    const std::string source = ResizerSourceFor(a, m_resizerSource);
    static const char* const kEntries[4] = {"main_bilinear", "main_bicubic1pass", "main_bicubic2pass_pass1",
                                            "main_bicubic2pass_pass2"};
    for (int i = 0; i < 4; ++i) {
        const HRESULT hr = m_compiler->CompileShader(source.c_str(), kEntries[i], profile, 0, &m_resizers[i]);
        if (FAILED(hr))
            return hr;
    }
    // The first bicubic pass scales across only, so its target keeps the native picture height;
    // the second pass scales down the columns. A failed creation still returns S_OK and leaves
    // m_intermediate null.
    if (m_bicubicA != 0.0f &&
        FAILED(m_device->CreateTexture(IntermediateTextureWidth(m_screenSize.cx, m_caps.MaxTextureWidth),
                                       UINT(m_nativeSize.cy), 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                       D3DPOOL_DEFAULT, &m_intermediate, nullptr)))
        m_intermediate = nullptr;
    return S_OK;
}
