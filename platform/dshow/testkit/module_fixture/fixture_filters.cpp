// Test filter library: pin-less filters created by class identifier.
#include "platform/dshow/testkit/module_fixture/fixture_filters.h"

#include "platform/dshow/streams.h"

namespace {

class FixtureFilter : public CBaseFilter {
public:
    explicit FixtureFilter(REFCLSID clsid) : CBaseFilter(L"Fixture Filter", nullptr, &lock_, clsid) {}
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

private:
    CCritSec lock_;
};

class Factory final : public IClassFactory {
public:
    explicit Factory(REFCLSID clsid) : clsid_(clsid) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&ref_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG r = InterlockedDecrement(&ref_);
        if (r == 0)
            delete this;
        return r;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (clsid_ == CLSID_FixtureFailingFilter)
            return E_OUTOFMEMORY;
        auto* filter = new FixtureFilter(clsid_);
        filter->AddRef();
        HRESULT hr = filter->QueryInterface(riid, ppv);
        filter->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    CLSID clsid_;
    LONG ref_ = 1;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (clsid == CLSID_FixtureDirectFilter && riid == IID_IBaseFilter) {
        auto* filter = new FixtureFilter(clsid);
        filter->AddRef();
        HRESULT hr = filter->QueryInterface(riid, ppv);
        filter->Release();
        return hr;
    }
    if (clsid == CLSID_FixtureFactoryFilter || clsid == CLSID_FixtureFailingFilter ||
        clsid == CLSID_FixtureDirectFilter) {
        if (riid != IID_IClassFactory || clsid == CLSID_FixtureDirectFilter)
            return E_NOINTERFACE;
        *ppv = new Factory(clsid);
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}
