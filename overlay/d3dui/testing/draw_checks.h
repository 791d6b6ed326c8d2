// The same drawing asked of both back ends, and the pixels it must leave.
#pragma once

#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/testing/neighbours_double.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

constexpr DWORD kTestRed = 0xffff0000, kTestBlue = 0xff0000ff, kTestGreen = 0xff00ff00, kTestBlack = 0xff000000;
constexpr int kTestSize = 128;  // the test devices' back buffers are square

inline DWORD PixelAt(const std::vector<DWORD>& p, int x, int y)
{
    return p.at(static_cast<size_t>(y) * kTestSize + x);
}

inline HWND HiddenTestWindow(const wchar_t* className)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowW(className, className, WS_POPUP, 0, 0, kTestSize, kTestSize, nullptr, nullptr, wc.hInstance,
                         nullptr);
}

inline void DrawShapes(D3DWindowRenderer* r)
{
    EXPECT_EQ(r->FillRect(RECT{10, 40, 20, 50}, kTestGreen, true), S_OK);
    EXPECT_EQ(r->DrawHLine(10, 0, 100, kTestRed, 1), S_OK);
    EXPECT_EQ(r->DrawHLine3D(30, 0, 100, kTestRed, kTestBlue, 1), S_OK);
    EXPECT_EQ(r->DrawVLine(110, 60, 70, kTestBlue, 2), S_OK);
    EXPECT_EQ(r->FillTriangle(60, 80, 120, 80, 120, 120, kTestGreen), S_OK);
    EXPECT_EQ(r->FillRect(RECT{30, 40, 40, 50}, 0x80ff0000, false), S_OK);  // half-transparent red
}

inline void ExpectShapes(const std::vector<DWORD>& p)
{
    ASSERT_FALSE(p.empty());
    struct { int x, y; DWORD colour; } cases[] = {
        {10, 40, 0x00ff00}, {19, 49, 0x00ff00}, {20, 49, 0}, {10, 50, 0},
        {0, 10, 0xff0000}, {99, 10, 0xff0000}, {100, 10, 0}, {50, 9, 0}, {50, 11, 0},
        {0, 30, 0xff0000}, {0, 31, 0}, {1, 31, 0x0000ff}, {100, 31, 0x0000ff},  // the shadow line is one pixel right
        {111, 65, 0x0000ff}, {112, 65, 0}, {115, 90, 0x00ff00}, {65, 115, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(p, c.x, c.y), c.colour) << c.x << "," << c.y;
    DWORD blended = PixelAt(p, 35, 45);
    EXPECT_NEAR(static_cast<int>(blended >> 16), 0x80, 2);
    EXPECT_EQ(blended & 0xffff, 0u);
}

// 64 x 16: the left half red, the right half blue.
inline std::vector<DWORD> TwoHalvesPicture()
{
    std::vector<DWORD> picture(64 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            picture[y * 64 + x] = x < 32 ? kTestRed : kTestBlue;
    return picture;
}

inline void DrawStretchedAndCut(D3DWindowRenderer* r, D3DTexture* texture)
{
    RECT source = {0, 0, 64, 16};
    EXPECT_EQ(r->DrawTexture(texture, RECT{10, 20, 42, 28}, &source, true), S_OK);
    RECT cut = {0, 0, 64, 16};
    EXPECT_EQ(r->DrawTexture(texture, RECT{10, 60, 42, 68}, &cut, false), S_OK);
    EXPECT_EQ(cut.right, 32);  // the caller's source now ends at the destination's size
    EXPECT_EQ(cut.bottom, 8);
}

inline void ExpectStretchedAndCut(const std::vector<DWORD>& p)
{
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(PixelAt(p, 14, 24), 0xff0000u);  // the whole picture at half size
    EXPECT_EQ(PixelAt(p, 37, 24), 0x0000ffu);
    EXPECT_EQ(PixelAt(p, 44, 24), 0u);
    EXPECT_EQ(PixelAt(p, 14, 64), 0xff0000u);  // its top-left 32 x 8 at full size: red only
    EXPECT_EQ(PixelAt(p, 40, 64), 0xff0000u);
    EXPECT_EQ(PixelAt(p, 43, 64), 0u);
    EXPECT_EQ(PixelAt(p, 14, 69), 0u);
}

inline int LitPixels(const std::vector<DWORD>& p, int firstRow, int endRow)
{
    int lit = 0;
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < kTestSize; ++x)
            lit += PixelAt(p, x, y) != 0;
    return lit;
}

// A back end initialised on a real test device of its version.
template <class TestDevice, class Framework>
class BackEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        BindTestNeighbours();
        ASSERT_NE(device.Device(), nullptr);
        ASSERT_TRUE(framework.Initialize(device.Device()));
        renderer = framework.Renderer();
        ASSERT_NE(renderer, nullptr);
    }

    TestDevice device;
    Framework framework;
    D3DWindowRenderer* renderer = nullptr;
};

// Rows of a locked surface as X8R8G8B8 (alpha masked off).
inline std::vector<DWORD> CopyRows(const void* bits, int pitch)
{
    std::vector<DWORD> pixels(kTestSize * kTestSize);
    for (int y = 0; y < kTestSize; ++y) {
        auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(bits) + y * pitch);
        for (int x = 0; x < kTestSize; ++x)
            pixels[y * kTestSize + x] = row[x] & 0xffffff;
    }
    return pixels;
}

// A windowed, discard, X8R8G8B8 back buffer of the test size on the window.
template <class Parameters>
void FillTestParameters(Parameters& p, HWND window)
{
    p.Windowed = TRUE;
    p.SwapEffect = static_cast<decltype(p.SwapEffect)>(1);             // discard
    p.BackBufferFormat = static_cast<decltype(p.BackBufferFormat)>(22);  // X8R8G8B8
    p.BackBufferWidth = kTestSize;
    p.BackBufferHeight = kTestSize;
    p.hDeviceWindow = window;
}

// A picture made by the renderer, drawn stretched and cut; a format the
// renderer does not take gives no texture.
template <class TestDevice>
void CheckTexturesStretchedOrCut(TestDevice& device, D3DWindowRenderer* renderer)
{
    constexpr DWORD kX8R8G8B8 = 22, kA4R4G4B4 = 26;
    std::vector<DWORD> picture = TwoHalvesPicture();
    std::unique_ptr<D3DTexture> texture(renderer->CreateTexture(64, 16, picture.data(), kX8R8G8B8, true, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->ImageWidth(), 64u);
    EXPECT_GE(texture->GetSurfaceWidth(), 64u);
    EXPECT_EQ(renderer->CreateTexture(8, 8, picture.data(), kA4R4G4B4, false, 0), nullptr);
    device.Clear(kTestBlack);
    ASSERT_EQ(renderer->BeginDraw(), S_OK);
    DrawStretchedAndCut(renderer, texture.get());
    renderer->EndDraw();
    ExpectStretchedAndCut(device.Read());
}

// The video's texture: made without alpha, its frames loaded in place and
// drawn live; a new frame at the same place shows in the next frame.
template <class TestDevice>
void CheckLivePictureLoadedInPlace(TestDevice& device, D3DWindowRenderer* renderer)
{
    constexpr DWORD kX8R8G8B8 = 22;
    std::vector<DWORD> picture = TwoHalvesPicture();
    std::vector<DWORD> black(picture.size(), 0);
    std::unique_ptr<D3DTexture> video(renderer->CreateTexture(64, 16, black.data(), kX8R8G8B8, false, 0));
    ASSERT_NE(video, nullptr);
    video->SetLive(true);
    ASSERT_EQ(renderer->LoadTexture(video.get(), picture.data(), kX8R8G8B8), S_OK);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        device.Clear(kTestBlack);
        ASSERT_EQ(renderer->BeginDraw(), S_OK);
        DrawStretchedAndCut(renderer, video.get());
        renderer->EndDraw();
        std::vector<DWORD> p = device.Read();
        if (frame == 0) {
            ExpectStretchedAndCut(p);
            for (DWORD& pixel : picture)
                pixel = pixel == kTestRed ? kTestBlue : kTestRed;
            ASSERT_EQ(renderer->LoadTexture(video.get(), picture.data(), kX8R8G8B8), S_OK);
        } else {
            EXPECT_EQ(PixelAt(p, 14, 24), 0x0000ffu);
            EXPECT_EQ(PixelAt(p, 37, 24), 0xff0000u);
            EXPECT_EQ(PixelAt(p, 40, 64), 0x0000ffu);
            EXPECT_EQ(PixelAt(p, 43, 64), 0u);
        }
    }
}

// A device of one version on a hidden window; the version class makes the
// Direct3D object and reads the back buffer back.
template <class D3DIface, class DeviceIface, class Parameters, class DeviceType>
class TestDeviceT {
public:
    static constexpr UINT kSize = kTestSize;

    ~TestDeviceT()
    {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }

    DeviceIface* Device() const { return device_; }
    HWND Window() const { return window_; }
    bool Reset() { return SUCCEEDED(device_->Reset(&parameters_)); }
    void Clear(DWORD colour) { device_->Clear(0, nullptr, 1 /* target */, colour, 1.0f, 0); }

protected:
    void Create(D3DIface* d3d, const wchar_t* windowClass, DWORD flags)
    {
        d3d_ = d3d;
        window_ = HiddenTestWindow(windowClass);
        if (!d3d_ || !window_)
            return;
        FillTestParameters(parameters_, window_);
        parameters_.Flags = flags;
        constexpr DWORD kSoftwareVertexProcessing = 0x20;
        d3d_->CreateDevice(0, static_cast<DeviceType>(1) /* hardware */, window_, kSoftwareVertexProcessing,
                           &parameters_, &device_);
    }

    HWND window_ = nullptr;
    D3DIface* d3d_ = nullptr;
    DeviceIface* device_ = nullptr;
    Parameters parameters_ = {};
};
