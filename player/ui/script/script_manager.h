#pragma once
// The player's one script host: one VM for the main skin's script, its
// native classes and "alert", calls of the script's global functions by name
// and integer expressions. Scripts run on the user-interface thread only: a
// call from another thread is posted there, and the lock only guards
// re-entry. Every new main skin starts from a fresh VM.
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

#include "framework/threading/singleton.h"
#include "framework/threading/sync.h"

class ScriptManager {
public:
    ScriptManager();
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // Registers the classes and "alert"; the calling thread becomes the one
    // scripts run on.
    bool Initialize();
    bool RunScript();
    // A fresh VM, the held script, then "InitScript".
    void RunSkinScript();
    bool CallFunction(const wchar_t* name);
    bool CallFunctionInt(const wchar_t* name, int value);
    std::wstring CallFunctionString(const wchar_t* name);
    bool RunScriptText(const wchar_t* text, bool showErrors);
    int EvaluateExpression(const wchar_t* expression);

    void SetScriptText(const wchar_t* text) { m_scriptText = text ? text : L""; }
    const std::wstring& GetScriptText() const { return m_scriptText; }

    // Runs the oldest call posted from another thread; the host window does it.
    void RunPostedCall();

private:
    class Depth;
    // Held here: the host's message carries nothing, since any process may post to it.
    struct PostedCall {
        std::wstring name;
        bool withValue;
        int value;
        bool skinScript;
    };
    void StartVm();
    bool RegisterNatives(bool showErrors);
    bool RunText(const std::wstring& text, bool showErrors);
    bool Call(const wchar_t* name, bool withValue, int value);
    bool OffUiThread() const;
    bool Post(const wchar_t* name, bool withValue, int value, bool skinScript);

    std::wstring m_scriptText;
    KW::System::Threading::Sync::CriticalSection m_lock;
    DWORD m_uiThread = 0;
    HWND m_window = nullptr;
    int m_depth = 0;
    std::mutex m_postedLock;
    std::deque<PostedCall> m_posted;
};

// The integer value of a script expression; 0 on any failure.
int EvaluateScriptExpression(const wchar_t* expression);

// Where the host's message boxes go ("alert", script errors); null restores
// the application's message box.
using ScriptMessageBox = void (*)(const wchar_t* text);
void SetScriptMessageBox(ScriptMessageBox box);
void ShowScriptMessage(const wchar_t* text);
