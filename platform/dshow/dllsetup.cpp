/*
 * Writes and removes the registry entries through which COM finds a server and DirectShow finds a
 * filter. AMovieDllRegisterServer2 drives both halves from the factory table: registering writes
 * the server keys first and then the mapper entries, and unregistering goes the other way round.
 * MapperSession supplies whichever filter mapper the system offers, and MapFilter does the work
 * for one filter with it. Errors travel as HRESULTs, and the first failure stops the remaining
 * steps.
 */
#include "platform/dshow/dllsetup.h"

#include <string>

namespace {

std::wstring ClsidKey(REFCLSID clsid)
{
    WCHAR text[64] = {};
    StringFromGUID2(clsid, text, 64);
    return std::wstring(L"CLSID\\") + text;
}

HRESULT WriteString(HKEY key, LPCWSTR name, LPCWSTR value)
{
    // The size is in bytes and includes the terminator: "Both" is 5 characters, so 10 bytes.
    LONG r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR)));
    return HRESULT_FROM_WIN32(r);
}

// One filter through IFilterMapper2 or, failing that, the older IFilterMapper.
HRESULT MapFilter(IFilterMapper2* fm2, IFilterMapper* fm1, const CLSID& clsid, const WCHAR* name,
                  const AMOVIESETUP_FILTER* setup, bool bRegister)
{
    HRESULT hr;
    if (fm2) {
        // Removing first lets a repeated registration replace the old entry. When registering,
        // this result is overwritten, so a filter that was not there does no harm; when only
        // removing, it is the result.
        hr = fm2->UnregisterFilter(nullptr, nullptr, clsid);
        if (bRegister) {
            REGFILTER2 rf2 = {};
            rf2.dwVersion = 1;
            rf2.dwMerit = setup->dwMerit;
            rf2.cPins = setup->nPins;
            // The cast relies on the setup pin structure having the same memory layout as
            // REGFILTERPINS; a change to either would make the mapper misread the pins.
            rf2.rgPins = reinterpret_cast<const REGFILTERPINS*>(setup->lpPin);
            hr = fm2->RegisterFilter(clsid, name, nullptr, nullptr, nullptr, &rf2);
        }
    } else {
        hr = fm1->UnregisterFilter(clsid);
        if (bRegister) {
            hr = fm1->RegisterFilter(clsid, name, setup->dwMerit);
            // The older interface takes no pin array, so each pin and then each of its types is
            // registered by a separate call. A pin with two types makes one RegisterPin call and
            // two RegisterPinType calls.
            for (UINT p = 0; SUCCEEDED(hr) && p < setup->nPins; p++) {
                const AMOVIESETUP_PIN& pin = setup->lpPin[p];
                LPWSTR pinName = const_cast<LPWSTR>(pin.strName);
                hr = fm1->RegisterPin(clsid, pinName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                                      pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : GUID_NULL,
                                      const_cast<LPWSTR>(pin.strConnectsToPin));
                for (UINT t = 0; SUCCEEDED(hr) && t < pin.nMediaTypes; t++) {
                    hr = fm1->RegisterPinType(clsid, pinName, *pin.lpMediaType[t].clsMajorType,
                                              *pin.lpMediaType[t].clsMinorType);
                }
            }
        }
    }
    // A filter that was never registered is not a failure.
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        hr = S_OK;
    return hr;
}

// Holds COM and one mapper for a scope. If Status succeeds, exactly one of fm2 and fm1 is set,
// which MapFilter depends on since it uses fm1 whenever fm2 is null.
class MapperSession {
public:
    MapperSession()
    {
        m_hrCo = CoInitialize(nullptr);
        HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                      reinterpret_cast<void**>(&fm2));
        if (FAILED(hr)) {
            fm2 = nullptr;
            // Only this fallback sets m_hr, so failing to get the newer mapper is no error as long
            // as the older one is available.
            m_hr = CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper,
                                    reinterpret_cast<void**>(&fm1));
            if (FAILED(m_hr))
                fm1 = nullptr;
        }
    }
    ~MapperSession()
    {
        // The mappers must be released while COM is still initialized, so this comes before
        // CoUninitialize.
        if (fm2)
            fm2->Release();
        if (fm1)
            fm1->Release();
        CoFreeUnusedLibraries();
        // Balances only a successful CoInitialize. S_FALSE, meaning COM was already initialized on
        // this thread, counts as success and needs its own CoUninitialize; a refused threading
        // mode does not.
        if (SUCCEEDED(m_hrCo))
            CoUninitialize();
    }
    HRESULT Status() const { return m_hr; }
    IFilterMapper2* fm2 = nullptr;
    IFilterMapper* fm1 = nullptr;

private:
    HRESULT m_hrCo;
    HRESULT m_hr = S_OK;
};

}  // namespace

STDAPI AMovieSetupRegisterServer(CLSID clsServer, LPCWSTR szDescription, LPCWSTR szFileName, LPCWSTR szThreadingModel,
                                 LPCWSTR szServerType)
{
    std::wstring path = ClsidKey(clsServer);
    HKEY key = nullptr;
    LONG r = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(r);
    HRESULT hr = WriteString(key, nullptr, szDescription);
    HKEY server = nullptr;
    if (SUCCEEDED(hr)) {
        r = RegCreateKeyExW(key, szServerType, 0, nullptr, 0, KEY_WRITE, nullptr, &server, nullptr);
        hr = HRESULT_FROM_WIN32(r);
    }
    if (SUCCEEDED(hr))
        hr = WriteString(server, nullptr, szFileName);
    if (SUCCEEDED(hr))
        hr = WriteString(server, L"ThreadingModel", szThreadingModel);
    // Stays null if the sub-key could not be created, while the parent key is open on every path
    // that gets here.
    if (server)
        RegCloseKey(server);
    RegCloseKey(key);
    return hr;
}

STDAPI AMovieSetupUnregisterServer(CLSID clsServer)
{
    std::wstring path = ClsidKey(clsServer);
    LONG r = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    // A missing key is the state the caller wants, so removing a server twice succeeds.
    if (r == ERROR_FILE_NOT_FOUND)
        return NOERROR;
    if (r == ERROR_SUCCESS)
        r = RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    if (r == ERROR_FILE_NOT_FOUND)
        r = ERROR_SUCCESS;
    return HRESULT_FROM_WIN32(r);
}

HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* psetupdata, bool bRegister)
{
    CheckPointer(psetupdata, E_POINTER);
    MapperSession mapper;
    if (FAILED(mapper.Status()))
        return mapper.Status();
    return MapFilter(mapper.fm2, mapper.fm1, *psetupdata->clsID, psetupdata->strName, psetupdata, bRegister);
}

HRESULT AMovieDllRegisterServer2(const CFactoryTemplate* pTemplates, int cTemplates, BOOL bRegister)
{
    WCHAR module[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(g_hInst, module, MAX_PATH);
    // A return equal to the buffer size means the path was cut short, and a truncated path must
    // not reach the registry.
    if (n == 0 || n >= MAX_PATH) {
        DWORD err = GetLastError();
        return HRESULT_FROM_WIN32(err ? err : ERROR_INVALID_DATA);
    }
    HRESULT hr = S_OK;
    if (bRegister) {
        for (int i = 0; i < cTemplates && SUCCEEDED(hr); i++) {
            hr = AMovieSetupRegisterServer(*pTemplates[i].m_ClsID, pTemplates[i].m_Name, module, L"Both",
                                           L"InprocServer32");
        }
        if (FAILED(hr))
            return hr;
    }
    {
        // The inner block ends the session, releasing the mapper and COM, before any server keys
        // are deleted.
        MapperSession mapper;
        hr = mapper.Status();
        for (int i = 0; i < cTemplates && SUCCEEDED(hr); i++) {
            const AMOVIESETUP_FILTER* setup = pTemplates[i].m_pAMovieSetup_Filter;
            // A row without setup data is a plain COM class: it gets server keys but no mapper
            // entry.
            if (!setup)
                continue;
            hr = MapFilter(mapper.fm2, mapper.fm1, *pTemplates[i].m_ClsID, pTemplates[i].m_Name, setup,
                           bRegister != FALSE);
        }
    }
    // Server keys go last and only if the mapper step succeeded, so a failed removal leaves them
    // in place for another attempt.
    if (!bRegister && SUCCEEDED(hr)) {
        for (int i = 0; i < cTemplates && SUCCEEDED(hr); i++)
            hr = AMovieSetupUnregisterServer(*pTemplates[i].m_ClsID);
    }
    return hr;
}
