// The outside registry service, created elevated under UAC so that
// association code can write machine-wide keys. Only the slots the player
// calls carry meaning; the others keep the table at its fixed layout.
#pragma once

#include <oaidl.h>
#include <windows.h>

// {F19921BF-C966-4A3D-B603-CDD90365F0A7}
inline constexpr CLSID CLSID_RegistryService = {
    0xF19921BF, 0xC966, 0x4A3D, {0xB6, 0x03, 0xCD, 0xD9, 0x03, 0x65, 0xF0, 0xA7}};
// {941DD682-BBD7-40DC-9257-8D6F16BE656D}
inline constexpr IID IID_IRegistryService = {
    0x941DD682, 0xBBD7, 0x40DC, {0x92, 0x57, 0x8D, 0x6F, 0x16, 0xBE, 0x65, 0x6D}};

// Dual interface: slots 0-6 are IUnknown and IDispatch, comments give the
// slot of each method that follows.
struct IRegistryService : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;                                     // 7
    virtual HRESULT STDMETHODCALLTYPE SetRootKey(LONGLONG root) = 0;                     // 8
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;                                     // 9
    virtual HRESULT STDMETHODCALLTYPE DeleteKey(BSTR path, VARIANT_BOOL recursive) = 0;  // 10
    virtual HRESULT STDMETHODCALLTYPE DeleteValue(BSTR name) = 0;                        // 11
    virtual HRESULT STDMETHODCALLTYPE Unused12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused16() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetKey(BSTR path, VARIANT_BOOL create) = 0;  // 17
    virtual HRESULT STDMETHODCALLTYPE Unused18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused20() = 0;
    virtual HRESULT STDMETHODCALLTYPE ReadString(BSTR name, BSTR defaultValue, BSTR* text) = 0;  // 21
    virtual HRESULT STDMETHODCALLTYPE Unused22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused25() = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteString(BSTR name, BSTR text) = 0;  // 26
    virtual HRESULT STDMETHODCALLTYPE Unused27() = 0;
    virtual HRESULT STDMETHODCALLTYPE AssociateExtension(BSTR program, BSTR extension, LONG number) = 0;  // 28
};
