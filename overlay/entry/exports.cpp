// Exports of the overlay: the data block hand-over and the two global hooks.
#include "framework/system/overlay_block.h"
#include "overlay/client/hook_client.h"
#include "overlay/entry/shared_block.h"

extern "C" int WINAPI Initialize(const KW::OverlayDataBlock* block)
{
    return StoreSharedBlock(block) ? 1 : 0;
}

extern "C" LRESULT CALLBACK MouseProc(int code, WPARAM wp, LPARAM lp)
{
    return CallNextHookEx(nullptr, code, wp, lp);
}

extern "C" LRESULT CALLBACK WndProcRet(int code, WPARAM wp, LPARAM lp)
{
    auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    HookClient* client = TheHookClient();
    if (code >= 0 && ret && client && ret->message == WM_SETCURSOR) {
        MSG record = {ret->hwnd, WM_SETCURSOR, ret->wParam, ret->lParam, 0, {}};
        client->OnWindowMessage(record);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
