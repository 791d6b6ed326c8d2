#include "framework/dshow/tv_device_fallback.h"

#include "framework/dshow/device_lists.h"
#include "framework/dshow/filter_create.h"
#include "framework/dshow/moniker_helpers.h"
#include "platform/atl/atlbase.h"

bool CaptureDeviceHasInputPin(const wchar_t* displayName)
{
    CComPtr<IBaseFilter> filter;
    std::wstring name;
    if (!CreateFilterFromDisplayName(displayName, &filter, name) || !filter)
        return false;
    CComPtr<IPin> pin;
    return SUCCEEDED(GetPin(filter, PINDIR_INPUT, &pin)) && pin;
}

std::wstring FirstBdaTuner()
{
    CStringArray names, ids;
    return FillBdaTunerList(names, ids) ? std::wstring(ids[0].GetString()) : std::wstring();
}

std::wstring FirstCaptureDeviceWithInput()
{
    CStringArray names, ids;
    FillVideoInputDeviceList(names, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (CaptureDeviceHasInputPin(ids[i]))
            return ids[i].GetString();
    return {};
}
