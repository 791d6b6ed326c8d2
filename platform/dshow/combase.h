// COM object base of every filter, pin, allocator and class factory.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <strmif.h>
#include <control.h>
#include <uuids.h>
#include <evcode.h>
#include <vfwmsgs.h>
#include <amvideo.h>

#include <new>

#ifndef NAME
#define NAME(x) TEXT(x)
#endif

// Module instance recorded by the DLL entry helpers; used for registration.
extern HINSTANCE g_hInst;

// The IUnknown an aggregated object hands to its owner.
struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

// Counts every live object of the module so DllCanUnloadNow can answer.
class CBaseObject {
public:
    explicit CBaseObject(LPCTSTR pName);
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject();
    static LONG ObjectsActive() { return m_cObjects; }

private:
    static LONG m_cObjects;
};

class CUnknown : public INonDelegatingUnknown, public CBaseObject {
public:
    CUnknown(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr = nullptr);
    virtual ~CUnknown() {}

    // The owner is the outer unknown when aggregated, else our own non-delegating side.
    LPUNKNOWN GetOwner() const { return m_pUnknown; }

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

protected:
    volatile LONG m_cRef;

private:
    LPUNKNOWN const m_pUnknown;
};

// Hands out an interface pointer with a reference.
STDAPI GetInterface(LPUNKNOWN pUnk, void** ppv);

#define DECLARE_IUNKNOWN                                                                                               \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv)                                                               \
    {                                                                                                                  \
        return GetOwner()->QueryInterface(riid, ppv);                                                                  \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) AddRef()                                                                                      \
    {                                                                                                                  \
        return GetOwner()->AddRef();                                                                                   \
    }                                                                                                                  \
    STDMETHODIMP_(ULONG) Release()                                                                                     \
    {                                                                                                                  \
        return GetOwner()->Release();                                                                                  \
    }

#define CheckPointer(p, ret)                                                                                           \
    do {                                                                                                               \
        if ((p) == nullptr)                                                                                            \
            return (ret);                                                                                              \
    } while (0)
#define ValidateReadPtr(p, cb) ((void)0)
#define ValidateWritePtr(p, cb) ((void)0)
#define ValidateReadWritePtr(p, cb) ((void)0)

// Debug-log macros compile to nothing in this build; another library's ASSERT wins.
#ifndef DbgLog
#define DbgLog(x) ((void)0)
#endif
#ifndef ASSERT
#define ASSERT(x) ((void)0)
#endif
#ifndef DbgBreak
#define DbgBreak(x) ((void)0)
#endif

// Copies a wide string into task memory (for QueryId and friends).
HRESULT AMGetWideString(LPCWSTR psz, LPWSTR* ppszReturn);
