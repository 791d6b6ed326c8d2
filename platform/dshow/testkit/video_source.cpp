/*
 * Implements a push source that paints every frame with the same four coloured quadrants. The
 * media type offered by the pin fixes size, row order and format block, and buffer sizing follows
 * from the same configuration. On the worker thread a run starts with a new segment at frame 0,
 * then FillBuffer paints frames until the configured count is reached. ExpectedPixel supplies the
 * colours for painting and for a test's comparison, so both use one definition.
 */
#include "platform/dshow/testkit/video_source.h"

#include <dvdmedia.h>

#include <algorithm>

namespace vaz::dshow::testkit {

// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C20}
static const GUID CLSID_VideoSource = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x20}};

// Coordinates are those of the picture, with y = 0 at the top whatever the row order in memory. At
// 64 x 48, (40, 10) gives 0 + 1, the top-right colour, and (40, 30) gives 2 + 1, the bottom-right.
// With an odd size the extra column or row goes to the right or bottom half.
DWORD VideoSource::ExpectedPixel(const Config& config, int x, int y)
{
    const int column = x < config.width / 2 ? 0 : 1, row = y < config.height / 2 ? 0 : 2;
    return kQuadrants[row + column];
}

class VideoSource::Stream : public CSourceStream {
public:
    Stream(VideoSource* filter, HRESULT* phr)
        : CSourceStream(NAME("Video source stream"), phr, filter, L"Out"), m_owner(filter)
    {}

    HRESULT GetMediaType(int position, CMediaType* pmt) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (position > 0)
            return VFW_S_NO_MORE_ITEMS;
        const Config& c = m_owner->m_config;
        BITMAPINFOHEADER bih = {};
        bih.biSize = sizeof(bih);
        bih.biWidth = c.width;
        // In an RGB bitmap header a negative height means that the top row comes first in memory.
        bih.biHeight = c.topDown ? -c.height : c.height;
        bih.biPlanes = 1;
        bih.biBitCount = 32;
        bih.biCompression = BI_RGB;
        // Rows of 32-bit pixels need no padding: 64 x 48 gives 12288 bytes.
        bih.biSizeImage = DWORD(c.width * c.height * 4);
        pmt->SetType(&MEDIATYPE_Video);
        pmt->SetSubtype(&MEDIASUBTYPE_RGB32);
        pmt->SetSampleSize(bih.biSizeImage);
        pmt->SetTemporalCompression(FALSE);
        const RECT frame = {0, 0, c.width, c.height};
        if (c.videoInfo2) {
            VIDEOINFOHEADER2 vih = {};
            vih.rcSource = vih.rcTarget = frame;
            vih.AvgTimePerFrame = c.frameDuration;
            vih.dwPictAspectRatioX = DWORD(c.width);
            vih.dwPictAspectRatioY = DWORD(c.height);
            vih.bmiHeader = bih;
            pmt->SetFormatType(&FORMAT_VideoInfo2);
            pmt->SetFormat(reinterpret_cast<BYTE*>(&vih), sizeof(vih));
        } else {
            VIDEOINFOHEADER vih = {};
            vih.rcSource = vih.rcTarget = frame;
            vih.AvgTimePerFrame = c.frameDuration;
            vih.bmiHeader = bih;
            pmt->SetFormatType(&FORMAT_VideoInfo);
            pmt->SetFormat(reinterpret_cast<BYTE*>(&vih), sizeof(vih));
        }
        return S_OK;
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        CMediaType mine;
        GetMediaType(0, &mine);
        // The format block is left out of the comparison, so a renderer may propose a different
        // bitmap width; FillBuffer takes its stride from that.
        return pmt->majortype == mine.majortype && pmt->subtype == mine.subtype && pmt->formattype == mine.formattype
                   ? S_OK
                   : S_FALSE;
    }

    HRESULT DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override
    {
        const long size = m_owner->m_config.width * m_owner->m_config.height * 4;
        if (request->cBuffers < 2)
            request->cBuffers = 2;
        if (request->cbBuffer < size)
            request->cbBuffer = size;
        ALLOCATOR_PROPERTIES actual;
        HRESULT hr = alloc->SetProperties(request, &actual);
        if (FAILED(hr))
            return hr;
        // A buffer smaller than one unpadded frame could not hold what FillBuffer writes.
        return actual.cbBuffer < size ? E_FAIL : S_OK;
    }

    HRESULT OnThreadStartPlay() override
    {
        // Each run begins again at the first frame. With the defaults the segment is 0 to 4000000.
        m_frame = 0;
        return DeliverNewSegment(0, m_owner->m_config.frames * m_owner->m_config.frameDuration, m_owner->m_config.rate);
    }

    HRESULT FillBuffer(IMediaSample* sample) override
    {
        const Config& c = m_owner->m_config;
        if (m_frame >= c.frames)
            return S_FALSE;
        BYTE* p = nullptr;
        sample->GetPointer(&p);
        // The buffer may have a wider stride than the frame when the renderer asked for one.
        long stride = c.width * 4;
        AM_MEDIA_TYPE* changed = nullptr;
        // A type on the empty buffer is the downstream side's request for another layout. The call
        // hands back an allocated copy, so it is freed once the width has been read.
        if (sample->GetMediaType(&changed) == S_OK && changed) {
            if (changed->formattype == FORMAT_VideoInfo && changed->pbFormat)
                stride = reinterpret_cast<VIDEOINFOHEADER*>(changed->pbFormat)->bmiHeader.biWidth * 4;
            else if (changed->formattype == FORMAT_VideoInfo2 && changed->pbFormat)
                stride = reinterpret_cast<VIDEOINFOHEADER2*>(changed->pbFormat)->bmiHeader.biWidth * 4;
            DeleteMediaType(changed);
        }
        // The request comes with one sample but holds for those after it, so the stride is
        // remembered. A width of 80 gives 320, and later frames, which compute 256 for themselves,
        // keep using 320.
        m_stride = std::max<long>(m_stride, stride);
        // Bottom-up rows, as a positive height says.
        for (int y = 0; y < c.height; ++y) {
            const int line = c.topDown ? y : c.height - 1 - y;
            auto* row = reinterpret_cast<DWORD*>(p + size_t(line) * m_stride);
            for (int x = 0; x < c.width; ++x)
                row[x] = ExpectedPixel(c, x, y);
        }
        sample->SetActualDataLength(m_stride * c.height);
        REFERENCE_TIME start = m_frame * c.frameDuration, stop = start + c.frameDuration;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        m_frame++;
        // Counts the frame once filled, before the base class delivers it. The increment is
        // interlocked because Delivered may be read from another thread.
        InterlockedIncrement(&m_owner->m_delivered);
        return S_OK;
    }

private:
    VideoSource* m_owner;
    LONGLONG m_frame = 0;
    long m_stride = 0;
};

VideoSource::VideoSource(const Config& config)
    : CSource(NAME("Video source"), nullptr, CLSID_VideoSource), m_config(config)
{
    HRESULT hr = S_OK;
    // The result is not kept because the pin registers itself with the filter in its base
    // constructor, and the filter deletes it.
    new Stream(this, &hr);
}

VideoSource* VideoSource::Create(const Config& config)
{
    auto* s = new VideoSource(config);
    s->AddRef();
    return s;
}

}  // namespace vaz::dshow::testkit
