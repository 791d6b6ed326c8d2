// What every video allocator-presenter needs to draw subtitles: the window and
// video rectangles, the stream time with the subtitle timing correction, the
// provider, allocator and queue, below-video and limit placement, and the 3-D
// transform of the video quad. The presenters derive from it and call
// DrawSubtitle at the end of each frame.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include "platform/dshow/combase.h"
#include "platform/dshow/wxutil.h"

struct SubtitleTiming {
    int delayMs = 0;
    int speedMul = 1000;
    int speedDiv = 1000;
};

// ((t - delay) x mul) / div in 64 bits, the product before the division.
SubtitleTime ToSubtitleTime(SubtitleTime streamTime, const SubtitleTiming& timing);

// Where a picture's target rectangle ends up on the window: below the video,
// then above the limit rectangle's bottom.
RECT PlaceSubtitle(RECT target, const RECT& videoRect, const RECT& windowRect, const RECT& limitRect, bool belowVideo);

struct SubtitleCorner {
    float x, y, z;
};

struct SubtitleMatrix {
    float m[4][4];
};

// Rz x Rx x Ry (Ry x Rx x Rz with swapOrder), angles in radians, row vectors.
SubtitleMatrix SubtitleRotation(float x, float y, float z, bool swapOrder);

class SubtitlePresenterBase : public CUnknown, public ISubtitlePresenter {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    SIZE STDMETHODCALLTYPE GetVideoSize(bool correctAspect) override;
    HRESULT STDMETHODCALLTYPE SetPosition(RECT windowRect, RECT videoRect) override;
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;
    double STDMETHODCALLTYPE GetFrameRate() override { return m_frameRate; }
    HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* provider) override;
    HRESULT STDMETHODCALLTYPE Invalidate(SubtitleTime from) override;
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoAngle(float x, float y, float z, bool repaint) override;
    HRESULT STDMETHODCALLTYPE Reserved13(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLimitRect(RECT rect) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTimes(SubtitleTime* start, SubtitleTime* stop) override;
    bool STDMETHODCALLTYPE GetBelowVideo() override { return m_belowVideo; }
    HRESULT STDMETHODCALLTYPE SetBelowVideo(bool below) override;
    HRESULT STDMETHODCALLTYPE GetTexts(SubtitleTime time, SubtitleTextArray* texts) override;
    HRESULT STDMETHODCALLTYPE SetTiming(int delayMs, int speedMul, int speedDiv) override;
    HRESULT STDMETHODCALLTYPE SetAutoPaint(bool autoPaint) override;
    HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(SubtitleTime time) override;
    HRESULT STDMETHODCALLTYPE ResetTextureSize() override;

    // Blends the picture for the current subtitle time onto the device's target.
    void DrawSubtitle(SIZE targetSize, const SubtitleImageDesc* targetDesc);
    // The corners (l, t), (r, t), (l, b), (r, b) of rect through the transform.
    void TransformCorners(RECT rect, SubtitleCorner (&corners)[4]);

protected:
    SubtitlePresenterBase(LPCTSTR name, HWND window, HRESULT* phr);
    ~SubtitlePresenterBase() override;

    // The derived presenter hands over the allocator and queue it made on its
    // device (null for either drops it); the current provider goes to the queue.
    void AttachSubtitleLayer(ISubtitleImageAllocator* allocator, ISubtitleImageQueue* queue);
    // The queue with a reference, or null.
    ISubtitleImageQueue* Queue();
    // The allocator with a reference, or null.
    ISubtitleImageAllocator* Allocator();
    SubtitleTime CurrentSubtitleTime();
    // The rectangles last given to SetPosition, as one pair.
    void GetPositionRects(RECT* windowRect, RECT* videoRect);
    bool AutoPaint();

    CCritSec m_presenterLock;  // for the derived presenters
    HWND m_window;
    SIZE m_nativeSize = {};
    SIZE m_aspect = {};
    double m_frameRate = 25.0;

private:
    // The fields the player's threads set and the drawing thread reads.
    CCritSec m_stateLock;
    bool m_autoPaint = true;
    RECT m_videoRect = {};
    RECT m_windowRect = {};
    RECT m_limitRect = {};
    SubtitleTime m_now = 0;
    SubtitleTiming m_timing;
    bool m_belowVideo = false;
    SubtitleMatrix m_transform = {};
    bool m_swapRotationOrder = false;
    ISubtitleImageProvider* m_provider = nullptr;
    ISubtitleImageAllocator* m_allocator = nullptr;
    ISubtitleImageQueue* m_queue = nullptr;
};
