// An IEnumFilters over a list of filters taken beforehand, each held.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <strmif.h>

#include <vector>

HRESULT MakeFilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, IEnumFilters** out);
