// Where a filter comes from (COM registration, then the program's own
// filter library, then the outside one) and the pin and connection helpers
// the graph builders share. Pins and filters handed out carry a reference
// for the caller.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <strmif.h>

HRESULT CreateFilterByClsid(REFCLSID clsid, IBaseFilter** filter);
// Without COM; an optional library of the caller's choice is tried first.
HRESULT CreateFilterFromLibraries(REFCLSID clsid, IBaseFilter** filter, const wchar_t* library = nullptr);

HRESULT GetPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin, int index = 0);
HRESULT GetUnconnectedPin(IBaseFilter* filter, PIN_DIRECTION direction, IPin** pin);
// Connects every free output pin of upstream to a free input pin of
// downstream where possible; the result of the last attempt.
HRESULT ConnectFiltersDirect(IGraphBuilder* graph, IBaseFilter* upstream, IBaseFilter* downstream);
void DisconnectOutputPins(IGraphBuilder* graph, IBaseFilter* filter);

CString GetDirectShowErrorText(HRESULT hr);
CString GuidToStringNoBraces(const GUID& guid);

inline constexpr wchar_t kOwnFilterLibrary[] = L"ovs.dll";
inline constexpr wchar_t kOutsideFilterLibrary[] = L"ovavf.dll";
