// Feature control, stream description, DSP module and time shift of the audio transform.
#include "platform/ovavf/audio_transform.h"

#include <cstring>
#include <cwchar>
#include <iterator>

namespace ovavf {
namespace {

// Answers the player's questions about the audio transform and takes its DSP module and time
// shift. Stream queries read m_input and m_out, which describe the two connected sides, and they
// fail or report zero streams while the side they need is unconnected. The DSP module is swapped
// under a lock of its own, while the time shift is exchanged atomically without one.
int InputSampleCode(const AudioInputSetup& in)
{
    // Float codecs are told apart before the bit depth is looked at: 32-bit float would otherwise
    // be reported as kSample32.
    switch (in.codec) {
    case AV_CODEC_ID_PCM_F32LE: return kSampleFloat;
    case AV_CODEC_ID_PCM_F64LE: return kSampleDouble;
    default: break;
    }
    switch (in.bitsPerSample) {
    case 8: return kSample8;
    case 24: return kSample24;
    case 32: return kSample32;
    default: return kSample16;
    }
}

}  // namespace

// ---- ITransformControl

void AudioTransformFilter::DescribeOutput(LPWSTR buffer, int capacity)
{
    swprintf(buffer, size_t(capacity), L"%ls %d Hz %d ch %d bit", m_out.IsFloat() ? L"IEEE Float" : L"PCM",
             m_out.sampleRate, m_out.channels, m_out.BitsPerSample());
}

// ---- IAudioTransformControl

HRESULT STDMETHODCALLTYPE AudioTransformFilter::GetStreamInfo(AudioStreamInfo* info, int input)
{
    if (!info)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    // The zeroed struct supplies the terminator of formatName, since wcsncpy below copies at most
    // one character less than the array holds.
    memset(info, 0, sizeof(*info));
    if (input) {
        if (!m_pInput || !m_pInput->IsConnected())
            return VFW_E_NOT_CONNECTED;
        info->sampleFormat = InputSampleCode(m_input);
        info->sampleRate = m_input.sampleRate;
        info->channels = m_input.channels;
        info->bitRate = m_input.bitRate;
        wcsncpy(info->formatName, m_input.name.c_str(), std::size(info->formatName) - 1);
        return S_OK;
    }
    if (!m_pOutput || !m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    info->sampleFormat = m_out.sampleCode;
    info->sampleRate = m_out.sampleRate;
    info->channels = m_out.channels;
    // For 48000 Hz, 2 channels and 16 bits this is 48000 * 4 * 8 = 1536000 bits per second.
    info->bitRate = m_out.sampleRate * m_out.BlockAlign() * 8;
    wcsncpy(info->formatName, m_out.IsFloat() ? L"IEEE Float" : L"PCM", std::size(info->formatName) - 1);
    return S_OK;
}

// Only the raw pointer is kept, so the caller must keep the module alive until another module or
// null replaces it. Passing the current module again changes nothing.
HRESULT STDMETHODCALLTYPE AudioTransformFilter::SetDspModule(OvMMPlayer::IWinamp2dspBridge* module)
{
    EnterCriticalSection(&m_dspLock);
    if (module != m_dsp) {
        // The module we started is stopped before it is let go; a new one starts
        // at once while we stream.
        if (m_dsp && m_dspStarted)
            m_dsp->Stop();
        m_dspStarted = false;
        m_dsp = module;
        if (m_dsp && m_streaming)
            m_dspStarted = m_dsp->Start();
    }
    LeaveCriticalSection(&m_dspLock);
    return S_OK;
}

UINT STDMETHODCALLTYPE AudioTransformFilter::GetStreamCount()
{
    return m_pInput && m_pInput->IsConnected() ? 1 : 0;
}

HRESULT STDMETHODCALLTYPE AudioTransformFilter::GetStreamName(int index, LPWSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return E_POINTER;
    buffer[0] = 0;
    if (index != 0 || !m_pInput || !m_pInput->IsConnected())
        return E_INVALIDARG;
    // The upstream pin's name tells the stream (a splitter names its pins by stream).
    std::wstring name = m_input.name;
    // GetConnected adds no reference, so upstream is not released; QueryPinInfo does add one to
    // pi.pFilter, which must be.
    IPin* upstream = m_pInput->GetConnected();
    PIN_INFO pi = {};
    if (upstream && SUCCEEDED(upstream->QueryPinInfo(&pi))) {
        if (pi.achName[0])
            name = pi.achName;
        if (pi.pFilter)
            pi.pFilter->Release();
    }
    wcsncpy(buffer, name.c_str(), size_t(size) - 1);
    buffer[size - 1] = 0;
    return S_OK;
}

int STDMETHODCALLTYPE AudioTransformFilter::GetCurrentStream()
{
    return 0;
}

HRESULT STDMETHODCALLTYPE AudioTransformFilter::SelectStream(int index)
{
    return index == 0 && GetStreamCount() == 1 ? S_OK : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE AudioTransformFilter::SetTimeShift(LONGLONG shift)
{
    // Exchanged as one 64-bit value, so a reader on another thread cannot see half of an old
    // shift.
    InterlockedExchange64(&m_timeShift, shift);
    return S_OK;
}

}  // namespace ovavf
