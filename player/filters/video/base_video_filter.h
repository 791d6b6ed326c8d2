// Transform-filter base of the built-in video decoder: output types from a
// list of formats in VIDEOINFOHEADER2 and VIDEOINFOHEADER form, the picture
// size and aspect, and renegotiation of the renderer's format when they
// change while streaming. The derived class decodes.
#pragma once

#include "platform/dshow/streams.h"

struct OutputFormatEntry {
    const GUID* subtype;
    WORD planes;
    WORD bitCount;
    DWORD compression;
};

// A memory allocator that attaches one pending media type to the next buffer.
class CInputTypeAllocator : public CMemAllocator {
public:
    CInputTypeAllocator(LPUNKNOWN outer, HRESULT* phr) : CMemAllocator(NAME("CInputTypeAllocator"), outer, phr) {}
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override;
    void SetPendingType(const AM_MEDIA_TYPE& mt);

private:
    CCritSec m_typeLock;
    CMediaType m_pending;
};

class CBaseVideoFilter;

class CDecoderInputPin : public CTransformInputPin {
public:
    CDecoderInputPin(CBaseVideoFilter* filter, HRESULT* phr, LPCWSTR name);
    ~CDecoderInputPin();
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* pmt) override;

private:
    CInputTypeAllocator* m_typeAllocator = nullptr;
};

class CBaseVideoOutputPin : public CTransformOutputPin {
public:
    CBaseVideoOutputPin(LPCTSTR objectName, CBaseVideoFilter* filter, HRESULT* phr, LPCWSTR name);
    HRESULT CheckMediaType(const CMediaType* mtOut) override;

private:
    CBaseVideoFilter* m_videoFilter;
};

class CBaseVideoFilter : public CTransformFilter {
    friend class CDecoderInputPin;

public:
    CBaseVideoFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* phr, REFCLSID clsid, long buffers = 1);
    ~CBaseVideoFilter();

    virtual void QueryOutputSize(int& width, int& height, int& aspectX, int& aspectY, int& realWidth, int& realHeight)
    {}
    virtual HRESULT DecodeSample(IMediaSample* sample) = 0;
    virtual bool IsOutputInterlaced() { return false; }
    virtual void ListOutputFormats(int& count, const OutputFormatEntry*& formats);

    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* mt) override;
    HRESULT Receive(IMediaSample* sample) override;

    HRESULT AcceptsNewOutputType(const CMediaType* mt);
    // S_OK after a reconnection, S_FALSE when nothing changed, E_FAIL on failure.
    HRESULT ReconnectOutput(int width, int height, bool sendSample, int realWidth = -1, int realHeight = -1);
    void SetAspect(int x, int y);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    CCritSec* ReceiveLock() { return &m_csReceive; }
    CTransformInputPin* InputPin() const { return m_pInput; }
    CTransformOutputPin* OutputPin() const { return m_pOutput; }

protected:
    // Replaces the output pin (before the first GetPin).
    void ReplaceOutputPin(CTransformOutputPin* pin);

    long m_buffers;
    int m_width = 0, m_height = 0, m_aspectX = 0, m_aspectY = 0;
    int m_nativeWidth = 0, m_nativeHeight = 0, m_nativeAspectX = 0, m_nativeAspectY = 0;
    int m_shownWidth = 0, m_shownHeight = 0, m_shownAspectX = 0, m_shownAspectY = 0;
    static bool s_aspectSet;
};
