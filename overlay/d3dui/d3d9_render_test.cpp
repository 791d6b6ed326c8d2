#include "overlay/d3dui/d3d9_elements.h"
#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer9.h"
#include "overlay/d3dui/testing/d3d9_device.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00, kBlack = 0xff000000;

class D3D9Drawing : public testing::Test {
protected:
    void SetUp() override
    {
        BindTestNeighbours();
        ASSERT_NE(device.Device(), nullptr);
        ASSERT_TRUE(framework.Initialize(device.Device()));
        renderer = framework.Renderer();
        ASSERT_NE(renderer, nullptr);
    }

    DWORD At(const std::vector<DWORD>& pixels, int x, int y) { return pixels.at(y * TestDevice9::kSize + x); }

    TestDevice9 device;
    D3DFramework9 framework;
    D3DWindowRenderer* renderer = nullptr;
};

TEST_F(D3D9Drawing, FillsAndLinesLandOnTheirPixels)
{
    device.Clear(kBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    EXPECT_EQ(renderer->FillRect(RECT{10, 40, 20, 50}, kGreen, true), S_OK);
    EXPECT_EQ(renderer->DrawHLine(10, 0, 100, kRed, 1), S_OK);
    EXPECT_EQ(renderer->DrawHLine3D(30, 0, 100, kRed, kBlue, 1), S_OK);
    EXPECT_EQ(renderer->DrawVLine(110, 60, 70, kBlue, 2), S_OK);
    EXPECT_EQ(renderer->FillTriangle(60, 80, 120, 80, 120, 120, kGreen), S_OK);
    EXPECT_EQ(renderer->FillRect(RECT{30, 40, 40, 50}, 0x80ff0000, false), S_OK);  // half-transparent red
    renderer->EndDraw();

    std::vector<DWORD> p = device.Read();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(At(p, 10, 40), 0x00ff00u);
    EXPECT_EQ(At(p, 19, 49), 0x00ff00u);
    EXPECT_EQ(At(p, 20, 49), 0u);
    EXPECT_EQ(At(p, 10, 50), 0u);
    EXPECT_EQ(At(p, 0, 10), 0xff0000u);
    EXPECT_EQ(At(p, 99, 10), 0xff0000u);
    EXPECT_EQ(At(p, 100, 10), 0u);
    EXPECT_EQ(At(p, 50, 9), 0u);
    EXPECT_EQ(At(p, 50, 11), 0u);
    EXPECT_EQ(At(p, 0, 30), 0xff0000u);
    EXPECT_EQ(At(p, 0, 31), 0u);       // the shadow line starts one pixel right
    EXPECT_EQ(At(p, 1, 31), 0x0000ffu);
    EXPECT_EQ(At(p, 100, 31), 0x0000ffu);
    EXPECT_EQ(At(p, 111, 65), 0x0000ffu);
    EXPECT_EQ(At(p, 112, 65), 0u);
    EXPECT_EQ(At(p, 115, 90), 0x00ff00u);
    EXPECT_EQ(At(p, 65, 115), 0u);
    DWORD blended = At(p, 35, 45);
    EXPECT_NEAR(static_cast<int>(blended >> 16), 0x80, 2);
    EXPECT_EQ(blended & 0xffff, 0u);
}

TEST_F(D3D9Drawing, TexturesAreStretchedOrCut)
{
    // 64 x 16: the left half red, the right half blue.
    std::vector<DWORD> picture(64 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            picture[y * 64 + x] = x < 32 ? kRed : kBlue;
    std::unique_ptr<D3DTexture> texture(renderer->CreateTexture(64, 16, picture.data(), D3DFMT_X8R8G8B8, true, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->ImageWidth(), 64u);
    EXPECT_GE(texture->GetSurfaceWidth(), 64u);
    EXPECT_EQ(renderer->CreateTexture(8, 8, picture.data(), D3DFMT_A4R4G4B4, false, 0), nullptr);

    device.Clear(kBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    RECT source = {0, 0, 64, 16};
    EXPECT_EQ(renderer->DrawTexture(texture.get(), RECT{10, 20, 42, 28}, &source, true), S_OK);
    RECT cut = {0, 0, 64, 16};
    EXPECT_EQ(renderer->DrawTexture(texture.get(), RECT{10, 60, 42, 68}, &cut, false), S_OK);
    renderer->EndDraw();
    EXPECT_EQ(cut.right, 42 - 10);
    EXPECT_EQ(cut.bottom, 8);

    std::vector<DWORD> p = device.Read();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(At(p, 14, 24), 0xff0000u);  // whole picture at half size
    EXPECT_EQ(At(p, 37, 24), 0x0000ffu);
    EXPECT_EQ(At(p, 44, 24), 0u);
    EXPECT_EQ(At(p, 14, 64), 0xff0000u);  // the top-left 32 x 8 at full size: red only
    EXPECT_EQ(At(p, 40, 64), 0xff0000u);
    EXPECT_EQ(At(p, 43, 64), 0u);
    EXPECT_EQ(At(p, 14, 69), 0u);
}

TEST_F(D3D9Drawing, TextIsDrawnInTheDefaultFont)
{
    ASSERT_NE(framework.GetDefaultFont(), nullptr);
    EXPECT_NE(framework.GetDefaultFont()->GetDC(), nullptr);
    device.Clear(kBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    RECT box = {0, 0, 128, 40};
    EXPECT_EQ(renderer->DrawText(framework.GetDefaultFont(), L"WWW", &box, DT_LEFT | DT_TOP | DT_SINGLELINE,
                                 0xffffffff), S_OK);
    renderer->EndDraw();
    std::vector<DWORD> p = device.Read();
    int lit = 0, below = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (At(p, x, y) != 0)
                (y < 40 ? lit : below)++;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(below, 0);
}

TEST_F(D3D9Drawing, RenderRestoresTheGamesStateAndRenderTarget)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 20, 20, 60, 60, 1, nullptr));
    IDirect3DDevice9* d = device.Device();
    IDirect3DSurface9* gameTarget = nullptr;
    ASSERT_EQ(d->CreateRenderTarget(64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &gameTarget, nullptr), S_OK);
    device.Clear(kBlack);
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
    EXPECT_EQ(At(p, 60, 60), 0x800010u);
    EXPECT_EQ(At(p, 90, 90), 0u);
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

    device.Clear(kBlack);
    framework.SendInputMessage(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    framework.Render(0, 0);
    std::vector<DWORD> p = device.Read();
    EXPECT_EQ(At(p, 60, 60), 0x800010u);
    EXPECT_EQ(loader->GetTextureCount(), 1);  // the cursor strip made again
    EXPECT_NE(At(p, 31, 31), 0x800010u);      // and drawn at the pointer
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
