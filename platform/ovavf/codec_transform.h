// What the audio and video transforms share: the numbered features behind
// ITransformControl, reading an input sample into a packet for the decoder,
// end of stream and flush around the decoder, and the output buffer sizing.
#pragma once

#include <windows.h>

#include "platform/dshow/transfrm.h"
#include "platform/ovavf/feature_store.h"
#include "platform/ovavf/ovavf_interfaces.h"

namespace ovavf {

class CodecTransformFilter : public CTransformFilter, public ITransformControl {
public:
    // CTransformFilter
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;

    // ITransformControl, over the feature store.
    int STDMETHODCALLTYPE IsFeatureOn(int id) override;
    HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) override;
    HRESULT STDMETHODCALLTYPE SetFeatureText(int id, LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE GetOutputFormatText(LPWSTR buffer, int capacity) override;
    HRESULT STDMETHODCALLTYPE GetFeatureInfo(int id, FeatureInfo* info) override;
    HRESULT STDMETHODCALLTYPE ClearFeature(int id) override;

protected:
    CodecTransformFilter(LPCTSTR name, LPUNKNOWN outer, REFCLSID clsid, const FeatureRange* features,
                         size_t featureCount);

    struct InputPacket {
        const BYTE* data;
        long size;
        bool timed;
        REFERENCE_TIME start;
        bool discontinuity;
        bool syncPoint;
    };
    // One media sample through the decoder, under the receive lock;
    // m_deliverResult keeps what downstream answered.
    virtual void DecodePacket(const InputPacket& packet) = 0;
    // End of stream: what the decoder still holds goes out.
    virtual void DrainDecoder() = 0;
    // After a flush: nothing held survives.
    virtual void FlushDecoder() = 0;
    // The connected output, for GetOutputFormatText.
    virtual void DescribeOutput(LPWSTR buffer, int capacity) = 0;
    // Text features with an effect here (set answers S_OK, else S_FALSE).
    virtual bool UsesTextFeature(int) const { return false; }

    // At least count output buffers of at least bytes each; fails when the
    // allocator's buffers hold less than need.
    HRESULT SetOutputBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props, long count, long bytes, long need);

    FeatureStore m_features;
    // Streaming state (under the receive lock).
    HRESULT m_deliverResult = S_OK;
    bool m_discontinuity = true;
};

}  // namespace ovavf
