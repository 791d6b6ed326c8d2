#include "overlay/d3dui/d3d_res_loader.h"

#include "framework/text/plain_text.h"
#include "framework/text/delimited_text.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_sys_image_list.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "platform/unzip/unzipper.h"

#include <shlwapi.h>

using KW::System::Threading::Sync::ScopedLock;

namespace {

std::string Narrow(const std::wstring& text)
{
    return NarrowText(text.c_str(), CP_ACP);
}

std::string TempFolder()
{
    char path[MAX_PATH + 1] = {};
    DWORD length = GetTempPathA(MAX_PATH, path);
    if (length == 0 || length > MAX_PATH)
        return "\\";  // the root of the current drive
    std::string folder(path, length);
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder + "\\";
}

bool Extract(CUnzipper& zip, const std::string& inner, const std::string& folder, const std::string& name)
{
    return zip.GotoFile(inner.c_str()) && zip.UnzipCurrent(folder.c_str(), name.c_str());
}

}  // namespace

D3DResLoader::D3DResLoader(D3DFramework* framework, D3DXBridge* bridge) : bridge_(bridge), framework_(framework)
{
    AcquireShellImageLists();
    shellListsHeld_ = true;
    smallIcons_ = std::make_unique<D3DSysImageList>(framework, true);
    largeIcons_ = std::make_unique<D3DSysImageList>(framework, false);
    if (!smallIcons_->IsValid() || !largeIcons_->IsValid()) {
        smallIcons_.reset();
        largeIcons_.reset();
    }
}

D3DResLoader::~D3DResLoader()
{
    pictures_.clear();
    builtins_.clear();
    smallIcons_.reset();
    largeIcons_.reset();
    if (shellListsHeld_)
        ReleaseShellImageLists();
}

D3DWindowRenderer* D3DResLoader::Renderer()
{
    return framework_ ? framework_->Renderer() : nullptr;
}

D3DTexture* D3DResLoader::GetTexture(ImageRef image)
{
    ScopedLock lock(this);
    if (!bridge_ || !framework_ || !HasDevice())
        return nullptr;
    auto cached = pictures_.find(image);
    if (cached != pictures_.end())
        return cached->second.get();
    if (missing_.count(image))
        return nullptr;
    std::wstring path = ImagePathOf(image);
    if (path.empty())
        return nullptr;
    DelimitedText parts(L"|");
    if (parts.Split(path.c_str()) != 0 || parts.GetCount() == 0)
        return nullptr;
    D3DTexture* texture = parts.GetCount() == 1
                              ? TextureFromFile(path)
                              : TextureFromArchive(parts.GetPart(0).GetString(), parts.GetPart(1).GetString());
    if (!texture) {
        missing_.insert(image);
        return nullptr;
    }
    pictures_[image].reset(texture);
    return texture;
}

D3DTexture* D3DResLoader::TextureFromArchive(const std::wstring& archive, const std::wstring& innerPath)
{
    CUnzipper zip;
    if (!zip.OpenZip(Narrow(archive).c_str()))
        return nullptr;
    std::wstring inner = innerPath;
    size_t first = inner.find_first_not_of(L'\\');
    inner.erase(0, first == std::wstring::npos ? inner.size() : first);
    for (wchar_t& c : inner)
        if (c == L'\\')
            c = L'/';
    std::wstring fileName = inner;
    PathStripPathW(fileName.data());
    fileName.resize(wcslen(fileName.c_str()));
    std::string innerA = Narrow(inner), nameA = Narrow(fileName);
    std::string folder = TempFolder();
    if (!Extract(zip, innerA, folder, nameA)) {
        folder = "\\";
        if (!Extract(zip, innerA, folder, nameA))
            return nullptr;
    }
    zip.CloseZip();
    std::string extracted = folder + nameA;
    std::wstring extractedW = WideText(extracted, CP_ACP);
    D3DTexture* texture = TextureFromFile(extractedW);
    DeleteFileA(extracted.c_str());
    return texture;
}

D3DSysImageList* D3DResLoader::GetSysImageList(bool small)
{
    return small ? smallIcons_.get() : largeIcons_.get();
}

D3DImageList* D3DResLoader::CreateImageList(ImageRef image, UINT32 value)
{
    D3DTexture* texture = GetTexture(image);
    if (!texture)
        return nullptr;
    return new D3DImageList(image, value, texture->ImageWidth(), texture->ImageHeight(), this);
}

void D3DResLoader::Release(bool reset)
{
    ScopedLock lock(this);
    for (auto& [key, texture] : pictures_)
        reset ? texture->OnResetDevice() : texture->OnLostDevice();
    for (auto& [key, texture] : builtins_)
        reset ? texture->OnResetDevice() : texture->OnLostDevice();
    pictures_.clear();
    builtins_.clear();
    missing_.clear();
    for (D3DSysImageList* list : {smallIcons_.get(), largeIcons_.get()})
        if (list)
            reset ? list->OnResetDevice() : list->OnLostDevice();
}

void D3DResLoader::OnLostDevice()
{
    Release(false);
}

void D3DResLoader::OnResetDevice()
{
    Release(true);
}

int D3DResLoader::GetTextureCount()
{
    int count = static_cast<int>(pictures_.size() + builtins_.size());
    for (D3DSysImageList* list : {smallIcons_.get(), largeIcons_.get()})
        if (list)
            count += list->TextureCount();
    return count;
}

D3DTexture* D3DResLoader::GetBuiltinTexture(int id)
{
    ScopedLock lock(this);
    auto cached = builtins_.find(id);
    if (cached != builtins_.end())
        return cached->second.get();
    if (id != kBuiltinCheckMark && id != kBuiltinCursorStrip)
        return nullptr;
    D3DWindowRenderer* renderer = Renderer();
    if (!renderer)
        return nullptr;
    HBITMAP bitmap = LoadBitmapW(OverlayResourceModule(), MAKEINTRESOURCEW(id == kBuiltinCheckMark ? 2000 : 2001));
    if (!bitmap)
        return nullptr;
    DibPixels dib;
    HDC dc = CreateCompatibleDC(nullptr);
    bool read = ReadDibPixels(bitmap, dc, &dib);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // Only the display's 16- and 32-bit formats are taken.
    DWORD format = dib.bitsPerPixel == 16 ? 24 /* X1R5G5B5 */ : dib.bitsPerPixel == 32 ? 22 /* X8R8G8B8 */ : 0;
    if (!read || !format)
        return nullptr;
    D3DTexture* texture = renderer->CreateTexture(dib.width, dib.height, dib.bits.get(), format, true, kSkinColourKey);
    if (!texture)
        return nullptr;
    builtins_[id].reset(texture);
    return texture;
}
