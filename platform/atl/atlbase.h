// ATL-style COM helpers: reference-owning interface pointers (CComPtr,
// CComQIPtr), BSTR and VARIANT owners (CComBSTR, CComVariant), a
// CoTaskMem-owned pointer (CComHeapPtr), transferring owners of plain heap
// objects (CAutoPtr, CAutoVectorPtr) and CAtlException / AtlThrow.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <unknwn.h>

#include <cwchar>
#include <memory>
#include <new>
#include <utility>

#include "platform/atl/atlconv.h"
#include "platform/atl/atlsimpcoll.h"

class CAtlException {
public:
    CAtlException(HRESULT hr = E_FAIL) : m_hr(hr) {}
    operator HRESULT() const { return m_hr; }
    HRESULT m_hr;
};

[[noreturn]] inline void AtlThrow(HRESULT hr)
{
    throw CAtlException(hr);
}

// Owns one reference of an interface pointer.
template <typename T>
class CComPtr {
public:
    CComPtr() noexcept : p(nullptr) {}
    CComPtr(T* lp) noexcept : p(lp)
    {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& o) noexcept : CComPtr(o.p) {}
    CComPtr(CComPtr&& o) noexcept : p(o.p) { o.p = nullptr; }
    ~CComPtr()
    {
        if (p)
            p->Release();
    }

    T* operator=(T* lp)
    {
        if (lp != p) {
            if (lp)
                lp->AddRef();
            T* old = p;
            p = lp;
            if (old)
                old->Release();
        }
        return p;
    }
    T* operator=(const CComPtr& o) { return *this = o.p; }
    T* operator=(CComPtr&& o) noexcept
    {
        if (this != std::addressof(o)) {
            T* old = p;
            p = o.p;
            o.p = nullptr;
            if (old)
                old->Release();
        }
        return p;
    }
    // From a pointer of another interface: queries for T.
    template <typename Q>
    T* operator=(const CComPtr<Q>& o)
    {
        if (static_cast<IUnknown*>(o.p) == static_cast<IUnknown*>(p))
            return p;
        Release();
        if (o.p)
            o.p->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&p));
        return p;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const { return *p; }
    T* operator->() const noexcept { return p; }
    // For out-parameters; the pointer must be empty.
    T** operator&() noexcept { return &p; }
    bool operator!() const noexcept { return p == nullptr; }
    bool operator==(T* o) const noexcept { return p == o; }
    bool operator==(std::nullptr_t) const noexcept { return p == nullptr; }
    bool operator<(T* o) const noexcept { return p < o; }

    void Release()
    {
        T* old = p;
        p = nullptr;
        if (old)
            old->Release();
    }
    void Attach(T* lp)
    {
        if (p)
            p->Release();
        p = lp;
    }
    T* Detach() noexcept
    {
        T* r = p;
        p = nullptr;
        return r;
    }
    HRESULT CopyTo(T** pp) const
    {
        if (!pp)
            return E_POINTER;
        *pp = p;
        if (p)
            p->AddRef();
        return S_OK;
    }
    template <typename Q>
    HRESULT QueryInterface(Q** pp) const
    {
        return p ? p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp)) : E_POINTER;
    }
    bool IsEqualObject(IUnknown* other) const
    {
        if (!p && !other)
            return true;
        if (!p || !other)
            return false;
        CComPtr<IUnknown> a, b;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
        other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
        return a == b.p;
    }
    HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer = nullptr, DWORD ctx = CLSCTX_ALL)
    {
        Release();
        return ::CoCreateInstance(clsid, outer, ctx, __uuidof(T), reinterpret_cast<void**>(&p));
    }
    HRESULT CoCreateInstance(LPCOLESTR progId, LPUNKNOWN outer = nullptr, DWORD ctx = CLSCTX_ALL)
    {
        CLSID clsid;
        HRESULT hr = ::CLSIDFromProgID(progId, &clsid);
        return SUCCEEDED(hr) ? CoCreateInstance(clsid, outer, ctx) : hr;
    }

    T* p;
};

// CComPtr that queries for T when given any other interface; the interface
// identifier is __uuidof(T) unless given.
template <typename T, const IID* piid = nullptr>
class CComQIPtr : public CComPtr<T> {
    static const IID& Iid_()
    {
        if constexpr (piid == nullptr)
            return __uuidof(T);
        else
            return *piid;
    }

public:
    CComQIPtr() noexcept = default;
    CComQIPtr(T* lp) noexcept : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& o) noexcept : CComPtr<T>(o.p) {}
    CComQIPtr(IUnknown* lp)
    {
        if (lp)
            lp->QueryInterface(Iid_(), reinterpret_cast<void**>(&this->p));
    }
    template <typename Q>
    CComQIPtr(const CComPtr<Q>& o) : CComQIPtr(static_cast<IUnknown*>(o.p))
    {}

    T* operator=(T* lp) { return CComPtr<T>::operator=(lp); }
    T* operator=(const CComQIPtr& o) { return CComPtr<T>::operator=(o.p); }
    T* operator=(IUnknown* lp)
    {
        T* q = nullptr;
        if (lp)
            lp->QueryInterface(Iid_(), reinterpret_cast<void**>(&q));
        this->Attach(q);
        return this->p;
    }
    template <typename Q>
    T* operator=(const CComPtr<Q>& o)
    {
        return *this = static_cast<IUnknown*>(o.p);
    }
};

// IUnknown needs no query: every interface is one.
template <const IID* piid>
class CComQIPtr<IUnknown, piid> : public CComPtr<IUnknown> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(IUnknown* lp) noexcept : CComPtr<IUnknown>(lp) {}
    CComQIPtr(const CComQIPtr& o) noexcept : CComPtr<IUnknown>(o.p) {}
    IUnknown* operator=(IUnknown* lp) { return CComPtr<IUnknown>::operator=(lp); }
    IUnknown* operator=(const CComQIPtr& o) { return CComPtr<IUnknown>::operator=(o.p); }
};

// Owns a BSTR (null stands for the empty string).
class CComBSTR {
public:
    CComBSTR() noexcept : m_str(nullptr) {}
    CComBSTR(LPCOLESTR s) : m_str(s ? ::SysAllocString(s) : nullptr) {}
    CComBSTR(int nSize, LPCOLESTR s = nullptr) : m_str(::SysAllocStringLen(s, nSize)) {}
    CComBSTR(LPCSTR s) : m_str(s ? Alloc_(vaz_conv::ToWide(s, -1, CP_ACP)) : nullptr) {}
    CComBSTR(REFGUID guid) : m_str(nullptr)
    {
        wchar_t buf[40];
        if (::StringFromGUID2(guid, buf, 40))
            m_str = ::SysAllocString(buf);
    }
    CComBSTR(const CComBSTR& o) : m_str(o.Copy()) {}
    CComBSTR(CComBSTR&& o) noexcept : m_str(o.m_str) { o.m_str = nullptr; }
    ~CComBSTR() { ::SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& o)
    {
        if (this != std::addressof(o))
            Attach(o.Copy());
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& o) noexcept
    {
        if (this != std::addressof(o)) {
            ::SysFreeString(m_str);
            m_str = o.m_str;
            o.m_str = nullptr;
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR s)
    {
        if (s != m_str)
            Attach(s ? ::SysAllocString(s) : nullptr);
        return *this;
    }
    CComBSTR& operator=(LPCSTR s) { return *this = CComBSTR(s); }

    operator BSTR() const noexcept { return m_str; }
    BSTR* operator&() noexcept { return &m_str; }
    bool operator!() const noexcept { return m_str == nullptr; }
    unsigned int Length() const noexcept { return ::SysStringLen(m_str); }
    unsigned int ByteLength() const noexcept { return ::SysStringByteLen(m_str); }

    BSTR Copy() const
    {
        return m_str ? ::SysAllocStringByteLen(reinterpret_cast<const char*>(m_str), ByteLength()) : nullptr;
    }
    HRESULT CopyTo(BSTR* p) const
    {
        if (!p)
            return E_POINTER;
        *p = Copy();
        return (*p || !m_str) ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT CopyTo(VARIANT* v) const
    {
        if (!v)
            return E_POINTER;
        v->vt = VT_BSTR;
        v->bstrVal = Copy();
        return (v->bstrVal || !m_str) ? S_OK : E_OUTOFMEMORY;
    }
    void Attach(BSTR s)
    {
        if (s != m_str) {
            ::SysFreeString(m_str);
            m_str = s;
        }
    }
    BSTR Detach() noexcept
    {
        BSTR r = m_str;
        m_str = nullptr;
        return r;
    }
    void Empty()
    {
        ::SysFreeString(m_str);
        m_str = nullptr;
    }

    HRESULT Append(LPCOLESTR s, int len)
    {
        if (!s || len <= 0)
            return S_OK;
        unsigned int old = Length();
        BSTR n = ::SysAllocStringLen(nullptr, old + len);
        if (!n)
            return E_OUTOFMEMORY;
        if (old)
            wmemcpy(n, m_str, old);
        wmemcpy(n + old, s, len);
        Attach(n);
        return S_OK;
    }
    HRESULT Append(LPCOLESTR s) { return s ? Append(s, static_cast<int>(wcslen(s))) : S_OK; }
    HRESULT Append(const CComBSTR& o) { return Append(o.m_str, static_cast<int>(o.Length())); }
    HRESULT Append(wchar_t ch) { return Append(&ch, 1); }
    HRESULT Append(LPCSTR s) { return Append(CComBSTR(s)); }
    HRESULT AppendBSTR(BSTR s) { return Append(s, static_cast<int>(::SysStringLen(s))); }
    CComBSTR& operator+=(const CComBSTR& o)
    {
        Append(o);
        return *this;
    }
    CComBSTR& operator+=(LPCOLESTR s)
    {
        Append(s);
        return *this;
    }

    HRESULT ToLower()
    {
        if (m_str)
            ::CharLowerBuffW(m_str, Length());
        return S_OK;
    }
    HRESULT ToUpper()
    {
        if (m_str)
            ::CharUpperBuffW(m_str, Length());
        return S_OK;
    }

    // Null and empty compare equal, as both are the empty string.
    bool operator==(LPCOLESTR s) const { return wcscmp(m_str ? m_str : L"", s ? s : L"") == 0; }
    bool operator==(const CComBSTR& o) const
    {
        return Length() == o.Length() && (Length() == 0 || wmemcmp(m_str, o.m_str, Length()) == 0);
    }
    bool operator==(std::nullptr_t) const { return m_str == nullptr; }
    bool operator<(const CComBSTR& o) const { return wcscmp(m_str ? m_str : L"", o.m_str ? o.m_str : L"") < 0; }

    BSTR m_str;

private:
    static BSTR Alloc_(const std::wstring& w) { return ::SysAllocStringLen(w.c_str(), static_cast<UINT>(w.size())); }
};

// Owns a VARIANT; construction from a C++ value picks the matching type.
class CComVariant : public tagVARIANT {
public:
    CComVariant() noexcept { ::VariantInit(this); }
    CComVariant(const VARIANT& src)
    {
        ::VariantInit(this);
        Copy(&src);
    }
    CComVariant(const CComVariant& src) : CComVariant(static_cast<const VARIANT&>(src)) {}
    CComVariant(CComVariant&& src) noexcept
    {
        *static_cast<VARIANT*>(this) = src;
        src.vt = VT_EMPTY;
    }
    CComVariant(LPCOLESTR s)
    {
        Set_(VT_BSTR);
        bstrVal = ::SysAllocString(s ? s : L"");
    }
    CComVariant(LPCSTR s)
    {
        Set_(VT_BSTR);
        bstrVal = CComBSTR(s ? s : "").Detach();
    }
    CComVariant(const CComBSTR& s)
    {
        Set_(VT_BSTR);
        bstrVal = s.Copy();
    }
    CComVariant(bool b)
    {
        Set_(VT_BOOL);
        boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    }
    CComVariant(int v, VARTYPE type = VT_I4)
    {
        Set_(type == VT_INT ? VT_INT : VT_I4);
        lVal = v;
    }
    CComVariant(BYTE v)
    {
        Set_(VT_UI1);
        bVal = v;
    }
    CComVariant(short v)
    {
        Set_(VT_I2);
        iVal = v;
    }
    CComVariant(long v, VARTYPE type = VT_I4)
    {
        Set_(type == VT_ERROR ? VT_ERROR : VT_I4);
        lVal = v;
    }
    CComVariant(float v)
    {
        Set_(VT_R4);
        fltVal = v;
    }
    CComVariant(double v, VARTYPE type = VT_R8)
    {
        Set_(type == VT_DATE ? VT_DATE : VT_R8);
        dblVal = v;
    }
    CComVariant(LONGLONG v)
    {
        Set_(VT_I8);
        llVal = v;
    }
    CComVariant(ULONGLONG v)
    {
        Set_(VT_UI8);
        ullVal = v;
    }
    CComVariant(unsigned short v)
    {
        Set_(VT_UI2);
        uiVal = v;
    }
    CComVariant(unsigned int v, VARTYPE type = VT_UI4)
    {
        Set_(type == VT_UINT ? VT_UINT : VT_UI4);
        ulVal = v;
    }
    CComVariant(unsigned long v)
    {
        Set_(VT_UI4);
        ulVal = v;
    }
    CComVariant(CY v)
    {
        Set_(VT_CY);
        cyVal = v;
    }
    CComVariant(IDispatch* p)
    {
        Set_(VT_DISPATCH);
        pdispVal = p;
        if (p)
            p->AddRef();
    }
    CComVariant(IUnknown* p)
    {
        Set_(VT_UNKNOWN);
        punkVal = p;
        if (p)
            p->AddRef();
    }
    // Copies the array; the variant type is VT_ARRAY with the element type.
    CComVariant(const SAFEARRAY* psa)
    {
        ::VariantInit(this);
        VARTYPE elem = VT_EMPTY;
        SAFEARRAY* copy = nullptr;
        if (psa && SUCCEEDED(::SafeArrayGetVartype(const_cast<SAFEARRAY*>(psa), &elem)) &&
            SUCCEEDED(::SafeArrayCopy(const_cast<SAFEARRAY*>(psa), &copy))) {
            vt = VT_ARRAY | elem;
            parray = copy;
        } else if (psa) {
            vt = VT_ERROR;
            scode = E_INVALIDARG;
        }
    }
    ~CComVariant() { Clear(); }

    CComVariant& operator=(const CComVariant& src)
    {
        if (this != std::addressof(src))
            Copy(&src);
        return *this;
    }
    CComVariant& operator=(CComVariant&& src) noexcept
    {
        if (this != std::addressof(src)) {
            Clear();
            *static_cast<VARIANT*>(this) = src;
            src.vt = VT_EMPTY;
        }
        return *this;
    }
    CComVariant& operator=(const VARIANT& src)
    {
        if (&src != this)
            Copy(&src);
        return *this;
    }
    template <typename V>
    CComVariant& operator=(const V& value)
    {
        return *this = CComVariant(value);
    }

    HRESULT Clear() { return ::VariantClear(this); }
    HRESULT Copy(const VARIANT* src)
    {
        CComVariant tmp;
        HRESULT hr = ::VariantCopy(&tmp, const_cast<VARIANT*>(src));
        if (FAILED(hr)) {
            Clear();
            vt = VT_ERROR;
            scode = hr;
            return hr;
        }
        Clear();
        *static_cast<VARIANT*>(this) = tmp;
        tmp.vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT CopyTo(BSTR* out) const
    {
        if (!out)
            return E_POINTER;
        if (vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        *out = ::SysAllocStringLen(bstrVal, ::SysStringLen(bstrVal));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // Takes over *src and leaves it empty.
    HRESULT Attach(VARIANT* src)
    {
        if (!src)
            return E_INVALIDARG;
        Clear();
        *static_cast<VARIANT*>(this) = *src;
        src->vt = VT_EMPTY;
        return S_OK;
    }
    // Hands the value over to *dest (cleared first).
    HRESULT Detach(VARIANT* dest)
    {
        if (!dest)
            return E_POINTER;
        HRESULT hr = ::VariantClear(dest);
        if (FAILED(hr))
            return hr;
        *dest = *static_cast<VARIANT*>(this);
        vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT ChangeType(VARTYPE type, const VARIANT* src = nullptr)
    {
        VARIANT* from = const_cast<VARIANT*>(src ? src : this);
        return ::VariantChangeType(this, from, 0, type);
    }

    bool operator==(const VARIANT& o) const
    {
        if (vt != o.vt)
            return false;
        if (vt == VT_EMPTY || vt == VT_NULL)
            return true;
        return ::VarCmp(const_cast<CComVariant*>(this), const_cast<VARIANT*>(&o), LOCALE_USER_DEFAULT, 0) ==
               static_cast<HRESULT>(VARCMP_EQ);
    }

private:
    void Set_(VARTYPE t)
    {
        ::VariantInit(this);
        vt = t;
    }
};

// Owns memory from CoTaskMemAlloc (strings handed out by COM methods).
template <typename T>
class CComHeapPtr {
public:
    CComHeapPtr() noexcept : m_pData(nullptr) {}
    explicit CComHeapPtr(T* p) noexcept : m_pData(p) {}
    CComHeapPtr(const CComHeapPtr&) = delete;
    CComHeapPtr& operator=(const CComHeapPtr&) = delete;
    ~CComHeapPtr() { Free(); }

    operator T*() const noexcept { return m_pData; }
    T* operator->() const noexcept { return m_pData; }
    T** operator&() noexcept { return &m_pData; }
    bool Allocate(size_t n = 1)
    {
        Free();
        m_pData = static_cast<T*>(::CoTaskMemAlloc(n * sizeof(T)));
        return m_pData != nullptr;
    }
    void Free()
    {
        ::CoTaskMemFree(m_pData);
        m_pData = nullptr;
    }
    void Attach(T* p)
    {
        if (p != m_pData)
            Free();
        m_pData = p;
    }
    T* Detach() noexcept
    {
        T* r = m_pData;
        m_pData = nullptr;
        return r;
    }

    T* m_pData;
};

namespace vaz_auto {

// Owns what m_p points to; Array picks delete[] over delete.
template <typename T, bool Array>
class Owner {
public:
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { Free(); }

    operator T*() const noexcept { return m_p; }
    void Attach(T* p) noexcept
    {
        if (p != m_p) {
            Free();
            m_p = p;
        }
    }
    T* Detach() noexcept
    {
        T* r = m_p;
        m_p = nullptr;
        return r;
    }
    void Free() noexcept
    {
        if constexpr (Array)
            delete[] m_p;
        else
            delete m_p;
        m_p = nullptr;
    }

    T* m_p;

protected:
    explicit Owner(T* p = nullptr) noexcept : m_p(p) {}
};

}  // namespace vaz_auto

// Owner of a heap object; copying hands the object over, as with ATL.
template <typename T>
class CAutoPtr : public vaz_auto::Owner<T, false> {
    using Base = vaz_auto::Owner<T, false>;

public:
    CAutoPtr() noexcept = default;
    explicit CAutoPtr(T* p) noexcept : Base(p) {}
    CAutoPtr(CAutoPtr& o) noexcept : Base(o.Detach()) {}
    CAutoPtr(CAutoPtr&& o) noexcept : Base(o.Detach()) {}
    template <typename U>
    CAutoPtr(CAutoPtr<U>& o) noexcept : Base(o.Detach())
    {}

    CAutoPtr& operator=(CAutoPtr& o) noexcept
    {
        if (this != &o)
            this->Attach(o.Detach());
        return *this;
    }
    CAutoPtr& operator=(CAutoPtr&& o) noexcept
    {
        if (this != &o)
            this->Attach(o.Detach());
        return *this;
    }
    template <typename U>
    CAutoPtr& operator=(CAutoPtr<U>& o) noexcept
    {
        this->Attach(o.Detach());
        return *this;
    }

    T* operator->() const noexcept { return this->m_p; }
};

// Owner of a heap array (new T[n]).
template <typename T>
class CAutoVectorPtr : public vaz_auto::Owner<T, true> {
public:
    CAutoVectorPtr() noexcept = default;
    explicit CAutoVectorPtr(T* p) noexcept : vaz_auto::Owner<T, true>(p) {}

    bool Allocate(size_t n)
    {
        this->Free();
        this->m_p = new (std::nothrow) T[n];
        return this->m_p != nullptr;
    }
};
