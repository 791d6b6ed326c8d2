// The overlay's script host: one script VM per process, the skin's script
// text, the classes "Application" and "Player" acting on the in-game player
// window, the function "alert", and calls of script functions by name.
// Every script error is caught here.
#pragma once

#include "framework/threading/sync.h"

#include <windows.h>

#include <string>

// What the script classes act on: the in-game player window.
class XOSScriptTarget {
public:
    virtual ~XOSScriptTarget() = default;
    // 0 unknown, 1 opening, 2 running, 3 paused, 4 stopped.
    virtual int ScriptPlayState() = 0;
    // Sends a command element to the player; false without a link.
    virtual bool ScriptSend(const std::wstring& element) = 0;
    virtual bool ScriptSetVolume(int value) = 0;
    virtual void ScriptOpen() = 0;
    virtual void ScriptShowConfigDialog() = 0;
    // The main menu opened at a point of the overlay.
    virtual void ScriptShowMainMenu(POINT at) = 0;
    virtual void ScriptClose() = 0;
};

class XOSScriptManager : public KW::System::Threading::Sync::CriticalSection {
public:
    XOSScriptManager();
    ~XOSScriptManager() override;

    // Registers the classes and "alert"; a script error is shown in a box.
    bool Initialize();
    void SetScriptText(const std::wstring& text);
    std::wstring ScriptText();
    // Compiles and runs the script text with the root table.
    bool RunScript();
    // RunScript, then "InitScript"; errors are swallowed.
    void RunSkinScript();
    bool CallFunction(const wchar_t* name);
    bool CallFunctionInt(const wchar_t* name, int value);

    void SetTargets(XOSScriptTarget* application, XOSScriptTarget* player);
    XOSScriptTarget* ApplicationTarget() const { return application_; }
    XOSScriptTarget* PlayerTarget() const { return player_; }
    // The last script error caught, for checks.
    std::string LastError();

private:
    bool Call(const wchar_t* name, const int* value);

    std::wstring scriptText_;
    XOSScriptTarget* volatile application_ = nullptr;
    XOSScriptTarget* volatile player_ = nullptr;
    std::string lastError_;
};

// The process's manager, owned by the hook client; null without one.
XOSScriptManager* OverlayScriptManager();
// Where "alert" and Initialize's error box go; a test binds its own.
using ScriptBoxFunction = void (*)(const std::wstring& text);
void BindScriptBox(ScriptBoxFunction box);
