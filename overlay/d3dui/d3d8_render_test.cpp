#include "overlay/d3dui/d3d8_elements.h"
#include "overlay/d3dui/d3d_framework8.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer8.h"
#include "overlay/d3dui/testing/d3d8_device.h"
#include "overlay/d3dui/testing/neighbours_double.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class D3D8Drawing : public BackEndTest<TestDevice8, D3DFramework8> {};

TEST_F(D3D8Drawing, FillsLinesAndTextLandOnTheirPixels)
{
    device.Clear(kTestBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    DrawShapes(renderer);
    renderer->EndDraw();
    ExpectShapes(device.Read());

    device.Clear(kTestBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    RECT box = {0, 0, 128, 20};
    EXPECT_EQ(renderer->DrawText(framework.GetDefaultFont(), L"WWW", &box, DT_LEFT | DT_TOP | DT_SINGLELINE,
                                 0xffffffff), S_OK);
    renderer->EndDraw();
    std::vector<DWORD> p = device.Read();
    EXPECT_GT(LitPixels(p, 0, 20), 20);
    EXPECT_EQ(LitPixels(p, 20, kTestSize), 0);
}

TEST_F(D3D8Drawing, TexturesAreStretchedOrCut)
{
    CheckTexturesStretchedOrCut(device, renderer);
}

TEST_F(D3D8Drawing, ALivePictureLoadedInPlaceIsStretchedOrCut)
{
    CheckLivePictureLoadedInPlace(device, renderer);
}

TEST_F(D3D8Drawing, RenderPutsTheGamesStateBack)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 20, 20, 60, 60, 1, nullptr));
    IDirect3DDevice8* d = device.Device();
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, TRUE);
    device.Clear(kTestBlack);
    framework.Render(0, 0);
    DWORD value = 0;
    d->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_NONE));
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    d->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    std::vector<DWORD> p = device.Read();
    EXPECT_EQ(PixelAt(p, 60, 60), 0x800010u);
}

TEST_F(D3D8Drawing, LossAndResetAndSkinFiles)
{
    // A 24-bit picture file, magenta (the key) left and green right.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring path = std::wstring(temp) + L"vaz_d3dui8_" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
    {
        BITMAPFILEHEADER file = {0x4d42, 0, 0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        BITMAPINFOHEADER info = {sizeof(info), 16, 4, 1, 24};
        file.bfSize = file.bfOffBits + 16 * 4 * 3;
        std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
        out.write(reinterpret_cast<char*>(&file), sizeof(file));
        out.write(reinterpret_cast<char*>(&info), sizeof(info));
        for (int i = 0; i < 64; ++i)
            out.write(i % 16 < 8 ? "\xff\x00\xff" : "\x00\xff\x00", 3);
    }
    ImageName picture{path};
    D3DResLoader* loader = framework.GetResLoader();
    D3DTexture* texture = loader->GetTexture(ImageRefOf(picture));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->ImageWidth(), 16u);
    EXPECT_EQ(texture->ImageHeight(), 4u);

    device.Clear(kTestBlue);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    RECT source = {0, 0, 16, 4};
    renderer->DrawTexture(texture, RECT{0, 0, 16, 4}, &source, false);
    renderer->EndDraw();
    std::vector<DWORD> p = device.Read();
    EXPECT_EQ(PixelAt(p, 2, 2), 0x0000ffu);  // keyed: the blue below shows
    EXPECT_EQ(PixelAt(p, 12, 2), 0x00ff00u);

    framework.OnLostDevice();
    EXPECT_EQ(loader->GetTextureCount(), 0);
    ASSERT_TRUE(device.Reset());
    framework.StoreDevice(device.Device());
    framework.OnResetDevice(nullptr);
    EXPECT_NE(framework.GetDefaultFont(), nullptr);
    EXPECT_NE(loader->GetTexture(ImageRefOf(picture)), nullptr);
    EXPECT_EQ(loader->GetTextureCount(), 1);
    DeleteFileW(path.c_str());
}

}  // namespace

namespace {

// Pictures of the 24-, 16- and 8-bit source formats: each two pixels wide,
// the first in the key colour where the format can hold it.
TEST_F(D3D8Drawing, SourceFormatsAreConvertedAndKeyed)
{
    const BYTE r8g8b8[] = {0xff, 0x00, 0xff, 0x00, 0x80, 0xff};  // magenta, then orange
    const WORD r5g6b5[] = {0xf81f, 0x07e0};                       // magenta, green
    const WORD x1r5g5b5[] = {0x7c1f, 0x001f};                     // magenta, blue
    const WORD a1r5g5b5[] = {0x7c00, 0x83e0};                     // transparent red, opaque green
    struct Case {
        DWORD format;
        const void* pixels;
        DWORD second;  // the second pixel over black
    } cases[] = {
        {D3DFMT_R8G8B8, r8g8b8, 0xff8000},
        {D3DFMT_R5G6B5, r5g6b5, 0x00ff00},
        {D3DFMT_X1R5G5B5, x1r5g5b5, 0x0000ff},
        {D3DFMT_A1R5G5B5, a1r5g5b5, 0x00ff00},
    };
    for (const Case& c : cases) {
        std::unique_ptr<D3DTexture> texture(renderer->CreateTexture(2, 1, c.pixels, c.format, true, 0xffff00ff));
        ASSERT_NE(texture, nullptr) << c.format;
        device.Clear(kTestBlack);
        ASSERT_EQ(renderer->BeginDraw(), S_OK);
        RECT source = {0, 0, 2, 1};
        renderer->DrawTexture(texture.get(), RECT{0, 0, 20, 10}, &source, true);
        renderer->EndDraw();
        std::vector<DWORD> p = device.Read();
        EXPECT_EQ(PixelAt(p, 4, 5), 0u) << c.format;  // keyed or transparent: black shows
        EXPECT_EQ(PixelAt(p, 15, 5), c.second) << c.format;
    }
}

}  // namespace

// For the Direct3D 9 tests: a version 8 framework that never gets a device.
D3DFramework* NewFramework8()
{
    return new D3DFramework8;
}
