// Filter lists taken at once, and an IEnumFilters over such a list.
#pragma once

#include "platform/atl/atlbase.h"

#include <windows.h>
#include <strmif.h>

#include <vector>

// What an enumerator has left, each filter held; empty for a null one.
std::vector<CComPtr<IBaseFilter>> FiltersOf(IEnumFilters* filterEnum);

HRESULT MakeFilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, IEnumFilters** out);
