/*
 * Runs the skin's Squirrel script and calls its global functions by name. The entry points take
 * m_lock and count themselves through Depth while script code runs; script errors arrive as
 * SquirrelError exceptions and end here as false, an empty string, 0 or a message. Once Initialize
 * has noted its thread, CallFunction, CallFunctionInt and RunSkinScript from another thread go
 * into m_posted, and a window message brings them back through RunPostedCall. RunSkinScript
 * rebuilds the VM, so the natives have to be registered again before the text runs.
 */
#include "player/ui/script/script_manager.h"

#include <atomic>

#include "platform/mfcwin/winapp.h"
#include "platform/sqplus/sqplus.h"
#include "player/ui/script/script_classes.h"

using KW::System::Threading::Sync::ScopedLock;
using SqPlus::SquirrelError;
using SqPlus::SquirrelVM;
using SqPlus::ToNarrow;
using SqPlus::ToWide;

namespace {

constexpr const char* kSourceName = "console_buffer";
constexpr UINT kRunPostedCall = WM_APP + 0x114;
constexpr const wchar_t* kHostClass = L"VazScriptHostWindow";

std::atomic<ScriptMessageBox> g_box{nullptr};


SQInteger AlertNative(HSQUIRRELVM vm)
{
    const SQChar* text = nullptr;
    // The function is registered without a parameter check, so it tests count and type itself; the
    // count includes this.
    if (sq_gettop(vm) < 2 || sq_gettype(vm, 2) != OT_STRING || SQ_FAILED(sq_getstring(vm, 2, &text)))
        return sq_throwerror(vm, "Incorrect function argument");
    ShowScriptMessage(ToWide(text).c_str());
    return 0;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunPostedCall) {
        // Null until CreateHostWindow has stored the pointer and after the destructor has cleared
        // it; the message is then dropped.
        if (auto* manager = reinterpret_cast<ScriptManager*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
            manager->RunPostedCall();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateHostWindow(ScriptManager* manager)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, kHostClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (window)
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(manager));
    return window;
}

}  // namespace

void SetScriptMessageBox(ScriptMessageBox box)
{
    g_box.store(box);
}

void ShowScriptMessage(const wchar_t* text)
{
    // One load serves both test and call, so a change in between cannot lead to a call through
    // null.
    if (ScriptMessageBox box = g_box.load())
        box(text);
    else
        AfxMessageBox(text, MB_OK);
}

// Counts the script runs in progress, so that a new skin's VM never replaces
// the one a script is running in.
class ScriptManager::Depth {
public:
    explicit Depth(ScriptManager& m) : m_(m) { ++m_.m_depth; }
    ~Depth() { --m_.m_depth; }

private:
    ScriptManager& m_;
};

ScriptManager::ScriptManager()
{
    ScopedLock guard(m_lock);
    StartVm();
}

ScriptManager::~ScriptManager()
{
    ScopedLock guard(m_lock);
    // The pointer is cleared first, so that a message during destruction does not reach this
    // object.
    if (m_window) {
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        ::DestroyWindow(m_window);
    }
    SquirrelVM::Shutdown();
}

void ScriptManager::StartVm()
{
    SquirrelVM::Init(1024, SquirrelVM::kBlob | SquirrelVM::kMath | SquirrelVM::kString);
}

bool ScriptManager::Initialize()
{
    ScopedLock guard(m_lock);
    // Until this is set, OffUiThread is false for every thread.
    m_uiThread = ::GetCurrentThreadId();
    // Posted messages go to the thread that made the window, so it must be created here, and just
    // once.
    if (!m_window)
        m_window = CreateHostWindow(this);
    return RegisterNatives(true);
}

bool ScriptManager::RegisterNatives(bool showErrors)
{
    try {
        size_t count = 0;
        const ScriptClassTable* tables = GetScriptClassTables(&count);
        for (size_t i = 0; i < count; ++i)
            SquirrelVM::CreateClass(tables[i].name, tables[i].rows, tables[i].count);
        SquirrelVM::CreateFunction("alert", AlertNative, 0, nullptr);
        return true;
    } catch (const SquirrelError& e) {
        if (showErrors)
            ShowScriptMessage((L"Squirrel Script Error: " + ToWide(e.desc.c_str())).c_str());
        return false;
    }
}

bool ScriptManager::RunText(const std::wstring& text, bool showErrors)
{
    Depth depth(*this);
    try {
        SquirrelVM::RunScript(ToNarrow(text.c_str()), kSourceName);
        return true;
    } catch (const SquirrelError& e) {
        if (showErrors)
            ShowScriptMessage((L"Script Error: " + ToWide(e.desc.c_str())).c_str());
        return false;
    }
}

bool ScriptManager::RunScript()
{
    ScopedLock guard(m_lock);
    return RunText(m_scriptText, true);
}

void ScriptManager::RunSkinScript()
{
    if (OffUiThread()) {
        Post(L"", false, 0, true);
        return;
    }
    ScopedLock guard(m_lock);
    // Reached when a running script triggers a new skin: replacing the VM now would pull it from
    // under that script, so the work is posted for later.
    if (m_depth > 0) {
        Post(L"", false, 0, true);
        return;
    }
    StartVm();
    RegisterNatives(true);
    RunText(m_scriptText, true);
    // The result is ignored: a failing InitScript shows no message and leaves the script loaded.
    Call(L"InitScript", false, 0);
}

bool ScriptManager::RunScriptText(const wchar_t* text, bool showErrors)
{
    ScopedLock guard(m_lock);
    return RunText(text ? text : L"", showErrors);
}

bool ScriptManager::OffUiThread() const
{
    return m_uiThread && ::GetCurrentThreadId() != m_uiThread;
}

bool ScriptManager::Post(const wchar_t* name, bool withValue, int value, bool skinScript)
{
    if (!m_window)
        return false;
    // Held across push and post, so pop_back after a failed post removes this entry and not one
    // added by another thread. A true result means queued, not run.
    std::lock_guard<std::mutex> hold(m_postedLock);
    m_posted.push_back({name ? name : L"", withValue, value, skinScript});
    if (::PostMessageW(m_window, kRunPostedCall, 0, 0))
        return true;
    m_posted.pop_back();
    return false;
}

void ScriptManager::RunPostedCall()
{
    PostedCall call;
    {
        // Released before the call runs, since that call may itself post and one thread cannot
        // take a std::mutex twice.
        std::lock_guard<std::mutex> hold(m_postedLock);
        if (m_posted.empty())
            return;
        call = std::move(m_posted.front());
        m_posted.pop_front();
    }
    if (call.skinScript)
        RunSkinScript();
    else if (call.withValue)
        CallFunctionInt(call.name.c_str(), call.value);
    else
        CallFunction(call.name.c_str());
}

bool ScriptManager::Call(const wchar_t* name, bool withValue, int value)
{
    // Expects m_lock to be held. A script error gives false without a message.
    Depth depth(*this);
    try {
        const std::string narrow = ToNarrow(name);
        if (withValue)
            SqPlus::CallGlobal(narrow.c_str(), {value});
        else
            SqPlus::CallGlobal(narrow.c_str());
        return true;
    } catch (const SquirrelError&) {
        return false;
    }
}

bool ScriptManager::CallFunction(const wchar_t* name)
{
    if (OffUiThread())
        return Post(name, false, 0, false);
    ScopedLock guard(m_lock);
    return Call(name, false, 0);
}

bool ScriptManager::CallFunctionInt(const wchar_t* name, int value)
{
    if (OffUiThread())
        return Post(name, true, value, false);
    ScopedLock guard(m_lock);
    return Call(name, true, value);
}

std::wstring ScriptManager::CallFunctionString(const wchar_t* name)
{
    ScopedLock guard(m_lock);
    Depth depth(*this);
    try {
        return ToWide(SqPlus::CallGlobalString(ToNarrow(name).c_str()).c_str());
    } catch (const SquirrelError&) {
        return {};
    }
}

int ScriptManager::EvaluateExpression(const wchar_t* expression)
{
    ScopedLock guard(m_lock);
    // Wraps the text in a function, so 2+3 becomes a _cal that returns 2+3. Each evaluation
    // defines _cal anew, and a syntax error ends in 0 without a message.
    if (!RunText(L"function _cal() { return " + std::wstring(expression ? expression : L"") + L";}", false))
        return 0;
    // RunText's own count has ended by now, so the call needs another.
    Depth depth(*this);
    try {
        return static_cast<int>(SqPlus::CallGlobalInt("_cal"));
    } catch (const SquirrelError&) {
        return 0;
    }
}

int EvaluateScriptExpression(const wchar_t* expression)
{
    return Singleton<ScriptManager>::Instance()->EvaluateExpression(expression);
}
