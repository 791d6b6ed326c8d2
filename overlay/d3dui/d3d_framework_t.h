// The framework over one Direct3D device interface: the device reference,
// the D3DX bridge, the default font and the device loss and reset rules.
#pragma once

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/d3dx_bridge.h"

#include <memory>

// True on Windows NT 6 or later, where the icon-title font is the default.
bool UsesIconTitleFont();

template <class Device>
class D3DFrameworkT : public D3DFramework {
public:
    static constexpr int kMaxInitializations = 3;

    ~D3DFrameworkT() override
    {
        Shutdown();
        StoreDevice(nullptr);
    }

    D3DFont* GetDefaultFont() override { return font_.get(); }
    D3DXBridge* GetBridge() override { return bridge_.get(); }
    D3DXBridgeT<Device>* Bridge() const { return bridge_.get(); }
    Device* GetDevice() const { return device_; }
    int ShowCursor(bool show) override { return device_ ? device_->ShowCursor(show) : 0; }

    // Holds one reference on the device; the previous one is released.
    void StoreDevice(Device* device)
    {
        if (device)
            device->AddRef();
        if (device_)
            device_->Release();
        device_ = device;
    }

    virtual bool Initialize(Device* device)
    {
        if (initializations_ >= kMaxInitializations)
            return false;
        StoreDevice(device);
        if (!device)
            return false;
        deviceWindow_ = QueryFocusWindow();
        last_ = {-1, -1};
        ++initializations_;
        initialised_ = true;
        ClaimProcessRoot();
        return true;
    }

    void OnLostDevice() override
    {
        ScopedTreeLock tree;
        layers_.Invalidate();
        if (font_) {
            font_->OnLostDevice();
            font_.reset();
        }
        if (renderer_)
            renderer_->OnLostDevice();
        TreeLostDevice(&root_);
        StoreDevice(nullptr);
        deviceWindow_ = QueryFocusWindow();
    }

    HRESULT OnResetDevice(void*) override
    {
        ScopedTreeLock tree;
        layers_.Invalidate();
        if (font_ && FAILED(font_->OnResetDevice()))
            font_.reset();
        if (UsesIconTitleFont()) {
            font_.reset();
            CreateIconTitleFont();
        }
        if (!font_)
            CreateFallbackFont();
        if (renderer_)
            renderer_->OnResetDevice();
        TreeResetDevice(&root_);
        deviceWindow_ = QueryFocusWindow();
        return 0;
    }

    bool CreateDefaultFont() override
    {
        if (!UsesIconTitleFont() || !CreateIconTitleFont())
            CreateFallbackFont();
        return font_ != nullptr;
    }

    void Shutdown() override
    {
        D3DFramework::Shutdown();
        ReleaseBackEnd();
    }

protected:
    bool HasDevice() const override { return device_ != nullptr; }

    // The version's Initialize: the base steps, then the D3DX library of the
    // overlay's folder, the renderer and the default font.
    template <class Bridge, class Renderer>
    bool InitializeBackEnd(Device* device, const wchar_t* d3dxLibrary)
    {
        if (!D3DFrameworkT::Initialize(device))
            return false;
        ReleaseBackEnd();
        bridge_ = std::make_unique<Bridge>();
        if (!LoadD3DX(OverlayModuleFilePath(d3dxLibrary), bridge_.get())) {
            Shutdown();
            return false;
        }
        renderer_ = new Renderer(this, bridge_.get());
        if (!renderer_->Init() || !CreateDefaultFont()) {
            Shutdown();
            return false;
        }
        return true;
    }

    // The renderer goes before the bridge it was made with.
    void ReleaseBackEnd()
    {
        delete renderer_;
        renderer_ = nullptr;
        font_.reset();
        bridge_.reset();
    }

    bool CreateIconTitleFont()
    {
        LOGFONTW lf = {};
        if (!bridge_ || !SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
            return false;
        font_.reset(bridge_->CreateFont(device_, lf.lfHeight, 0, FW_NORMAL, 1, false, lf.lfCharSet,
                                        lf.lfOutPrecision, CLEARTYPE_QUALITY, lf.lfPitchAndFamily, lf.lfFaceName));
        return font_ != nullptr;
    }

    void CreateFallbackFont()
    {
        if (bridge_)
            font_.reset(bridge_->CreateFont(device_, 9, 0, FW_NORMAL, 1, false, DEFAULT_CHARSET, 0, 0, 0,
                                            L"\uAD74\uB9BC"));
    }

    Device* device_ = nullptr;
    std::unique_ptr<D3DXBridgeT<Device>> bridge_;
    int initializations_ = 0;
    std::unique_ptr<D3DFont> font_;
};
