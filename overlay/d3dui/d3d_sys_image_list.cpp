#include "overlay/d3dui/d3d_sys_image_list.h"

#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"

#include <shellapi.h>

#include <vector>

namespace {

constexpr int kIconA = 2008;
constexpr int kIconB = 2007;

struct ShellLists {
    HIMAGELIST small = nullptr;
    HIMAGELIST large = nullptr;
    int references = 0;
};
ShellLists g_lists;
// Indices of the library's icons as they were added; kept for the process.
std::vector<int> g_specialIcons;

HIMAGELIST OpenShellList(bool small)
{
    SHFILEINFOW info = {};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | (small ? SHGFI_SMALLICON : 0);
    auto list = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L".txt", FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags));
    if (!list)
        return nullptr;
    ImageList_SetBkColor(list, 0);
    for (int id : {kIconA, kIconB}) {
        HICON icon = LoadIconW(OverlayResourceModule(), MAKEINTRESOURCEW(id));
        if (icon)
            g_specialIcons.push_back(ImageList_ReplaceIcon(list, -1, icon));
    }
    return list;
}

// One icon of the list drawn into a bitmap of the list's pixel format.
bool RenderIcon(HIMAGELIST list, int index, UINT style, DibPixels* out)
{
    IMAGEINFO info = {};
    if (!ImageList_GetImageInfo(list, index, &info))
        return false;
    BITMAP format = {};
    if (!GetObjectW(info.hbmImage, sizeof(format), &format))
        return false;
    int width = info.rcImage.right - info.rcImage.left, height = info.rcImage.bottom - info.rcImage.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateBitmap(width, height, format.bmPlanes, format.bmBitsPixel, nullptr);
    bool ok = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, width, height, BLACKNESS);
        ImageList_Draw(list, index, dc, 0, 0, style);
        SelectObject(dc, old);
        ok = ReadDibPixels(bitmap, dc, out);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace

bool ReadDibPixels(HBITMAP bitmap, HDC dc, DibPixels* out)
{
    BITMAP bm = {};
    if (!GetObjectW(bitmap, sizeof(bm), &bm))
        return false;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = bm.bmWidth;
    info.header.biHeight = -bm.bmHeight;  // top-down rows
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    info.header.biCompression = BI_RGB;
    int stride = ((bm.bmWidth * info.header.biBitCount + 31) / 32) * 4;
    out->bits = std::make_unique<BYTE[]>(static_cast<size_t>(stride) * bm.bmHeight);
    if (GetDIBits(dc, bitmap, 0, bm.bmHeight, out->bits.get(), reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS) != bm.bmHeight)
        return false;
    out->width = bm.bmWidth;
    out->height = bm.bmHeight;
    out->bitsPerPixel = info.header.biBitCount;
    return true;
}

bool AcquireShellImageLists()
{
    if (g_lists.references == 0) {
        g_lists.small = OpenShellList(true);
        g_lists.large = OpenShellList(false);
    }
    ++g_lists.references;
    return g_lists.small && g_lists.large;
}

void ReleaseShellImageLists()
{
    if (g_lists.references == 0 || --g_lists.references > 0)
        return;
    // The lists belong to the shell and stay alive; only our hold ends.
    g_lists.small = nullptr;
    g_lists.large = nullptr;
}

HIMAGELIST ShellImageList(bool small)
{
    return small ? g_lists.small : g_lists.large;
}

int GetFileIconIndex(const wchar_t* path)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON))
        return -1;
    return info.iIcon;
}

int GetSpecialIconIndex(int id)
{
    if (id < 8448 || id > 8450)
        return -1;
    AcquireShellImageLists();
    size_t at = static_cast<size_t>(id - 8448);
    int index = at < g_specialIcons.size() ? g_specialIcons[at] : -1;
    ReleaseShellImageLists();
    return index;
}

D3DSysImageList::D3DSysImageList(D3DFramework* framework, bool small) : framework_(framework)
{
    list_ = ShellImageList(small);
    if (list_ && !ImageList_GetIconSize(list_, &iconWidth_, &iconHeight_))
        list_ = nullptr;
}

D3DSysImageList::~D3DSysImageList() = default;

D3DTexture* D3DSysImageList::GetIconTexture(D3DWindowRenderer* renderer, int index)
{
    auto cached = textures_.find(index);
    if (cached != textures_.end())
        return cached->second.get();
    if (!renderer || index < 0)
        return nullptr;
    AcquireShellImageLists();
    D3DTexture* texture = nullptr;
    DibPixels mask, image;
    HIMAGELIST small = ShellImageList(true);
    if (small && RenderIcon(small, index, ILD_MASK, &mask) && RenderIcon(small, index, ILD_IMAGE, &image) &&
        mask.bitsPerPixel == image.bitsPerPixel && mask.width == image.width && mask.height == image.height) {
        size_t count = static_cast<size_t>(image.width) * image.height;
        if (image.bitsPerPixel == 16) {
            auto* pixels = reinterpret_cast<UINT16*>(image.bits.get());
            auto* masks = reinterpret_cast<const UINT16*>(mask.bits.get());
            for (size_t i = 0; i < count; ++i)
                if (masks[i] != 0)
                    pixels[i] = 0x0210;
            texture = renderer->CreateTexture(image.width, image.height, pixels, 24 /* X1R5G5B5 */, true, 0xff008284);
        } else if (image.bitsPerPixel == 32) {
            auto* pixels = reinterpret_cast<UINT32*>(image.bits.get());
            auto* masks = reinterpret_cast<const UINT32*>(mask.bits.get());
            for (size_t i = 0; i < count; ++i) {
                if (masks[i] != 0)
                    pixels[i] &= 0x00ffffff;
                else if ((pixels[i] >> 24) == 0)
                    pixels[i] |= 0xff000000;
            }
            texture = renderer->CreateTexture(image.width, image.height, pixels, 21 /* A8R8G8B8 */, true, 0);
        }
    }
    if (texture)
        textures_[index].reset(texture);
    ReleaseShellImageLists();
    return texture;
}

D3DTexture* D3DSysImageList::GetFileIconTexture(D3DWindowRenderer* renderer, const wchar_t* path)
{
    return GetIconTexture(renderer, GetFileIconIndex(path));
}

HRESULT D3DSysImageList::DrawIcon(D3DWindowRenderer* renderer, int index, const RECT& dest)
{
    D3DTexture* texture = GetIconTexture(renderer, index);
    if (!texture)
        return 0;
    RECT source = {0, 0, static_cast<LONG>(texture->ImageWidth()), static_cast<LONG>(texture->ImageHeight())};
    return renderer->DrawTexture(texture, dest, &source, false);
}

HRESULT D3DSysImageList::DrawFileIcon(D3DWindowRenderer* renderer, int x, int y, const wchar_t* path)
{
    D3DTexture* texture = GetFileIconTexture(renderer, path);
    if (!texture)
        return E_FAIL;
    LONG w = static_cast<LONG>(texture->ImageWidth()), h = static_cast<LONG>(texture->ImageHeight());
    RECT source = {0, 0, w, h};
    return renderer->DrawTexture(texture, RECT{x, y, x + w, y + h}, &source, false);
}
