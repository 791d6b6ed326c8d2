// The overlay's script host as the hook client owns it. Stand-in until the
// skin script host exists: it keeps the script text and records the calls
// that widgets make, so that they reach one place; no script runs.
#pragma once

#include "framework/threading/sync.h"

#include <string>
#include <vector>

class XOSScriptManager : public KW::System::Threading::Sync::CriticalSection {
public:
    bool Initialize() { return true; }
    void SetScriptText(const std::wstring& text);
    bool RunScript() { return false; }
    void RunSkinScript() {}
    // False: there is no script function to call yet.
    bool CallFunction(const wchar_t* name);
    bool CallFunctionInt(const wchar_t* name, int value);

    // The names called so far, with ":value" for the integer form.
    std::vector<std::wstring> Calls();

private:
    std::wstring scriptText_;
    std::vector<std::wstring> calls_;
};
