/*
 * Turns a class ID into a live COM object. DShowDllGetClassObject finds the matching table row and
 * hands back a factory bound to it; the factory's CreateInstance then calls that row's creation
 * function. The static lock count and the live-object count in CBaseObject together decide whether
 * the module may unload. Attach and detach walk the same kind of table to run its optional init
 * routines.
 */
#include "platform/dshow/dllsetup.h"

int CClassFactory::m_cLocked = 0;

CClassFactory::CClassFactory(const CFactoryTemplate* pTemplate)
    : CBaseObject(NAME("Class factory")), m_pTemplate(pTemplate)
{}

STDMETHODIMP CClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return NOERROR;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CClassFactory::AddRef()
{
    return ++m_cRef;
}

STDMETHODIMP_(ULONG) CClassFactory::Release()
{
    ULONG r = --m_cRef;
    if (r == 0)
        delete this;
    return r;
}

STDMETHODIMP CClassFactory::CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void** pv)
{
    CheckPointer(pv, E_POINTER);
    *pv = nullptr;
    // An aggregating owner must ask for the non-delegating IUnknown.
    if (pUnkOuter && riid != IID_IUnknown)
        return E_NOINTERFACE;
    HRESULT hr = S_OK;
    // A constructor has no return value, so it reports failure through hr, which must start as
    // S_OK.
    CUnknown* obj = m_pTemplate->CreateInstance(pUnkOuter, &hr);
    if (!obj)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // The count is still 0 here, so Release would not reach its delete; the object is destroyed
    // directly.
    if (FAILED(hr)) {
        delete obj;
        return hr;
    }
    // Holds the object during the query: the count goes 0 to 1, success makes it 2, and the
    // release leaves the caller's 1. If the query fails, the release drops it to 0 and deletes the
    // object.
    obj->NonDelegatingAddRef();
    hr = obj->NonDelegatingQueryInterface(riid, pv);
    obj->NonDelegatingRelease();
    return hr;
}

STDMETHODIMP CClassFactory::LockServer(BOOL fLock)
{
    if (fLock)
        m_cLocked++;
    else
        m_cLocked--;
    return NOERROR;
}

HRESULT DShowDllGetClassObject(const CFactoryTemplate* pTemplates, int cTemplates, REFCLSID rClsID, REFIID riid,
                               void** pv)
{
    CheckPointer(pv, E_POINTER);
    *pv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    for (int i = 0; i < cTemplates; i++) {
        const CFactoryTemplate* t = &pTemplates[i];
        if (!t->IsClassID(rClsID))
            continue;
        auto* factory = new (std::nothrow) CClassFactory(t);
        if (!factory)
            return E_OUTOFMEMORY;
        // The factory is born with count 0; this first reference belongs to the caller.
        factory->AddRef();
        *pv = static_cast<IClassFactory*>(factory);
        return NOERROR;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DShowDllCanUnloadNow()
{
    return (CClassFactory::IsLocked() || CBaseObject::ObjectsActive() > 0) ? S_FALSE : S_OK;
}

void DShowDllAttach(HINSTANCE hInstance, const CFactoryTemplate* pTemplates, int cTemplates)
{
    DisableThreadLibraryCalls(hInstance);
    g_hInst = hInstance;
    for (int i = 0; i < cTemplates; i++) {
        if (pTemplates[i].m_lpfnInit)
            pTemplates[i].m_lpfnInit(TRUE, pTemplates[i].m_ClsID);
    }
}

void DShowDllDetach(const CFactoryTemplate* pTemplates, int cTemplates)
{
    for (int i = 0; i < cTemplates; i++) {
        if (pTemplates[i].m_lpfnInit)
            pTemplates[i].m_lpfnInit(FALSE, pTemplates[i].m_ClsID);
    }
}
