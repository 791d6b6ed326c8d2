// Connection and streaming of the video transform.
#include "platform/ovavf/video_transform.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <climits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace ovavf {
namespace {

using namespace feature;

// One table serves both filters. The constructor passes it on with its size, so an added row needs
// no count changed elsewhere.
const FeatureRange kVideoFeatures[] = {
    {kContrast, 0, 200, 100},
    {kBrightness, -128, 128, 0},
    {kHue, -180, 180, 0},
    {kSaturation, 0, 200, 100},
    {kColourProcessing, 0, 1, 0},
    {kFlipOutput, 0, 1, 0},
    {kResize, 0, 1, 0},
    {kResizeWidth, 0, 8192, 0},
    {kResizeHeight, 0, 8192, 0},
    {kDecodeThreads, 1, 64, 21},
    {kFlip, 0, 1, 0},
    {kFlipVertical, 0, 1, 0},
    {kFlipHorizontal, 0, 1, 0},
    {kCrop, 0, 1, 0},
    {kCropLeft, 0, 8192, 0},
    {kCropTop, 0, 8192, 0},
    {kCropRight, 0, 8192, 0},
    {kCropBottom, 0, 8192, 0},
    {kDeinterlace, 0, 1, 0},
    {kDeinterlaceMode, 0, 2, 1},
    {kCaptureStart, 0, 1, 0},
    {kCaptureFormat, 0, 1, 0},
    {kCaptureMode, 0, 4, 0},
    {kCaptureFirst, 0, INT_MAX, 0},
    {kCaptureLast, 0, INT_MAX, INT_MAX},
    {kCaptureQuality, 1, 100, 90},
    {kCaptureGap, 1, INT_MAX, 1},
    {kCaptureWindow, INT_MIN, INT_MAX, 0},
    {kCaptureIndex, INT_MIN, INT_MAX, 0},
    {kCaptureSubtitles, 0, 1, 1},
    {kOutputColourSpace, INT_MIN, INT_MAX, 0},
    {kSubtitleMode, 0, 1, 0},
};

// Ties a picture format of the pipeline to the subtype and compression code that announce it, and
// to the flag by which the colour space feature asks for it.
struct OutputChoice {
    OutputFormat format;
    const GUID* subtype;
    DWORD fourcc;
    int colourSpaceFlag;
};

// The order is the order of preference: GetMediaType offers these from top to bottom unless a
// colour space was asked for.
const OutputChoice kOutputs[] = {
    {OutputFormat::NV12, &MEDIASUBTYPE_NV12, MAKEFOURCC('N', 'V', '1', '2'), kColourSpaceNV12},
    {OutputFormat::YV12, &MEDIASUBTYPE_YV12, MAKEFOURCC('Y', 'V', '1', '2'), kColourSpaceYV12},
    {OutputFormat::YUY2, &MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'), kColourSpaceYUY2},
    {OutputFormat::RGB32, &MEDIASUBTYPE_RGB32, BI_RGB, kColourSpaceRGB32},
};

// Null means the subtype is not one the filter can produce; CheckTransform and SetMediaType refuse
// the type then.
const OutputChoice* ChoiceOf(const GUID& subtype)
{
    for (const auto& c : kOutputs)
        if (*c.subtype == subtype)
            return &c;
    return nullptr;
}

// The size checks keep a short format block from being read past its end. The result points into
// mt and is valid only as long as mt keeps its format block.
const BITMAPINFOHEADER* HeaderOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER))
        return &reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
    if (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))
        return &reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader;
    return nullptr;
}

}  // namespace

CUnknown* WINAPI VideoTransformFilter::CreateVideoTransform(LPUNKNOWN outer, HRESULT* phr)
{
    auto* f = new (std::nothrow) VideoTransformFilter(outer, phr, CLSID_VideoTransform, false);
    if (!f && phr)
        *phr = E_OUTOFMEMORY;
    return f;
}

// The same class with the last argument true: input is limited to MPEG types, and the subtitle pin
// and the control interfaces are left out.
CUnknown* WINAPI VideoTransformFilter::CreateMpegDecoder(LPUNKNOWN outer, HRESULT* phr)
{
    auto* f = new (std::nothrow) VideoTransformFilter(outer, phr, CLSID_MpegDecoder, true);
    if (!f && phr)
        *phr = E_OUTOFMEMORY;
    return f;
}

VideoTransformFilter::VideoTransformFilter(LPUNKNOWN outer, HRESULT* phr, REFCLSID clsid, bool mpegOnly)
    : CodecTransformFilter(mpegOnly ? kMpegDecoderName : kVideoTransformName, outer, clsid, kVideoFeatures,
                           std::size(kVideoFeatures)),
      m_mpegOnly(mpegOnly)
{
    InitializeCriticalSection(&m_subLock);
    m_providerLink = new SubtitleProviderLink(static_cast<ISubtitleImageProvider*>(this));
}

VideoTransformFilter::~VideoTransformFilter()
{
    SetSubtitlePresenter(nullptr);
    // Detach comes before Release, since the link is reference counted and another holder may keep
    // it longer than this filter lives.
    m_providerLink->Detach();
    m_providerLink->Release();
    delete m_subtitleInput;
    DeleteCriticalSection(&m_subLock);
}

int VideoTransformFilter::GetPinCount()
{
    return m_mpegOnly ? 2 : 3;
}

// Pins 0 and 1 belong to the base. Pin 2, for subtitles, is made on the first request and kept
// until the destructor; if making it fails, null is returned and the next request tries again.
CBasePin* VideoTransformFilter::GetPin(int n)
{
    if (n != 2 || m_mpegOnly)
        return CodecTransformFilter::GetPin(n);
    if (!m_subtitleInput) {
        HRESULT hr = S_OK;
        m_subtitleInput = new (std::nothrow) SubtitleInputPin(this, &m_csFilter, this, &hr);
        if (m_subtitleInput && FAILED(hr)) {
            delete m_subtitleInput;
            m_subtitleInput = nullptr;
        }
    }
    return m_subtitleInput;
}

// The base stops its own two pins only.
STDMETHODIMP VideoTransformFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    const HRESULT hr = CodecTransformFilter::Stop();
    // The pin is null until GetPin(2) has been called, hence the first test.
    if (m_subtitleInput && m_subtitleInput->IsConnected())
        m_subtitleInput->Inactive();
    return hr;
}

STDMETHODIMP VideoTransformFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // The MPEG decoder is a plain decoder: none of the control interfaces.
    if (!m_mpegOnly) {
        if (riid == IID_ITransformControl)
            return GetInterface(static_cast<ITransformControl*>(this), ppv);
        if (riid == IID_ISubtitleControl)
            return GetInterface(static_cast<ISubtitleControl*>(this), ppv);
        if (riid == IID_IVideoTransformInfo)
            return GetInterface(static_cast<IVideoTransformInfo*>(this), ppv);
        if (riid == IID_ISubtitleImageProvider)
            return GetInterface(static_cast<ISubtitleImageProvider*>(this), ppv);
    }
    return CodecTransformFilter::NonDelegatingQueryInterface(riid, ppv);
}

// ---- connection

HRESULT VideoTransformFilter::CheckInputType(const CMediaType* mt)
{
    VideoInputSetup setup;
    if (!DescribeVideoInput(*mt, &setup))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (m_mpegOnly && !IsMpegVideoType(*mt))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // Raw formats need no decoder. For the others a missing decoder is found here, at connection,
    // rather than when streaming starts.
    if (setup.rawFormat == AV_PIX_FMT_NONE && !avcodec_find_decoder(setup.codec))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// The size agreed with the renderer: cropping first, then a resize, which replaces the result when
// both its sides are set. 720x576 with 8 cropped left and right gives 704x576. Sides are rounded
// down to even, 641 to 640, as chroma planes have half the width and height, and never go below 2,
// even when the margins exceed the picture.
void VideoTransformFilter::OutputSize(int* width, int* height) const
{
    int w = m_input.width, h = m_input.height;
    if (m_features.Get(kCrop)) {
        w -= m_features.Get(kCropLeft) + m_features.Get(kCropRight);
        h -= m_features.Get(kCropTop) + m_features.Get(kCropBottom);
    }
    if (m_features.Get(kResize) && m_features.Get(kResizeWidth) > 0 && m_features.Get(kResizeHeight) > 0) {
        w = m_features.Get(kResizeWidth);
        h = m_features.Get(kResizeHeight);
    }
    *width = std::max(2, w) & ~1;
    *height = std::max(2, h) & ~1;
}

HRESULT VideoTransformFilter::GetMediaType(int position, CMediaType* mt)
{
    if (!m_pInput || !m_pInput->IsConnected())
        return E_UNEXPECTED;
    if (position < 0)
        return E_INVALIDARG;
    // A colour space asked for through its feature goes first; the others follow.
    std::vector<const OutputChoice*> order;
    // 0 means no wish. Asking for YUY2 gives the order YUY2, NV12, YV12, RGB32; a value that
    // matches no entry leaves the table's order as it is.
    const int wanted = m_features.Get(kOutputColourSpace);
    for (const auto& c : kOutputs)
        if (wanted && c.colourSpaceFlag == wanted)
            order.push_back(&c);
    // Entries are compared by address, so the one moved to the front is not offered a second time.
    for (const auto& c : kOutputs)
        if (std::find(order.begin(), order.end(), &c) == order.end())
            order.push_back(&c);
    if (size_t(position) >= order.size())
        return VFW_S_NO_MORE_ITEMS;
    const OutputChoice& c = *order[size_t(position)];
    int w, h;
    OutputSize(&w, &h);
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (!vih)
        return E_OUTOFMEMORY;
    ZeroMemory(vih, sizeof(*vih));
    vih->AvgTimePerFrame = m_input.frameDuration;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = w;
    vih->bmiHeader.biHeight = h;  // RGB bottom-up; YUV is always top-down
    vih->bmiHeader.biPlanes = c.format == OutputFormat::YV12 || c.format == OutputFormat::NV12 ? 3 : 1;
    vih->bmiHeader.biBitCount = WORD(BitsPerPixel(c.format));
    vih->bmiHeader.biCompression = c.fourcc;
    // The offered type has no row padding beyond the picture width; a renderer that wants a wider
    // stride proposes its own type, which CheckTransform judges.
    vih->bmiHeader.biSizeImage = DWORD(FrameBytes(c.format, w, h));
    mt->SetType(&MEDIATYPE_Video);
    mt->SetSubtype(c.subtype);
    mt->SetFormatType(&FORMAT_VideoInfo);
    mt->SetTemporalCompression(FALSE);
    mt->SetSampleSize(vih->bmiHeader.biSizeImage);
    return S_OK;
}

HRESULT VideoTransformFilter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    HRESULT hr = CheckInputType(in);
    if (FAILED(hr))
        return hr;
    if (out->majortype != MEDIATYPE_Video || !ChoiceOf(out->subtype))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // biWidth is taken as the stride in pixels. For a 704x576 picture a header of 768 is accepted
    // and one of 640 refused; a height of -576 counts as 576.
    const BITMAPINFOHEADER* bih = HeaderOf(*out);
    if (!bih)
        return VFW_E_TYPE_NOT_ACCEPTED;
    VideoInputSetup setup;
    DescribeVideoInput(*in, &setup);
    // OutputSize works on m_input, so the proposed input is put there for the calculation and the
    // connected one is restored straight after. There must be no return between the two
    // assignments.
    const VideoInputSetup keep = m_input;
    m_input = setup;
    int w, h;
    OutputSize(&w, &h);
    m_input = keep;
    // A renderer may ask for a wider stride; the picture size must stay.
    if (bih->biWidth < w || std::abs(bih->biHeight) != h)
        return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

HRESULT VideoTransformFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* mt)
{
    if (direction == PINDIR_INPUT) {
        // m_input is the basis of OutputSize, of the frame duration and of the decoder's setup in
        // StartStreaming.
        DescribeVideoInput(*mt, &m_input);
        return S_OK;
    }
    const OutputChoice* c = ChoiceOf(mt->subtype);
    const BITMAPINFOHEADER* bih = HeaderOf(*mt);
    if (!c || !bih)
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_outFormat = c->format;
    // The picture size comes from OutputSize and not from the header, whose width may include
    // padding. A 704 wide picture on a 768 wide surface keeps width 704 and stride 768.
    OutputSize(&m_outWidth, &m_outHeight);
    m_outStride = bih->biWidth;
    // A positive height means bottom-up for RGB only; YUV rows run from the top whatever the sign.
    m_outBottomUp = c->format == OutputFormat::RGB32 && bih->biHeight > 0;
    return S_OK;
}

HRESULT VideoTransformFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
        m_input = VideoInputSetup();
    return S_OK;
}

HRESULT VideoTransformFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    if (!m_pInput->IsConnected())
        return E_UNEXPECTED;
    // Counted with the stride, not the picture width, so that padded rows fit. A larger size
    // already asked for in props is kept.
    const long bytes = std::max<long>(props->cbBuffer, long(FrameBytes(m_outFormat, m_outStride, m_outHeight)));
    return SetOutputBuffers(allocator, props, 3, bytes, bytes);
}

// ---- streaming

HRESULT VideoTransformFilter::StartStreaming()
{
    // The feature acts as a switch here: 1 decodes on a single thread, and other values become 0,
    // which lets Open use one thread per core.
    const int threads = m_features.Get(kDecodeThreads) == 1 ? 1 : 0;
    if (!m_decoder.Open(m_input, threads))
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_pipeline.Reset();
    m_deliverResult = S_OK;
    m_discontinuity = true;
    m_nextTime = 0;
    // LLONG_MIN stands for "no time yet" in these fields, since 0 is a valid time. In m_lateUntil
    // it lies before the end of any picture, so none is skipped.
    m_lastTime = LLONG_MIN;
    m_firstInputTime = LLONG_MIN;
    m_inputBytes = 0;
    InterlockedExchange(&m_frameCount, 0);
    InterlockedExchange64(&m_lateUntil, LLONG_MIN);
    return S_OK;
}

HRESULT VideoTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // Sent in the stream's order, before the segment's samples; no lock, as a
    // sample still on its way downstream holds the receive lock.
    m_segmentStart = start;
    // A rate of 0 or less is taken as 1, so film time does not stand still or run backwards in
    // FilmTime.
    m_segmentRate = rate > 0 ? rate : 1.0;
    // The segment's samples count from 0 again.
    InterlockedExchange64(&m_lateUntil, LLONG_MIN);
    return CodecTransformFilter::NewSegment(start, stop, rate);
}

// A renderer draws every frame it is given, however late (Wine's do), and
// tells how late it runs. Frames it could only draw after their end are not
// delivered: a renderer slower than the film then keeps to the clock instead
// of falling ever further behind it.
HRESULT VideoTransformFilter::AlterQuality(Quality q)
{
    // A message stamped 10000000 with a lateness of 2000000 sets the limit to 12000000, and
    // DeliverPicture skips pictures that end by then. Any message that does not report lateness
    // lifts the limit. The write is interlocked because the renderer may call from a thread of its
    // own.
    InterlockedExchange64(&m_lateUntil, q.Type == Famine && q.Late > 0 ? q.TimeStamp + q.Late : LLONG_MIN);
    return S_OK;
}

// Sample times count from the segment's start and are stretched by the rate. In a segment from
// 600000000 at rate 2, sample time 10000000 is film time 620000000.
LONGLONG VideoTransformFilter::FilmTime(LONGLONG sampleTime) const
{
    return m_segmentStart + LONGLONG(double(sampleTime) * m_segmentRate);
}

HRESULT VideoTransformFilter::StopStreaming()
{
    m_decoder.Close();
    m_pipeline.Reset();
    return S_OK;
}

// Taken afresh for each packet, so a feature changed during playback acts from the next packet on.
PictureSettings VideoTransformFilter::CurrentSettings() const
{
    PictureSettings s;
    s.colour = m_features.Get(kColourProcessing) != 0;
    s.brightness = m_features.Get(kBrightness);
    s.contrast = m_features.Get(kContrast);
    s.hue = m_features.Get(kHue);
    s.saturation = m_features.Get(kSaturation);
    // kFlip is the master switch: while it is off, the three separate flips have no effect.
    const bool flips = m_features.Get(kFlip) != 0;
    s.flipVertical = flips && m_features.Get(kFlipVertical);
    s.flipHorizontal = flips && m_features.Get(kFlipHorizontal);
    s.flipOutput = flips && m_features.Get(kFlipOutput);
    s.crop = m_features.Get(kCrop) != 0;
    // The RECT carries four margins, not the corners of a rectangle.
    s.cropMargins = RECT{m_features.Get(kCropLeft), m_features.Get(kCropTop), m_features.Get(kCropRight),
                         m_features.Get(kCropBottom)};
    s.deinterlace = m_features.Get(kDeinterlace) != 0;
    s.deinterlaceMode = m_features.Get(kDeinterlaceMode);
    return s;
}

void VideoTransformFilter::DecodePacket(const InputPacket& packet)
{
    // The flag is only raised here; it stays up until a sample that carries it is filled, even if
    // this packet yields no picture.
    if (packet.discontinuity)
        m_discontinuity = true;
    if (packet.timed) {
        if (m_firstInputTime == LLONG_MIN)
            m_firstInputTime = packet.start;
        m_lastInputTime = packet.start;
    }
    m_inputBytes += packet.size;
    m_pipeline.SetSettings(CurrentSettings());
    // An error from an earlier packet is forgotten, so delivery is tried again. Within one packet
    // an error makes DeliverPicture skip the remaining pictures.
    m_deliverResult = S_OK;
    // The path of a picture: the decoder hands it to the pipeline, and the pipeline hands on what
    // is ready. A packet may therefore deliver no picture, one or several.
    const auto deliver = [this](AVFrame* f) { m_pipeline.Push(f, [this](AVFrame* p) { DeliverPicture(p); }); };
    // A damaged packet costs its pictures, never the stream: the next picture
    // goes out as a discontinuity and the upstream filter keeps sending.
    if (packet.size <= 0 || !m_decoder.Decode(packet.data, size_t(packet.size), packet.timed ? packet.start : INT64_MIN,
                                              packet.syncPoint, deliver))
        m_discontinuity = true;
}

void VideoTransformFilter::DrainDecoder()
{
    const auto out = [this](AVFrame* p) { DeliverPicture(p); };
    // The decoder must be emptied first, because its last pictures still pass through the
    // pipeline. In the other order the pipeline could be left holding some of them.
    m_decoder.Drain([&](AVFrame* f) { m_pipeline.Push(f, out); });
    m_pipeline.Drain(out);
}

void VideoTransformFilter::FlushDecoder()
{
    m_decoder.Flush();
    m_pipeline.Reset();
    // Without this, the first picture after a seek backwards would look as if its time ran
    // backwards and be moved to just after the old position.
    m_lastTime = LLONG_MIN;
    InterlockedExchange64(&m_lateUntil, LLONG_MIN);
}

// Gives the picture its times, skips it if the renderer is too late for it, and otherwise renders
// it into a buffer, adds the overlays and delivers it. The outcome is left in m_deliverResult, as
// the callbacks return nothing.
void VideoTransformFilter::DeliverPicture(AVFrame* picture)
{
    if (FAILED(m_deliverResult))
        return;
    // With no frame duration in the input type, 400000 units are assumed: 40 ms, or 25 pictures a
    // second.
    REFERENCE_TIME duration = m_input.frameDuration > 0 ? m_input.frameDuration : 400000;
    // Deinterlacing mode 2 gives each picture half a frame's time, 200000 instead of 400000.
    if (m_pipeline.Settings().deinterlace && m_pipeline.Settings().deinterlaceMode == 2)
        duration /= 2;
    // The decoder's best estimate is preferred, then the plain stamp. A picture with neither
    // follows directly on the one before it.
    LONGLONG time = picture->best_effort_timestamp != AV_NOPTS_VALUE ? picture->best_effort_timestamp
                    : picture->pts != AV_NOPTS_VALUE                 ? picture->pts
                                                                     : m_nextTime;
    // Times that run backwards (decode-order stamps, field pictures) are evened out.
    if (m_lastTime != LLONG_MIN && time <= m_lastTime)
        time = m_lastTime + duration;
    // With a duration of 400000 and the last picture at 800000, one stamped 400000 has by now been
    // moved to 1200000 and ends at 1600000.
    REFERENCE_TIME stop = time + duration;
    if (stop <= m_lateUntil) {
        // Over before the renderer could draw it: the film moves on without it.
        const LONGLONG film = FilmTime(time);
        // A skipped picture still moves the position and the frame count and can still be
        // captured, so a slow renderer costs only what is shown on screen.
        InterlockedExchange64(&m_currentTime, film);
        CaptureIfAsked(picture, film);
        m_lastTime = time;
        m_nextTime = stop;
        InterlockedIncrement(&m_frameCount);
        return;
    }
    IMediaSample* out = nullptr;
    // This may wait until the renderer gives a buffer back, so each path below must release the
    // sample.
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&out, &time, &stop, 0);
    if (FAILED(hr)) {
        m_deliverResult = hr;
        return;
    }
    AM_MEDIA_TYPE* changed = nullptr;
    // S_OK means a new type is attached to this buffer; usually there is none. The type is ours to
    // free.
    if (out->GetMediaType(&changed) == S_OK && changed) {
        // The renderer moved to another stride or format on this sample.
        const CMediaType mt(*changed);
        if (SUCCEEDED(CheckTransform(&m_pInput->CurrentMediaType(), &mt))) {
            // Has to happen before target is built below, which takes the new format, stride and
            // direction from these members. A type that fails the check is ignored and the old
            // layout stays in use.
            SetMediaType(PINDIR_OUTPUT, &mt);
            m_pOutput->CurrentMediaType() = mt;
        }
        DeleteMediaType(changed);
    }
    BYTE* bits = nullptr;
    out->GetPointer(&bits);
    OutputTarget target{m_outFormat, m_outWidth, m_outHeight, m_outStride, m_outBottomUp, bits};
    const long bytes = long(FrameBytes(m_outFormat, m_outStride, m_outHeight));
    // The size is checked before Render writes, because the rows cover the full stride. On failure
    // the buffer goes back undelivered and the next sample is marked as a discontinuity.
    if (!bits || out->GetSize() < bytes || !m_pipeline.Render(picture, target)) {
        out->Release();
        m_discontinuity = true;
        return;
    }
    const LONGLONG film = FilmTime(time);
    InterlockedExchange64(&m_currentTime, film);
    // Capture is handed the picture and not the target, so the overlays blended next are not part
    // of what it receives.
    CaptureIfAsked(picture, film);
    // Blending needs the finished picture beneath it, so it follows Render. Overlays are chosen by
    // film time, which stays right after a seek or at another rate, where sample time would not.
    BlendOverlays(target, film, DrawsSubtitles());
    out->SetTime(&time, &stop);
    // Each output picture is complete in itself, so any of them can serve as a starting point.
    out->SetSyncPoint(TRUE);
    out->SetDiscontinuity(m_discontinuity);
    out->SetPreroll(FALSE);
    out->SetActualDataLength(bytes);
    // Lowered only once a sample carries the mark, so pictures skipped or failed before it do not
    // lose it.
    m_discontinuity = false;
    m_lastTime = time;
    m_nextTime = stop;
    hr = m_pOutput->Deliver(out);
    out->Release();
    InterlockedIncrement(&m_frameCount);
    // S_FALSE is recorded as well as errors, since downstream uses it to say that it wants no more
    // samples.
    if (hr != S_OK)
        m_deliverResult = hr;
}

}  // namespace ovavf
