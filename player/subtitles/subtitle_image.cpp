#include "player/subtitles/subtitle_image.h"

#include <cmath>

SubtitleImage::SubtitleImage(LPCTSTR name, SIZE maxSize, int aspectX, int aspectY)
    : CUnknown(name, nullptr), m_dirty{0, 0, maxSize.cx, maxSize.cy}, m_maxSize(maxSize),
      m_size(maxSize), m_videoRect{0, 0, maxSize.cx, maxSize.cy}, m_aspectX(aspectX), m_aspectY(aspectY),
      m_virtualSize(maxSize)
{}

STDMETHODIMP SubtitleImage::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_ISubtitleImage)
        return GetInterface(static_cast<ISubtitleImage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE SubtitleImage::GetDirtyRect(RECT* rect)
{
    CheckPointer(rect, E_POINTER);
    *rect = m_dirty;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::SetDirtyRect(const RECT* rect)
{
    CheckPointer(rect, E_POINTER);
    m_dirty = *rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::GetMaxSize(SIZE* size)
{
    CheckPointer(size, E_POINTER);
    *size = m_maxSize;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::SetSize(SIZE size, RECT videoRect)
{
    m_size = size;
    m_videoRect = videoRect;
    // Larger than the surface: shrunk with its aspect kept.
    if (m_size.cx > m_maxSize.cx) {
        m_size.cy = MulDiv(m_size.cy, m_maxSize.cx, m_size.cx);
        m_size.cx = m_maxSize.cx;
    }
    if (m_size.cy > m_maxSize.cy) {
        m_size.cx = MulDiv(m_size.cx, m_maxSize.cy, m_size.cy);
        m_size.cy = m_maxSize.cy;
    }
    if (m_size.cx != size.cx || m_size.cy != size.cy) {
        m_videoRect.left = MulDiv(videoRect.left, m_size.cx, size.cx);
        m_videoRect.right = MulDiv(videoRect.right, m_size.cx, size.cx);
        m_videoRect.top = MulDiv(videoRect.top, m_size.cy, size.cy);
        m_videoRect.bottom = MulDiv(videoRect.bottom, m_size.cy, size.cy);
    }
    m_virtualSize = m_size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::GetSourceAndTarget(SIZE* targetSize, RECT* source, RECT* target)
{
    CheckPointer(source, E_POINTER);
    CheckPointer(target, E_POINTER);
    CheckPointer(targetSize, E_POINTER);
    const int tw = targetSize->cx, th = targetSize->cy;
    const int vw = m_virtualSize.cx, vh = m_virtualSize.cy;
    if (tw < 1 || th < 1 || vw < 1 || vh < 1)
        return E_INVALIDARG;
    RECT r = m_dirty;
    InflateRect(&r, -1, -1);
    if (IsRectEmpty(&r))
        return E_FAIL;  // nothing painted
    *source = r;
    OffsetRect(&r, m_virtualTopLeft.x, m_virtualTopLeft.y);
    const double sx = double(tw) / vw, sy = double(th) / vh;
    if (std::fabs(sx - sy) <= 0.001) {
        *target = RECT{tw * r.left / vw, th * r.top / vh, tw * r.right / vw, th * r.bottom / vh};
        return S_OK;
    }
    // Stretched unevenly: the picture keeps its own aspect, its bottom near where
    // the stretched bottom would be.
    const int oldTop = th * r.top / vh, oldBottom = th * r.bottom / vh;
    const int keptHeight = vh * tw / vw;
    *target = RECT{tw * r.left / vw, keptHeight * r.top / vh, tw * r.right / vw, keptHeight * r.bottom / vh};
    int d = oldBottom - target->bottom;
    if (oldBottom - oldTop > target->bottom - target->top)
        d /= 2;
    target->top += d;
    target->bottom += d;
    targetSize->cy = keptHeight;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::SetVirtualTexture(int width, int height, int left, int top)
{
    m_virtualSize = SIZE{width, height};
    m_virtualTopLeft = POINT{left, top};
    return S_OK;
}

int STDMETHODCALLTYPE SubtitleImage::GetTextCount()
{
    CAutoLock lock(&m_textLock);
    return int(m_texts.GetSize());
}

HRESULT STDMETHODCALLTYPE SubtitleImage::CopyTexts(SubtitleTextArray* array)
{
    CheckPointer(array, E_POINTER);
    if (array == &m_texts)
        return S_OK;
    CAutoLock lock(&m_textLock);
    array->SetSize(m_texts.GetSize());
    for (INT_PTR i = 0; i < m_texts.GetSize(); ++i)
        array->ElementAt(i) = m_texts.ElementAt(i);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::GetText(int index, SubtitleTextEntry* entry)
{
    CheckPointer(entry, E_POINTER);
    CAutoLock lock(&m_textLock);
    if (index < 0 || index >= m_texts.GetSize())
        return E_FAIL;
    *entry = m_texts.ElementAt(index);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::AddText(LPCWSTR text, const RECT* rect)
{
    SubtitleTextEntry e;
    e.text = text ? text : L"";
    if (rect)
        e.rect = *rect;
    CAutoLock lock(&m_textLock);
    m_texts.Add(e);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImage::ClearTexts()
{
    CAutoLock lock(&m_textLock);
    m_texts.RemoveAll();
    return S_OK;
}

HRESULT SubtitleImage::CopyCommonTo(ISubtitleImage* other)
{
    CheckPointer(other, E_POINTER);
    other->SetStart(m_start);
    other->SetStop(m_stop);
    other->SetDirtyRect(&m_dirty);
    other->SetSize(m_size, m_videoRect);
    other->SetVirtualTexture(m_virtualSize.cx, m_virtualSize.cy, m_virtualTopLeft.x, m_virtualTopLeft.y);
    {
        CAutoLock lock(&m_textLock);
        for (INT_PTR i = 0; i < m_texts.GetSize(); ++i)
            other->AddText(m_texts.ElementAt(i).text, &m_texts.ElementAt(i).rect);
    }
    SubtitleImageDesc mine, theirs;
    if (FAILED(GetDesc(&mine)) || FAILED(other->GetDesc(&theirs)))
        return E_FAIL;
    return S_OK;
}

void SubtitleImage::FillDesc(SubtitleImageDesc* desc, int bitsPerPixel) const
{
    desc->kind = 0;
    desc->width = m_size.cx;
    desc->height = m_size.cy;
    desc->bitsPerPixel = bitsPerPixel;
    desc->videoRect = m_videoRect;
    desc->aspectX = m_aspectX;
    desc->aspectY = m_aspectY;
}

void SubtitleImage::SetDirtyFromUnlock(const RECT* painted)
{
    const RECT whole = {0, 0, m_size.cx, m_size.cy};
    if (!painted) {
        m_dirty = whole;
        return;
    }
    if (IsRectEmpty(painted)) {
        m_dirty = RECT{};
        return;
    }
    RECT grown = *painted;
    InflateRect(&grown, 1, 1);
    if (!IntersectRect(&m_dirty, &grown, &whole))
        m_dirty = RECT{};
}
