// CStringT: the class library's string, wide (CString, CStringW) and narrow
// (CStringA). Header-only so the ATL-style layer can share it without linking
// the class library; only LoadString needs vaz_mfc (AfxGetResourceHandle).
//
// Format follows the Windows C runtime: in a wide format "%s" takes a wide
// string and "%S" a narrow one (the other way round in CStringA). Objects
// cannot pass through "..." here: pass GetString() or (LPCTSTR)s.
// Narrow text is converted to and from wide in the ANSI code page (CP_ACP).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <cctype>
#include <compare>
#include <functional>
#include <string>
#include <string_view>

#include "platform/atl/atlconv.h"

// Module whose string table LoadString reads; the executable unless set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInst);

namespace vaz_str {

template <typename C> struct Traits;

template <> struct Traits<wchar_t> {
    using Other = char;
    static int Length(const wchar_t* s) { return s ? static_cast<int>(wcslen(s)) : 0; }
    static int FormatCount(const wchar_t* f, va_list a) { return _vscwprintf(f, a); }
    static int FormatTo(wchar_t* b, size_t n, const wchar_t* f, va_list a) { return _vsnwprintf(b, n, f, a); }
    static int Compare(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
    static int CompareNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
    static int Collate(const wchar_t* a, const wchar_t* b) { return wcscoll(a, b); }
    static int CollateNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicoll(a, b); }
    static void Lower(wchar_t* s, int n) { if (n > 0) ::CharLowerBuffW(s, n); }
    static void Upper(wchar_t* s, int n) { if (n > 0) ::CharUpperBuffW(s, n); }
    static bool IsSpace(wchar_t c) { return iswspace(c) != 0; }
    static std::wstring From(const char* s, int n) { return vaz_conv::ToWide(s, n, CP_ACP); }
    static std::wstring FromWide(std::wstring w) { return w; }
    static BSTR AllocSys(const wchar_t* s, int n) { return ::SysAllocStringLen(s, n); }
};

template <> struct Traits<char> {
    using Other = wchar_t;
    static int Length(const char* s) { return s ? static_cast<int>(strlen(s)) : 0; }
    static int FormatCount(const char* f, va_list a) { return _vscprintf(f, a); }
    static int FormatTo(char* b, size_t n, const char* f, va_list a) { return _vsnprintf(b, n, f, a); }
    static int Compare(const char* a, const char* b) { return strcmp(a, b); }
    static int CompareNoCase(const char* a, const char* b) { return _stricmp(a, b); }
    static int Collate(const char* a, const char* b) { return strcoll(a, b); }
    static int CollateNoCase(const char* a, const char* b) { return _stricoll(a, b); }
    static void Lower(char* s, int n) { if (n > 0) ::CharLowerBuffA(s, n); }
    static void Upper(char* s, int n) { if (n > 0) ::CharUpperBuffA(s, n); }
    static bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
    static std::string From(const wchar_t* s, int n) { return vaz_conv::ToNarrow(s, n, CP_ACP); }
    static std::string FromWide(const std::wstring& w) { return From(w.c_str(), static_cast<int>(w.size())); }
    static BSTR AllocSys(const char* s, int n)
    {
        std::wstring w = vaz_conv::ToWide(s, n, CP_ACP);
        return ::SysAllocStringLen(w.c_str(), static_cast<UINT>(w.size()));
    }
};

}  // namespace vaz_str

template <typename XCHAR>
class CStringT {
    using T = vaz_str::Traits<XCHAR>;
    using Str = std::basic_string<XCHAR>;

public:
    using XCHAR_T = XCHAR;
    using YCHAR = typename T::Other;
    using PXSTR = XCHAR*;
    using PCXSTR = const XCHAR*;
    using PCYSTR = const YCHAR*;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    CStringT(PCXSTR s) : m_s(s ? s : Empty_()) {}
    CStringT(PCXSTR s, int len) : m_s(s && len > 0 ? Str(s, len) : Str()) {}
    CStringT(PCYSTR s) : m_s(T::From(s, -1)) {}
    CStringT(PCYSTR s, int len) : m_s(len > 0 ? T::From(s, len) : Str()) {}
    explicit CStringT(XCHAR ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
    CStringT(const CStringT<YCHAR>& o) : m_s(T::From(o.GetString(), o.GetLength())) {}
    CStringT(std::basic_string_view<XCHAR> v) : m_s(v) {}

    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;
    CStringT& operator=(PCXSTR s) { m_s = s ? s : Empty_(); return *this; }
    CStringT& operator=(PCYSTR s) { m_s = T::From(s, -1); return *this; }
    CStringT& operator=(XCHAR ch) { m_s.assign(1, ch); return *this; }
    CStringT& operator=(const CStringT<YCHAR>& o) { m_s = T::From(o.GetString(), o.GetLength()); return *this; }

    CStringT& operator+=(const CStringT& o) { m_s += o.m_s; return *this; }
    CStringT& operator+=(PCXSTR s) { if (s) m_s += s; return *this; }
    CStringT& operator+=(PCYSTR s) { m_s += T::From(s, -1); return *this; }
    CStringT& operator+=(XCHAR ch) { m_s += ch; return *this; }

    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(const CStringT& a, XCHAR b) { CStringT r(a); r += b; return r; }
    friend CStringT operator+(XCHAR a, const CStringT& b) { CStringT r(a); r += b; return r; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) { return a.Compare(b.GetString()) <=> 0; }
    friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) { return a.Compare(b) <=> 0; }

    // Access.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    PCXSTR GetString() const { return m_s.c_str(); }
    operator PCXSTR() const { return m_s.c_str(); }
    XCHAR GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    XCHAR operator[](int i) const { return GetAt(i); }
    void SetAt(int i, XCHAR ch) { m_s.at(static_cast<size_t>(i)) = ch; }
    void Append(PCXSTR s) { *this += s; }
    void Append(PCXSTR s, int len) { if (s && len > 0) m_s.append(s, len); }
    void Append(const CStringT& o) { m_s += o.m_s; }
    void AppendChar(XCHAR ch) { m_s += ch; }

    // Raw buffer: GetBuffer(n) gives room for n characters plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first terminator.
    PXSTR GetBuffer() { return m_s.data(); }
    PXSTR GetBuffer(int minLength)
    {
        if (minLength > GetLength()) m_s.resize(minLength);
        return m_s.data();
    }
    PXSTR GetBufferSetLength(int length)
    {
        m_s.resize(length > 0 ? length : 0);
        return m_s.data();
    }
    void ReleaseBuffer(int newLength = -1)
    {
        if (newLength < 0) newLength = T::Length(m_s.c_str());
        if (newLength > GetLength()) newLength = GetLength();
        m_s.resize(newLength);
    }
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    void Preallocate(int length) { if (length > 0) m_s.reserve(length); }
    void FreeExtra() { m_s.shrink_to_fit(); }

    // Searching; positions are zero-based, -1 when not found.
    int Find(XCHAR ch, int start = 0) const
    {
        if (start < 0) start = 0;
        if (start >= GetLength()) return -1;
        return Pos_(m_s.find(ch, start));
    }
    int Find(PCXSTR sub, int start = 0) const
    {
        if (!sub) return -1;
        if (start < 0) start = 0;
        if (start > GetLength()) return -1;
        return Pos_(m_s.find(sub, start));
    }
    int FindOneOf(PCXSTR set) const { return set ? Pos_(m_s.find_first_of(set)) : -1; }
    int ReverseFind(XCHAR ch) const { return Pos_(m_s.rfind(ch)); }

    // Editing; each returns what the class library documents.
    int Replace(XCHAR oldCh, XCHAR newCh)
    {
        int n = 0;
        for (auto& c : m_s)
            if (c == oldCh) { c = newCh; ++n; }
        return n;
    }
    int Replace(PCXSTR oldS, PCXSTR newS)
    {
        int oldLen = T::Length(oldS);
        if (oldLen == 0) return 0;
        Str repl = newS ? newS : Empty_();
        Str out;
        int n = 0;
        size_t from = 0;
        for (size_t at; (at = m_s.find(oldS, from, oldLen)) != Str::npos; from = at + oldLen, ++n) {
            out.append(m_s, from, at - from);
            out += repl;
        }
        if (n) {
            out.append(m_s, from, Str::npos);
            m_s.swap(out);
        }
        return n;
    }
    int Remove(XCHAR ch)
    {
        size_t before = m_s.size();
        std::erase(m_s, ch);
        return static_cast<int>(before - m_s.size());
    }
    int Insert(int index, XCHAR ch) { return Insert(index, Str(1, ch).c_str()); }
    int Insert(int index, PCXSTR s)
    {
        if (index < 0) index = 0;
        if (index > GetLength()) index = GetLength();
        if (s) m_s.insert(static_cast<size_t>(index), s);
        return GetLength();
    }
    int Delete(int index, int count = 1)
    {
        if (index < 0) index = 0;
        if (count > 0 && index < GetLength()) m_s.erase(index, count);
        return GetLength();
    }

    // Extraction; out-of-range arguments are clamped.
    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const
    {
        if (first < 0) first = 0;
        if (count < 0) count = 0;
        if (first >= GetLength()) return CStringT();
        if (count > GetLength() - first) count = GetLength() - first;
        return CStringT(m_s.substr(first, count));
    }
    CStringT Left(int count) const { return Mid(0, count); }
    CStringT Right(int count) const
    {
        if (count < 0) count = 0;
        if (count > GetLength()) count = GetLength();
        return CStringT(m_s.substr(GetLength() - count));
    }
    CStringT SpanIncluding(PCXSTR set) const { return Left(Pos0_(m_s.find_first_not_of(set ? set : Empty_()))); }
    CStringT SpanExcluding(PCXSTR set) const { return Left(Pos0_(m_s.find_first_of(set ? set : Empty_()))); }

    // Trimming: without arguments white space, else one character or a set.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    CStringT& Trim(XCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& Trim(PCXSTR set) { return TrimRight(set).TrimLeft(set); }
    CStringT& TrimLeft() { return TrimLeftIf_([](XCHAR c) { return T::IsSpace(c); }); }
    CStringT& TrimLeft(XCHAR ch) { return TrimLeftIf_([ch](XCHAR c) { return c == ch; }); }
    CStringT& TrimLeft(PCXSTR set) { return TrimLeftIf_([set](XCHAR c) { return InSet_(set, c); }); }
    CStringT& TrimRight() { return TrimRightIf_([](XCHAR c) { return T::IsSpace(c); }); }
    CStringT& TrimRight(XCHAR ch) { return TrimRightIf_([ch](XCHAR c) { return c == ch; }); }
    CStringT& TrimRight(PCXSTR set) { return TrimRightIf_([set](XCHAR c) { return InSet_(set, c); }); }

    CStringT& MakeLower() { T::Lower(m_s.data(), GetLength()); return *this; }
    CStringT& MakeUpper() { T::Upper(m_s.data(), GetLength()); return *this; }
    CStringT& MakeReverse() { std::reverse(m_s.begin(), m_s.end()); return *this; }

    int Compare(PCXSTR s) const { return T::Compare(m_s.c_str(), s ? s : Empty_()); }
    int CompareNoCase(PCXSTR s) const { return T::CompareNoCase(m_s.c_str(), s ? s : Empty_()); }
    int Collate(PCXSTR s) const { return T::Collate(m_s.c_str(), s ? s : Empty_()); }
    int CollateNoCase(PCXSTR s) const { return T::CollateNoCase(m_s.c_str(), s ? s : Empty_()); }

    // Next token after start, skipping leading delimiters; start moves past
    // the token and becomes -1 (with an empty result) when none is left.
    CStringT Tokenize(PCXSTR delims, int& start) const
    {
        if (start < 0) return CStringT();
        if (!delims || !*delims) {
            if (start < GetLength()) return Mid(start);
        } else if (start < GetLength()) {
            size_t from = m_s.find_first_not_of(delims, start);
            if (from != Str::npos) {
                size_t to = m_s.find_first_of(delims, from);
                if (to == Str::npos) to = m_s.size();
                start = static_cast<int>(to) + 1;
                return CStringT(m_s.substr(from, to - from));
            }
        }
        start = -1;
        return CStringT();
    }

    // printf-style formatting (Windows C runtime conventions, see above).
    void Format(PCXSTR fmt, ...)
    {
        va_list a;
        va_start(a, fmt);
        FormatV(fmt, a);
        va_end(a);
    }
    void Format(UINT formatId, ...)
    {
        CStringT fmt;
        fmt.LoadString(formatId);
        va_list a;
        va_start(a, formatId);
        FormatV(fmt, a);
        va_end(a);
    }
    void AppendFormat(PCXSTR fmt, ...)
    {
        va_list a;
        va_start(a, fmt);
        AppendFormatV(fmt, a);
        va_end(a);
    }
    void FormatV(PCXSTR fmt, va_list args)
    {
        m_s.clear();
        AppendFormatV(fmt, args);
    }
    void AppendFormatV(PCXSTR fmt, va_list args)
    {
        if (!fmt) return;
        va_list probe;
        va_copy(probe, args);
        int n = T::FormatCount(fmt, probe);
        va_end(probe);
        if (n <= 0) return;
        size_t old = m_s.size();
        m_s.resize(old + n + 1);
        T::FormatTo(m_s.data() + old, n + 1, fmt, args);
        m_s.resize(old + n);
    }

    // String table entry id of the resource module; FALSE when missing.
    BOOL LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }
    BOOL LoadString(HINSTANCE inst, UINT id)
    {
        const wchar_t* res = nullptr;
        int n = ::LoadStringW(inst, id, reinterpret_cast<LPWSTR>(&res), 0);
        if (n <= 0 || !res) return FALSE;
        m_s = T::FromWide(std::wstring(res, n));
        return TRUE;
    }

    BSTR AllocSysString() const { return T::AllocSys(m_s.c_str(), GetLength()); }

private:
    static PCXSTR Empty_() { static const XCHAR z = 0; return &z; }
    static int Pos_(size_t p) { return p == Str::npos ? -1 : static_cast<int>(p); }
    int Pos0_(size_t p) const { return p == Str::npos ? GetLength() : static_cast<int>(p); }
    static bool InSet_(PCXSTR set, XCHAR c) { return set && c && std::char_traits<XCHAR>::find(set, T::Length(set), c) != nullptr; }
    template <typename F> CStringT& TrimLeftIf_(F f)
    {
        size_t i = 0;
        while (i < m_s.size() && f(m_s[i])) ++i;
        m_s.erase(0, i);
        return *this;
    }
    template <typename F> CStringT& TrimRightIf_(F f)
    {
        size_t n = m_s.size();
        while (n > 0 && f(m_s[n - 1])) --n;
        m_s.resize(n);
        return *this;
    }

    Str m_s;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

template <typename C> struct std::hash<CStringT<C>> {
    size_t operator()(const CStringT<C>& s) const noexcept
    {
        return std::hash<std::basic_string_view<C>>()(std::basic_string_view<C>(s.GetString(), s.GetLength()));
    }
};
