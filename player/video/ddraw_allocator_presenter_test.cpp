// The DirectDraw 7 presenter with Wine's VMR-7 in renderless mode (and our own
// surface allocator, Wine having no default one): frames from the RGB32 test
// source reach PresentImage and the back buffer.
#include "player/video/ddraw_allocator_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/dshow/graph_utils.h"
#include "platform/dshow/testkit/video_source.h"
#include "player/video/ddraw_presenter_factory.h"
#include "player/video/presenter_settings.h"
#include "player/video/renderer_pin_hooks.h"

using vaz::dshow::testkit::VideoSource;

namespace {

// At namespace scope because the reader is a lambda without captures; it returns a copy, so a
// change made by a test shows at the next read.
PresenterSettings g_settings;

HWND MakeWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VazDDrawTestWindow";
    // Fails when an earlier test in the process has registered the class; the result is ignored
    // because CreateWindowW then finds that registration.
    RegisterClassW(&wc);
    // A popup has no frame, so its client area is the full 80x64 that the tests pass to
    // SetPosition.
    return CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 80, 64, nullptr, nullptr, wc.hInstance, nullptr);
}

class DDrawPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // Fresh settings for each test, so a surface option chosen by one does not leak into the
        // next.
        g_settings = PresenterSettings{};
        g_settings.surfaceOption = 0;
        SetPresenterSettingsReader([] { return g_settings; });
        m_window = MakeWindow();
    }
    void TearDown() override
    {
        DestroyWindow(m_window);
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
    HWND m_window = nullptr;
};

TEST_F(DDrawPresenterTest, FactoryAndNativeSizeBeforeAndAfterAnAspect)
{
    ISubtitlePresenter* p = nullptr;
    EXPECT_EQ(CreateDDrawAllocatorPresenter(CLSID_VMR7AllocatorPresenter, m_window, nullptr), E_POINTER);
    const CLSID vmr9 = {0x4e4834fa, 0x22c2, 0x40e2, {0x94, 0x46, 0xf7, 0x7d, 0xd0, 0x5d, 0x24, 0x5e}};
    EXPECT_EQ(CreateDDrawAllocatorPresenter(vmr9, m_window, &p), E_FAIL);
    ASSERT_EQ(CreateDDrawAllocatorPresenter(CLSID_VMR7AllocatorPresenter, m_window, &p), S_OK);
    // The static casts adjust the pointer on the way from the interface to the concrete class and
    // add no reference, so p->Release() stays the only release.
    auto* presenter = static_cast<VMR7AllocatorPresenter*>(static_cast<DDrawAllocatorPresenter*>(p));
    EXPECT_GT(presenter->DisplaySize().cx, 0);
    struct Case {
        SIZE native, aspect;
        LONG width;
    } const cases[] = {
        {{720, 576}, {0, 0}, 720},  // before the first allocation: no division
        {{720, 576}, {16, 9}, 1024},
        {{640, 480}, {4, 3}, 640},
    };
    // Width is height times aspect: 576 * 16 / 9 = 1024 and 480 * 4 / 3 = 640, while a 0:0 aspect
    // leaves the native 720.
    for (const Case& c : cases) {
        presenter->SetAspectForTest(c.native, c.aspect);
        // ax starts at -1, so the 0 expected in the first case proves that it was written.
        LONG w = 0, h = 0, ax = -1, ay = -1;
        EXPECT_EQ(presenter->GetNativeVideoSize(&w, &h, &ax, &ay), S_OK);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.native.cy);
        EXPECT_EQ(ax, c.aspect.cx);
        // Each output is optional; a caller may ask for just some of them.
        EXPECT_EQ(presenter->GetNativeVideoSize(nullptr, nullptr, nullptr, nullptr), S_OK);
    }
    EXPECT_EQ(p->Reserved13(nullptr, nullptr), E_NOTIMPL);  // no pixel shaders here
    DWORD size = 0;
    EXPECT_EQ(presenter->CopyCurrentFrame(nullptr, nullptr), E_POINTER);
    // With a valid size pointer the call gets past the argument check and fails on the absent
    // surface instead.
    EXPECT_EQ(presenter->CopyCurrentFrame(nullptr, &size), E_FAIL);  // no video surface yet
    p->Release();
}

// Plays the VMR's side of the allocator protocol.
class FakeNotify : public IVMRSurfaceAllocatorNotify {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IVMRSurfaceAllocatorNotify) {
            *ppv = this;
            // A pointer handed out by QueryInterface carries a reference that the receiver
            // releases.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    // Never deletes: the object lives on the test's stack, and the initial count of 1 stands for
    // that owner.
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP AdviseSurfaceAllocator(DWORD_PTR, IVMRSurfaceAllocator*) override { return S_OK; }
    STDMETHODIMP SetDDrawDevice(LPDIRECTDRAW7 ddraw, HMONITOR) override
    {
        // Counts only calls with a real device, so the test can tell that AdviseNotify passed one
        // on exactly once.
        devices += ddraw ? 1 : 0;
        return S_OK;
    }
    STDMETHODIMP ChangeDDrawDevice(LPDIRECTDRAW7, HMONITOR) override { return S_OK; }
    STDMETHODIMP RestoreDDrawSurfaces() override { return S_OK; }
    STDMETHODIMP NotifyEvent(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return S_OK; }
    ULONG refs = 1;
    int devices = 0;
};

// The parameter is the surfaceOption setting, so the whole protocol runs once for each kind of
// video surface.
class Vmr7ProtocolTest : public DDrawPresenterTest, public ::testing::WithParamInterface<int> {};

// Wine's VMR-7 refuses a custom allocator (AdviseSurfaceAllocator says
// E_NOTIMPL), so the test plays the VMR: allocate, write a frame, present.
TEST_P(Vmr7ProtocolTest, FramesReachPresentImageAndTheBackBuffer)
{
    // Has to be set before the factory call, since the surface mode is checked straight after
    // creation.
    g_settings.surfaceOption = GetParam();
    ISubtitlePresenter* p = nullptr;
    ASSERT_EQ(CreateDDrawAllocatorPresenter(CLSID_VMR7AllocatorPresenter, m_window, &p), S_OK);
    auto* presenter = static_cast<VMR7AllocatorPresenter*>(static_cast<DDrawAllocatorPresenter*>(p));
    EXPECT_EQ(presenter->SurfaceMode(), GetParam() + 1);
    // The video takes the top-left 64x48 of an 80x64 window, leaving 16 pixels free on the right
    // and below for the black check.
    p->SetPosition(RECT{0, 0, 80, 64}, RECT{0, 0, 64, 48});
    IUnknown* unknown = nullptr;
    EXPECT_EQ(p->CreateRenderer(&unknown), E_FAIL);  // Wine's VMR-7, as above
    EXPECT_EQ(unknown, nullptr);

    FakeNotify notify;
    IVMRSurfaceAllocator* allocator = presenter;
    IVMRImagePresenter* imagePresenter = presenter;
    DWORD buffers = 1;
    LPDIRECTDRAWSURFACE7 surface = nullptr;
    BITMAPINFOHEADER header = {sizeof(header), 64, 48, 1, 32, BI_RGB, 64 * 48 * 4, 0, 0, 0, 0};
    VMRALLOCATIONINFO info = {};
    info.dwFlags = AMAP_PIXELFORMAT_VALID;
    info.lpHdr = &header;
    info.dwMinBuffers = info.dwMaxBuffers = 1;
    info.szAspectRatio = SIZE{4, 3};
    info.szNativeSize = SIZE{64, 48};
    // The same call succeeds after AdviseNotify, so this failure comes from the missing notify
    // object and not from the arguments.
    EXPECT_EQ(allocator->AllocateSurface(VMR7AllocatorPresenter::kUserId, &info, &buffers, &surface), E_FAIL);
    ASSERT_EQ(allocator->AdviseNotify(&notify), S_OK);
    EXPECT_EQ(notify.devices, 1);
    ASSERT_EQ(allocator->AllocateSurface(VMR7AllocatorPresenter::kUserId, &info, &buffers, &surface), S_OK);
    ASSERT_TRUE(surface);
    EXPECT_EQ(imagePresenter->StartPresenting(VMR7AllocatorPresenter::kUserId), S_OK);

    for (int frame = 0; frame < 3; ++frame) {
        DDSURFACEDESC2 desc = {};
        // DirectDraw checks dwSize and refuses a structure where it is not filled in.
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), S_OK);
        for (int y = 0; y < 48; ++y) {
            // Rows are stepped by lPitch, because the driver may pad them beyond 64 * 4 = 256
            // bytes.
            auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(desc.lpSurface) + size_t(y) * desc.lPitch);
            // Index 0 to 3 runs left to right, then down: x = 40, y = 30 gives 2 + 1 = 3, the
            // bottom-right colour.
            for (int x = 0; x < 64; ++x)
                row[x] = VideoSource::kQuadrants[(y < 24 ? 0 : 2) + (x < 32 ? 0 : 1)];
        }
        // The lock has to end before PresentImage, as a locked surface cannot be blitted.
        surface->Unlock(nullptr);
        VMRPRESENTATIONINFO present = {};
        present.lpSurf = surface;
        // Times are in units of 100 ns: 400000 is 40 ms a frame, hence the 25 frames per second
        // expected below.
        present.rtStart = frame * 400000LL;
        present.rtEnd = present.rtStart + 400000;
        present.szAspectRatio = SIZE{4, 3};
        EXPECT_EQ(imagePresenter->PresentImage(VMR7AllocatorPresenter::kUserId, &present), S_OK);
    }
    EXPECT_EQ(presenter->PresentedFrames(), 3);
    EXPECT_DOUBLE_EQ(p->GetFrameRate(), 25.0);
    // All zero, so lpSurf is null.
    VMRPRESENTATIONINFO empty = {};
    EXPECT_EQ(imagePresenter->PresentImage(VMR7AllocatorPresenter::kUserId, &empty), E_POINTER);

    // The back buffer holds the video where it was placed, black around it.
    std::vector<DWORD> pixels;
    LONG pitch = 0;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    IDirectDrawSurface7* back = presenter->BackBuffer();
    ASSERT_TRUE(back);
    if (SUCCEEDED(back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        // Pitch in pixels rather than bytes, which takes a 32-bit back buffer for granted.
        pitch = desc.lPitch / 4;
        pixels.assign(static_cast<DWORD*>(desc.lpSurface), static_cast<DWORD*>(desc.lpSurface) + pitch * 64);
        back->Unlock(nullptr);
    }
    // Also catches a failed Lock, which leaves the vector empty and would make the reads below run
    // out of bounds.
    ASSERT_FALSE(pixels.empty());
    for (int q = 0; q < 4; ++q) {
        // The centre of each 32x24 quadrant, away from the edges: q = 3 gives x = 48, y = 36.
        const int x = 16 + (q % 2) * 32, y = 12 + (q / 2) * 24;
        EXPECT_EQ(pixels[size_t(y) * pitch + x] & 0xFFFFFF, VideoSource::kQuadrants[q]) << q;
    }
    // Column 70 and row 56 lie inside the window but beyond the 64x48 video.
    EXPECT_EQ(pixels[size_t(56) * pitch + 70] & 0xFFFFFF, 0u);

    DWORD size = 0;
    ASSERT_EQ(presenter->CopyCurrentFrame(nullptr, &size), S_OK);
    EXPECT_EQ(size, 40u + 64 * 48 * 4);
    std::vector<BYTE> dib(size);
    // A separate variable, so that size still holds the full amount for the call that should
    // succeed.
    DWORD small = size - 1;
    EXPECT_EQ(presenter->CopyCurrentFrame(dib.data(), &small), E_OUTOFMEMORY);
    ASSERT_EQ(presenter->CopyCurrentFrame(dib.data(), &size), S_OK);
    auto* bits = reinterpret_cast<DWORD*>(dib.data() + 40);
    EXPECT_EQ(bits[0] & 0xFFFFFF, VideoSource::kQuadrants[2]);  // bottom-left first

    EXPECT_EQ(allocator->FreeSurface(VMR7AllocatorPresenter::kUserId), S_OK);
    EXPECT_FALSE(presenter->VideoSurface());
    // AllocateSurface gave the test a reference of its own, which outlasts FreeSurface.
    surface->Release();
    // Comes while notify is still in scope, because the presenter holds a pointer to it.
    p->Release();
}

// Plain off-screen surface and the texture-capable one: both blitted.
INSTANTIATE_TEST_SUITE_P(SurfaceModes, Vmr7ProtocolTest, ::testing::Values(0, 1));

}  // namespace
