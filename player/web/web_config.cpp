#include "player/web/web_config.h"

#include "framework/system/folders.h"
#include "framework/system/registry.h"

namespace OvMMPlayer::Web {

namespace {
bool IsUsableKey(const std::wstring& key)
{
    if (key.size() != 20)
        return false;
    for (wchar_t c : key)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

std::wstring ReadSetting(const wchar_t* name)
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.SetKey(WebSettingsKey().c_str(), false))
        return {};
    return reg.ReadString(name, L"");
}

std::wstring ReadHost(const wchar_t* name)
{
    std::wstring host = ReadSetting(name);
    while (!host.empty() && (host.back() == L'/' || host.back() == L' '))
        host.pop_back();
    return host;
}
}  // namespace

std::wstring WebSettingsKey()
{
    return std::wstring(ProgramFolders::kInstallKey) + L"\\Web";
}

std::string GetScramblerKey()
{
    std::wstring key = ReadSetting(kScramblerKeyValue);
    if (IsUsableKey(key))
        return std::string(key.begin(), key.end());
    return kDefaultScramblerKey;
}

std::wstring GetWebHost()
{
    return ReadHost(kWebHostValue);
}

std::wstring GetUpdateHost()
{
    return ReadHost(kUpdateHostValue);
}

}  // namespace OvMMPlayer::Web
