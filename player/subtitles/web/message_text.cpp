#include "player/subtitles/web/message_text.h"

#include "framework/threading/ticket_table.h"

namespace OvMMPlayer::SubtitleWeb {

namespace {

KW::System::Threading::TicketTable<std::wstring>& Texts()
{
    static KW::System::Threading::TicketTable<std::wstring> filed;
    return filed;
}

}  // namespace

UINT_PTR NewMessageText(const std::wstring& text)
{
    return Texts().File(text);
}

std::wstring TakeMessageText(UINT_PTR ticket)
{
    std::wstring text;
    Texts().Take(ticket, text);
    return text;
}

void FreeMessageText(UINT_PTR ticket)
{
    Texts().Drop(ticket);
}

bool PostMessageText(HWND window, UINT message, const std::wstring& text, UINT_PTR other, bool textInLParam)
{
    return Texts().Post(window, message, text, other, textInLParam);
}

bool PostThreadMessageText(DWORD thread, UINT message, const std::wstring& text)
{
    return Texts().PostToThread(thread, message, text);
}

}  // namespace OvMMPlayer::SubtitleWeb
