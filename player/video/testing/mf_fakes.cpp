/*
 * Plays the EVR's side towards a presenter under test. LookupService hands out the mixer, sink and
 * clock; the mixer then offers its types and, for each ProcessOutput, takes one queued frame and
 * paints its colour on the presenter's surface. The sink collects what the presenter reports.
 * Locks guard the frame queue and the event list, so a test can add frames or read events while
 * the presenter's threads run.
 */
#include "player/video/testing/mf_fakes.h"

#include <mfapi.h>
#include <mferror.h>

#include "player/video/evr_custom_presenter.h"

namespace video_testing {

void FakeMixer::AddFrames(const std::vector<MixerFrame>& frames)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_frames.insert(m_frames.end(), frames.begin(), frames.end());
}

STDMETHODIMP FakeMixer::GetOutputAvailableType(DWORD, DWORD index, IMFMediaType** type)
{
    if (!type)
        return E_POINTER;
    if (index >= m_types.size())
        return MF_E_NO_MORE_TYPES;
    const MixerOutputType& t = m_types[index];
    IMFMediaType* created = nullptr;
    HRESULT hr = MFCreateMediaType(&created);
    if (FAILED(hr))
        return hr;
    created->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    created->SetGUID(MF_MT_SUBTYPE, t.subtype);
    created->SetUINT32(MF_MT_INTERLACE_MODE, t.interlace);
    // Media Foundation packs such pairs with the first value in the high half: 1920 x 1080 is
    // 0x780 above 0x438. The frame rate and the aspect ratio follow the same layout.
    created->SetUINT64(MF_MT_FRAME_SIZE, (UINT64(t.width) << 32) | t.height);
    created->SetUINT64(MF_MT_FRAME_RATE, (UINT64(t.rateNumerator) << 32) | t.rateDenominator);
    created->SetUINT64(MF_MT_PIXEL_ASPECT_RATIO, (UINT64(1) << 32) | 1);
    *type = created;
    return S_OK;
}

STDMETHODIMP FakeMixer::SetOutputType(DWORD, IMFMediaType* type, DWORD flags)
{
    if (!type)
        return E_POINTER;
    // A test-only call is accepted but does not count as setting the type. The type itself is
    // checked only for null.
    if (!(flags & MFT_SET_TYPE_TEST_ONLY))
        m_outputSet = true;
    return S_OK;
}

STDMETHODIMP FakeMixer::ProcessOutput(DWORD, DWORD count, MFT_OUTPUT_DATA_BUFFER* buffers, DWORD* status)
{
    if (count != 1 || !buffers || !buffers->pSample || !status)
        return E_INVALIDARG;
    MixerFrame frame;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_frames.empty())
            return MF_E_TRANSFORM_NEED_MORE_INPUT;
        // Copied out and removed under the lock, which is then released before the slower device
        // calls. The frame is used up even if painting it fails.
        frame = m_frames.front();
        m_frames.erase(m_frames.begin());
    }
    IMFSample* sample = buffers->pSample;
    IMFMediaBuffer* buffer = nullptr;
    HRESULT hr = sample->GetBufferByIndex(0, &buffer);
    if (FAILED(hr))
        return hr;
    IMFGetService* services = nullptr;
    IDirect3DSurface9* surface = nullptr;
    // The sample's buffer gives up its Direct3D surface through the buffer service, so the
    // presenter must supply samples backed by such surfaces.
    hr = buffer->QueryInterface(IID_IMFGetService, reinterpret_cast<void**>(&services));
    if (SUCCEEDED(hr))
        hr = services->GetService(MR_BUFFER_SERVICE, IID_IDirect3DSurface9, reinterpret_cast<void**>(&surface));
    if (SUCCEEDED(hr)) {
        IDirect3DDevice9* device = nullptr;
        if (SUCCEEDED(hr = surface->GetDevice(&device))) {
            hr = device->ColorFill(surface, nullptr, frame.colour);
            device->Release();
        }
        surface->Release();
    }
    if (services)
        services->Release();
    buffer->Release();
    if (FAILED(hr))
        return hr;
    // Stamped only after the fill succeeded, so a failed pull leaves the sample's times as they
    // were.
    sample->SetSampleTime(frame.time);
    sample->SetSampleDuration(frame.duration);
    *status = 0;
    ++m_outputs;
    return S_OK;
}

STDMETHODIMP FakeClock::GetCorrelatedTime(DWORD, LONGLONG* clockTime, MFTIME* systemTime)
{
    if (clockTime)
        *clockTime = time.load();
    if (systemTime)
        *systemTime = 0;
    return S_OK;
}

STDMETHODIMP RecordingEventSink::Notify(long code, LONG_PTR first, LONG_PTR)
{
    // Latency reports are only counted, which keeps them out of the event list that tests compare.
    if (code == kProcessingLatencyEvent) {
        ++m_latency;
        return S_OK;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.emplace_back(code, first);
    return S_OK;
}

std::vector<std::pair<long, LONG_PTR>> RecordingEventSink::Events()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy made under the lock, so the caller can walk it while new events arrive.
    return m_events;
}

STDMETHODIMP FakeServiceLookup::LookupService(MF_SERVICE_LOOKUP_TYPE, DWORD, REFGUID service, REFIID riid,
                                              LPVOID* objects, DWORD* count)
{
    // One object is returned per call, so room for one is enough; a larger count is set back to 1.
    if (!objects || !count || *count < 1)
        return E_POINTER;
    IUnknown* found = nullptr;
    if (service == MR_VIDEO_MIXER_SERVICE && riid == IID_IMFTransform)
        found = m_mixer;
    else if (service == MR_VIDEO_RENDER_SERVICE && riid == IID_IMediaEventSink)
        found = m_sink;
    else if (service == MR_VIDEO_RENDER_SERVICE && riid == IID_IMFClock)
        found = m_clock;
    if (!found)
        return MF_E_UNSUPPORTED_SERVICE;
    // The caller receives its own reference and must release it.
    found->AddRef();
    objects[0] = found;
    *count = 1;
    return S_OK;
}

}  // namespace video_testing
