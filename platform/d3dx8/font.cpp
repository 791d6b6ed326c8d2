// The D3DX 8 font: text drawn by GDI into a bitmap, its grey levels made the
// alpha of a texture in the text colour, and that texture drawn as a quad.
#include "platform/d3dx8/device_object.h"
#include "platform/d3dx8/quad.h"

#include <algorithm>
#include <string>

namespace {

UINT NextPowerOfTwo(UINT v)
{
    UINT p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

class Font : public DeviceObject<ID3DXFont> {
public:
    // Owns font when owned is set (the indirect creation makes its own).
    Font(IDirect3DDevice8* device, HFONT font, bool owned) : DeviceObject(device), font_(font), owned_(owned)
    {
        dc_ = CreateCompatibleDC(nullptr);
        SelectObject(dc_, font_);
    }
    ~Font() override
    {
        DeleteDC(dc_);
        if (owned_)
            DeleteObject(font_);
    }

    HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA* logFont) override
    {
        return logFont && GetObjectA(font_, sizeof(*logFont), logFont) ? S_OK : D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE Begin() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE End() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

    INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) override
    {
        if (!text)
            return 0;
        int size = MultiByteToWideChar(CP_ACP, 0, text, count, nullptr, 0);
        std::wstring wide(size, L'\0');
        MultiByteToWideChar(CP_ACP, 0, text, count, wide.data(), size);
        return DrawTextW(wide.c_str(), static_cast<INT>(wide.size()), rect, format, colour);
    }

    INT STDMETHODCALLTYPE DrawTextW(LPCWSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) override
    {
        if (!text || !rect)
            return 0;
        if (format & DT_CALCRECT)
            return ::DrawTextW(dc_, text, count, rect, format);
        LONG w = rect->right - rect->left, h = rect->bottom - rect->top;
        if (w <= 0 || h <= 0)
            return 0;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return 0;
        HGDIOBJ old = SelectObject(dc_, bitmap);
        SetTextColor(dc_, RGB(255, 255, 255));
        SetBkMode(dc_, TRANSPARENT);
        RECT local = {0, 0, w, h};
        INT height = ::DrawTextW(dc_, text, count, &local, format);
        GdiFlush();
        DrawCoverage(static_cast<const DWORD*>(bits), w, h, *rect, colour);
        SelectObject(dc_, old);
        DeleteObject(bitmap);
        return height;
    }

private:
    void DrawCoverage(const DWORD* grey, LONG w, LONG h, const RECT& at, D3DCOLOR colour)
    {
        UINT tw = NextPowerOfTwo(w), th = NextPowerOfTwo(h);
        IDirect3DTexture8* texture = nullptr;
        if (FAILED(device_->CreateTexture(tw, th, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)))
            return;
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            for (LONG y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
                for (LONG x = 0; x < w; ++x) {
                    DWORD p = grey[y * w + x];
                    DWORD level = std::max({(p >> 16) & 255, (p >> 8) & 255, p & 255});
                    row[x] = (level << 24) | 0xffffff;
                }
            }
            texture->UnlockRect(0);
            SavedDeviceState saved(device_);
            SetQuadStates(device_);
            QuadCorners q = {static_cast<float>(at.left), static_cast<float>(at.top),
                             static_cast<float>(at.left + w), static_cast<float>(at.top + h),
                             0.0f, 0.0f, static_cast<float>(w) / tw, static_cast<float>(h) / th};
            DrawQuad(device_, texture, q, colour);
        }
        texture->Release();
    }

    HFONT font_;
    bool owned_;
    HDC dc_;
};

}  // namespace

extern "C" HRESULT WINAPI D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** out)
{
    if (!device || !font || !out)
        return D3DERR_INVALIDCALL;
    *out = new Font(device, font, false);
    return S_OK;
}

extern "C" HRESULT WINAPI D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONTA* logFont, ID3DXFont** out)
{
    if (!device || !logFont || !out)
        return D3DERR_INVALIDCALL;
    HFONT font = CreateFontIndirectA(logFont);
    if (!font)
        return E_FAIL;
    *out = new Font(device, font, true);
    return S_OK;
}
