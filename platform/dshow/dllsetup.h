// Class-factory table, DLL entry helpers and filter registration.
#pragma once

#include "platform/dshow/amfilter.h"

typedef CUnknown*(CALLBACK* LPFNNewCOMObject)(LPUNKNOWN pUnkOuter, HRESULT* phr);
typedef void(CALLBACK* LPFNInitRoutine)(BOOL bLoading, const CLSID* rclsid);

class CFactoryTemplate {
public:
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    BOOL IsClassID(REFCLSID rclsid) const { return IsEqualCLSID(*m_ClsID, rclsid); }
    CUnknown* CreateInstance(LPUNKNOWN pUnk, HRESULT* phr) const { return m_lpfnNew(pUnk, phr); }
};

// The class factory handed out for one row of the table.
class CClassFactory : public IClassFactory, public CBaseObject {
public:
    explicit CClassFactory(const CFactoryTemplate* pTemplate);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(LPUNKNOWN pUnkOuter, REFIID riid, void** pv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

    static BOOL IsLocked() { return m_cLocked > 0; }

private:
    const CFactoryTemplate* const m_pTemplate;
    ULONG m_cRef = 0;
    static int m_cLocked;
};

// Table-driven helpers; a module passes its own table.
HRESULT DShowDllGetClassObject(const CFactoryTemplate* pTemplates, int cTemplates, REFCLSID rClsID, REFIID riid,
                               void** pv);
HRESULT DShowDllCanUnloadNow();
void DShowDllAttach(HINSTANCE hInstance, const CFactoryTemplate* pTemplates, int cTemplates);
void DShowDllDetach(const CFactoryTemplate* pTemplates, int cTemplates);
HRESULT AMovieDllRegisterServer2(const CFactoryTemplate* pTemplates, int cTemplates, BOOL bRegister);

// The same on the module's g_Templates / g_cTemplates (defined by the module).
extern CFactoryTemplate g_Templates[];
extern int g_cTemplates;
BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID pv);
HRESULT AMovieDllRegisterServer2(BOOL bRegister);
STDAPI DShowDllGetClassObjectFromTable(REFCLSID rClsID, REFIID riid, void** pv);

// COM server keys: HKCR\CLSID\{clsid} (description) and its server sub-key with ThreadingModel.
STDAPI AMovieSetupRegisterServer(CLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName,
                                 LPCWSTR szThreadingModel = L"Both", LPCWSTR szServerType = L"InprocServer32");
STDAPI AMovieSetupUnregisterServer(CLSID clsServer);

// Registers (or removes) one filter with the system filter mapper.
HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* psetupdata, bool bRegister);
