// A framework without a device for the routing and widget tests: a renderer
// that records what it is asked to draw, a GDI font, and textures whose
// image size comes from their path ("w x h").
#pragma once

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dx_bridge.h"

#include <cstdio>
#include <string>
#include <vector>

class GdiTestFont : public D3DFont {
public:
    GdiTestFont()
    {
        dc_ = CreateCompatibleDC(nullptr);
        font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        SelectObject(dc_, font_);
    }
    ~GdiTestFont() override
    {
        DeleteDC(dc_);
        DeleteObject(font_);
    }
    // Measures like a real font; draws nothing.
    HRESULT DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD) override
    {
        if (format & DT_CALCRECT)
            ::DrawTextW(dc_, text, -1, rect, format);
        return 0;
    }
    HDC GetDC() override { return dc_; }

private:
    HDC dc_;
    HFONT font_;
};

class SizedTexture : public D3DTexture {
public:
    using D3DTexture::D3DTexture;
    UINT GetSurfaceWidth() const override { return imageWidth_; }
    UINT GetSurfaceHeight() const override { return imageHeight_; }
};

class SizedTextureLoader : public D3DResLoader {
public:
    using D3DResLoader::D3DResLoader;
    int filesRead = 0;

protected:
    bool HasDevice() override { return true; }
    D3DTexture* TextureFromFile(const std::wstring& path) override
    {
        unsigned w = 0, h = 0;
        if (swscanf(path.c_str(), L"%ux%u", &w, &h) != 2)
            return nullptr;
        ++filesRead;
        return new SizedTexture(w, h);
    }
};

struct DrawCall {
    std::string what;
    RECT rect;
    DWORD colour;
    std::wstring text;
    DWORD format = 0;     // of a text
    RECT source = {};     // of a texture
    bool stretch = false;
};

class RecordingRenderer : public D3DWindowRenderer {
public:
    explicit RecordingRenderer(D3DFramework* framework) : framework_(framework), loader_(framework, &bridge_) {}
    D3DFramework* GetFramework() override { return framework_; }
    D3DResLoader* GetResLoader() override { return &loader_; }
    HRESULT FillRect(const RECT& rect, DWORD colour, bool) override
    {
        calls.push_back({"fill", rect, colour, {}});
        return failAfter-- == 0 ? E_FAIL : S_OK;
    }
    HRESULT DrawText(D3DFont*, const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override
    {
        calls.push_back({"text", *rect, colour, text, format});
        return 0;
    }
    HRESULT DrawTexture(D3DTexture*, const RECT& dest, RECT* source, bool stretch) override
    {
        calls.push_back({"texture", dest, 0, {}, 0, *source, stretch});
        lastSource = *source;
        return 0;
    }
    HRESULT FillTriangle(int x1, int y1, int, int y2, int x3, int, DWORD colour) override
    {
        calls.push_back({"triangle", RECT{x1, y1, x3, y2}, colour, {}});
        return 0;
    }
    std::vector<DrawCall> CallsOf(const std::string& what) const
    {
        std::vector<DrawCall> found;
        for (const DrawCall& c : calls)
            if (c.what == what)
                found.push_back(c);
        return found;
    }
    D3DTexture* CreateTexture(UINT width, UINT height, const void*, DWORD, bool, DWORD) override
    {
        return new SizedTexture(width, height);
    }
    HRESULT LoadTexture(D3DTexture*, const void*, DWORD) override { return loadFails ? E_FAIL : S_OK; }
    HRESULT TestCooperativeLevel() override { return cooperativeLevel; }
    HRESULT BeginDraw() override { calls.push_back({"begin", {}, 0, {}}); return 0; }
    HRESULT EndDraw() override { calls.push_back({"end", {}, 0, {}}); return 0; }
    HRESULT OnLostDevice() override { ++lost; return 0; }
    HRESULT OnResetDevice() override { ++reset; return 0; }

    std::vector<DrawCall> calls;
    HRESULT cooperativeLevel = S_OK;
    int failAfter = -1;  // the FillRect that fails, counting from 0
    bool loadFails = false;
    int lost = 0, reset = 0;
    RECT lastSource = {};
    SizedTextureLoader& Loader() { return loader_; }

private:
    D3DFramework* framework_;
    D3DXBridge bridge_;
    SizedTextureLoader loader_;
};

class FakeFramework : public D3DFramework {
public:
    FakeFramework()
    {
        renderer_ = new RecordingRenderer(this);
        deviceWindow_ = nullptr;
    }
    ~FakeFramework() override { Shutdown(); }
    D3DFont* GetDefaultFont() override { return &font_; }
    HWND QueryFocusWindow() override { return nullptr; }
    bool GetScreenSize(SIZE*) override { return false; }
    void OnLostDevice() override
    {
        ++lostCalls;
        renderer_->OnLostDevice();
        TreeLostDevice(&root_);
        hasDevice = false;
    }
    HRESULT OnResetDevice(void*) override
    {
        ++resetCalls;
        renderer_->OnResetDevice();
        TreeResetDevice(&root_);
        return 0;
    }
    int ShowCursor(bool) override { return 0; }
    D3DXBridge* GetBridge() override { return nullptr; }
    bool CreateDefaultFont() override { return true; }
    RecordingRenderer& Recorder() { return *static_cast<RecordingRenderer*>(renderer_); }
    void SetLastPoint(POINT p) { last_ = p; }
    // Paintings from here on belong to the frame (0: outside any).
    void SetFrame(unsigned number) { frameNumber_ = number; }

    bool hasDevice = true;
    int lostCalls = 0, resetCalls = 0;

protected:
    bool HasDevice() const override { return hasDevice; }

private:
    GdiTestFont font_;
};
