// IAsyncReader over a CMultiFiles, for splitters that open their file
// themselves. Reads are synchronous only; a read beyond the bytes present
// fails at once.
#pragma once

#include "platform/dshow/combase.h"
#include "splitters/base/interfaces.h"
#include "splitters/base/multi_files.h"

class CAsyncFileReader : public CUnknown,
                         public CMultiFiles,
                         public IAsyncReader,
                         public ISyncReader,
                         public IFileHandle {
public:
    CAsyncFileReader(LPCWSTR path, HRESULT* phr);
    CAsyncFileReader(const std::vector<PartListEntry>& parts, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IAsyncReader
    STDMETHODIMP RequestAllocator(IMemAllocator*, ALLOCATOR_PROPERTIES*, IMemAllocator**) override { return E_NOTIMPL; }
    STDMETHODIMP Request(IMediaSample*, DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP WaitForNext(DWORD, IMediaSample**, DWORD_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SyncReadAligned(IMediaSample*) override { return E_NOTIMPL; }
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* buffer) override;
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;
    STDMETHODIMP BeginFlush() override { return E_NOTIMPL; }
    STDMETHODIMP EndFlush() override { return E_NOTIMPL; }

    // ISyncReader
    STDMETHODIMP_(void) SetAbortEvent(HANDLE event) override { m_abortEvent = event; }
    STDMETHODIMP_(BOOL) HadReadFailure() override { return m_readFailure != 0; }
    STDMETHODIMP_(void) ResetReadFailure() override { m_readFailure = 0; }
    STDMETHODIMP_(void) SetPartOffsetSink(REFERENCE_TIME* sink) override { m_offsetSink = sink; }

    // IFileHandle
    STDMETHODIMP_(HANDLE) GetOpenHandle() override { return OpenHandle(); }
    STDMETHODIMP_(LPCWSTR) GetCurrentPath() override;

protected:
    // For the URL reader, which opens its download file later.
    CAsyncFileReader();

private:
    HANDLE m_abortEvent = nullptr;
    LONG m_readFailure = 0;
};
