#include "overlay/script/xos_script_classes.h"

#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/script/xos_script_manager.h"
#include "overlay/skin/overlay_skin.h"
#include "platform/sqplus/sqplus.h"

#include <string>

namespace {

XOSScriptManager* g_manager = nullptr;

XOSScriptTarget* Application()
{
    return g_manager ? g_manager->ApplicationTarget() : nullptr;
}

XOSScriptTarget* Player()
{
    return g_manager ? g_manager->PlayerTarget() : nullptr;
}

SQInteger ReturnInt(HSQUIRRELVM vm, SQInteger value)
{
    sq_pushinteger(vm, value);
    return 1;
}

SQInteger ReturnBool(HSQUIRRELVM vm, bool value)
{
    sq_pushbool(vm, value ? SQTrue : SQFalse);
    return 1;
}

// The one string argument after this, or false.
bool StringArgument(HSQUIRRELVM vm, std::wstring* text)
{
    const SQChar* value = nullptr;
    if (sq_gettop(vm) != 2 || sq_gettype(vm, 2) != OT_STRING || SQ_FAILED(sq_getstring(vm, 2, &value)))
        return false;
    *text = SqPlus::ToWide(value);
    return true;
}

bool IntegerArgument(HSQUIRRELVM vm, SQInteger* value)
{
    return sq_gettop(vm) == 2 && sq_gettype(vm, 2) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(vm, 2, value));
}

SQInteger ApplicationTypeOf(HSQUIRRELVM vm)
{
    sq_pushstring(vm, "Application", -1);
    return 1;
}

SQInteger Zero(HSQUIRRELVM vm)
{
    return ReturnInt(vm, 0);
}

SQInteger False(HSQUIRRELVM vm)
{
    return ReturnBool(vm, false);
}

SQInteger Close(HSQUIRRELVM vm)
{
    if (XOSScriptTarget* target = Application())
        target->ScriptClose();
    return ReturnInt(vm, 0);
}

template <bool Show>
SQInteger ShowOrHide(HSQUIRRELVM vm, const char* error)
{
    std::wstring name;
    if (!StringArgument(vm, &name))
        return sq_throwerror(vm, error);
    ScopedTreeLock tree;
    D3DWindow* window = FindOverlayItem(name.c_str());
    if (window) {
        if (Show)
            window->Show();
        else
            window->Hide();
    }
    return ReturnBool(vm, window != nullptr);
}

SQInteger ShowWindow(HSQUIRRELVM vm) { return ShowOrHide<true>(vm, "Application.ShowWindow invalid parameter type"); }
SQInteger HideWindow(HSQUIRRELVM vm) { return ShowOrHide<false>(vm, "Application.HideWindow invalid parameter type"); }
SQInteger ShowButton(HSQUIRRELVM vm) { return ShowOrHide<true>(vm, "Application.ShowButton invalid parameter type"); }
SQInteger HideButton(HSQUIRRELVM vm) { return ShowOrHide<false>(vm, "Application.HideButton invalid parameter type"); }

SQInteger CheckButton(HSQUIRRELVM vm)
{
    std::wstring name;
    if (!StringArgument(vm, &name))
        return sq_throwerror(vm, "Application.CheckButton invalid parameter type");
    return ReturnBool(vm, true);
}

SQInteger UncheckButton(HSQUIRRELVM vm)
{
    std::wstring name;
    if (!StringArgument(vm, &name))
        return sq_throwerror(vm, "Application.UncheckButton invalid parameter type");
    return ReturnBool(vm, true);
}

SQInteger FullScreen(HSQUIRRELVM vm)
{
    if (sq_gettop(vm) != 2 || sq_gettype(vm, 2) != OT_BOOL)
        return sq_throwerror(vm, "Application.FullScreen invalid parameter type");
    return ReturnInt(vm, 0);
}

SQInteger PlayerTypeOf(HSQUIRRELVM vm)
{
    sq_pushstring(vm, "Player", -1);
    return 1;
}

template <int State>
SQInteger IsState(HSQUIRRELVM vm)
{
    XOSScriptTarget* target = Player();
    return ReturnBool(vm, target && target->ScriptPlayState() == State);
}

bool Send(const wchar_t* element)
{
    XOSScriptTarget* target = Player();
    return target && target->ScriptSend(element);
}

SQInteger Play(HSQUIRRELVM vm)
{
    Send(L"<play/>");
    return ReturnBool(vm, false);
}

template <const wchar_t* Element>
SQInteger SendElement(HSQUIRRELVM vm)
{
    return ReturnBool(vm, Send(Element));
}

constexpr wchar_t kStop[] = L"<stop/>";
constexpr wchar_t kPause[] = L"<pause/>";
constexpr wchar_t kResume[] = L"<resume/>";
constexpr wchar_t kForward[] = L"<forward/>";
constexpr wchar_t kBackward[] = L"<backward/>";

SQInteger Seek(HSQUIRRELVM vm)
{
    SQInteger value = 0;
    if (!IntegerArgument(vm, &value))
        return sq_throwerror(vm, "Player.Seek invalid parameter type");
    return ReturnBool(vm, Send((L"<seek value='" + std::to_wstring(value) + L"'/>").c_str()));
}

SQInteger SetVolume(HSQUIRRELVM vm)
{
    SQInteger value = 0;
    if (!IntegerArgument(vm, &value))
        return sq_throwerror(vm, "Player.SetVolume invalid parameter type");
    XOSScriptTarget* target = Player();
    return ReturnBool(vm, target && target->ScriptSetVolume(static_cast<int>(value)));
}

SQInteger Open(HSQUIRRELVM vm)
{
    if (XOSScriptTarget* target = Player())
        target->ScriptOpen();
    return ReturnInt(vm, 0);
}

SQInteger ShowConfigDialog(HSQUIRRELVM vm)
{
    if (XOSScriptTarget* target = Player())
        target->ScriptShowConfigDialog();
    return ReturnInt(vm, 0);
}

SQInteger Mute(HSQUIRRELVM vm)
{
    Send(L"<mute/>");
    return ReturnInt(vm, 0);
}

SQInteger ShowMainMenu(HSQUIRRELVM vm)
{
    XOSScriptTarget* target = Player();
    if (D3DWindow* title = FindOverlayItem(L"top_title"); title && target) {
        RECT r;
        title->GetWindowRect(&r);
        target->ScriptShowMainMenu(POINT{r.left, r.bottom + 2});
    }
    return ReturnInt(vm, 0);
}

SQInteger IsRavelo(HSQUIRRELVM vm)
{
    return ReturnBool(vm, true);
}

SQInteger Alert(HSQUIRRELVM vm)
{
    std::wstring text;
    if (!StringArgument(vm, &text))
        return sq_throwerror(vm, "Incorrect function argument");
    ShowScriptBox(text);
    return 0;
}

// Called on the class itself as well as on an instance or the root table,
// so `this` may be a class too.
constexpr const char* kStringMask = "t|x|ys";

const SqPlus::MethodRow kApplication[] = {
    {"_typeof", ApplicationTypeOf, 1, nullptr},
    {"IsZoomed", Zero, 0, nullptr},
    {"Minimize", Zero, 0, nullptr},
    {"Maximize", Zero, 0, nullptr},
    {"Restore", Zero, 0, nullptr},
    {"Close", Close, 0, nullptr},
    {"ShowWindow", ShowWindow, 2, kStringMask},
    {"HideWindow", HideWindow, 2, kStringMask},
    {"ShowButton", ShowButton, 2, kStringMask},
    {"HideButton", HideButton, 2, kStringMask},
    {"CheckButton", CheckButton, 2, kStringMask},
    {"UncheckButton", UncheckButton, 2, kStringMask},
    {"IsFullScreen", False, 0, nullptr},
    {"FullScreen", FullScreen, 2, "t|x|yb"},
};

const SqPlus::MethodRow kPlayer[] = {
    {"_typeof", PlayerTypeOf, 1, nullptr},
    {"IsStoped", IsState<4>, 0, nullptr},
    {"IsPaused", IsState<3>, 0, nullptr},
    {"IsPlaying", IsState<2>, 0, nullptr},
    {"Play", Play, 0, nullptr},
    {"Stop", SendElement<kStop>, 0, nullptr},
    {"Pause", SendElement<kPause>, 0, nullptr},
    {"Resume", SendElement<kResume>, 0, nullptr},
    {"Forward", SendElement<kForward>, 0, nullptr},
    {"Backward", SendElement<kBackward>, 0, nullptr},
    {"Seek", Seek, 2, "t|x|yn"},
    {"SetVolume", SetVolume, 2, "t|x|yn"},
    {"Open", Open, 0, nullptr},
    {"ShowPlayList", Zero, 0, nullptr},
    {"ShowControlBox", Zero, 0, nullptr},
    {"ShowConfigDialog", ShowConfigDialog, 0, nullptr},
    {"Mute", Mute, 0, nullptr},
    {"ShowMainMenu", ShowMainMenu, 0, nullptr},
    {"IsRavelo", IsRavelo, 0, nullptr},
};

}  // namespace

void SetScriptClassManager(XOSScriptManager* manager)
{
    g_manager = manager;
}

void RegisterScriptClasses()
{
    SqPlus::SquirrelVM::CreateClass("Application", kApplication, sizeof kApplication / sizeof kApplication[0]);
    SqPlus::SquirrelVM::CreateClass("Player", kPlayer, sizeof kPlayer / sizeof kPlayer[0]);
    SqPlus::SquirrelVM::CreateFunction("alert", Alert, 2, nullptr);
}
