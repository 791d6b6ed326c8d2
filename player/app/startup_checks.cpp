#include "player/app/startup_checks.h"

#include <objbase.h>

#include "framework/dshow/kept_direct3d.h"
#include "framework/dshow/media_queries.h"
#include "platform/atl/atlbase.h"

namespace {

constexpr UINT kD3DSdkVersion = 32;
constexpr UINT kD3DSdkVersionOld = 31;

bool CanCreateDomDocument()
{
    CComPtr<IUnknown> document;
    static const CLSID kDom = {0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
    return SUCCEEDED(
        ::CoCreateInstance(kDom, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&document)));
}

}  // namespace

StartupChecks::~StartupChecks()
{
    Finish();
}

void StartupChecks::Begin(Direct3DCreate9Fn create)
{
    if (m_begun)
        return;
    m_begun = true;
    m_create = create;
    m_thread = ::CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

StartupChecks::Answers StartupChecks::Finish()
{
    if (!m_begun || m_done)
        return m_answers;
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
        m_thread = nullptr;
    } else {
        Check();
    }
    m_done = true;
    return m_answers;
}

DWORD WINAPI StartupChecks::Run(void* self)
{
    // The thread's apartment is left open: closing it would unload the XML
    // library its check loaded, which the main thread is about to use.
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static_cast<StartupChecks*>(self)->Check();
    return 0;
}

void StartupChecks::Check()
{
    IDirect3D9* d3d = nullptr;
    if (m_create && !(d3d = m_create(kD3DSdkVersion)))
        d3d = m_create(kD3DSdkVersionOld);
    if (d3d) {
        // The user shaders and the output-level shader are chosen by this version.
        DetectPixelShaderVersion(d3d);
        KeepDirect3D9(d3d);
        reinterpret_cast<IUnknown*>(d3d)->Release();
        m_answers.direct3d = true;
    }
    m_answers.dom = CanCreateDomDocument();
}
