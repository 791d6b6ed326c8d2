#include "overlay/link/send_to_player.h"
#include "overlay/link/xml_client.h"

#include "framework/text/plain_text.h"
#include "framework/text/xml_escape.h"

#include <cstdarg>

namespace {

std::wstring FormatArguments(const wchar_t* format, va_list arguments)
{
    std::wstring out;
    for (const wchar_t* p = format; p && *p; ++p) {
        if (*p != L'%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case L'd': out += std::to_wstring(va_arg(arguments, int)); break;
        case L'u': out += std::to_wstring(va_arg(arguments, unsigned)); break;
        case L's': out += static_cast<const wchar_t*>(XmlEscape(va_arg(arguments, const wchar_t*))); break;
        default: out += *p; break;  // "%%" and anything else: the character itself
        }
    }
    return out;
}

}  // namespace

std::wstring FormatElement(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatArguments(format, arguments);
    va_end(arguments);
    return text;
}

std::string WideToUtf8(const std::wstring& text)
{
    return NarrowText(text.c_str(), CP_UTF8);
}

bool SendToPlayer(KW::System::Net::XMLClientBase* link, const wchar_t* format, ...)
{
    if (!link)
        return false;
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatArguments(format, arguments);
    va_end(arguments);
    std::string bytes = WideToUtf8(text);
    return link->SendBytes(bytes.data(), static_cast<int>(bytes.size()));
}
