// The one way overlay parts send a command element to the player.
#pragma once

#include <string>

namespace KW::System::Net {
class XMLClientBase;
}

// Formats the element (conversions %d, %u and %s; every %s value is
// XML-escaped) and sends its UTF-8 bytes on the link; false when not all went.
bool SendToPlayer(KW::System::Net::XMLClientBase* link, const wchar_t* format, ...);
std::wstring FormatElement(const wchar_t* format, ...);
std::string WideToUtf8(const std::wstring& text);
