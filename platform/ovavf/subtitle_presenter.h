// The presenter interface every video allocator-presenter answers: the
// player drives it, and the video transform hands it the subtitle provider.
#pragma once

#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/mfc/afxtempl.h"

#include <windows.h>
#include <unknwn.h>

namespace ovavf {

using SubtitleTextArray = CArray<SubtitleTextEntry>;

inline constexpr IID IID_ISubtitlePresenter = {
    0x76B0E905, 0x0C26, 0x4013, {0x80, 0xBA, 0x70, 0x39, 0xE0, 0xA9, 0xE6, 0xF9}};

// Times in 100-ns units, like REFERENCE_TIME.
struct ISubtitlePresenter : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) = 0;
    virtual SIZE STDMETHODCALLTYPE GetVideoSize(bool correctAspect) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(RECT windowRect, RECT videoRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE Paint(bool all) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTime(LONGLONG time) = 0;
    virtual double STDMETHODCALLTYPE GetFrameRate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* provider) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invalidate(LONGLONG from) = 0;
    // A null buffer asks for the size in bytes.
    virtual HRESULT STDMETHODCALLTYPE GetDIB(BYTE* buffer, DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVideoAngle(float x, float y, float z, bool repaint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13(void* first, void* second) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved14(void* first, void* second) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLimitRect(RECT rect) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentTimes(LONGLONG* start, LONGLONG* stop) = 0;
    virtual bool STDMETHODCALLTYPE GetBelowVideo() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBelowVideo(bool below) = 0;
    // time -1: the subtitle time of now.
    virtual HRESULT STDMETHODCALLTYPE GetTexts(LONGLONG time, SubtitleTextArray* texts) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTiming(int delayMs, int speedMul, int speedDiv) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAutoPaint(bool autoPaint) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(LONGLONG time) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResetTextureSize() = 0;
};

}  // namespace ovavf
