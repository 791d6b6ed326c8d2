#include "player/app/result_messages.h"

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"

int ShowResultMessage(int code, const wchar_t* text)
{
    // A full-screen player with a hidden cursor must still be answerable.
    if (CPlayView* view = GetPlayView())
        view->ShowMouseCursor(true);
    return ShowResultBox(code, text);
}
