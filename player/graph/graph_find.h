// Finding filters of a graph by class id. The results are borrowed: the
// graph keeps the filter alive and the caller does not release it.
#pragma once

#include <windows.h>
#include <strmif.h>

IBaseFilter* FindFilterByClsid(REFCLSID clsid, IFilterGraph* graph);
// A braced CLSID text; one that does not convert searches for GUID_NULL.
IBaseFilter* FindFilterByClsidString(const wchar_t* clsid, IFilterGraph* graph);

#include <string>

// The name the filter reports; empty when it refuses.
std::wstring QueryFilterName(IBaseFilter* filter);
