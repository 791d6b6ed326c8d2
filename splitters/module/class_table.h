// The class table of the library: one row per filter class it hands out,
// in registration order.
#pragma once

#include <new>
#include <vector>

#include "platform/dshow/dllsetup.h"

// Builds one filter object; its constructor may report failure through phr.
template <class Filter>
CUnknown* WINAPI CreateFilterObject(LPUNKNOWN outer, HRESULT* phr)
{
    *phr = S_OK;
    CUnknown* object = new (std::nothrow) Filter(outer, phr);
    if (!object)
        *phr = E_OUTOFMEMORY;
    return object;
}

constexpr int kFilterFactoryRows = 11;

// Every row; a row whose filter class is not part of this build has no
// create function.
extern const CFactoryTemplate FilterFactoryTable[kFilterFactoryRows];

// The rows this build can create, in table order: what the exports serve and register.
const std::vector<CFactoryTemplate>& AvailableFilterFactories();

// What the exports do, over any table.
HRESULT ModuleGetClassObject(const std::vector<CFactoryTemplate>& table, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT ModuleRegister(const std::vector<CFactoryTemplate>& table, bool registering);
