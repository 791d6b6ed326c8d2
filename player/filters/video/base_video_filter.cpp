#include "player/filters/video/base_video_filter.h"

#include <dvdmedia.h>

#include <numeric>

#include "framework/dshow/graph_utils.h"
#include "player/graph/video_format_repair.h"

bool CBaseVideoFilter::s_aspectSet = false;

namespace {

constexpr GUID kDvdNavigator = {0x9B8C4620, 0x2C1A, 0x11D0, {0x84, 0x93, 0x00, 0xA0, 0x24, 0x38, 0xAD, 0x48}};
constexpr GUID kOldVideoRenderer = {0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

constexpr DWORD Fcc(char a, char b, char c, char d)
{
    return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}

// The uuids header has no I420 subtype.
constexpr GUID kI420 = {
    MAKEFOURCC('I', '4', '2', '0'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

const OutputFormatEntry kBaseFormats[] = {
    {&MEDIASUBTYPE_YV12, 3, 12, Fcc('Y', 'V', '1', '2')},
    {&kI420, 3, 12, Fcc('I', '4', '2', '0')},
    {&MEDIASUBTYPE_IYUV, 3, 12, Fcc('I', 'Y', 'U', 'V')},
    {&MEDIASUBTYPE_YUY2, 1, 16, Fcc('Y', 'U', 'Y', '2')},
    {&MEDIASUBTYPE_ARGB32, 1, 32, BI_RGB},
    {&MEDIASUBTYPE_RGB32, 1, 32, BI_RGB},
    {&MEDIASUBTYPE_RGB24, 1, 24, BI_RGB},
    {&MEDIASUBTYPE_RGB565, 1, 16, BI_RGB},
    {&MEDIASUBTYPE_RGB555, 1, 16, BI_RGB},
    {&MEDIASUBTYPE_ARGB32, 1, 32, BI_BITFIELDS},
    {&MEDIASUBTYPE_RGB32, 1, 32, BI_BITFIELDS},
    {&MEDIASUBTYPE_RGB24, 1, 24, BI_BITFIELDS},
    {&MEDIASUBTYPE_RGB565, 1, 16, BI_BITFIELDS},
    {&MEDIASUBTYPE_RGB555, 1, 16, BI_BITFIELDS},
};

bool IsPlanarYuv(const GUID& s)
{
    return s == MEDIASUBTYPE_YV12 || s == kI420 || s == MEDIASUBTYPE_IYUV;
}
bool IsRgbKind(const GUID& s)
{
    return s == MEDIASUBTYPE_ARGB32 || s == MEDIASUBTYPE_RGB32 || s == MEDIASUBTYPE_RGB24 || s == MEDIASUBTYPE_RGB565;
}

// The bitmap header inside a VIDEOINFOHEADER or VIDEOINFOHEADER2 block.
BITMAPINFOHEADER* BitmapHeader(AM_MEDIA_TYPE& mt)
{
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    return nullptr;
}

void Reduce(int& x, int& y)
{
    if (x > 0 && y > 0) {
        const int g = std::gcd(x, y);
        x /= g;
        y /= g;
    }
}

}  // namespace

// ---- CInputTypeAllocator

STDMETHODIMP CInputTypeAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                            DWORD flags)
{
    if (!m_bCommitted)
        return VFW_E_NOT_COMMITTED;
    HRESULT hr = CMemAllocator::GetBuffer(sample, start, stop, flags);
    CAutoLock lock(&m_typeLock);
    if (SUCCEEDED(hr) && m_pending.majortype != GUID_NULL) {
        (*sample)->SetMediaType(&m_pending);
        m_pending.InitMediaType();
        m_pending.ResetFormatBuffer();
        m_pending.majortype = GUID_NULL;
    }
    return hr;
}

void CInputTypeAllocator::SetPendingType(const AM_MEDIA_TYPE& mt)
{
    CAutoLock lock(&m_typeLock);
    m_pending = mt;
}

// ---- input pin

CDecoderInputPin::CDecoderInputPin(CBaseVideoFilter* filter, HRESULT* phr, LPCWSTR name)
    : CTransformInputPin(NAME("CDecoderInputPin"), filter, phr, name)
{}

CDecoderInputPin::~CDecoderInputPin()
{
    if (m_typeAllocator)
        m_typeAllocator->Release();
}

STDMETHODIMP CDecoderInputPin::GetAllocator(IMemAllocator** allocator)
{
    CheckPointer(allocator, E_POINTER);
    CAutoLock lock(m_pLock);
    if (!m_typeAllocator) {
        HRESULT hr = S_OK;
        m_typeAllocator = new (std::nothrow) CInputTypeAllocator(nullptr, &hr);
        if (!m_typeAllocator)
            return E_OUTOFMEMORY;
        m_typeAllocator->AddRef();
        if (FAILED(hr)) {
            m_typeAllocator->Release();
            m_typeAllocator = nullptr;
            return hr;
        }
    }
    if (!m_pAllocator) {
        m_pAllocator = m_typeAllocator;
        m_pAllocator->AddRef();
    }
    *allocator = m_typeAllocator;
    (*allocator)->AddRef();
    return S_OK;
}

STDMETHODIMP CDecoderInputPin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* pmt)
{
    if (!IsConnected())
        return CTransformInputPin::ReceiveConnection(connector, pmt);
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    CMediaType mt(*pmt);
    if (CheckMediaType(&mt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (!m_pAllocator)
        return E_FAIL;
    ALLOCATOR_PROPERTIES props = {}, actual = {};
    HRESULT hr = m_pAllocator->Decommit();
    if (SUCCEEDED(hr))
        hr = m_pAllocator->GetProperties(&props);
    if (SUCCEEDED(hr)) {
        AM_MEDIA_TYPE copy = mt;
        if (BITMAPINFOHEADER* bih = BitmapHeader(copy); bih && bih->biSizeImage)
            props.cbBuffer = LONG(bih->biSizeImage);
        hr = m_pAllocator->SetProperties(&props, &actual);
    }
    if (SUCCEEDED(hr))
        hr = m_pAllocator->Commit();
    if (FAILED(hr) || actual.cbBuffer != props.cbBuffer)
        return E_FAIL;
    if (m_typeAllocator && m_pAllocator == m_typeAllocator)
        m_typeAllocator->SetPendingType(mt);
    return SUCCEEDED(SetMediaType(&mt)) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// ---- output pin

CBaseVideoOutputPin::CBaseVideoOutputPin(LPCTSTR objectName, CBaseVideoFilter* filter, HRESULT* phr, LPCWSTR name)
    : CTransformOutputPin(objectName, filter, phr, name), m_videoFilter(filter)
{}

HRESULT CBaseVideoOutputPin::CheckMediaType(const CMediaType* mtOut)
{
    if (IsConnected()) {
        HRESULT hr = m_videoFilter->AcceptsNewOutputType(mtOut);
        if (FAILED(hr))
            return hr;
    }
    return CTransformOutputPin::CheckMediaType(mtOut);
}

// ---- filter

CBaseVideoFilter::CBaseVideoFilter(LPCTSTR, LPUNKNOWN outer, HRESULT* phr, REFCLSID clsid, long buffers)
    : CTransformFilter(nullptr, outer, clsid), m_buffers(buffers)
{
    HRESULT hr = S_OK;
    m_pInput = new (std::nothrow) CDecoderInputPin(this, &hr, L"Video");
    if (!m_pInput) {
        *phr = E_OUTOFMEMORY;
        return;
    }
    if (FAILED(hr)) {
        *phr = hr;
        return;
    }
    m_pOutput = new (std::nothrow) CBaseVideoOutputPin(NAME("CBaseVideoOutputPin"), this, &hr, L"Output");
    if (!m_pOutput || FAILED(hr)) {
        delete m_pInput;
        m_pInput = nullptr;
        *phr = m_pOutput ? hr : E_OUTOFMEMORY;
        return;
    }
    s_aspectSet = false;
}

CBaseVideoFilter::~CBaseVideoFilter() = default;

void CBaseVideoFilter::ReplaceOutputPin(CTransformOutputPin* pin)
{
    delete m_pOutput;
    m_pOutput = pin;
}

void CBaseVideoFilter::ListOutputFormats(int& count, const OutputFormatEntry*& formats)
{
    count = int(std::size(kBaseFormats));
    formats = kBaseFormats;
}

HRESULT CBaseVideoFilter::CheckInputType(const CMediaType* mtIn)
{
    if (mtIn->majortype != MEDIATYPE_Video)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const GUID& s = mtIn->subtype;
    if (!(IsPlanarYuv(s) || s == MEDIASUBTYPE_YUY2 || IsRgbKind(s)))
        return VFW_E_TYPE_NOT_ACCEPTED;
    AM_MEDIA_TYPE copy = *mtIn;
    const BITMAPINFOHEADER* bih = BitmapHeader(copy);
    return bih && bih->biHeight > 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBaseVideoFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    if (FAILED(CheckInputType(mtIn)) || mtOut->majortype != MEDIATYPE_Video)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const GUID& in = mtIn->subtype;
    const GUID& out = mtOut->subtype;
    if (IsPlanarYuv(in))
        return IsPlanarYuv(out) || out == MEDIASUBTYPE_YUY2 || IsRgbKind(out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    if (in == MEDIASUBTYPE_YUY2)
        return out == MEDIASUBTYPE_YUY2 || IsRgbKind(out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    if (IsRgbKind(in))
        return IsRgbKind(out) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CBaseVideoFilter::AcceptsNewOutputType(const CMediaType* mt)
{
    if (!m_pOutput->IsConnected())
        return VFW_E_TYPE_NOT_ACCEPTED;
    AM_MEDIA_TYPE copy = *mt;
    const BITMAPINFOHEADER* bih = BitmapHeader(copy);
    if (!bih || abs(bih->biHeight) != m_height || mt->subtype == MEDIASUBTYPE_ARGB32)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT CBaseVideoFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    if (!m_pInput->IsConnected())
        return E_UNEXPECTED;
    AM_MEDIA_TYPE& mt = m_pOutput->CurrentMediaType();
    const BITMAPINFOHEADER* bih = BitmapHeader(mt);
    props->cBuffers = m_buffers;
    props->cbBuffer = bih ? LONG(bih->biSizeImage) : props->cbBuffer;
    props->cbAlign = 1;
    props->cbPrefix = 0;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = allocator->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers < props->cBuffers || actual.cbBuffer < props->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CBaseVideoFilter::GetMediaType(int position, CMediaType* mt)
{
    if (!m_pInput->IsConnected())
        return E_UNEXPECTED;
    const CMediaType& in = m_pInput->CurrentMediaType();
    bool v2only = in.formattype == FORMAT_VideoInfo2;
    for (IBaseFilter* f = FindUpstreamFilter(this); f && !v2only; f = FindUpstreamFilter(f))
        v2only = GetFilterClsid(f) == kDvdNavigator;
    if (position < 0)
        return E_INVALIDARG;
    if (v2only)
        position *= 2;
    int count = 0;
    const OutputFormatEntry* formats = nullptr;
    ListOutputFormats(count, formats);
    if (position >= 2 * count)
        return VFW_S_NO_MORE_ITEMS;
    const OutputFormatEntry& f = formats[position / 2];

    int w = m_nativeWidth, h = m_nativeHeight, ax = m_nativeAspectX, ay = m_nativeAspectY, rw = -1, rh = -1;
    QueryOutputSize(w, h, ax, ay, rw, rh);

    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = w;
    bih.biHeight = h;
    bih.biPlanes = f.planes;
    bih.biBitCount = f.bitCount;
    bih.biCompression = f.compression;
    bih.biSizeImage = DWORD(w) * DWORD(h) * f.bitCount / 8;

    const VIDEOINFOHEADER* inVih = (in.formattype == FORMAT_VideoInfo || in.formattype == FORMAT_MPEGVideo) &&
                                           in.cbFormat >= sizeof(VIDEOINFOHEADER)
                                       ? reinterpret_cast<const VIDEOINFOHEADER*>(in.pbFormat)
                                       : nullptr;
    const VIDEOINFOHEADER2* inVih2 = (in.formattype == FORMAT_VideoInfo2 || in.formattype == FORMAT_MPEG2Video) &&
                                             in.cbFormat >= sizeof(VIDEOINFOHEADER2)
                                         ? reinterpret_cast<const VIDEOINFOHEADER2*>(in.pbFormat)
                                         : nullptr;
    RECT src = {0, 0, m_nativeWidth, m_nativeHeight}, dst = src;
    const RECT* inSrc = inVih ? &inVih->rcSource : inVih2 ? &inVih2->rcSource : nullptr;
    if (inSrc && inSrc->right && inSrc->bottom) {
        src = *inSrc;
        dst = inVih ? inVih->rcTarget : inVih2->rcTarget;
    }
    if (rw != -1 && rw < src.right)
        src.right = rw;
    if (rh != -1 && rh < src.bottom)
        src.bottom = rh;

    mt->InitMediaType();
    mt->majortype = MEDIATYPE_Video;
    mt->subtype = *f.subtype;
    mt->bFixedSizeSamples = TRUE;
    mt->lSampleSize = bih.biSizeImage;
    if (position % 2 == 0) {
        VIDEOINFOHEADER2* vih = reinterpret_cast<VIDEOINFOHEADER2*>(mt->AllocFormatBuffer(sizeof(VIDEOINFOHEADER2)));
        if (!vih)
            return E_OUTOFMEMORY;
        memset(vih, 0, sizeof(*vih));
        vih->bmiHeader = bih;
        vih->dwPictAspectRatioX = DWORD(ax);
        vih->dwPictAspectRatioY = DWORD(ay);
        if (IsOutputInterlaced())
            vih->dwInterlaceFlags = 0x81;
        vih->rcSource = src;
        vih->rcTarget = dst;
        if (inVih || inVih2) {
            vih->AvgTimePerFrame = inVih ? inVih->AvgTimePerFrame : inVih2->AvgTimePerFrame;
            vih->dwBitRate = inVih ? inVih->dwBitRate : inVih2->dwBitRate;
            vih->dwBitErrorRate = inVih ? inVih->dwBitErrorRate : inVih2->dwBitErrorRate;
        }
        mt->formattype = FORMAT_VideoInfo2;
    } else {
        VIDEOINFOHEADER* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
        if (!vih)
            return E_OUTOFMEMORY;
        memset(vih, 0, sizeof(*vih));
        vih->bmiHeader = bih;
        vih->bmiHeader.biXPelsPerMeter = w * ay;
        vih->bmiHeader.biYPelsPerMeter = h * ax;
        vih->rcSource = src;
        vih->rcTarget = dst;
        if (inVih || inVih2) {
            vih->AvgTimePerFrame = inVih ? inVih->AvgTimePerFrame : inVih2->AvgTimePerFrame;
            vih->dwBitRate = inVih ? inVih->dwBitRate : inVih2->dwBitRate;
            vih->dwBitErrorRate = inVih ? inVih->dwBitErrorRate : inVih2->dwBitErrorRate;
        }
        mt->formattype = FORMAT_VideoInfo;
    }
    RepairVideoFormat(mt);
    return S_OK;
}

HRESULT CBaseVideoFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* mt)
{
    if (direction == PINDIR_INPUT) {
        int w = 0, h = 0, ax = 0, ay = 0;
        GetVideoDimensions(mt, w, h, ax, ay);
        int rw = -1, rh = -1;
        QueryOutputSize(w, h, ax, ay, rw, rh);
        Reduce(ax, ay);
        m_nativeWidth = m_width = w;
        m_nativeHeight = m_height = h;
        m_nativeAspectX = m_aspectX = ax;
        m_nativeAspectY = m_aspectY = ay;
    } else {
        int w = 0, h = 0, ax = 0, ay = 0;
        if (GetVideoDimensions(mt, w, h, ax, ay) && w == m_width && h == m_height && ax == m_aspectX &&
            ay == m_aspectY) {
            m_shownWidth = w;
            m_shownHeight = h;
            m_shownAspectX = ax;
            m_shownAspectY = ay;
        }
    }
    return CTransformFilter::SetMediaType(direction, mt);
}

HRESULT CBaseVideoFilter::Receive(IMediaSample* sample)
{
    AM_SAMPLE2_PROPERTIES* const props = m_pInput->SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(sample);
    AM_MEDIA_TYPE* mt = nullptr;
    if (sample->GetMediaType(&mt) == S_OK && mt) {
        CMediaType cmt(*mt);
        DeleteMediaType(mt);
        m_pInput->SetMediaType(&cmt);
    }
    HRESULT hr = DecodeSample(sample);
    return FAILED(hr) ? hr : S_OK;
}

void CBaseVideoFilter::SetAspect(int x, int y)
{
    m_aspectX = x;
    m_aspectY = y;
    s_aspectSet = true;
}

HRESULT CBaseVideoFilter::ReconnectOutput(int width, int height, bool sendSample, int realWidth, int realHeight)
{
    if (!m_pOutput->IsConnected())
        return S_FALSE;
    CMediaType& mt = m_pOutput->CurrentMediaType();
    bool aspectChanged = false;
    if (s_aspectSet) {
        int w = 0, h = 0, ax = 0, ay = 0;
        if (GetVideoDimensions(&mt, w, h, ax, ay))
            aspectChanged = ax != m_aspectX || ay != m_aspectY;
    }
    const int oldWidth = m_width, oldHeight = m_height;
    const bool sizeChanged = width != m_width || height != m_height;
    if (sizeChanged) {
        m_width = width;
        m_height = height;
    }
    if (!sizeChanged && !aspectChanged && m_width == m_shownWidth && m_height == m_shownHeight &&
        m_aspectX == m_shownAspectX && m_aspectY == m_shownAspectY)
        return S_FALSE;
    if (GetPinFilterClsid(m_pOutput->GetConnected()) == kOldVideoRenderer) {
        NotifyEvent(EC_ERRORABORT, 0, 0);
        return E_FAIL;
    }
    const RECT rect = {0, 0, realWidth, realHeight};
    BITMAPINFOHEADER* bih = BitmapHeader(mt);
    if (!bih)
        return E_FAIL;
    if (mt.formattype == FORMAT_VideoInfo) {
        VIDEOINFOHEADER* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.pbFormat);
        vih->rcSource = vih->rcTarget = rect;
        bih->biXPelsPerMeter = m_width * m_aspectY;
        bih->biYPelsPerMeter = m_height * m_aspectX;
    } else {
        VIDEOINFOHEADER2* vih = reinterpret_cast<VIDEOINFOHEADER2*>(mt.pbFormat);
        vih->rcSource = vih->rcTarget = rect;
        vih->dwPictAspectRatioX = DWORD(m_aspectX);
        vih->dwPictAspectRatioY = DWORD(m_aspectY);
    }
    bih->biWidth = m_width;
    bih->biHeight = m_height;
    bih->biSizeImage = DWORD(m_width) * DWORD(m_height) * bih->biBitCount / 8;

    IPin* downstream = m_pOutput->GetConnected();
    downstream->QueryAccept(&mt);
    const HRESULT hr = downstream->ReceiveConnection(m_pOutput, &mt);
    if (SUCCEEDED(hr) && sendSample) {
        IMediaSample* sample = nullptr;
        if (FAILED(m_pOutput->GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) {
            m_width = oldWidth;
            m_height = oldHeight;
            return E_FAIL;
        }
        AM_MEDIA_TYPE* smt = nullptr;
        if (sample->GetMediaType(&smt) == S_OK && smt) {
            CMediaType cmt(*smt);
            DeleteMediaType(smt);
            m_pOutput->SetMediaType(&cmt);
        } else if (bih->biHeight && bih->biBitCount) {
            bih->biWidth = LONG(sample->GetSize() / abs(bih->biHeight) * 8 / bih->biBitCount);
        }
        sample->Release();
    }
    m_shownWidth = m_width;
    m_shownHeight = m_height;
    m_shownAspectX = m_aspectX;
    m_shownAspectY = m_aspectY;
    NotifyEvent(EC_VIDEO_SIZE_CHANGED, LONG_PTR(m_height) << 16 | m_width, 0);
    return S_OK;
}
