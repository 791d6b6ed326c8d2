// The outside-renderer presenter. The outside renderer is not installed
// here: its absence is the real path; a recording stand-in registered under
// its class for the test's process drives the callback side.
#include "player/video/outside_renderer_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/video/osd_host.h"
#include "player/video/presenter_factory.h"
#include "player/video/presenter_osd.h"
#include "player/video/testing/video_rig.h"

namespace {

// What the stand-in renderer does and saw.
struct RendererScript {
    bool answersSubtitleRender = true;
    HRESULT setCallbackResult = S_OK;
    std::vector<std::string> calls;
    ISubRenderCallback* callback = nullptr;
} g_script;

// An aggregatable object answering only the subtitle interface.
class StandInRenderer : public CUnknown, public ISubtitleRender {
public:
    explicit StandInRenderer(LPUNKNOWN outer) : CUnknown(TEXT("stand-in renderer"), outer) {}
    ~StandInRenderer() override
    {
        g_script.calls.push_back("destroyed");
        if (g_script.callback)
            g_script.callback->Release();
        g_script.callback = nullptr;
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_ISubtitleRender) {
            g_script.calls.push_back("QI subtitle");
            if (g_script.answersSubtitleRender)
                return GetInterface(static_cast<ISubtitleRender*>(this), ppv);
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        if (riid == IID_IUnknown)
            return CUnknown::NonDelegatingQueryInterface(riid, ppv);
        g_script.calls.push_back("QI other");
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE SetCallback(ISubRenderCallback* callback) override
    {
        g_script.calls.push_back("SetCallback");
        if (FAILED(g_script.setCallbackResult))
            return g_script.setCallbackResult;
        callback->AddRef();
        g_script.callback = callback;
        return S_OK;
    }
};

class StandInFactory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (outer && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        auto* r = new StandInRenderer(outer);
        r->NonDelegatingAddRef();
        const HRESULT hr = r->NonDelegatingQueryInterface(riid, ppv);
        r->NonDelegatingRelease();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

class OutsideRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        video_testing::UseTestSettings();
        g_script = RendererScript();
        m_window = video_testing::CreateVideoWindow(320, 240);
    }
    void TearDown() override
    {
        if (m_cookie)
            CoRevokeClassObject(m_cookie);
        DestroyWindow(m_window);
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
    void RegisterStandIn()
    {
        static StandInFactory factory;
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_OutsideRenderer, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
            S_OK);
    }
    OutsideRendererPresenter* Make()
    {
        ISubtitlePresenter* p = nullptr;
        EXPECT_EQ(CreateD3D9AllocatorPresenter(CLSID_OutsideRendererPresenter, m_window, &p), S_OK);
        return static_cast<OutsideRendererPresenter*>(p);
    }
    HWND m_window = nullptr;
    DWORD m_cookie = 0;
};

TEST_F(OutsideRendererTest, WithoutTheRendererInstalledCreationFailsAndTheBaseAnswers)
{
    OutsideRendererPresenter* p = Make();
    ASSERT_NE(p, nullptr);
    IUnknown* renderer = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(p->CreateRenderer(nullptr), E_POINTER);
    EXPECT_EQ(p->CreateRenderer(&renderer), E_FAIL);
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(p->GetVideoSize(false).cx, 0);
    EXPECT_EQ(p->GetVideoSize(false).cy, 0);
    EXPECT_EQ(p->SetPosition(RECT{0, 0, 320, 240}, RECT{0, 0, 320, 240}), S_OK);
    EXPECT_EQ(p->Paint(true), S_FALSE);
    DWORD size = 0;
    EXPECT_EQ(p->GetDIB(nullptr, &size), E_NOTIMPL);
    EXPECT_EQ(p->Reserved13(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->Reserved14(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(p->Release(), 0u);
}

TEST_F(OutsideRendererTest, CreationFailuresReleaseTheRenderer)
{
    RegisterStandIn();
    struct Case {
        const char* name;
        bool answers;
        HRESULT setCallback;
        std::vector<std::string> calls;
    } cases[] = {
        {"no subtitle interface", false, S_OK, {"QI subtitle", "destroyed"}},
        {"callback refused", true, E_NOTIMPL, {"QI subtitle", "SetCallback", "destroyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_script = RendererScript();
        g_script.answersSubtitleRender = c.answers;
        g_script.setCallbackResult = c.setCallback;
        OutsideRendererPresenter* p = Make();
        IUnknown* renderer = nullptr;
        EXPECT_EQ(p->CreateRenderer(&renderer), E_FAIL);
        EXPECT_EQ(renderer, nullptr);
        EXPECT_EQ(g_script.calls, c.calls);
        EXPECT_EQ(p->Release(), 0u);
    }
}

TEST_F(OutsideRendererTest, TheCallbackCarriesDeviceSubtitlesAndOsdUntilThePresenterGoes)
{
    RegisterStandIn();
    OsdSlotTable host;
    SetOsdHost(&host);
    OutsideRendererPresenter* p = Make();
    IUnknown* renderer = nullptr;
    ASSERT_EQ(p->CreateRenderer(&renderer), S_OK);
    ASSERT_EQ(renderer, static_cast<IUnknown*>(static_cast<ISubtitlePresenter*>(p)));
    IUnknown* again = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(p->CreateRenderer(&again), E_UNEXPECTED);
    ASSERT_NE(g_script.callback, nullptr);

    // IUnknown stays ours; other interfaces are asked of the renderer first.
    g_script.calls.clear();
    IUnknown* unknown = nullptr;
    ASSERT_EQ(p->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(static_cast<INonDelegatingUnknown*>(p)));
    unknown->Release();
    EXPECT_TRUE(g_script.calls.empty());
    ISubtitleRender* subtitles = nullptr;
    ASSERT_EQ(p->NonDelegatingQueryInterface(IID_ISubtitleRender, reinterpret_cast<void**>(&subtitles)), S_OK);
    subtitles->Release();
    ISubtitlePresenter* presenter = nullptr;
    ASSERT_EQ(p->NonDelegatingQueryInterface(IID_ISubtitlePresenter, reinterpret_cast<void**>(&presenter)), S_OK);
    EXPECT_EQ(presenter, static_cast<ISubtitlePresenter*>(p));
    presenter->Release();
    EXPECT_EQ(g_script.calls, (std::vector<std::string>{"QI subtitle", "QI other"}));

    // A device of the renderer's own.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.BackBufferWidth = 320;
    pp.BackBufferHeight = 240;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.hDeviceWindow = m_window;
    IDirect3DDevice9* device = nullptr;
    ASSERT_HRESULT_SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window,
                                               D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &pp,
                                               &device));
    ISubRenderCallback* callback = g_script.callback;
    callback->AddRef();
    EXPECT_EQ(callback->SetDevice(nullptr), E_POINTER);
    ASSERT_EQ(callback->SetDevice(device), S_OK);
    EXPECT_EQ(p->Device(), device);
    ASSERT_NE(dynamic_cast<PresenterOSD*>(host.GetOsd(1)), nullptr);
    host.SetOsdMessage(L"outside");
    ASSERT_HRESULT_SUCCEEDED(device->BeginScene());
    EXPECT_EQ(callback->Render(0, 10, 20, 170, 140, 320, 240), S_OK);
    device->EndScene();
    EXPECT_TRUE(static_cast<PresenterOSD*>(host.GetOsd(1))->HasFont());  // the message was drawn
    // The renderer recreates its device: the layer and the OSD follow.
    ASSERT_EQ(callback->SetDevice(device), S_OK);

    renderer->Release();
    EXPECT_EQ(p->Release(), 0u);
    // A dead link now.
    EXPECT_EQ(callback->SetDevice(device), E_UNEXPECTED);
    EXPECT_EQ(callback->Render(0, 0, 0, 1, 1, 1, 1), E_UNEXPECTED);
    EXPECT_EQ(callback->Release(), 0u);
    host.SetOsd(1, nullptr);
    SetOsdHost(nullptr);
    EXPECT_EQ(device->Release(), 0u);
    d3d->Release();
}

}  // namespace
