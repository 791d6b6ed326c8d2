/*
 * Puts an event query behind the work already issued and polls it with a flush until it is
 * reached, fails or a second passes.
 */
#include "framework/dshow/device_work.h"

void FinishDeviceWork(IDirect3DDevice9* device)
{
    IDirect3DQuery9* query = nullptr;
    if (device && SUCCEEDED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query)) &&
        SUCCEEDED(query->Issue(D3DISSUE_END))) {
        const DWORD start = GetTickCount();
        while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE && GetTickCount() - start < 1000)
            Sleep(1);  // a yield would spin beside the software rasterizer
    }
    if (query)
        query->Release();
}
