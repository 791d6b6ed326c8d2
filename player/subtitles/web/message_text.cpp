#include "player/subtitles/web/message_text.h"

#include <mutex>
#include <unordered_map>

namespace OvMMPlayer::SubtitleWeb {

namespace {

struct Filed {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::wstring> texts;
    UINT_PTR next;
    Filed()
    {
        // Tickets start somewhere hard to guess: a forged one then seldom takes a genuine text away.
        LARGE_INTEGER now{};
        ::QueryPerformanceCounter(&now);
        next = static_cast<UINT_PTR>(now.QuadPart * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<UINT_PTR>(this);
    }
};

Filed& Texts()
{
    static Filed filed;
    return filed;
}

}  // namespace

UINT_PTR NewMessageText(const std::wstring& text)
{
    Filed& f = Texts();
    std::lock_guard<std::mutex> hold(f.lock);
    UINT_PTR ticket = 0;
    do
        ticket = ++f.next;
    while (!ticket || f.texts.count(ticket));
    f.texts.emplace(ticket, text);
    return ticket;
}

std::wstring TakeMessageText(UINT_PTR ticket)
{
    Filed& f = Texts();
    std::lock_guard<std::mutex> hold(f.lock);
    const auto found = f.texts.find(ticket);
    if (found == f.texts.end())
        return {};
    std::wstring text = std::move(found->second);
    f.texts.erase(found);
    return text;
}

void FreeMessageText(UINT_PTR ticket)
{
    Filed& f = Texts();
    std::lock_guard<std::mutex> hold(f.lock);
    f.texts.erase(ticket);
}

bool PostMessageText(HWND window, UINT message, const std::wstring& text, UINT_PTR other, bool textInLParam)
{
    const UINT_PTR ticket = NewMessageText(text);
    if (::PostMessageW(window, message, textInLParam ? other : ticket, textInLParam ? ticket : other))
        return true;
    FreeMessageText(ticket);
    return false;
}

bool PostThreadMessageText(DWORD thread, UINT message, const std::wstring& text)
{
    const UINT_PTR ticket = NewMessageText(text);
    if (::PostThreadMessageW(thread, message, ticket, 0))
        return true;
    FreeMessageText(ticket);
    return false;
}

}  // namespace OvMMPlayer::SubtitleWeb
