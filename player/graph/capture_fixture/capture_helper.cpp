// Helper library of the capture fixture, loaded late (delay-loaded) by it:
// registers one more filter and writes a key of its own, as a library that
// keeps its registration code in a second file would.
#include "player/graph/capture_fixture/capture_fixture.h"

#include <strmif.h>
#include <uuids.h>

extern "C" HRESULT STDAPICALLTYPE CaptureHelperRegister()
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kHelperKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"helper"), 7 * sizeof(wchar_t));
        RegCloseKey(key);
    }
    IFilterMapper2* mapper = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                  reinterpret_cast<void**>(&mapper));
    if (FAILED(hr))
        return hr;
    REGFILTER2 filter = {};
    filter.dwVersion = 2;
    filter.dwMerit = MERIT_NORMAL;
    hr = mapper->RegisterFilter(CLSID_CaptureRouteHelper, kCaptureRouteHelperName, nullptr,
                                &CLSID_LegacyAmFilterCategory, nullptr, &filter);
    mapper->Release();
    return hr;
}
