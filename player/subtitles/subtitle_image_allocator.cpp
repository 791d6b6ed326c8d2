/*
 * Hands out subtitle pictures: one static picture, made on the first request and shared by later
 * callers, and a new dynamic picture for each other request. Making a picture is left to the
 * derived class's Alloc; the current size and video rectangle are stamped on it just before it
 * goes out. All of this state is guarded by m_lock, which the same thread may take again, so
 * DropStatic also works from a caller that already holds it.
 */
#include "player/subtitles/subtitle_image_allocator.h"

namespace {

// Gives the smallest power of two not below n: 720 becomes 1024, 512 stays 512, and zero or less
// becomes 1.
LONG RoundUpToPowerOfTwo(LONG n)
{
    LONG p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

}  // namespace

SubtitleImageAllocator::SubtitleImageAllocator(LPCTSTR name, SIZE textureSize, int aspectX, int aspectY,
                                               bool powerOfTwo)
    : CUnknown(name, nullptr), m_textureSize(textureSize), m_initialTextureSize(textureSize), m_aspectX(aspectX),
      m_aspectY(aspectY), m_currentSize(textureSize), m_currentVideoRect{0, 0, textureSize.cx, textureSize.cy},
      m_powerOfTwo(powerOfTwo)
{}

SubtitleImageAllocator::~SubtitleImageAllocator()
{
    DropStatic();
}

STDMETHODIMP SubtitleImageAllocator::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_ISubtitleImageAllocator)
        return GetInterface(static_cast<ISubtitleImageAllocator*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::SetCurrentSize(SIZE size)
{
    CAutoLock lock(&m_lock);
    m_currentSize = size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::SetCurrentVideoRect(RECT rect)
{
    CAutoLock lock(&m_lock);
    m_currentVideoRect = rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::GetStatic(ISubtitleImage** picture)
{
    CheckPointer(picture, E_POINTER);
    *picture = nullptr;
    CAutoLock lock(&m_lock);
    // The reference from Alloc stays with m_static; the AddRef below is the caller's own, so a
    // picture in use survives DropStatic.
    if (!m_static && !Alloc(true, &m_static))
        return E_OUTOFMEMORY;
    m_static->SetSize(m_currentSize, m_currentVideoRect);
    *picture = m_static;
    m_static->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::AllocDynamic(ISubtitleImage** picture)
{
    CheckPointer(picture, E_POINTER);
    *picture = nullptr;
    CAutoLock lock(&m_lock);
    if (!Alloc(false, picture))
        return E_OUTOFMEMORY;
    (*picture)->SetSize(m_currentSize, m_currentVideoRect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::ChangeDevice(IUnknown*)
{
    DropStatic();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::SetTextureSize(SIZE)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::SetAspectRatio(int x, int y)
{
    CAutoLock lock(&m_lock);
    m_aspectX = x;
    m_aspectY = y;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageAllocator::ResetTextureSize()
{
    DropStatic();
    // A virtual call, so a derived class that can resize does it here; the base's E_NOTIMPL counts
    // as success.
    const HRESULT hr = SetTextureSize(m_initialTextureSize);
    return hr == E_NOTIMPL ? S_OK : hr;  // DirectDraw keeps its one texture size
}

void SubtitleImageAllocator::DropStatic()
{
    CAutoLock lock(&m_lock);
    if (m_static) {
        m_static->Release();
        m_static = nullptr;
    }
}

SIZE SubtitleImageAllocator::SurfaceSize() const
{
    if (!m_powerOfTwo)
        return m_textureSize;
    return SIZE{RoundUpToPowerOfTwo(m_textureSize.cx), RoundUpToPowerOfTwo(m_textureSize.cy)};
}
