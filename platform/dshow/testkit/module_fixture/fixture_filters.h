// Class identifiers served by the test filter library graph_fixture_filters.dll.
#pragma once

#include <guiddef.h>

// DllGetClassObject hands this filter out for IID_IBaseFilter directly.
inline constexpr GUID CLSID_FixtureDirectFilter = {
    0x5a8f3e10, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x01}};
// Only through IClassFactory.
inline constexpr GUID CLSID_FixtureFactoryFilter = {
    0x5a8f3e10, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x02}};
// A class the library knows but whose creation fails.
inline constexpr GUID CLSID_FixtureFailingFilter = {
    0x5a8f3e10, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x03}};

inline constexpr wchar_t kFixtureFilterLibrary[] = L"graph_fixture_filters.dll";
