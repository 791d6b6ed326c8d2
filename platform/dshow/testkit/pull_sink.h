// A pull-mode consumer of IAsyncReader, as a parser's input pin is: reads the whole stream
// with queued aligned requests on its own thread and records what it got.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/dshow/streams.h"

namespace vaz::dshow::testkit {

// Flags itself a renderer, so the graph waits for its EC_COMPLETE.
class PullSink : public CBaseFilter, public IAMFilterMiscFlags {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // blockSize: bytes per request; queueDepth: requests kept in flight.
    static PullSink* Create(long blockSize, int queueDepth);
    ~PullSink();

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // After completion: bytes in stream order and their FNV-1a hash.
    LONGLONG BytesRead() const { return m_bytes; }
    uint64_t Hash() const { return m_hash; }
    LONG Requests() const { return m_requests; }
    HRESULT LastError() const { return m_lastError; }
    bool Finished() const { return m_finished; }
    bool WaitFinished(DWORD timeoutMs) { return m_done.Wait(timeoutMs) != FALSE; }

private:
    class Pin;
    PullSink(long blockSize, int queueDepth);
    static DWORD WINAPI ThreadStart(LPVOID pv);
    DWORD Pull();

    CCritSec m_lock;
    Pin* m_pin;
    long m_blockSize;
    int m_queueDepth;
    HANDLE m_thread = nullptr;
    CAMEvent m_done{TRUE};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    LONGLONG m_bytes = 0;
    uint64_t m_hash = 0;
    std::atomic<LONG> m_requests{0};
    HRESULT m_lastError = S_OK;
};

}  // namespace vaz::dshow::testkit
