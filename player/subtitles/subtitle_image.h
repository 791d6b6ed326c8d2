// What every subtitle picture shares, whatever device its pixels live on: times,
// the dirty rectangle, the logical and virtual sizes and the recognised texts.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include "platform/dshow/combase.h"
#include "platform/dshow/wxutil.h"

class SubtitleImage : public CUnknown, public ISubtitleImage {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    SubtitleTime STDMETHODCALLTYPE GetStart() override { return m_start; }
    SubtitleTime STDMETHODCALLTYPE GetStop() override { return m_stop; }
    void STDMETHODCALLTYPE SetStart(SubtitleTime start) override { m_start = start; }
    void STDMETHODCALLTYPE SetStop(SubtitleTime stop) override { m_stop = stop; }
    HRESULT STDMETHODCALLTYPE GetDirtyRect(RECT* rect) override;
    HRESULT STDMETHODCALLTYPE SetDirtyRect(const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE GetMaxSize(SIZE* size) override;
    HRESULT STDMETHODCALLTYPE SetSize(SIZE size, RECT videoRect) override;
    HRESULT STDMETHODCALLTYPE GetSourceAndTarget(SIZE* targetSize, RECT* source, RECT* target) override;
    HRESULT STDMETHODCALLTYPE SetVirtualTexture(int width, int height, int left, int top) override;
    int STDMETHODCALLTYPE GetTextCount() override;
    HRESULT STDMETHODCALLTYPE CopyTexts(SubtitleTextArray* array) override;
    HRESULT STDMETHODCALLTYPE GetText(int index, SubtitleTextEntry* entry) override;
    HRESULT STDMETHODCALLTYPE AddText(LPCWSTR text, const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE ClearTexts() override;

protected:
    SubtitleImage(LPCTSTR name, SIZE maxSize, int aspectX, int aspectY);

    // Times, rectangles, sizes and texts go to the other picture; then both
    // descriptors must be readable. The pixel copy is the caller's.
    HRESULT CopyCommonTo(ISubtitleImage* other);
    // Kind, logical size, video rectangle and aspect pair.
    void FillDesc(SubtitleImageDesc* desc, int bitsPerPixel) const;
    // The painted rectangle after an unlock: grown by one pixel so a shrink by one
    // while blending keeps every painted pixel, clipped to the picture; the whole
    // picture when none is given.
    void SetDirtyFromUnlock(const RECT* painted);

    SubtitleTime m_start = 0;
    SubtitleTime m_stop = 0;
    RECT m_dirty = {};
    SIZE m_maxSize = {};
    SIZE m_size = {};
    RECT m_videoRect = {};
    int m_aspectX = 0;
    int m_aspectY = 0;
    SIZE m_virtualSize = {};
    POINT m_virtualTopLeft = {};

private:
    SubtitleTextArray m_texts;
    CCritSec m_textLock;
};
