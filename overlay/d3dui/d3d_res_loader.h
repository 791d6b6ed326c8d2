// Textures of the widgets' pictures, made on first use and kept until the
// device is lost or reset: skin files, pictures inside zip skins, the
// library's built-in bitmaps, and the shell's icons.
#pragma once

#include "framework/threading/sync.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/image_ref.h"

#include <map>
#include <set>
#include <memory>

class D3DFramework;
class D3DSysImageList;
class D3DWindowRenderer;
class D3DXBridge;

enum : int { kBuiltinCheckMark = 1, kBuiltinCursorStrip = 2 };

constexpr DWORD kSkinColourKey = 0xffff00ff;

// A record of a picture and its size; it does not draw.
class D3DImageList : public D3DElement {
public:
    D3DImageList(ImageRef image, UINT32 value, UINT width, UINT height, class D3DResLoader* loader)
        : image(image), value(value), width(width), height(height), loader(loader) {}
    HRESULT Draw() { return E_FAIL; }

    ImageRef image;
    UINT32 value;
    UINT width;
    UINT height;
    class D3DResLoader* loader;
};

class D3DResLoader : public KW::System::Threading::Sync::CriticalSection {
public:
    D3DResLoader(D3DFramework* framework, D3DXBridge* bridge);
    ~D3DResLoader() override;

    virtual D3DTexture* GetTexture(ImageRef image);
    virtual D3DSysImageList* GetSysImageList(bool small);
    virtual D3DImageList* CreateImageList(ImageRef image, UINT32 value);
    virtual void OnLostDevice();
    virtual int GetTextureCount();
    virtual D3DTexture* GetBuiltinTexture(int id);
    virtual bool Answer() { return true; }
    void OnResetDevice();

protected:
    // The version's device is there to make textures on.
    virtual bool HasDevice() = 0;
    // A texture from a picture file with magenta as the colour key.
    virtual D3DTexture* TextureFromFile(const std::wstring& path) = 0;
    D3DWindowRenderer* Renderer();

    D3DXBridge* bridge_;
    D3DFramework* framework_;
    std::map<ImageRef, std::unique_ptr<D3DTexture>> pictures_;
    // Pictures that could not be made, not tried again every frame (a skin
    // without "cursor.bmp"); tried again after the next device loss or reset.
    std::set<ImageRef> missing_;
    std::map<int, std::unique_ptr<D3DTexture>> builtins_;
    std::unique_ptr<D3DSysImageList> smallIcons_;
    std::unique_ptr<D3DSysImageList> largeIcons_;
    bool shellListsHeld_ = false;

private:
    void Release(bool reset);
    D3DTexture* TextureFromArchive(const std::wstring& archive, const std::wstring& inner);
};
