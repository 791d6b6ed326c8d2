/*
 * Supplies the file-loading side shared by the disc filters. Load lets the derived class open its
 * stream through OpenStream, then records the name and the stream's media type for the output pin.
 * GetCurFile returns that name.
 */
#include "player/filters/disc/disc_reader.h"

CDiscReader::CDiscReader(LPCTSTR name, LPUNKNOWN pUnk, CAsyncStream* stream, HRESULT* phr, REFCLSID clsid)
    : CAsyncReader(name, pUnk, stream, phr, clsid)
{
    // The high bit of GetVersion marks Windows systems not based on NT. A derived constructor may
    // lift this refusal.
    if (phr && SUCCEEDED(*phr) && (GetVersion() & 0x80000000))
        *phr = E_NOTIMPL;
}

STDMETHODIMP CDiscReader::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CAsyncReader::NonDelegatingQueryInterface(riid, ppv);
}

// The caller's media type is ignored, as OpenStream reports the subtype. If opening fails, the
// stored name and type stay unchanged.
STDMETHODIMP CDiscReader::Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pszFileName, E_POINTER);
    CAutoLock lock(&m_csFilter);
    // The data must not change under a connected reader.
    if (m_OutputPin.IsConnected())
        return E_UNEXPECTED;
    GUID subtype = GUID_NULL;
    if (!OpenStream(pszFileName, &subtype))
        return E_FAIL;
    m_fileName = pszFileName;
    m_mt.InitMediaType();
    m_mt.SetType(&MEDIATYPE_Stream);
    m_mt.SetSubtype(&subtype);
    // Makes existing pin enumerators notice the change.
    IncrementPinVersion();
    return S_OK;
}

// The caller frees the copy with CoTaskMemFree. Before any load it is an empty string, and pmt is
// not filled.
STDMETHODIMP CDiscReader::GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt)
{
    CheckPointer(ppszFileName, E_POINTER);
    const size_t bytes = (m_fileName.size() + 1) * sizeof(wchar_t);
    *ppszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*ppszFileName)
        return E_OUTOFMEMORY;
    memcpy(*ppszFileName, m_fileName.c_str(), bytes);
    return S_OK;
}
