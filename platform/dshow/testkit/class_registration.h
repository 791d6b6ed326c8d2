// A class object of the test's own, registered with this process for as long as it
// lives: CoCreateInstance of its class id (by a filter of the system's that makes its
// parts by class id) then gets what `create` makes.
#pragma once

#include <objbase.h>

#include <functional>

namespace vaz::dshow::testkit {

class ScopedClassRegistration : public IClassFactory {
public:
    // create(outer unknown, interface, result), as IClassFactory::CreateInstance.
    using Create = std::function<HRESULT(IUnknown* outer, REFIID riid, void** ppv)>;

    ScopedClassRegistration(REFCLSID clsid, Create create) : m_create(std::move(create))
    {
        m_registered =
            SUCCEEDED(CoRegisterClassObject(clsid, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie));
    }
    ~ScopedClassRegistration()
    {
        if (m_registered)
            CoRevokeClassObject(m_cookie);
    }
    ScopedClassRegistration(const ScopedClassRegistration&) = delete;
    ScopedClassRegistration& operator=(const ScopedClassRegistration&) = delete;
    bool Registered() const { return m_registered; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return *ppv = nullptr, E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    // Lives on the test's stack: COM's references do not own it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        return m_create(outer, riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    Create m_create;
    DWORD m_cookie = 0;
    bool m_registered = false;
};

}  // namespace vaz::dshow::testkit
