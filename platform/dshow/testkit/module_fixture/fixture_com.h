// COM pieces the test filter libraries share: a one-interface object, a class
// factory that hands creation to the library, and a filter without pins.
#pragma once

#include "platform/dshow/streams.h"

// Answers IUnknown and Iid; goes when the last reference does (starts at one).
template <class Interface, const IID& Iid>
class FixtureObject : public Interface {
public:
    virtual ~FixtureObject() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == Iid) {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_ref); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG r = InterlockedDecrement(&m_ref);
        if (r == 0)
            delete this;
        return r;
    }

private:
    LONG m_ref = 1;
};

// The factory of one class: checks the arguments, refuses aggregation and
// leaves the making to the library's create function.
class FixtureFactory final : public FixtureObject<IClassFactory, IID_IClassFactory> {
public:
    using CreateFn = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
    FixtureFactory(REFCLSID clsid, CreateFn create) : m_clsid(clsid), m_create(create) {}
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_create(m_clsid, riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    CLSID m_clsid;
    CreateFn m_create;
};

// A filter with no pins under the given class identifier.
class PinlessFixtureFilter : public CBaseFilter {
public:
    PinlessFixtureFilter(const wchar_t* name, REFCLSID clsid) : CBaseFilter(name, nullptr, &m_lock, clsid) {}
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

private:
    CCritSec m_lock;
};

// Hands a new COM object out through riid; it goes again when riid is refused.
template <class Object>
HRESULT HandOutFixture(Object* object, REFIID riid, void** ppv)
{
    object->NonDelegatingAddRef();
    const HRESULT hr = object->NonDelegatingQueryInterface(riid, ppv);
    object->NonDelegatingRelease();
    return hr;
}
