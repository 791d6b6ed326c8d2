/*
 * Implements reference counting and interface lookup for COM objects that may live inside another
 * one. The non-delegating methods work on the object's own count, while m_pUnknown is whoever
 * answers the public IUnknown calls. Construction and destruction also keep the module-wide object
 * count that the unload check reads.
 */
#include "platform/dshow/combase.h"

#include <cwchar>

HINSTANCE g_hInst = nullptr;
LONG CBaseObject::m_cObjects = 0;

CBaseObject::CBaseObject(LPCTSTR)
{
    InterlockedIncrement(&m_cObjects);
}

CBaseObject::~CBaseObject()
{
    InterlockedDecrement(&m_cObjects);
}

// Without an outer object the owner is this object itself. The cast relies on both interfaces
// declaring the same three methods in the same order.
CUnknown::CUnknown(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*)
    : CBaseObject(pName), m_cRef(0),
      m_pUnknown(pUnk ? pUnk : reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)))
{}

STDMETHODIMP CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IUnknown) {
        // The non-delegating side is laid out as an IUnknown.
        return GetInterface(reinterpret_cast<LPUNKNOWN>(static_cast<PNDUNKNOWN>(this)), ppv);
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingAddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

STDMETHODIMP_(ULONG) CUnknown::NonDelegatingRelease()
{
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0) {
        // Guard against the destructor re-entering through a temporary AddRef/Release.
        InterlockedIncrement(&m_cRef);
        delete this;
        return 0;
    }
    return static_cast<ULONG>(ref);
}

STDAPI GetInterface(LPUNKNOWN pUnk, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = pUnk;
    pUnk->AddRef();
    return NOERROR;
}

HRESULT AMGetWideString(LPCWSTR psz, LPWSTR* ppszReturn)
{
    CheckPointer(ppszReturn, E_POINTER);
    *ppszReturn = nullptr;
    // Counts the terminator: "AVI" needs 4 characters, and null needs 1, which yields an empty
    // string.
    size_t n = (psz ? wcslen(psz) : 0) + 1;
    auto* p = static_cast<LPWSTR>(CoTaskMemAlloc(n * sizeof(WCHAR)));
    if (!p)
        return E_OUTOFMEMORY;
    if (psz)
        wmemcpy(p, psz, n);
    else
        p[0] = 0;
    *ppszReturn = p;
    return NOERROR;
}
