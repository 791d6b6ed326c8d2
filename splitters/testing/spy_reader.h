// An IAsyncReader that passes every call to a real one and records each
// SyncRead, so tests can tell what a parser read and where it went.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <vector>

namespace testing_support {

// Stands between a parser and a real reader, handing each call on and keeping a list of the
// SyncRead calls in the order they arrive. The other read methods pass through without a record.
// The inner reader is held as a plain pointer without a reference, so it must outlive this object.
// The list has no lock, so look at it when no read is running.
class SpyReader : public IAsyncReader {
public:
    // The buffer is only the caller's address, kept for comparing; the memory behind it may be
    // gone by the time a test looks.
    struct Call {
        LONGLONG pos;
        LONG length;
        BYTE* buffer;
    };
    explicit SpyReader(IAsyncReader* inner) : m_inner(inner) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IAsyncReader)
            return E_NOINTERFACE;
        *ppv = static_cast<IAsyncReader*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }  // the creator owns it
    STDMETHODIMP RequestAllocator(IMemAllocator* a, ALLOCATOR_PROPERTIES* p, IMemAllocator** out) override
    {
        return m_inner->RequestAllocator(a, p, out);
    }
    STDMETHODIMP Request(IMediaSample* s, DWORD_PTR u) override { return m_inner->Request(s, u); }
    STDMETHODIMP WaitForNext(DWORD t, IMediaSample** s, DWORD_PTR* u) override { return m_inner->WaitForNext(t, s, u); }
    STDMETHODIMP SyncReadAligned(IMediaSample* s) override { return m_inner->SyncReadAligned(s); }
    STDMETHODIMP SyncRead(LONGLONG pos, LONG length, BYTE* buffer) override
    {
        // Recorded before the call is passed on, so reads that fail are listed too.
        calls.push_back({pos, length, buffer});
        return m_inner->SyncRead(pos, length, buffer);
    }
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override { return m_inner->Length(total, available); }
    STDMETHODIMP BeginFlush() override { return m_inner->BeginFlush(); }
    STDMETHODIMP EndFlush() override { return m_inner->EndFlush(); }

    std::vector<Call> calls;

private:
    IAsyncReader* m_inner;
    ULONG m_refs = 1;
};

}  // namespace testing_support
