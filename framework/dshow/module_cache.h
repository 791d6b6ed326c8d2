// Objects created straight from a filter library by class id, without the
// library being registered; every library that produced an object stays
// loaded until UnloadFilterModules.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <string>

HRESULT LoadComObjectFromModule(const wchar_t* path, REFCLSID clsid, REFIID iid, void** object);
HRESULT LoadFilterFromModule(const wchar_t* path, REFCLSID clsid, IBaseFilter** filter);
// The page of the library that created the filter's class.
HRESULT LoadPropertyPageFromModule(IPersist* filter, REFCLSID pageClsid, IPropertyPage** page);
void UnloadFilterModules();
// Frees only the cached libraries that may go: their DllCanUnloadNow answers
// S_OK and no filter of theirs sits in the graph (null: none is looked at).
// The others stay cached. Returns how many went.
size_t UnloadIdleFilterModules(IFilterGraph* graph);
// Made absolute against the program's module folder; "/" becomes "\".
std::wstring GetModuleRelativePath(const wchar_t* path);
// Number of cached libraries.
size_t GetFilterModuleCount();
