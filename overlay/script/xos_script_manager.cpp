#include "overlay/script/xos_script_manager.h"

#include "overlay/client/hook_client.h"
#include "overlay/script/xos_script_classes.h"
#include "platform/sqplus/sqplus.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

void DefaultBox(const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), L"VazRavelo", MB_OK);
}

ScriptBoxFunction g_box = DefaultBox;

}  // namespace

void BindScriptBox(ScriptBoxFunction box)
{
    g_box = box ? box : DefaultBox;
}

void ShowScriptBox(const std::wstring& text)
{
    g_box(text);
}

XOSScriptManager* OverlayScriptManager()
{
    HookClient* client = TheHookClient();
    return client ? client->ScriptManager() : nullptr;
}

XOSScriptManager::XOSScriptManager()
{
    ScopedLock lock(this);
    SetScriptClassManager(this);
    // Skin scripts come with third-party archives: no file or system access.
    SqPlus::SquirrelVM::Init(1024, SqPlus::SquirrelVM::kBlob | SqPlus::SquirrelVM::kMath |
                                       SqPlus::SquirrelVM::kString);
}

XOSScriptManager::~XOSScriptManager()
{
    ScopedLock lock(this);
    SqPlus::SquirrelVM::Shutdown();
    SetScriptClassManager(nullptr);
}

bool XOSScriptManager::Initialize()
{
    ScopedLock lock(this);
    try {
        RegisterScriptClasses();
        return true;
    } catch (const SqPlus::SquirrelError& error) {
        lastError_ = error.desc;
        ShowScriptBox(L"Squirrel Script Error: " + SqPlus::ToWide(error.desc.c_str()));
        return false;
    }
}

void XOSScriptManager::SetScriptText(const std::wstring& text)
{
    ScopedLock lock(this);
    scriptText_ = text;
}

std::wstring XOSScriptManager::ScriptText()
{
    ScopedLock lock(this);
    return scriptText_;
}

bool XOSScriptManager::RunScript()
{
    ScopedLock lock(this);
    try {
        SqPlus::SquirrelVM::RunScript(SqPlus::ToNarrow(scriptText_.c_str()), "console_buffer");
        return true;
    } catch (const SqPlus::SquirrelError& error) {
        lastError_ = error.desc;
        return false;
    }
}

void XOSScriptManager::RunSkinScript()
{
    ScopedLock lock(this);
    RunScript();
    CallFunction(L"InitScript");
}

bool XOSScriptManager::Call(const wchar_t* name, const int* value)
{
    ScopedLock lock(this);
    if (!name)
        return false;
    try {
        if (value)
            SqPlus::CallGlobal(SqPlus::ToNarrow(name).c_str(), {*value});
        else
            SqPlus::CallGlobal(SqPlus::ToNarrow(name).c_str());
        return true;
    } catch (const SqPlus::SquirrelError& error) {
        lastError_ = error.desc;
        return false;
    }
}

bool XOSScriptManager::CallFunction(const wchar_t* name)
{
    return Call(name, nullptr);
}

bool XOSScriptManager::CallFunctionInt(const wchar_t* name, int value)
{
    return Call(name, &value);
}

void XOSScriptManager::SetTargets(XOSScriptTarget* application, XOSScriptTarget* player)
{
    ScopedLock lock(this);
    application_ = application;
    player_ = player;
}

std::string XOSScriptManager::LastError()
{
    ScopedLock lock(this);
    return lastError_;
}
