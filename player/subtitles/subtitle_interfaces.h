// The subtitle picture layer's interfaces: pictures, the allocators that make them
// on the renderer's device and the queue that keeps them rendered ahead. The
// descriptor, the text entry, the provider and the presenter interface every
// video allocator-presenter answers come from the outside filter's contract.
#pragma once

// Before the system DirectShow headers: its string class needs what they deprecate.
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/subtitle_presenter.h"

#include <windows.h>
#include <unknwn.h>

struct IDirect3DTexture9;

using ovavf::ISubtitleImageProvider;
using ovavf::SubtitleImageDesc;
using ovavf::SubtitleTextEntry;
using ovavf::ISubtitlePresenter;
using ovavf::IID_ISubtitlePresenter;
using ovavf::SubtitleTextArray;

// 100-ns units, like REFERENCE_TIME.
using SubtitleTime = LONGLONG;

inline constexpr IID IID_ISubtitleImage = {
    0x81691A79, 0x4D57, 0x4119, {0x95, 0x6B, 0x62, 0x4D, 0x4C, 0x76, 0xBC, 0xF2}};
inline constexpr IID IID_ISubtitleImageAllocator = {
    0x74401D0C, 0xF1D0, 0x42CA, {0x96, 0x51, 0x05, 0x27, 0xA1, 0x10, 0xA0, 0x2B}};
inline constexpr IID IID_ISubtitleImageQueue = {
    0xA6590378, 0xC95F, 0x4EB6, {0xAA, 0x47, 0x8B, 0x30, 0x96, 0x77, 0x0E, 0xDC}};

// Texture filters a target descriptor asks for (Direct3D 9 numbering).
enum SubtitleTextureFilter {
    kFilterNone = 0,
    kFilterPoint = 1,
    kFilterLinear = 2,
    kFilterAnisotropic = 3,
    kFilterPyramidal = 6,
    kFilterGaussian = 7
};

// Pixels are A8R8G8B8 with alpha as transparency; a cleared picture is all this.
inline constexpr DWORD kSubtitleClearColour = 0xFF000000;

struct ISubtitleImage : IUnknown {
    // DirectDraw: the texture surface; Direct3D 9: the texture holding the surface. No reference added.
    virtual void* STDMETHODCALLTYPE GetObject() = 0;
    virtual SubtitleTime STDMETHODCALLTYPE GetStart() = 0;
    virtual SubtitleTime STDMETHODCALLTYPE GetStop() = 0;
    virtual void STDMETHODCALLTYPE SetStart(SubtitleTime start) = 0;
    virtual void STDMETHODCALLTYPE SetStop(SubtitleTime stop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(SubtitleImageDesc* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyTo(ISubtitleImage* other) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearDirtyRect(DWORD colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDirtyRect(RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDirtyRect(const RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxSize(SIZE* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(SIZE size, RECT videoRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE Lock(SubtitleImageDesc* desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock(const RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE BlendTo(const RECT* source, const RECT* target,
                                              const SubtitleImageDesc* targetDesc) = 0;
    // targetSize is in/out: its height changes when the picture keeps its own aspect.
    virtual HRESULT STDMETHODCALLTYPE GetSourceAndTarget(SIZE* targetSize, RECT* source, RECT* target) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVirtualTexture(int width, int height, int left, int top) = 0;
    virtual int STDMETHODCALLTYPE GetTextCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyTexts(SubtitleTextArray* array) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int index, SubtitleTextEntry* entry) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddText(LPCWSTR text, const RECT* rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearTexts() = 0;
    virtual IDirect3DTexture9* STDMETHODCALLTYPE GetBackground() = 0;  // no reference added
    virtual HRESULT STDMETHODCALLTYPE SetBackground(IDirect3DTexture9* texture) = 0;
};

struct ISubtitleImageAllocator : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetCurrentSize(SIZE size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentVideoRect(RECT rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatic(ISubtitleImage** picture) = 0;
    virtual HRESULT STDMETHODCALLTYPE AllocDynamic(ISubtitleImage** picture) = 0;
    virtual bool STDMETHODCALLTYPE IsDynamicWriteOnly() = 0;
    virtual HRESULT STDMETHODCALLTYPE ChangeDevice(IUnknown* device) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureSize(SIZE size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAspectRatio(int x, int y) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResetTextureSize() = 0;
};

struct ISubtitleImageQueue : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* provider) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProvider(ISubtitleImageProvider** provider) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFrameRate(double frameRate) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invalidate(SubtitleTime from) = 0;
    virtual bool STDMETHODCALLTYPE LookupImage(SubtitleTime time, ISubtitleImage** picture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImageTimes(int index, SubtitleTime* start, SubtitleTime* stop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStats(int* count, SubtitleTime* now, SubtitleTime* queueStart,
                                               SubtitleTime* queueStop) = 0;
    virtual HRESULT STDMETHODCALLTYPE Flush() = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(SubtitleTime time) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResetTextureSize() = 0;
};
