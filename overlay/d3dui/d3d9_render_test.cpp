#include "overlay/d3dui/d3d9_elements.h"
#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer9.h"
#include "overlay/d3dui/testing/d3d9_device.h"

#include <gtest/gtest.h>

#include <memory>

D3DFramework* NewFramework8();

namespace {


class D3D9Drawing : public BackEndTest<TestDevice9, D3DFramework9> {};

TEST_F(D3D9Drawing, FillsAndLinesLandOnTheirPixels)
{
    device.Clear(kTestBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    DrawShapes(renderer);
    renderer->EndDraw();
    ExpectShapes(device.Read());
}

TEST_F(D3D9Drawing, TexturesAreStretchedOrCut)
{
    CheckTexturesStretchedOrCut(device, renderer);
}

TEST_F(D3D9Drawing, ALivePictureLoadedInPlaceIsStretchedOrCut)
{
    CheckLivePictureLoadedInPlace(device, renderer);
}

TEST_F(D3D9Drawing, TextIsDrawnInTheDefaultFont)
{
    ASSERT_NE(framework.GetDefaultFont(), nullptr);
    EXPECT_NE(framework.GetDefaultFont()->GetDC(), nullptr);
    device.Clear(kTestBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    RECT box = {0, 0, 128, 40};
    EXPECT_EQ(renderer->DrawText(framework.GetDefaultFont(), L"WWW", &box, DT_LEFT | DT_TOP | DT_SINGLELINE,
                                 0xffffffff), S_OK);
    renderer->EndDraw();
    std::vector<DWORD> p = device.Read();
    EXPECT_GT(LitPixels(p, 0, 40), 20);
    EXPECT_EQ(LitPixels(p, 40, kTestSize), 0);
}

TEST_F(D3D9Drawing, RenderRestoresTheGamesStateAndRenderTarget)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 20, 20, 60, 60, 1, nullptr));
    IDirect3DDevice9* d = device.Device();
    IDirect3DSurface9* gameTarget = nullptr;
    ASSERT_EQ(d->CreateRenderTarget(64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &gameTarget, nullptr), S_OK);
    device.Clear(kTestBlack);
    d->SetRenderTarget(0, gameTarget);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);

    framework.Render(0, 0);

    IDirect3DSurface9* target = nullptr;
    d->GetRenderTarget(0, &target);
    EXPECT_EQ(target, gameTarget);
    if (target)
        target->Release();
    DWORD value = 0;
    d->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    d->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_ADD));

    std::vector<DWORD> p = device.Read();  // drawn on the back buffer, not on the game's target
    EXPECT_EQ(PixelAt(p, 60, 60), 0x800010u);
    EXPECT_EQ(PixelAt(p, 90, 90), 0u);
    gameTarget->Release();
}

TEST_F(D3D9Drawing, LossAndResetRebuildTheDeviceObjects)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 20, 20, 60, 60, 1, nullptr));
    D3DResLoader* loader = framework.GetResLoader();
    ASSERT_NE(loader, nullptr);
    D3DTexture* before = loader->GetBuiltinTexture(kBuiltinCursorStrip);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->ImageWidth(), 80u);
    EXPECT_EQ(loader->GetTextureCount(), 1);

    framework.OnLostDevice();  // as the overlay does before the game's reset
    EXPECT_EQ(framework.GetDefaultFont(), nullptr);
    EXPECT_EQ(loader->GetTextureCount(), 0);
    framework.Render(0, 0);  // no device held: nothing happens
    ASSERT_TRUE(device.Reset());
    framework.StoreDevice(device.Device());
    EXPECT_EQ(framework.OnResetDevice(nullptr), S_OK);
    EXPECT_NE(framework.GetDefaultFont(), nullptr);

    device.Clear(kTestBlack);
    framework.SendInputMessage(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    framework.Render(0, 0);
    std::vector<DWORD> p = device.Read();
    EXPECT_EQ(PixelAt(p, 60, 60), 0x800010u);
    EXPECT_EQ(loader->GetTextureCount(), 1);  // the cursor strip made again
    EXPECT_NE(PixelAt(p, 31, 31), 0x800010u);      // and drawn at the pointer
}

// The second frame of an unchanged tree comes from the framework's layer and
// looks as the first; a change shows in the next frame.
TEST_F(D3D9Drawing, AnUnchangedFrameFromItsLayerLooksAsTheFirst)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 20, 20, 60, 60, 1, nullptr));
    D3DWindow inner(kButtonKind);
    ASSERT_TRUE(inner.CreateAt(&panel, 10, 10, 20, 20, 2, nullptr));
    device.Clear(kTestBlack);
    framework.Render(0, 0);
    std::vector<DWORD> first = device.Read();
    EXPECT_EQ(PixelAt(first, 25, 25), 0x800010u);
    EXPECT_EQ(PixelAt(first, 35, 35), 0xeeeeeeu);
    device.Clear(kTestBlack);
    framework.Render(0, 0);
    EXPECT_EQ(device.Read(), first);
    inner.Hide();
    device.Clear(kTestBlack);
    framework.Render(0, 0);
    EXPECT_EQ(PixelAt(device.Read(), 35, 35), 0x800010u);
}

// A process with both Direct3D libraries builds both frameworks; the widgets
// belong to the one whose device the game draws with, not the one built last.
TEST(D3DFramework9, TheFrameworkThatGetsTheGamesDeviceIsTheRoot)
{
    BindTestNeighbours();
    TestDevice9 device;
    ASSERT_NE(device.Device(), nullptr);
    D3DFramework9 framework9;
    std::unique_ptr<D3DFramework> framework8(NewFramework8());  // built last, never drawn with
    EXPECT_EQ(GetD3DFramework(), framework8.get());
    ASSERT_TRUE(framework9.Initialize(device.Device()));
    EXPECT_EQ(GetD3DFramework(), &framework9);
}

TEST(D3DFramework9, FourthInitializeIsRefused)
{
    BindTestNeighbours();
    TestDevice9 device;
    ASSERT_NE(device.Device(), nullptr);
    D3DFramework9 framework;
    EXPECT_FALSE(framework.Initialize(nullptr));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(framework.Initialize(device.Device())) << i;
        EXPECT_TRUE(framework.IsInitialised());
        framework.Uninitialize();
        EXPECT_FALSE(framework.IsInitialised());
    }
    EXPECT_FALSE(framework.Initialize(device.Device()));
    EXPECT_EQ(framework.DeviceWindow(), device.Window());
}

TEST(D3DFramework9, WithoutD3DXInitializeFails)
{
    D3DUiNeighbours neighbours;
    neighbours.moduleFilePath = [](const wchar_t* name) { return std::wstring(L"C:\\no such folder\\") + name; };
    BindD3DUiNeighbours(neighbours);
    TestDevice9 device;
    D3DFramework9 framework;
    EXPECT_FALSE(framework.Initialize(device.Device()));
    EXPECT_EQ(framework.Renderer(), nullptr);
    BindTestNeighbours();
}

}  // namespace
