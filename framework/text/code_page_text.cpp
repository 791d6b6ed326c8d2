/*
 * Both directions ask the system for the size, allocate exactly that and convert in a second call;
 * a size of 0, its sign of failure, leaves the result empty.
 */
#include "framework/text/code_page_text.h"

std::string NarrowText(std::wstring_view text, UINT codePage)
{
    if (text.empty())
        return {};
    // An explicit length means the view needs no closing zero and none is counted.
    int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring WideText(std::string_view bytes, UINT codePage)
{
    if (bytes.empty())
        return {};
    int length = static_cast<int>(bytes.size());
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    std::wstring out(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), length, out.data(), size);
    return out;
}
