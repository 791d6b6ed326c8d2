// CStringT: the class library's string, wide (CString, CStringW) and narrow
// (CStringA). Header-only so the ATL-style layer can share it without linking
// the class library; only LoadString needs vaz_mfc (AfxGetResourceHandle).
//
// Format follows the Windows C runtime: in a wide format "%s" takes a wide
// string and "%S" a narrow one (the other way round in CStringA). Objects
// cannot pass through "..." here: pass GetString() or (LPCTSTR)s.
// Narrow text is converted to and from wide in the ANSI code page (CP_ACP).
// A CStringT is one pointer wide (to its characters) and copies share the
// text until one of them changes it.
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
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/atl/atlconv.h"

// Module whose string table LoadString reads; the executable unless set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInst);

namespace vaz_str {

// Maps a character type to its runtime and Windows functions. Only the two specialisations below
// have a body, so CStringT of another character type doesn't compile.
template <typename C>
struct Traits;

template <>
struct Traits<wchar_t> {
    using Other = char;
    static int Length(const wchar_t* s) { return s ? static_cast<int>(wcslen(s)) : 0; }
    // Returns the length without a terminator and uses up the argument list, so a caller that
    // still needs the list passes a copy.
    static int FormatCount(const wchar_t* f, va_list a) { return _vscwprintf(f, a); }
    // Writes no terminator when the text fills all n characters; AppendFormatV therefore passes a
    // buffer one longer than the count.
    static int FormatTo(wchar_t* b, size_t n, const wchar_t* f, va_list a) { return _vsnwprintf(b, n, f, a); }
    static int Compare(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
    static int CompareNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
    static int Collate(const wchar_t* a, const wchar_t* b) { return wcscoll(a, b); }
    static int CollateNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicoll(a, b); }
    static void Lower(wchar_t* s, int n)
    {
        if (n > 0)
            ::CharLowerBuffW(s, n);
    }
    static void Upper(wchar_t* s, int n)
    {
        if (n > 0)
            ::CharUpperBuffW(s, n);
    }
    static bool IsSpace(wchar_t c) { return iswspace(c) != 0; }
    static std::wstring From(const char* s, int n) { return vaz_conv::ToWide(s, n, CP_ACP); }
    static std::wstring FromWide(std::wstring w) { return w; }
    static BSTR AllocSys(const wchar_t* s, int n) { return ::SysAllocStringLen(s, n); }
};

template <>
struct Traits<char> {
    using Other = wchar_t;
    static int Length(const char* s) { return s ? static_cast<int>(strlen(s)) : 0; }
    static int FormatCount(const char* f, va_list a) { return _vscprintf(f, a); }
    static int FormatTo(char* b, size_t n, const char* f, va_list a) { return _vsnprintf(b, n, f, a); }
    static int Compare(const char* a, const char* b) { return strcmp(a, b); }
    static int CompareNoCase(const char* a, const char* b) { return _stricmp(a, b); }
    static int Collate(const char* a, const char* b) { return strcoll(a, b); }
    static int CollateNoCase(const char* a, const char* b) { return _stricoll(a, b); }
    static void Lower(char* s, int n)
    {
        if (n > 0)
            ::CharLowerBuffA(s, n);
    }
    static void Upper(char* s, int n)
    {
        if (n > 0)
            ::CharUpperBuffA(s, n);
    }
    // isspace is undefined for negative values other than EOF, and a byte above 127 held in a
    // plain char can be negative, hence the cast.
    static bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
    static std::string From(const wchar_t* s, int n) { return vaz_conv::ToNarrow(s, n, CP_ACP); }
    static std::string FromWide(const std::wstring& w) { return From(w.c_str(), static_cast<int>(w.size())); }
    static BSTR AllocSys(const char* s, int n)
    {
        // A BSTR holds wide characters, so narrow text is widened first and the new length is
        // used, as it can differ from the byte count.
        std::wstring w = vaz_conv::ToWide(s, n, CP_ACP);
        return ::SysAllocStringLen(w.c_str(), static_cast<UINT>(w.size()));
    }
};

}  // namespace vaz_str

// Storage: one pointer to the characters of a shared, reference-counted
// block (header in front, terminator behind); a write first makes the block
// private (copy on write). An empty string points at a static block.
namespace vaz_str {

// Four 4-byte fields make 16 bytes, so the characters start 16 bytes into the block and H_() can
// step back from them by one Header.
struct alignas(8) Header {
    // 1 means a private block that may be written in place; more means the text is shared.
    LONG refs;  // -1: the static empty block
    int length;
    int capacity;  // characters, without the terminator
    int reserved;
};

// One block per character type, laid out like a heap block so that H_() works on it too. Its count
// of -1 keeps AddRef_ and Release_ from touching it and makes Unshare_ allocate before a write.
template <typename C>
struct Empty {
    struct Block {
        Header h;
        C z[1];
    };
    static inline Block block = {{-1, 0, 0, 0}, {0}};
};

}  // namespace vaz_str

template <typename XCHAR>
class CStringT {
    using T = vaz_str::Traits<XCHAR>;
    using Str = std::basic_string<XCHAR>;
    using View = std::basic_string_view<XCHAR>;
    using Header = vaz_str::Header;

public:
    using XCHAR_T = XCHAR;
    using YCHAR = typename T::Other;
    using PXSTR = XCHAR*;
    using PCXSTR = const XCHAR*;
    using PCYSTR = const YCHAR*;

    CStringT() noexcept : m_pszData(vaz_str::Empty<XCHAR>::block.z) {}
    CStringT(const CStringT& o) noexcept : m_pszData(o.m_pszData) { AddRef_(); }
    // The source is left on the static block, a valid empty string that can be destroyed or
    // assigned again.
    CStringT(CStringT&& o) noexcept : m_pszData(o.m_pszData) { o.m_pszData = vaz_str::Empty<XCHAR>::block.z; }
    // Delegating first points m_pszData at the static block, because Assign_ reads the current
    // block before it replaces it.
    CStringT(PCXSTR s) : CStringT() { Assign_(s, T::Length(s)); }
    CStringT(PCXSTR s, int len) : CStringT()
    {
        if (s && len > 0)
            Assign_(s, len);
    }
    CStringT(PCYSTR s) : CStringT() { Assign_(T::From(s, -1)); }
    CStringT(PCYSTR s, int len) : CStringT()
    {
        if (len > 0)
            Assign_(T::From(s, len));
    }
    // Explicit, so a single character doesn't turn into a string unasked. A '-' with repeat 3
    // gives "---"; a repeat of 0 or less gives an empty string.
    explicit CStringT(XCHAR ch, int repeat = 1) : CStringT()
    {
        if (repeat > 0)
            Assign_(Str(repeat, ch));
    }
    CStringT(const CStringT<YCHAR>& o) : CStringT() { Assign_(T::From(o.GetString(), o.GetLength())); }
    CStringT(View v) : CStringT() { Assign_(v.data(), static_cast<int>(v.size())); }
    ~CStringT() { Release_(m_pszData); }

    CStringT& operator=(const CStringT& o) noexcept
    {
        // Strings that already share a block, self-assignment included, need no change. Otherwise
        // the new block is counted before the old one is let go.
        if (o.m_pszData != m_pszData) {
            PXSTR old = m_pszData;
            m_pszData = o.m_pszData;
            AddRef_();
            Release_(old);
        }
        return *this;
    }
    CStringT& operator=(CStringT&& o) noexcept
    {
        // The old text moves into o and is released when o is destroyed. Statements of the form
        // *this = CStringT() rely on this: the temporary takes the old block with it.
        std::swap(m_pszData, o.m_pszData);
        return *this;
    }
    CStringT& operator=(PCXSTR s)
    {
        Assign_(s, T::Length(s));
        return *this;
    }
    CStringT& operator=(PCYSTR s)
    {
        Assign_(T::From(s, -1));
        return *this;
    }
    CStringT& operator=(XCHAR ch)
    {
        Assign_(&ch, 1);
        return *this;
    }
    CStringT& operator=(const CStringT<YCHAR>& o)
    {
        Assign_(T::From(o.GetString(), o.GetLength()));
        return *this;
    }

    CStringT& operator+=(const CStringT& o)
    {
        Append(o);
        return *this;
    }
    CStringT& operator+=(PCXSTR s)
    {
        Append(s);
        return *this;
    }
    CStringT& operator+=(PCYSTR s)
    {
        Str w = T::From(s, -1);
        Append(w.c_str(), static_cast<int>(w.size()));
        return *this;
    }
    CStringT& operator+=(XCHAR ch)
    {
        AppendChar(ch);
        return *this;
    }

    friend CStringT operator+(const CStringT& a, const CStringT& b)
    {
        // r begins by sharing a's block; appending text then moves r to a private one, so a is
        // untouched.
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(const CStringT& a, PCXSTR b)
    {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(PCXSTR a, const CStringT& b)
    {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(const CStringT& a, XCHAR b)
    {
        CStringT r(a);
        r += b;
        return r;
    }
    friend CStringT operator+(XCHAR a, const CStringT& b)
    {
        CStringT r(a);
        r += b;
        return r;
    }

    // Compares length and content, so embedded terminators count as ordinary characters.
    friend bool operator==(const CStringT& a, const CStringT& b) { return a.V_() == b.V_(); }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b)
    {
        return a.Compare(b.GetString()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) { return a.Compare(b) <=> 0; }

    // Access.
    int GetLength() const noexcept { return H_()->length; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    void Empty() { *this = CStringT(); }
    PCXSTR GetString() const noexcept { return m_pszData; }
    // The pointer stays valid only until the string is changed, assigned or destroyed.
    operator PCXSTR() const noexcept { return m_pszData; }
    XCHAR GetAt(int i) const { return m_pszData[Index_(i)]; }
    XCHAR operator[](int i) const { return GetAt(i); }
    void SetAt(int i, XCHAR ch)
    {
        // Checked before Unshare_, so a bad index throws without copying anything.
        int at = Index_(i);
        Unshare_(GetLength());
        m_pszData[at] = ch;
    }
    void Append(PCXSTR s) { Append(s, T::Length(s)); }
    void Append(PCXSTR s, int len)
    {
        if (!s || len <= 0)
            return;
        int old = GetLength();
        if (s >= m_pszData && s <= m_pszData + old) {  // part of this string
            // Unshare_ may free the block that s points into, so the piece is copied out first.
            // For "abc" appended to itself, old and len are 3, the copy holds "abc" and the result
            // has 6 characters.
            Str copy(s, len);
            Unshare_(old + len);
            std::char_traits<XCHAR>::copy(m_pszData + old, copy.data(), len);
        } else {
            Unshare_(old + len);
            std::char_traits<XCHAR>::copy(m_pszData + old, s, len);
        }
        SetLength_(old + len);
    }
    void Append(const CStringT& o) { Append(o.m_pszData, o.GetLength()); }
    void AppendChar(XCHAR ch) { Append(&ch, 1); }

    // Raw buffer: GetBuffer(n) gives room for n characters plus a terminator
    // and keeps the text; ReleaseBuffer(-1) takes the length up to the first
    // terminator, ReleaseBuffer(n) exactly n.
    PXSTR GetBuffer()
    {
        Unshare_(GetLength());
        return m_pszData;
    }
    PXSTR GetBuffer(int minLength)
    {
        // The length in the header doesn't follow writes through the pointer; ReleaseBuffer must
        // set it before the string is used again.
        Unshare_(minLength > GetLength() ? minLength : GetLength());
        return m_pszData;
    }
    PXSTR GetBufferSetLength(int length)
    {
        if (length < 0)
            length = 0;
        // The length is set at once, so characters past the old text are uninitialised until the
        // caller fills them.
        Unshare_(length);
        SetLength_(length);
        return m_pszData;
    }
    void ReleaseBuffer(int newLength = -1)
    {
        int cap = H_()->capacity;
        // The scan stops at the capacity, so a buffer filled without a terminator can't lead it
        // past the block.
        if (newLength < 0) {
            newLength = 0;
            while (newLength < cap && m_pszData[newLength])
                ++newLength;
        }
        if (newLength > cap)
            newLength = cap;
        // The static block has capacity 0 and is shared between strings, so not even a length or
        // terminator may be stored there.
        if (H_()->refs < 0)
            return;  // never written to
        SetLength_(newLength);
    }
    // A negative length would make ReleaseBuffer search for the terminator, so it is raised to 0
    // first.
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength < 0 ? 0 : newLength); }
    void Preallocate(int length)
    {
        if (length > 0)
            Unshare_(length);
    }
    void FreeExtra()
    {
        if (H_()->refs >= 0 && H_()->capacity > GetLength())
            Assign_(Str(V_()));
    }

    // Searching; positions are zero-based, -1 when not found.
    int Find(XCHAR ch, int start = 0) const
    {
        if (start < 0)
            start = 0;
        if (start >= GetLength())
            return -1;
        return Pos_(V_().find(ch, start));
    }
    int Find(PCXSTR sub, int start = 0) const
    {
        if (!sub)
            return -1;
        if (start < 0)
            start = 0;
        // Unlike in the single-character search, start may equal the length: an empty sub is found
        // there, so Find(L"", 9) on 9 characters gives 9.
        if (start > GetLength())
            return -1;
        return Pos_(V_().find(sub, start));
    }
    int FindOneOf(PCXSTR set) const { return set ? Pos_(V_().find_first_of(set)) : -1; }
    int ReverseFind(XCHAR ch) const { return Pos_(V_().rfind(ch)); }

    // Editing; each returns what the class library documents.
    int Replace(XCHAR oldCh, XCHAR newCh)
    {
        // Counting first spares a shared string the copy when nothing matches.
        int n = static_cast<int>(std::count(V_().begin(), V_().end(), oldCh));
        if (n) {
            Unshare_(GetLength());
            std::replace(m_pszData, m_pszData + GetLength(), oldCh, newCh);
        }
        return n;
    }
    int Replace(PCXSTR oldS, PCXSTR newS)
    {
        int oldLen = T::Length(oldS);
        if (oldLen == 0)
            return 0;
        // src, repl and oldS may all refer to this string's own block, so the result grows in out
        // and Assign_ comes last.
        View src = V_(), repl(newS ? newS : Empty_());
        Str out;
        int n = 0;
        size_t from = 0;
        // The search resumes behind the match in the source, never in the replacement, so "aa"
        // with "a" replaced by "aa" ends as "aaaa" and n is 2.
        for (size_t at; (at = src.find(View(oldS, oldLen), from)) != View::npos; from = at + oldLen, ++n) {
            out.append(src.substr(from, at - from));
            out.append(repl);
        }
        if (n) {
            out.append(src.substr(from));
            Assign_(out);
        }
        return n;
    }
    int Remove(XCHAR ch)
    {
        Str s(V_());
        size_t n = std::erase(s, ch);
        if (n)
            Assign_(s);
        return static_cast<int>(n);
    }
    int Insert(int index, XCHAR ch) { return Insert_(index, View(&ch, 1)); }
    int Insert(int index, PCXSTR s) { return s ? Insert_(index, View(s)) : GetLength(); }
    int Delete(int index, int count = 1)
    {
        if (index < 0)
            index = 0;
        // erase limits count to what is left, so Delete(2, 99) on "11!" removes one character and
        // returns 2.
        if (count > 0 && index < GetLength()) {
            Str s(V_());
            s.erase(index, count);
            Assign_(s);
        }
        return GetLength();
    }

    // Extraction; out-of-range arguments are clamped.
    CStringT Mid(int first) const { return Mid(first, GetLength()); }
    CStringT Mid(int first, int count) const
    {
        if (first < 0)
            first = 0;
        if (count < 0)
            count = 0;
        if (first >= GetLength())
            return CStringT();
        // Subtracting avoids the overflow that first + count could cause for a huge count. On
        // "abcdef", Mid(2, 100) cuts count to 4 and yields "cdef".
        if (count > GetLength() - first)
            count = GetLength() - first;
        // The whole text is returned as a shared copy, without an allocation.
        if (first == 0 && count == GetLength())
            return *this;
        return CStringT(m_pszData + first, count);
    }
    CStringT Left(int count) const { return Mid(0, count); }
    CStringT Right(int count) const
    {
        if (count < 0)
            count = 0;
        if (count > GetLength())
            count = GetLength();
        return Mid(GetLength() - count, count);
    }
    // Pos0_ turns not found into the full length: when every character is in the set, the whole
    // string is returned. A null set acts as an empty one and gives an empty result.
    CStringT SpanIncluding(PCXSTR set) const { return Left(Pos0_(V_().find_first_not_of(set ? set : Empty_()))); }
    // With a null or empty set nothing stops the span, so the whole string comes back.
    CStringT SpanExcluding(PCXSTR set) const { return Left(Pos0_(V_().find_first_of(set ? set : Empty_()))); }

    // Trimming: without arguments white space, else one character or a set.
    CStringT& Trim() { return TrimRight().TrimLeft(); }
    // The right end goes first because a private block can be shortened in place there, which
    // leaves TrimLeft less text to copy.
    CStringT& Trim(XCHAR ch) { return TrimRight(ch).TrimLeft(ch); }
    CStringT& Trim(PCXSTR set) { return TrimRight(set).TrimLeft(set); }
    CStringT& TrimLeft()
    {
        return TrimLeftIf_([](XCHAR c) { return T::IsSpace(c); });
    }
    CStringT& TrimLeft(XCHAR ch)
    {
        return TrimLeftIf_([ch](XCHAR c) { return c == ch; });
    }
    CStringT& TrimLeft(PCXSTR set)
    {
        // A null set matches nothing, so nothing is trimmed.
        return TrimLeftIf_([set](XCHAR c) { return InSet_(set, c); });
    }
    CStringT& TrimRight()
    {
        return TrimRightIf_([](XCHAR c) { return T::IsSpace(c); });
    }
    CStringT& TrimRight(XCHAR ch)
    {
        return TrimRightIf_([ch](XCHAR c) { return c == ch; });
    }
    CStringT& TrimRight(PCXSTR set)
    {
        return TrimRightIf_([set](XCHAR c) { return InSet_(set, c); });
    }

    CStringT& MakeLower()
    {
        if (!IsEmpty()) {
            Unshare_(GetLength());
            T::Lower(m_pszData, GetLength());
        }
        return *this;
    }
    CStringT& MakeUpper()
    {
        if (!IsEmpty()) {
            Unshare_(GetLength());
            T::Upper(m_pszData, GetLength());
        }
        return *this;
    }
    CStringT& MakeReverse()
    {
        if (!IsEmpty()) {
            Unshare_(GetLength());
            std::reverse(m_pszData, m_pszData + GetLength());
        }
        return *this;
    }

    // Null is compared as the empty string.
    int Compare(PCXSTR s) const { return T::Compare(m_pszData, s ? s : Empty_()); }
    int CompareNoCase(PCXSTR s) const { return T::CompareNoCase(m_pszData, s ? s : Empty_()); }
    int Collate(PCXSTR s) const { return T::Collate(m_pszData, s ? s : Empty_()); }
    int CollateNoCase(PCXSTR s) const { return T::CollateNoCase(m_pszData, s ? s : Empty_()); }

    // Next token after start, skipping leading delimiters; start moves past
    // the token and becomes -1 (with an empty result) when none is left.
    CStringT Tokenize(PCXSTR delims, int& start) const
    {
        if (start < 0)
            return CStringT();
        View v = V_();
        if (!delims || !*delims) {
            if (start < GetLength())
                return Mid(start);
        } else if (start < GetLength()) {
            size_t from = v.find_first_not_of(delims, start);
            if (from != View::npos) {
                size_t to = v.find_first_of(delims, from);
                if (to == View::npos)
                    to = v.size();
                // Skips the delimiter that ended the token. In ";;a;bb;;c;" the first call finds
                // from 2 and to 3, and sets start to 4. A token that runs to the end leaves start
                // at length + 1, which the next call turns into -1.
                start = static_cast<int>(to) + 1;
                return CStringT(m_pszData + from, static_cast<int>(to - from));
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
        // A missing entry leaves fmt empty, and the result is then an empty string.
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
        // Built apart from this string because fmt and the arguments may point into its text.
        CStringT out;
        out.AppendFormatV(fmt, args);
        *this = std::move(out);
    }
    void AppendFormatV(PCXSTR fmt, va_list args)
    {
        if (!fmt)
            return;
        va_list probe;
        // Counting consumes an argument list, so it runs on a copy and args stays fresh for the
        // real output.
        va_copy(probe, args);
        int n = T::FormatCount(fmt, probe);
        va_end(probe);
        // Empty output and a failed count both leave the text as it was.
        if (n <= 0)
            return;
        Str out(static_cast<size_t>(n) + 1, XCHAR());  // arguments may point into this string
        T::FormatTo(out.data(), out.size(), fmt, args);
        Append(out.data(), n);
    }

    // String table entry id of the resource module; FALSE when missing.
    BOOL LoadString(UINT id) { return LoadString(AfxGetResourceHandle(), id); }
    BOOL LoadString(HINSTANCE inst, UINT id)
    {
        const wchar_t* res = nullptr;
        // With a size of 0, LoadStringW stores a read-only pointer to the resource itself in res
        // and returns its length. That text need not end in a terminator, so n must be used. On
        // failure the string keeps its text.
        int n = ::LoadStringW(inst, id, reinterpret_cast<LPWSTR>(&res), 0);
        if (n <= 0 || !res)
            return FALSE;
        Assign_(T::FromWide(std::wstring(res, n)));
        return TRUE;
    }

    // The caller owns the result and frees it with SysFreeString.
    BSTR AllocSysString() const { return T::AllocSys(m_pszData, GetLength()); }

private:
    Header* H_() const noexcept { return reinterpret_cast<Header*>(m_pszData) - 1; }
    View V_() const noexcept { return View(m_pszData, GetLength()); }
    void AddRef_() noexcept
    {
        if (H_()->refs >= 0)
            ::InterlockedIncrement(&H_()->refs);
    }
    static void Release_(PXSTR p) noexcept
    {
        if (p == vaz_str::Empty<XCHAR>::block.z)
            return;
        Header* h = reinterpret_cast<Header*>(p) - 1;
        // Whoever takes the count to 0 frees the block; header and characters are one allocation.
        if (h->refs >= 0 && ::InterlockedDecrement(&h->refs) == 0)
            ::operator delete(h);
    }
    static PXSTR Alloc_(int capacity)
    {
        // One extra character holds the terminator: a wide block of capacity 5 takes 16 + 6 * 2 =
        // 28 bytes.
        void* mem = ::operator new(sizeof(Header) + (static_cast<size_t>(capacity) + 1) * sizeof(XCHAR));
        Header* h = static_cast<Header*>(mem);
        h->refs = 1;
        h->length = 0;
        h->capacity = capacity;
        h->reserved = 0;
        PXSTR p = reinterpret_cast<PXSTR>(h + 1);
        p[0] = 0;
        return p;
    }
    // Makes the block private with room for at least minCapacity characters,
    // keeping the text.
    void Unshare_(int minCapacity)
    {
        Header* h = H_();
        // Already private and large enough: nothing moves, and pointers into the text stay valid.
        if (h->refs == 1 && h->capacity >= minCapacity)
            return;
        int cap = minCapacity;
        // Growing by half keeps repeated appends from copying each time: a capacity of 10 that
        // must hold 11 becomes 15. A shared or static block is replaced by one of exactly the size
        // asked for.
        if (h->refs == 1 && cap < h->capacity + h->capacity / 2)
            cap = h->capacity + h->capacity / 2;  // grow
        PXSTR p = Alloc_(cap);
        // A new block smaller than the text keeps only what fits, which TrimRightIf_ and
        // GetBufferSetLength use to shorten a shared string.
        int keep = h->length < cap ? h->length : cap;
        std::char_traits<XCHAR>::copy(p, m_pszData, keep);
        p[keep] = 0;
        reinterpret_cast<Header*>(p)[-1].length = keep;
        // The old block is released only after the copy is complete, so a failed allocation leaves
        // the string as it was.
        Release_(m_pszData);
        m_pszData = p;
    }
    void SetLength_(int n) noexcept
    {
        // Needs a private block with a capacity of at least n; nothing is checked here, so callers
        // must see to that.
        H_()->length = n;
        m_pszData[n] = 0;
    }
    void Assign_(PCXSTR s, int len)
    {
        if (!s || len <= 0) {
            *this = CStringT();
            return;
        }
        if (s >= m_pszData && s <= m_pszData + GetLength()) {  // part of this string
            // The copy lies outside this block, so the inner call takes the normal path.
            Assign_(Str(s, len));
            return;
        }
        if (H_()->refs != 1 || H_()->capacity < len) {
            Release_(m_pszData);
            // Points at the static block before allocating: if Alloc_ throws, the string is empty
            // rather than left with a freed pointer.
            m_pszData = vaz_str::Empty<XCHAR>::block.z;
            m_pszData = Alloc_(len);
        }
        std::char_traits<XCHAR>::copy(m_pszData, s, len);
        SetLength_(len);
    }
    void Assign_(const Str& s) { Assign_(s.data(), static_cast<int>(s.size())); }
    int Insert_(int index, View what)
    {
        if (index < 0)
            index = 0;
        if (index > GetLength())
            index = GetLength();
        // Working on a copy lets what point into this string.
        Str s(V_());
        s.insert(static_cast<size_t>(index), what);
        Assign_(s);
        return GetLength();
    }
    int Index_(int i) const
    {
        // An index equal to the length is rejected too, so the terminator can't be read or
        // replaced through it.
        if (i < 0 || i >= GetLength())
            throw std::out_of_range("CStringT index");
        return i;
    }
    static PCXSTR Empty_() { return vaz_str::Empty<XCHAR>::block.z; }
    static int Pos_(size_t p) { return p == View::npos ? -1 : static_cast<int>(p); }
    int Pos0_(size_t p) const { return p == View::npos ? GetLength() : static_cast<int>(p); }
    static bool InSet_(PCXSTR set, XCHAR c)
    {
        return set && c && std::char_traits<XCHAR>::find(set, T::Length(set), c) != nullptr;
    }
    template <typename F>
    CStringT& TrimLeftIf_(F f)
    {
        int i = 0;
        while (i < GetLength() && f(m_pszData[i]))
            ++i;
        if (i)
            Assign_(Str(V_().substr(i)));
        return *this;
    }
    template <typename F>
    CStringT& TrimRightIf_(F f)
    {
        int n = GetLength();
        while (n > 0 && f(m_pszData[n - 1]))
            --n;
        if (n != GetLength()) {
            // "..name.." trimmed of dots on the right goes from 8 characters to n = 6. A private
            // block just gets an earlier terminator; a shared one is first copied without the
            // tail.
            Unshare_(n);
            SetLength_(n);
        }
        return *this;
    }

    // Never null: it points at the static block or at the characters of a heap block, with the
    // Header just before them.
    PXSTR m_pszData;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

template <typename C>
struct std::hash<CStringT<C>> {
    // Hashes the same characters that == compares, so equal strings have equal hashes, as the
    // unordered containers require.
    size_t operator()(const CStringT<C>& s) const noexcept
    {
        return std::hash<std::basic_string_view<C>>()(std::basic_string_view<C>(s.GetString(), s.GetLength()));
    }
};

static_assert(sizeof(CStringW) == sizeof(void*) && sizeof(CStringA) == sizeof(void*));
