#include "overlay/xos_script_manager.h"

using KW::System::Threading::Sync::ScopedLock;

void XOSScriptManager::SetScriptText(const std::wstring& text)
{
    ScopedLock lock(this);
    scriptText_ = text;
}

bool XOSScriptManager::CallFunction(const wchar_t* name)
{
    ScopedLock lock(this);
    calls_.push_back(name ? name : L"");
    return false;
}

bool XOSScriptManager::CallFunctionInt(const wchar_t* name, int value)
{
    ScopedLock lock(this);
    calls_.push_back(std::wstring(name ? name : L"") + L":" + std::to_wstring(value));
    return false;
}

std::vector<std::wstring> XOSScriptManager::Calls()
{
    ScopedLock lock(this);
    return calls_;
}
