#include "player/dialogs/settings/message_box.h"

#include <windows.h>

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    Handler() = std::move(handler);
}

int ShowMessageBox(int kind, const wchar_t* caption, const wchar_t* message)
{
    if (Handler())
        return Handler()(kind, caption ? caption : L"", message ? message : L"");
    return kind == 0 || kind == 1 ? IDOK : IDCANCEL;
}
