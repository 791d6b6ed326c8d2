#pragma once
// Base of the disc readers: an asynchronous source over its own stream that
// opens a path through IFileSourceFilter and offers MEDIATYPE_Stream with the
// subtype the stream found. Load fails with E_FAIL for anything the stream
// cannot open, so the player can try the next reader.
#include <string>

#include "platform/dshow/streams.h"

// Holds a reader's stream; a first base, so it exists before the reader uses it.
template <class Stream>
struct DiscStreamHolder {
    Stream m_streamObject;
};

class CDiscReader : public CAsyncReader, public IFileSourceFilter {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

protected:
    // phr is set to E_NOTIMPL on systems that are not Windows NT.
    CDiscReader(LPCTSTR name, LPUNKNOWN pUnk, CAsyncStream* stream, HRESULT* phr, REFCLSID clsid);
    // Opens the path; the subtype of the stream on success.
    virtual bool OpenStream(const wchar_t* path, GUID* subtype) = 0;

    std::wstring m_fileName;
};
