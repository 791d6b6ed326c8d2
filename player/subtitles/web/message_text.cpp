#include "player/subtitles/web/message_text.h"

#include <cstring>
#include <new>

namespace OvMMPlayer::SubtitleWeb {

wchar_t* NewMessageText(const std::wstring& text)
{
    wchar_t* copy = new (std::nothrow) wchar_t[text.size() + 1];
    if (copy)
        std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return copy;
}

std::wstring TakeMessageText(UINT_PTR parameter)
{
    auto* text = reinterpret_cast<wchar_t*>(parameter);
    if (!text)
        return {};
    std::wstring copy(text);
    delete[] text;
    return copy;
}

void FreeMessageText(UINT_PTR parameter)
{
    delete[] reinterpret_cast<wchar_t*>(parameter);
}

bool PostMessageText(HWND window, UINT message, const std::wstring& text, UINT_PTR other, bool textInLParam)
{
    wchar_t* copy = NewMessageText(text);
    if (!copy)
        return false;
    const auto at = reinterpret_cast<UINT_PTR>(copy);
    if (::PostMessageW(window, message, textInLParam ? other : at, textInLParam ? at : other))
        return true;
    delete[] copy;
    return false;
}

bool PostThreadMessageText(DWORD thread, UINT message, const std::wstring& text)
{
    wchar_t* copy = NewMessageText(text);
    if (!copy)
        return false;
    if (::PostThreadMessageW(thread, message, reinterpret_cast<WPARAM>(copy), 0))
        return true;
    delete[] copy;
    return false;
}

}  // namespace OvMMPlayer::SubtitleWeb
