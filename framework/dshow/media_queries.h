// Stateless queries of media types, graphs, video frames, image encoders
// and the display adapter's pixel shader version.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <strmif.h>

struct IDirect3D9;

// The first stream-selection filter the graph holds; borrowed.
IBaseFilter* FindStreamSelectFilter(IFilterGraph* graph);
bool IsH264MediaType(const AM_MEDIA_TYPE* type);
bool IsSubtitleMediaType(const AM_MEDIA_TYPE* type);
// Every filter name with CR LF after it, the audio switcher left out.
CString GetGraphFilterNames(IFilterGraph* graph);
// The native video size a renderer reports; false when it reports none or
// its first input pin is not connected.
bool GetRendererVideoSize(IBaseFilter* renderer, long* width, long* height);
// The current frame as a packed bitmap; the caller frees it with delete[].
BYTE* GetCurrentImage(IUnknown* renderer, long* size);
// Position of the GDI+ encoder for the MIME type, -1 when none.
int GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid);

void DetectPixelShaderVersion(IDirect3D9* d3d);
DWORD GetPixelShaderVersion();
bool SupportsPixelShader20();

// {76B0E905-0C26-4013-80BA-7039E0A9E6F9}: the presenters' frame copy.
inline constexpr GUID IID_SubtitlePresenterBase = {
    0x76B0E905, 0x0C26, 0x4013, {0x80, 0xBA, 0x70, 0x39, 0xE0, 0xA9, 0xE6, 0xF9}};
// The frame-copy operation of that interface.
struct ISubtitlePresenterFrame : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCurrentFrame(BYTE* buffer, DWORD* size) = 0;
};
