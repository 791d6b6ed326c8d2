#include "framework/text/xml_escape.h"

CString XmlEscape(const wchar_t* text)
{
    CString out;
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        switch (*p) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'\'': out += L"&apos;"; break;
        case L'"': out += L"&quot;"; break;
        default: out += *p;
        }
    }
    return out;
}
