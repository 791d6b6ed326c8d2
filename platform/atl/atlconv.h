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
    if (!s)
        return out;
    if (len < 0)
        len = static_cast<int>(std::char_traits<char>::length(s));
    if (len == 0)
        return out;
    int n = ::MultiByteToWideChar(cp, 0, s, len, nullptr, 0);
    if (n <= 0)
        return out;
    out.resize(n);
    ::MultiByteToWideChar(cp, 0, s, len, out.data(), n);
    return out;
}

inline std::string ToNarrow(const wchar_t* s, int len, UINT cp)
{
    std::string out;
    if (!s)
        return out;
    if (len < 0)
        len = static_cast<int>(std::char_traits<wchar_t>::length(s));
    if (len == 0)
        return out;
    int n = ::WideCharToMultiByte(cp, 0, s, len, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return out;
    out.resize(n);
    ::WideCharToMultiByte(cp, 0, s, len, out.data(), n, nullptr, nullptr);
    return out;
}

inline std::wstring Copy(const wchar_t* s, int, UINT)
{
    return s ? s : L"";
}

// Holds the converted text of s; a null s gives a null pointer.
template <typename To, typename From, std::basic_string<To> (*Convert)(const From*, int, UINT)>
class Holder {
public:
    explicit Holder(const From* s, UINT cp = CP_ACP) : m_null(s == nullptr), m_s(Convert(s, -1, cp)) {}
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    operator To*() const { return m_null ? nullptr : const_cast<To*>(m_s.c_str()); }
    int Length() const { return static_cast<int>(m_s.size()); }

private:
    bool m_null;
    std::basic_string<To> m_s;
};

}  // namespace vaz_conv

// Wide to multi-byte, multi-byte to wide, in the given code page.
using CW2A = vaz_conv::Holder<char, wchar_t, vaz_conv::ToNarrow>;
using CA2W = vaz_conv::Holder<wchar_t, char, vaz_conv::ToWide>;
// TCHAR is wchar_t in this build, so the T-forms to and from wide copy.
using CW2W = vaz_conv::Holder<wchar_t, wchar_t, vaz_conv::Copy>;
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
