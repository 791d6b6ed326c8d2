// Window-message functions: the overlay sees the game's messages first and
// keeps those its widgets use; key messages of games that never translate
// still produce characters for the overlay.
#include "overlay/entry/active_hook_calls.h"
#include "overlay/hooks/detour_group.h"
#include "overlay/hooks/hook_slots.h"

namespace {

void* g_realTranslateMessage = reinterpret_cast<void*>(&TranslateMessage);
void* g_realDispatchMessageW = reinterpret_cast<void*>(&DispatchMessageW);
void* g_realDispatchMessageA = reinterpret_cast<void*>(&DispatchMessageA);
void* g_realSendMessageW = reinterpret_cast<void*>(&SendMessageW);
void* g_realSendMessageA = reinterpret_cast<void*>(&SendMessageA);
void* g_realDefWindowProcA = reinterpret_cast<void*>(&DefWindowProcA);
void* g_realDefWindowProcW = reinterpret_cast<void*>(&DefWindowProcW);

volatile bool g_translated = false;

int ToClient(const MSG& message)
{
    HookClient* client = TheHookClient();
    return client ? client->OnWindowMessage(message) : 0;
}

BOOL WINAPI DetourTranslateMessage(const MSG* message)
{
    HookCallScope scope;
    g_translated = true;
    return reinterpret_cast<decltype(&TranslateMessage)>(g_realTranslateMessage)(message);
}

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Non-zero: the overlay took the message.
int BeforeDispatch(const MSG* message)
{
    if (!message)
        return 0;
    MSG copy = *message;
    if (!g_translated && IsKeyMessage(copy.message))
        reinterpret_cast<decltype(&TranslateMessage)>(g_realTranslateMessage)(&copy);
    g_translated = false;
    return ToClient(copy);
}

LRESULT WINAPI DetourDispatchMessageW(const MSG* message)
{
    HookCallScope scope;
    if (BeforeDispatch(message))
        return 1;
    return reinterpret_cast<decltype(&DispatchMessageW)>(g_realDispatchMessageW)(message);
}

LRESULT WINAPI DetourDispatchMessageA(const MSG* message)
{
    HookCallScope scope;
    if (BeforeDispatch(message))
        return 1;
    return reinterpret_cast<decltype(&DispatchMessageA)>(g_realDispatchMessageA)(message);
}

int BeforeSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG record = {window, message, wParam, lParam, 0, {}};
    GetCursorPos(&record.pt);
    return ToClient(record);
}

LRESULT WINAPI DetourSendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookCallScope scope;
    if (BeforeSend(window, message, wParam, lParam))
        return 1;
    return reinterpret_cast<decltype(&SendMessageW)>(g_realSendMessageW)(window, message, wParam, lParam);
}

LRESULT WINAPI DetourSendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookCallScope scope;
    if (BeforeSend(window, message, wParam, lParam))
        return 1;
    return reinterpret_cast<decltype(&SendMessageA)>(g_realSendMessageA)(window, message, wParam, lParam);
}

LRESULT WINAPI DetourDefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookCallScope scope;
    return reinterpret_cast<decltype(&DefWindowProcA)>(g_realDefWindowProcA)(window, message, wParam, lParam);
}

LRESULT WINAPI DetourDefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HookCallScope scope;
    return reinterpret_cast<decltype(&DefWindowProcW)>(g_realDefWindowProcW)(window, message, wParam, lParam);
}

const DetourEntry kEntries[] = {
    {&g_realTranslateMessage, reinterpret_cast<void*>(&DetourTranslateMessage)},
    {&g_realDispatchMessageW, reinterpret_cast<void*>(&DetourDispatchMessageW)},
    {&g_realDispatchMessageA, reinterpret_cast<void*>(&DetourDispatchMessageA)},
    {&g_realSendMessageW, reinterpret_cast<void*>(&DetourSendMessageW)},
    {&g_realSendMessageA, reinterpret_cast<void*>(&DetourSendMessageA)},
    {&g_realDefWindowProcA, reinterpret_cast<void*>(&DetourDefWindowProcA)},
    {&g_realDefWindowProcW, reinterpret_cast<void*>(&DetourDefWindowProcW)},
};

}  // namespace

bool HookMsgRel::hook()
{
    return Install(kEntries, 7);
}

bool HookMsgRel::unhook()
{
    if (!installed_)
        return false;
    return Uninstall(kEntries, 7);
}
