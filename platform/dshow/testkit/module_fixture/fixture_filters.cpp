// Test filter library: pin-less filters created by class identifier.
#include "platform/dshow/testkit/module_fixture/fixture_filters.h"

#include "platform/dshow/testkit/module_fixture/fixture_com.h"

namespace {

HRESULT CreateFixtureFilter(REFCLSID clsid, REFIID riid, void** ppv)
{
    // The failure comes at creation: DllGetClassObject still gives out a factory for this class,
    // and its CreateInstance ends here.
    if (clsid == CLSID_FixtureFailingFilter)
        return E_OUTOFMEMORY;
    return HandOutFixture(new PinlessFixtureFilter(L"Fixture Filter", clsid), riid, ppv);
}

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // This path skips the factory, so the caller receives the filter itself.
    if (clsid == CLSID_FixtureDirectFilter && riid == IID_IBaseFilter)
        return CreateFixtureFilter(clsid, riid, ppv);
    if (clsid == CLSID_FixtureFactoryFilter || clsid == CLSID_FixtureFailingFilter ||
        clsid == CLSID_FixtureDirectFilter) {
        // The direct class is refused here even for IClassFactory, because its one accepted
        // interface was handled above.
        if (riid != IID_IClassFactory || clsid == CLSID_FixtureDirectFilter)
            return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(new FixtureFactory(clsid, CreateFixtureFilter));
        // The factory starts with one reference, which now belongs to the caller, so no AddRef is
        // needed.
        return S_OK;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return DShowDllCanUnloadNow();
}
