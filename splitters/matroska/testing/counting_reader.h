// An IAsyncReader over our file reader that counts the reads and bytes asked for.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <string>

#include "splitters/base/async_file_reader.h"

namespace mkvtest {

// Forwards each call to one real file reader, so a parser under test sees real file behaviour.
// Only SyncRead is counted; the sample-based calls pass through without touching the totals. Check
// Ok() before use, since the forwarding methods use m_inner unconditionally.
class CountingReader : public IAsyncReader {
public:
    explicit CountingReader(const std::wstring& path)
    {
        HRESULT hr = S_OK;
        m_file = new CAsyncFileReader(path.c_str(), &hr);
        // The base-class object starts with no references, so this one keeps it alive until the
        // destructor gives it back.
        m_file->NonDelegatingAddRef();
        m_ok = SUCCEEDED(hr) &&
               SUCCEEDED(m_file->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&m_inner)));
    }
    ~CountingReader()
    {
        // m_inner is null when opening or the interface query failed. Its reference goes first,
        // while m_file's own still holds the object.
        if (m_inner)
            m_inner->Release();
        m_file->NonDelegatingRelease();
    }
    bool Ok() const { return m_ok; }
    LONG Reads() const { return m_reads; }
    LONGLONG BytesRead() const { return m_bytes; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // Answers with this wrapper and never with the inner reader, otherwise a caller could read
        // past the counters.
        if (riid == IID_IUnknown || riid == IID_IAsyncReader) {
            *ppv = static_cast<IAsyncReader*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(InterlockedDecrement(&m_refs)); }  // owned by the test

    STDMETHODIMP RequestAllocator(IMemAllocator* a, ALLOCATOR_PROPERTIES* p, IMemAllocator** out) override
    {
        return m_inner->RequestAllocator(a, p, out);
    }
    STDMETHODIMP Request(IMediaSample* s, DWORD_PTR u) override { return m_inner->Request(s, u); }
    STDMETHODIMP WaitForNext(DWORD t, IMediaSample** s, DWORD_PTR* u) override { return m_inner->WaitForNext(t, s, u); }
    STDMETHODIMP SyncReadAligned(IMediaSample* s) override { return m_inner->SyncReadAligned(s); }
    STDMETHODIMP SyncRead(LONGLONG pos, LONG len, BYTE* buf) override
    {
        // Counted before forwarding, so a failed or short read still adds one read and its full
        // requested length.
        InterlockedIncrement(&m_reads);
        m_bytes += len;
        return m_inner->SyncRead(pos, len, buf);
    }
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override { return m_inner->Length(total, available); }
    STDMETHODIMP BeginFlush() override { return m_inner->BeginFlush(); }
    STDMETHODIMP EndFlush() override { return m_inner->EndFlush(); }

private:
    CAsyncFileReader* m_file = nullptr;
    IAsyncReader* m_inner = nullptr;
    bool m_ok = false;
    // Starts at 1 for the owning test; reaching zero deletes nothing, so the object may live on
    // the stack.
    LONG m_refs = 1;
    volatile LONG m_reads = 0;
    LONGLONG m_bytes = 0;
};

}  // namespace mkvtest
