// A push source with seeking and a copying transform, for graph tests of the base classes.
#pragma once

#include <atomic>

#include "platform/dshow/streams.h"

namespace vaz::dshow::testkit {

// The test media type: MEDIATYPE_Video with a private subtype and a small format block.
CMediaType MakeTestType(const GUID& subtype, DWORD formatTag);
extern const GUID MEDIASUBTYPE_VazTestA;
extern const GUID MEDIASUBTYPE_VazTestB;

// Bytes of frame n of a stream: deterministic, so a sink can check them by hash.
void FillFrame(BYTE* p, long size, LONGLONG frame);

// Push source: frames of frameSize bytes, frameDuration apart, every keyFrameInterval-th a sync point.
// The output pin answers IMediaSeeking; a seek flushes, restarts the thread and sends a new segment.
class PushSource : public CSource {
public:
    struct Config {
        LONGLONG frames = 20;
        long frameSize = 1024;
        REFERENCE_TIME frameDuration = 400000;  // 40 ms
        int keyFrameInterval = 5;
        long buffers = 3;
        GUID subtype = MEDIASUBTYPE_VazTestA;
        LONGLONG typeChangeAtFrame = -1;  // attach a MEDIASUBTYPE_VazTestB type to this frame
    };
    static PushSource* Create(const Config& config);
    // Changes the offered type (only while disconnected).
    void SetSubtype(const GUID& subtype);
    LONG ThreadStarts() const { return m_threadStarts; }

private:
    class Stream;
    explicit PushSource(const Config& config);
    Config m_config;
    std::atomic<LONG> m_threadStarts{0};
    Stream* m_stream;
};

// Copying transform; the output type is the input type. Counts streaming starts and stops.
class CopyTransform : public CTransformFilter {
public:
    static CopyTransform* Create();
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pprop) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

    // Drop every n-th sample (returns S_FALSE from Transform); 0 drops none.
    void SetDropEvery(int n) { m_dropEvery = n; }
    LONG Starts() const { return m_starts; }
    LONG Stops() const { return m_stops; }
    ALLOCATOR_PROPERTIES LastAllocatorProperties() const { return m_actual; }
    IMemAllocator* OutputAllocator() { return m_pOutput ? m_pOutput->Allocator() : nullptr; }
    IMemAllocator* InputAllocator();

private:
    CopyTransform();
    std::atomic<LONG> m_starts{0};
    std::atomic<LONG> m_stops{0};
    std::atomic<int> m_dropEvery{0};
    LONG m_count = 0;
    ALLOCATOR_PROPERTIES m_actual = {};
};

}  // namespace vaz::dshow::testkit
