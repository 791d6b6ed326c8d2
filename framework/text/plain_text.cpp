#include "framework/text/plain_text.h"

#include <cwctype>

#include "framework/dshow/graph_text.h"
#include "platform/atl/atlconv.h"

namespace {

template <class Text, class Char>
Text TrimOf(const Text& text, const Char* blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == Text::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::wstring Trim(const std::wstring& text, const wchar_t* blanks)
{
    return TrimOf(text, blanks);
}

std::string Trim(const std::string& text, const char* blanks)
{
    return TrimOf(text, blanks);
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::string NarrowText(std::wstring_view text, unsigned int codePage)
{
    return vaz_conv::ToNarrow(text.data(), static_cast<int>(text.size()), codePage);
}

std::wstring WideText(std::string_view bytes, unsigned int codePage)
{
    return vaz_conv::ToWide(bytes.data(), static_cast<int>(bytes.size()), codePage);
}

std::string ToUtf8(const std::wstring& text)
{
    return vaz_conv::ToNarrow(text.data(), static_cast<int>(text.size()), CP_UTF8);
}

std::wstring FromUtf8(const char* text)
{
    return vaz_conv::ToWide(text, -1, CP_UTF8);
}

std::wstring FromUtf8(const std::string& text)
{
    return vaz_conv::ToWide(text.data(), static_cast<int>(text.size()), CP_UTF8);
}

std::wstring GuidText(const GUID& guid)
{
    return GuidToString(guid).GetString();
}
