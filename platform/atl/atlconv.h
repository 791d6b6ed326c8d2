// Character conversions between UTF-16 and multi-byte code pages (CP_ACP,
// CP_UTF8, ...). The holders own their result; a null input gives a null
// pointer, as callers test for it.
#pragma once

#include <windows.h>

#include <string>

namespace vaz_conv {

// Converts len characters (-1: up to the terminator) of s from code page cp.
inline std::wstring ToWide(const char* s, int len, UINT cp)
{
    std::wstring out;
    if (!s) return out;
    if (len < 0) len = static_cast<int>(std::char_traits<char>::length(s));
    if (len == 0) return out;
    int n = ::MultiByteToWideChar(cp, 0, s, len, nullptr, 0);
    if (n <= 0) return out;
    out.resize(n);
    ::MultiByteToWideChar(cp, 0, s, len, out.data(), n);
    return out;
}

inline std::string ToNarrow(const wchar_t* s, int len, UINT cp)
{
    std::string out;
    if (!s) return out;
    if (len < 0) len = static_cast<int>(std::char_traits<wchar_t>::length(s));
    if (len == 0) return out;
    int n = ::WideCharToMultiByte(cp, 0, s, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return out;
    out.resize(n);
    ::WideCharToMultiByte(cp, 0, s, len, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace vaz_conv

// Wide to multi-byte in the given code page.
class CW2A {
public:
    explicit CW2A(LPCWSTR s, UINT cp = CP_ACP) : m_null(s == nullptr), m_s(vaz_conv::ToNarrow(s, -1, cp)) {}
    CW2A(const CW2A&) = delete;
    CW2A& operator=(const CW2A&) = delete;
    operator LPSTR() const { return m_null ? nullptr : const_cast<LPSTR>(m_s.c_str()); }
    int Length() const { return static_cast<int>(m_s.size()); }

private:
    bool m_null;
    std::string m_s;
};

// Multi-byte in the given code page to wide.
class CA2W {
public:
    explicit CA2W(LPCSTR s, UINT cp = CP_ACP) : m_null(s == nullptr), m_s(vaz_conv::ToWide(s, -1, cp)) {}
    CA2W(const CA2W&) = delete;
    CA2W& operator=(const CA2W&) = delete;
    operator LPWSTR() const { return m_null ? nullptr : const_cast<LPWSTR>(m_s.c_str()); }
    int Length() const { return static_cast<int>(m_s.size()); }

private:
    bool m_null;
    std::wstring m_s;
};

// TCHAR is wchar_t in this build, so the T-forms to/from wide are copies.
class CW2W {
public:
    explicit CW2W(LPCWSTR s, UINT = CP_ACP) : m_null(s == nullptr), m_s(s ? s : L"") {}
    CW2W(const CW2W&) = delete;
    CW2W& operator=(const CW2W&) = delete;
    operator LPWSTR() const { return m_null ? nullptr : const_cast<LPWSTR>(m_s.c_str()); }

private:
    bool m_null;
    std::wstring m_s;
};

using CT2W = CW2W;
using CW2T = CW2W;
using CT2CW = CW2W;
using CW2CT = CW2W;
using CT2A = CW2A;
using CT2CA = CW2A;
using CW2CA = CW2A;
using CA2T = CA2W;
using CA2CT = CA2W;
using CA2CW = CA2W;
