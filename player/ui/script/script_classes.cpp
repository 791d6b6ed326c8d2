/*
 * Supplies the native functions behind the Squirrel classes Application and Player, as tables that
 * GetScriptClassTables hands out. A script's call goes through Plain or WithArgument, which look
 * up the binding object, turn a null one into a script error and pass it to a small lambda that
 * pushes the result. The _typeof rows skip that path, as they need no binding. The script's own
 * instance is not used to find the target, so separate instances act on the same binding.
 */
#include "player/ui/script/script_classes.h"

#include <string>

#include "player/ui/script/script_bindings.h"

namespace {

// The engine's masks: `this` a table, the argument of the row's type or an
// instance.
constexpr const char* kStringMask = "ts|xs";
// An instance passes this mask although a bool is wanted; Argument then refuses it, which gives
// the error that names the method.
constexpr const char* kBoolMask = "tb|xb";
// The n lets floats through as well, so 10.5 reaches Player.Seek and is turned away there by the
// exact check for an integer.
constexpr const char* kNumberMask = "tn|xn";

SQInteger Int(HSQUIRRELVM vm, SQInteger value)
{
    // Returning 1 tells the VM that the value on top of the stack is the result; 0 would give the
    // script null.
    sq_pushinteger(vm, value);
    return 1;
}

SQInteger Bool(HSQUIRRELVM vm, bool value)
{
    sq_pushbool(vm, value ? SQTrue : SQFalse);
    return 1;
}

// A method with an argument takes a table as `this`, whatever the engine's
// own check let through; the text is the engine's own for a wrong type.
bool TableReceiver(HSQUIRRELVM vm, std::string* error)
{
    if (sq_gettype(vm, 1) == OT_TABLE)
        return true;
    sq_push(vm, 1);
    // Pushes the type name above the copy of this, so two values have to be popped at the end. For
    // an Application instance it runs _typeof and yields Application.
    sq_typeof(vm, -1);
    const SQChar* name = nullptr;
    // The pointer belongs to the VM's string, so the text is copied into error before the pop
    // below.
    sq_getstring(vm, -1, &name);
    *error = std::string("parameter 0 has an invalid type '") + (name ? name : "") + "' ; expected: 'table'";
    sq_pop(vm, 2);
    return false;
}

// The one argument after `this` when it has exactly the type asked for.
template <SQObjectType Type>
bool Argument(HSQUIRRELVM vm)
{
    // The count includes this, so 2 means one argument. A float is not converted to an integer.
    return sq_gettop(vm) == 2 && sq_gettype(vm, 2) == Type;
}

template <class Binding>
Binding* BindingOf();

template <>
ScriptApplication* BindingOf<ScriptApplication>()
{
    return GetScriptApplication();
}

template <>
ScriptPlayer* BindingOf<ScriptPlayer>()
{
    return GetScriptPlayer();
}

template <class Binding>
const char* NullText();
template <>
const char* NullText<ScriptApplication>() { return "Application is null!!"; }
template <>
const char* NullText<ScriptPlayer>() { return "Player is null"; }

// A row without an argument: the wrapper's result as the row gives it.
template <class Binding, class Call>
SQInteger Plain(HSQUIRRELVM vm, Call call)
{
    // Looked up on each call and not kept, so a row follows whatever the getter returns at that
    // moment.
    Binding* binding = BindingOf<Binding>();
    if (!binding)
        return sq_throwerror(vm, NullText<Binding>());
    return call(vm, *binding);
}

// A row with one argument of the type; the error names the method.
template <class Binding, SQObjectType Type, class Call>
SQInteger WithArgument(HSQUIRRELVM vm, const char* invalid, Call call)
{
    // The order decides which error is seen: a wrong receiver hides a wrong argument, and both are
    // reported before a missing binding.
    std::string receiver;
    if (!TableReceiver(vm, &receiver))
        return sq_throwerror(vm, receiver.c_str());
    if (!Argument<Type>(vm))
        return sq_throwerror(vm, invalid);
    Binding* binding = BindingOf<Binding>();
    if (!binding)
        return sq_throwerror(vm, NullText<Binding>());
    return call(vm, *binding);
}

std::wstring StringAt2(HSQUIRRELVM vm)
{
    const SQChar* text = nullptr;
    sq_getstring(vm, 2, &text);
    return SqPlus::ToWide(text);
}

SQInteger IntegerAt2(HSQUIRRELVM vm)
{
    SQInteger value = 0;
    sq_getinteger(vm, 2, &value);
    return value;
}

using App = ScriptApplication;
using Play = ScriptPlayer;

// Pastes alias and method into the function's name, so App and Minimize give AppMinimize, as used
// in the rows. Body is one macro argument, so a comma in it must stand inside parentheses.
#define VAZ_PLAIN(Cls, Name, Body) \
    SQInteger Cls##Name(HSQUIRRELVM vm) { return Plain<Cls>(vm, [](HSQUIRRELVM vm, Cls& b) Body); }
// The label is passed apart because Cls is only the alias; with Navigate the literals join to
// Application.Navigate invalid parameter type. Body runs after id is read and can use it.
#define VAZ_STRING(Cls, Label, Name, Body)                                                             \
    SQInteger Cls##Name(HSQUIRRELVM vm)                                                                \
    {                                                                                                  \
        return WithArgument<Cls, OT_STRING>(vm, Label "." #Name " invalid parameter type",             \
                                            [](HSQUIRRELVM vm, Cls& b) { const std::wstring id = StringAt2(vm); Body }); \
    }

SQInteger AppTypeOf(HSQUIRRELVM vm)
{
    sq_pushstring(vm, "Application", -1);
    return 1;
}

// IsZoomed gives the integer 1 or 0, so a script that joins it to a string sees 1 rather than
// true. The ShowWindow and ShowButton rows below share one call; they do not use b, yet a null
// binding still stops them with an error.
VAZ_PLAIN(App, IsZoomed, { return Int(vm, b.IsZoomed() ? 1 : 0); })
VAZ_PLAIN(App, Minimize, { b.Minimize(); return Int(vm, 0); })
VAZ_PLAIN(App, Maximize, { b.Maximize(); return Int(vm, 0); })
VAZ_PLAIN(App, Restore, { b.Restore(); return Int(vm, 0); })
VAZ_PLAIN(App, Close, { b.Close(); return Int(vm, 0); })
VAZ_STRING(App, "Application", ShowWindow, { (void)b; return Bool(vm, ScriptApplication::ShowWidget(id.c_str())); })
VAZ_STRING(App, "Application", HideWindow, { (void)b; return Bool(vm, ScriptApplication::HideWidget(id.c_str())); })
VAZ_STRING(App, "Application", ShowButton, { (void)b; return Bool(vm, ScriptApplication::ShowWidget(id.c_str())); })
VAZ_STRING(App, "Application", HideButton, { (void)b; return Bool(vm, ScriptApplication::HideWidget(id.c_str())); })
VAZ_STRING(App, "Application", CheckButton, { (void)b; return Bool(vm, ScriptApplication::CheckWidget(id.c_str())); })
VAZ_STRING(App, "Application", UncheckButton,
           { (void)b; return Bool(vm, ScriptApplication::UncheckWidget(id.c_str())); })
VAZ_PLAIN(App, IsFullScreen, { return Bool(vm, b.IsFullScreen()); })
VAZ_STRING(App, "Application", Navigate, { (void)b; return Bool(vm, ScriptApplication::Navigate(id.c_str())); })

SQInteger AppFullScreen(HSQUIRRELVM vm)
{
    return WithArgument<App, OT_BOOL>(vm, "Application.FullScreen invalid parameter type", [](HSQUIRRELVM vm, App& b) {
        SQBool on = SQFalse;
        sq_getbool(vm, 2, &on);
        b.SetFullScreen(on != SQFalse);
        return Int(vm, 0);
    });
}

SQInteger PlayTypeOf(HSQUIRRELVM vm)
{
    sq_pushstring(vm, "Player", -1);
    return 1;
}

// Queries and transport commands push a bool, while rows that only issue a command push the
// integer 0.
VAZ_PLAIN(Play, IsStoped, { return Bool(vm, b.IsStopped()); })
VAZ_PLAIN(Play, IsPlaying, { return Bool(vm, b.IsPlaying()); })
VAZ_PLAIN(Play, IsPaused, { return Bool(vm, b.IsPaused()); })
VAZ_PLAIN(Play, Play, { return Bool(vm, b.Play()); })
VAZ_PLAIN(Play, Stop, { return Bool(vm, b.Stop()); })
VAZ_PLAIN(Play, Pause, { return Bool(vm, b.Pause()); })
VAZ_PLAIN(Play, Resume, { return Bool(vm, b.Resume()); })
VAZ_PLAIN(Play, Forward, { return Bool(vm, b.Forward()); })
VAZ_PLAIN(Play, Backward, { return Bool(vm, b.Backward()); })
VAZ_PLAIN(Play, Open, { b.Open(); return Int(vm, 0); })
VAZ_PLAIN(Play, ShowPlayList, { b.ShowPlayList(); return Int(vm, 0); })
VAZ_PLAIN(Play, ShowControlBox, { b.ShowControlBox(); return Int(vm, 0); })
VAZ_PLAIN(Play, ShowConfigDialog, { b.ShowConfigDialog(); return Int(vm, 0); })
VAZ_PLAIN(Play, Mute, { b.Mute(); return Int(vm, 0); })
VAZ_PLAIN(Play, Ravelo, { b.Ravelo(); return Int(vm, 0); })
VAZ_PLAIN(Play, ShowMainMenu, { b.ShowMainMenu(); return Int(vm, 0); })
VAZ_PLAIN(Play, StartAndStopOS, { b.StartAndStopOS(); return Int(vm, 0); })
VAZ_PLAIN(Play, IsRavelo, { return Bool(vm, b.IsRavelo()); })

SQInteger PlaySeek(HSQUIRRELVM vm)
{
    return WithArgument<Play, OT_INTEGER>(vm, "Player.Seek invalid parameter type", [](HSQUIRRELVM vm, Play& b) {
        return Bool(vm, b.Seek(static_cast<int>(IntegerAt2(vm))));
    });
}

SQInteger PlaySetVolume(HSQUIRRELVM vm)
{
    // The value is passed on unclamped: 150 reaches the binding's SetVolume as 150.
    return WithArgument<Play, OT_INTEGER>(vm, "Player.SetVolume invalid parameter type", [](HSQUIRRELVM vm, Play& b) {
        return Bool(vm, b.SetVolume(static_cast<int>(IntegerAt2(vm))));
    });
}

#undef VAZ_PLAIN
#undef VAZ_STRING

// A row holds the script name, the function, a parameter count that includes this, and the type
// mask. A count of 2 means exactly one argument; 0 turns the check off, and Plain then ignores
// extra arguments.
const SqPlus::MethodRow kApplicationRows[] = {
    {"_typeof", AppTypeOf, 1, nullptr},
    {"IsZoomed", AppIsZoomed, 0, nullptr},
    {"Minimize", AppMinimize, 0, nullptr},
    {"Maximize", AppMaximize, 0, nullptr},
    {"Restore", AppRestore, 0, nullptr},
    {"Close", AppClose, 0, nullptr},
    {"ShowWindow", AppShowWindow, 2, kStringMask},
    {"HideWindow", AppHideWindow, 2, kStringMask},
    {"ShowButton", AppShowButton, 2, kStringMask},
    {"HideButton", AppHideButton, 2, kStringMask},
    {"CheckButton", AppCheckButton, 2, kStringMask},
    {"UncheckButton", AppUncheckButton, 2, kStringMask},
    {"IsFullScreen", AppIsFullScreen, 0, nullptr},
    {"FullScreen", AppFullScreen, 2, kBoolMask},
    {"Navigate", AppNavigate, 2, kStringMask},
};

const SqPlus::MethodRow kPlayerRows[] = {
    {"_typeof", PlayTypeOf, 1, nullptr},
    {"IsStoped", PlayIsStoped, 0, nullptr},
    {"IsPlaying", PlayIsPlaying, 0, nullptr},
    {"IsPaused", PlayIsPaused, 0, nullptr},
    {"Play", PlayPlay, 0, nullptr},
    {"Stop", PlayStop, 0, nullptr},
    {"Pause", PlayPause, 0, nullptr},
    {"Resume", PlayResume, 0, nullptr},
    {"Forward", PlayForward, 0, nullptr},
    {"Backward", PlayBackward, 0, nullptr},
    {"Seek", PlaySeek, 2, kNumberMask},
    {"SetVolume", PlaySetVolume, 2, kNumberMask},
    {"Open", PlayOpen, 0, nullptr},
    {"ShowPlayList", PlayShowPlayList, 0, nullptr},
    {"ShowControlBox", PlayShowControlBox, 0, nullptr},
    {"ShowConfigDialog", PlayShowConfigDialog, 0, nullptr},
    {"Mute", PlayMute, 0, nullptr},
    {"Ravelo", PlayRavelo, 0, nullptr},
    {"ShowMainMenu", PlayShowMainMenu, 0, nullptr},
    {"StartAndStopOS", PlayStartAndStopOS, 0, nullptr},
    {"IsRavelo", PlayIsRavelo, 0, nullptr},
};

const ScriptClassTable kTables[] = {
    {"Application", kApplicationRows, sizeof(kApplicationRows) / sizeof(kApplicationRows[0])},
    {"Player", kPlayerRows, sizeof(kPlayerRows) / sizeof(kPlayerRows[0])},
};

}  // namespace

// Writes through count without a check, so it must not be null. The tables are static, stay valid
// for the whole run and are not the caller's to free.
const ScriptClassTable* GetScriptClassTables(size_t* count)
{
    *count = sizeof(kTables) / sizeof(kTables[0]);
    return kTables;
}
