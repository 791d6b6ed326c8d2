#include "platform/ovavf/codec_transform.h"

#include <algorithm>

namespace ovavf {

CodecTransformFilter::CodecTransformFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, const FeatureRange* features,
                                           size_t featureCount)
    : CTransformFilter(name, outer, clsid), m_features(features, featureCount)
{}

HRESULT CodecTransformFilter::Receive(IMediaSample* sample)
{
    AM_SAMPLE2_PROPERTIES* const props = m_pInput->SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->InputPin()->Receive(sample);
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return S_OK;
    InputPacket packet{data, sample->GetActualDataLength(),     false,
                       0,    sample->IsDiscontinuity() == S_OK, sample->IsSyncPoint() == S_OK};
    REFERENCE_TIME stop = 0;
    packet.timed = SUCCEEDED(sample->GetTime(&packet.start, &stop));
    if (!packet.timed)
        packet.start = 0;
    DecodePacket(packet);
    // Downstream refusing (stopping, flushing) is passed on; our own trouble is not.
    return FAILED(m_deliverResult) || m_deliverResult == S_FALSE ? m_deliverResult : S_OK;
}

HRESULT CodecTransformFilter::EndOfStream()
{
    {
        CAutoLock lock(&m_csReceive);
        DrainDecoder();
    }
    return CTransformFilter::EndOfStream();
}

HRESULT CodecTransformFilter::EndFlush()
{
    {
        CAutoLock lock(&m_csReceive);
        FlushDecoder();
        m_discontinuity = true;
    }
    return CTransformFilter::EndFlush();
}

HRESULT CodecTransformFilter::SetOutputBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props, long count,
                                               long bytes, long need)
{
    props->cBuffers = std::max<long>(props->cBuffers, count);
    props->cbBuffer = std::max<long>(props->cbBuffer, bytes);
    props->cbAlign = std::max<long>(props->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual;
    HRESULT hr = allocator->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < need ? E_FAIL : S_OK;
}

// ---- ITransformControl

int STDMETHODCALLTYPE CodecTransformFilter::IsFeatureOn(int id)
{
    return m_features.Get(id);
}

HRESULT STDMETHODCALLTYPE CodecTransformFilter::SetFeature(int id, int value)
{
    return m_features.Set(id, value);
}

HRESULT STDMETHODCALLTYPE CodecTransformFilter::SetFeatureText(int id, LPCWSTR text)
{
    if (!text)
        return E_POINTER;
    m_features.SetText(id, text);
    return UsesTextFeature(id) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CodecTransformFilter::GetOutputFormatText(LPWSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return E_POINTER;
    if (!m_pOutput || !m_pOutput->IsConnected()) {
        buffer[0] = 0;
        return E_FAIL;
    }
    DescribeOutput(buffer, capacity);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CodecTransformFilter::GetFeatureInfo(int id, FeatureInfo* info)
{
    return m_features.Info(id, info);
}

HRESULT STDMETHODCALLTYPE CodecTransformFilter::ClearFeature(int id)
{
    return m_features.Clear(id);
}

}  // namespace ovavf
