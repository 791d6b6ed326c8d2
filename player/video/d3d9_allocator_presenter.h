// The Direct3D 9 back end of the renderers the player drives without a window
// of their own: one device on the video window, the current frame in a ring
// of render-target textures (or one surface), user and colour shaders, the
// fixed-function or shader scalers, subtitles, and device recreation.
#pragma once

#include "player/video/frame_presenter.h"

#include <d3d9.h>
#include <strmif.h>
#include <vmr9.h>

#include <string>
#include <vector>

#include "player/video/gdi_present.h"
#include "player/video/pixel_shader_compiler.h"
#include "player/video/presenter_settings.h"

// Clips a destination rectangle to a W x H surface and moves the source
// edges by the same share (integer arithmetic); both become empty when the
// destination lies outside or either size is not positive.
void ClipRectsToSize(SIZE surface, RECT* source, RECT* destination);
// Subtitle pictures are at most 1280 x 1024.
SIZE SubtitlePictureSize(SIZE screen);
// The bicubic constant of a resizer setting (0 for the others).
float ResizerConstant(int resizer);
// "#define A %f\r\n" followed by the resizer text.
std::string ResizerSourceFor(float a, const std::string& text);
// Width of the intermediate resizer texture.
UINT IntermediateTextureWidth(int screenWidth, DWORD maxTextureWidth);
// Frames per second from the interval since the last frame (100 ns units).
float FrameRateFromInterval(LONGLONG interval);

class D3D9AllocatorPresenter : public FramePresenter<D3D9AllocatorPresenter> {
public:
    D3D9AllocatorPresenter(HWND window, HRESULT* result, LPCTSTR name = TEXT("D3D9AllocatorPresenter"));
    ~D3D9AllocatorPresenter() override;

    virtual HRESULT OpenDevice();
    virtual HRESULT CreateVideoSurfaces();
    virtual void ReleaseVideoSurfaces();
    virtual void OnDeviceReset();
    // Storage of the video frames (see VideoSurfaceMode).
    virtual int SurfaceMode();

    // The shader slots: (source, profile) as narrow texts.
    HRESULT STDMETHODCALLTYPE Reserved13(void* source, void* profile) override;
    HRESULT STDMETHODCALLTYPE Reserved14(void* source, void* profile) override;

    bool DrawFrame(bool all);
    HRESULT SetUserPixelShader(const char* source, const char* profile);
    HRESULT SetColorPixelShader(const char* source, const char* profile);
    HRESULT CopyCurrentFrame(BYTE* dib, DWORD* size);
    // The play view's current message through its presenter OSD (slot 1).
    bool DrawOsdMessage();

    // Compiles the four resizer shaders for A (cached by A and device).
    HRESULT PrepareResizers(float a);

    // For tests and the renderers' statistics.
    IDirect3DDevice9* Device() const { return m_device; }
    SIZE ScreenSize() const { return m_screenSize; }
    int RefreshRate() const { return m_refreshRate; }
    float AverageFrameRate() const { return m_averageFrameRate; }
    D3DTEXTUREFILTERTYPE StretchRectFilter() const { return m_stretchRectFilter; }
    bool HasResizer(int index) const { return index >= 0 && index < 4 && m_resizers[index]; }
    IDirect3DTexture9* IntermediateTexture() const { return m_intermediate; }
    IDirect3DSurface9* VideoSurface(int slot) const { return m_videoSurfaces[slot]; }
    IDirect3DTexture9* VideoTexture(int slot) const { return m_videoTextures[slot]; }
    int SurfaceCount() const { return m_surfaceCount; }
    // Which scaler the last frame went through: 0 StretchRect, 1 fixed
    // function, 2 bilinear shader, 3 bicubic shader.
    int LastScaler() const { return m_lastScaler; }

protected:
    static constexpr int kSlots = 22;

    void ReleaseShaderList(std::vector<IDirect3DPixelShader9*>& list);
    void ReleaseResizers();
    UINT FindWindowAdapter();
    bool MovedToOtherMonitor();

    SIZE m_screenSize = {};
    int m_refreshRate = 0;
    bool m_lockBackBuffer = false;
    std::string m_resizerSource;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DTexture9* m_videoTextures[kSlots] = {};
    IDirect3DSurface9* m_videoSurfaces[kSlots] = {};
    std::vector<IDirect3DPixelShader9*> m_userShaders;
    std::vector<IDirect3DPixelShader9*> m_colorShaders;
    IDirect3DPixelShader9* m_resizers[4] = {};
    IDirect3DTexture9* m_intermediate = nullptr;
    D3DTEXTUREFILTERTYPE m_stretchRectFilter = D3DTEXF_NONE;
    D3DCAPS9 m_caps = {};
    PixelShaderCompiler* m_compiler = nullptr;
    float m_bicubicA = 0.0f;
    VMR9AlphaBitmap m_alphaBitmap = {};
    int m_surfaceCount = 1;
    int m_currentIndex = 0;
    volatile LONG m_queuedSamples = 0;  // interlocked
    float m_averageFrameRate = 0;
    LONGLONG m_deviations[125] = {};
    int m_deviationIndex = 0;
    LONGLONG m_lastPresent = 0;
    int m_lastScaler = -1;
    int m_chainResult = 0;    // the slot the shader chain ended in
    RECT m_presentRect = {};  // part of the window to present; empty: all of it
    GdiPresent m_gdiPresent;  // under Wine the frames reach the window through GDI
    LONG m_paddingRows = 0;   // last rows of decoder padding learnt

private:
    HRESULT AddShader(std::vector<IDirect3DPixelShader9*>& list, std::vector<IDirect3DPixelShader9*>& other,
                      const char* source, const char* profile, bool isUser);
    void RunShaderChain();
    void UpdateStatistics();
};
