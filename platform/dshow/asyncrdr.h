// Source filter with one IAsyncReader output pin over a CAsyncStream.
#pragma once

#include "platform/dshow/asyncio.h"

class CAsyncReader;

class CAsyncOutputPin : public IAsyncReader, public CBasePin {
public:
    CAsyncOutputPin(HRESULT* phr, CAsyncReader* pReader, CAsyncIo* pIo, CCritSec* pLock);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT CheckConnect(IPin* pPin) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;

    // The reader never receives flushes through IPin; they come through IAsyncReader.
    STDMETHODIMP BeginFlush() override { return m_pIo->BeginFlush(); }
    STDMETHODIMP EndFlush() override { return m_pIo->EndFlush(); }

    // IAsyncReader
    STDMETHODIMP RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                  IMemAllocator** ppActual) override;
    STDMETHODIMP Request(IMediaSample* pSample, DWORD_PTR dwUser) override;
    STDMETHODIMP WaitForNext(DWORD dwTimeout, IMediaSample** ppSample, DWORD_PTR* pdwUser) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* pSample) override;
    STDMETHODIMP SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer) override;
    STDMETHODIMP Length(LONGLONG* pTotal, LONGLONG* pAvailable) override;

protected:
    // Byte range and buffer of a sample: its times are byte offsets times UNITS, clipped to the stream.
    HRESULT SampleRange(IMediaSample* pSample, LONGLONG* pllPos, LONG* plLength, BYTE** ppBuffer);
    HRESULT InitAllocator(IMemAllocator** ppAlloc) { return CreateMemoryAllocator(ppAlloc); }

    CAsyncReader* m_pReader;
    CAsyncIo* m_pIo;
    // Downstream must ask for IAsyncReader before the connection completes.
    BOOL m_bQueriedForAsyncReader = FALSE;
};

class CAsyncReader : public CBaseFilter {
public:
    CAsyncReader(LPCTSTR pName, LPUNKNOWN pUnk, CAsyncStream* pStream, HRESULT* phr, REFCLSID clsid = GUID_NULL);
    ~CAsyncReader();

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    const CMediaType* LoadType() const { return &m_mt; }
    virtual HRESULT Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
    {
        return m_OutputPin.CBasePin::Connect(pReceivePin, pmt);
    }

protected:
    CCritSec m_csFilter;
    CAsyncIo m_Io;
    CAsyncOutputPin m_OutputPin;
    CMediaType m_mt;
};
