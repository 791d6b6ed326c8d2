// Feature control, picture information, mixer colour control and frame capture
// of the video transform.
#include "platform/ovavf/video_transform.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <numeric>

extern "C" {
#include <libavutil/frame.h>
}

#include "platform/ovavf/frame_capture.h"

namespace ovavf {

using namespace feature;

// ---- ITransformControl

int STDMETHODCALLTYPE VideoTransformFilter::IsFeatureOn(int id)
{
    switch (id) {
    case kCurrentFrame: return int(m_frameCount);
    // Durations are in 100 ns units and the result is in thousandths of a frame per second: 400000
    // gives 25000, for 25 fps. The 64-bit constant is needed because the product, 10,000,000,000,
    // does not fit an int. An unknown duration reads as 0 instead of dividing by it.
    case kFrameRate: return m_input.frameDuration > 0 ? int(10000000LL * 1000 / m_input.frameDuration) : 0;
    case kSubtitlesBurned: return BurnsSubtitles() ? 1 : 0;
    default: return CodecTransformFilter::IsFeatureOn(id);
    }
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::SetFeature(int id, int value)
{
    // IsFeatureOn computes these three ids from the filter's state, so a stored value would never
    // be read back. They are turned away before the base class sees them.
    if (id == kCurrentFrame || id == kFrameRate || id == kSubtitlesBurned)
        return E_INVALIDARG;  // read-only
    return CodecTransformFilter::SetFeature(id, value);
}

bool VideoTransformFilter::UsesTextFeature(int id) const
{
    return id == kCaptureFolder || id == kCapturePrefix;
}

void VideoTransformFilter::DescribeOutput(LPWSTR buffer, int capacity)
{
    // Indexed by the numeric value of m_outFormat, so the order here has to follow the
    // OutputFormat enumeration, and a new format needs its name added.
    static const wchar_t* const names[] = {L"NV12", L"YV12", L"YUY2", L"RGB32"};
    swprintf(buffer, size_t(capacity), L"%ls %dx%d", names[int(m_outFormat)], m_outWidth, m_outHeight);
}

// ---- IVideoTransformInfo

HRESULT STDMETHODCALLTYPE VideoTransformFilter::ShowOsdText(LPCWSTR text, int milliseconds)
{
    // A negative duration is refused because the cast to DWORD below would turn it into a huge
    // one. An empty text is accepted and takes down the message on show.
    if (!text || milliseconds < 0)
        return E_INVALIDARG;
    EnterCriticalSection(&m_subLock);
    m_osdText = text;
    // The deadline may wrap with the 32-bit tick count; BlendOverlays allows for that by comparing
    // the signed difference.
    m_osdUntil = GetTickCount() + DWORD(milliseconds);
    // BlendOverlays repaints the message only when this buffer's size does not fit the target.
    // Without the clear, the old message's picture would stay up under the new text.
    m_osdPainted.clear();
    LeaveCriticalSection(&m_subLock);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::PrepareCapture()
{
    // Sets the same flag as CaptureFrame, so calling both before the next picture still gives one
    // capture.
    return CaptureFrame();
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetVideoSize(int* width, int* height)
{
    if (!width || !height)
        return E_POINTER;
    if (!m_pInput || !m_pInput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    *width = m_input.width;
    *height = m_input.height;
    return S_OK;
}

UINT STDMETHODCALLTYPE VideoTransformFilter::GetOsdTimeValue()
{
    // A message lasts factor x 1000 ms.
    return 1000000;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::CaptureFrame()
{
    if (!m_pOutput || !m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // Only raises a flag; CaptureIfAsked takes it down when it handles a picture. S_OK therefore
    // means that the request was noted, not that a picture exists yet. The interlocked exchange
    // lets a caller's thread do this without a lock.
    InterlockedExchange(&m_captureArmed, 1);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetDisplaySize(int* width, int* height)
{
    if (!width || !height)
        return E_POINTER;
    if (!m_pInput || !m_pInput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The height stays and the width follows the aspect ratio: an output of 720x576 at 16:9 is
    // reported as 1024x576. Without a stored ratio the output size is returned as it is.
    int w, h;
    OutputSize(&w, &h);
    // The picture as shown: the stored aspect ratio widens or narrows it.
    if (m_input.aspectX > 0 && m_input.aspectY > 0)
        w = int(LONGLONG(h) * m_input.aspectX / m_input.aspectY);
    *width = w;
    *height = h;
    return S_OK;
}

int STDMETHODCALLTYPE VideoTransformFilter::GetBitRate()
{
    const LONGLONG span = m_lastInputTime - m_firstInputTime;
    // Bytes over a span in 100 ns units become kilobits per second: 1,250,000 bytes in 10 s
    // (100,000,000 units) give 1000. Until input times span more than zero, the rate from the
    // connection is used.
    if (m_firstInputTime != LLONG_MIN && span > 0)
        return int(m_inputBytes * 8 * 10000000 / span / 1000);
    return m_input.bitRate / 1000;
}

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetAspectRatio(int* x, int* y)
{
    if (!x || !y)
        return E_POINTER;
    if (!m_pInput || !m_pInput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    int ax = m_input.aspectX, ay = m_input.aspectY;
    // Without a usable stored ratio the picture's own dimensions serve as the ratio.
    if (ax <= 0 || ay <= 0) {
        ax = m_input.width;
        ay = m_input.height;
    }
    // Reduces to lowest terms: 1920 and 1080 share 120 and become 16:9. The divisor is 0 only when
    // both values are 0, hence the guard in the divisions.
    const int g = std::gcd(ax, ay);
    *x = ax / (g ? g : 1);
    *y = ay / (g ? g : 1);
    return S_OK;
}

// The colour controls as mixer properties 1 to 4: the same features, switched on
// by the first value set.
class VideoTransformFilter::MixerControl : public IMixerColorControl {
public:
    // The reference is taken on the filter's controlling unknown, which is the outer object when
    // the filter is aggregated. It keeps m_owner valid for as long as a client holds the control.
    explicit MixerControl(VideoTransformFilter* owner) : m_owner(owner) { m_owner->GetOwner()->AddRef(); }
    virtual ~MixerControl() { m_owner->GetOwner()->Release(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMixerColorControl) {
            *ppv = static_cast<IMixerColorControl*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&m_ref)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The decremented value is kept in a local because m_ref is gone once the object has
        // deleted itself.
        const LONG r = InterlockedDecrement(&m_ref);
        if (!r)
            delete this;
        return ULONG(r);
    }

    BOOL STDMETHODCALLTYPE IsSupported(int property) override { return FeatureOf(property) != 0; }
    HRESULT STDMETHODCALLTYPE GetRange(int property, int* minimum, int* maximum) override
    {
        if (!minimum || !maximum)
            return E_POINTER;
        FeatureInfo info;
        HRESULT hr = Info(property, &info);
        // On failure the caller's variables are left untouched.
        if (SUCCEEDED(hr)) {
            *minimum = info.minimum;
            *maximum = info.maximum;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetDefault(int property, int* value) override
    {
        if (!value)
            return E_POINTER;
        FeatureInfo info;
        HRESULT hr = Info(property, &info);
        if (SUCCEEDED(hr))
            *value = info.defaultValue;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SetValue(int property, int value) override
    {
        const int f = FeatureOf(property);
        if (!f)
            return E_INVALIDARG;
        // The value goes straight to the feature store. Colour processing is switched on only
        // after the value was accepted, so a rejected one changes nothing.
        HRESULT hr = m_owner->m_features.Set(f, value);
        if (SUCCEEDED(hr))
            m_owner->m_features.Set(kColourProcessing, 1);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { return S_OK; }

private:
    // Returns 0 for a property that has no feature; IsSupported, SetValue and Info all rely on
    // that as their "unknown" mark.
    static int FeatureOf(int property)
    {
        switch (property) {
        case kMixerBrightness: return kBrightness;
        case kMixerContrast: return kContrast;
        case kMixerHue: return kHue;
        case kMixerSaturation: return kSaturation;
        }
        return 0;
    }
    HRESULT Info(int property, FeatureInfo* info)
    {
        const int f = FeatureOf(property);
        return f ? m_owner->m_features.Info(f, info) : E_INVALIDARG;
    }

    VideoTransformFilter* m_owner;
    // Starts at 1: that reference belongs to the caller of GetMixerColorControl.
    volatile LONG m_ref = 1;
};

HRESULT STDMETHODCALLTYPE VideoTransformFilter::GetMixerColorControl(IMixerColorControl** control)
{
    if (!control)
        return E_POINTER;
    *control = new (std::nothrow) MixerControl(this);
    return *control ? S_OK : E_OUTOFMEMORY;
}

// ---- capture

void VideoTransformFilter::CaptureIfAsked(AVFrame* picture, LONGLONG filmTime)
{
    const int mode = m_features.Get(kCaptureMode);
    // One copy of the counter serves the range test, the spacing and the file name, so they agree
    // on the frame.
    const LONG frame = m_frameCount;
    // Reads and clears the request in one step, so each request yields at most one picture, even
    // if a later step fails.
    bool take = InterlockedExchange(&m_captureArmed, 0) != 0;
    if (!take && mode == kCaptureContinuous && m_features.Get(kCaptureStart)) {
        // With first 100, last 110 and gap 4, frames 100, 104 and 108 are taken. LONG_MIN means
        // none was taken yet and is tested first, which keeps it out of the subtraction. A single
        // requested capture does not shift this spacing.
        const int gap = std::max(1, m_features.Get(kCaptureGap));
        take = frame >= m_features.Get(kCaptureFirst) && frame <= m_features.Get(kCaptureLast) &&
               (m_lastContinuous == LONG_MIN || frame - m_lastContinuous >= gap);
        if (take)
            m_lastContinuous = frame;
    }
    if (!take)
        return;
    std::vector<BYTE> dib = NewPackedDib(m_outWidth, m_outHeight);
    OutputTarget t{OutputFormat::RGB32, m_outWidth, m_outHeight, m_outWidth, true, DibPixels(dib)};
    // Captures have a pipeline of their own, so rendering to RGB32 leaves the one for the output
    // alone. Copying the settings each time keeps both pictures processed alike.
    m_capturePipeline.SetSettings(m_pipeline.Settings());
    if (!m_capturePipeline.Render(picture, t))
        return;
    // The capture feature alone decides about subtitles here, whether or not they are burned into
    // the output. A current on-screen message is drawn in either case.
    BlendOverlays(t, filmTime, m_features.Get(kCaptureSubtitles) != 0);
    const HWND window = reinterpret_cast<HWND>(LONG_PTR(m_features.Get(kCaptureWindow)));
    if (mode == kCaptureToWindow) {
        SendFrameToWindow(window, ULONG_PTR(m_features.Get(kCaptureIndex)), dib);
        return;
    }
    if (mode == kCaptureToClipboard) {
        PutFrameOnClipboard(dib);
        return;
    }
    // Every remaining mode, continuous capture included, ends in a file. Without a folder the
    // picture is dropped.
    std::wstring folder = m_features.Text(kCaptureFolder);
    if (folder.empty())
        return;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    wchar_t name[32];
    // Frame 42 becomes 000042.bmp; numbers above 999999 simply grow longer, and the buffer has
    // room for any 32-bit value.
    swprintf(name, 32, L"%06ld.bmp", long(frame));
    WriteFrameFile(folder + m_features.Text(kCapturePrefix) + name, dib);
}

}  // namespace ovavf
