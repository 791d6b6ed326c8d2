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
}  // namespace

std::wstring WebSettingsKey()
{
    return std::wstring(ProgramFolders::kInstallKey) + L"\\Web";
}

std::string GetScramblerKey()
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.SetKey(WebSettingsKey().c_str(), false)) {
        std::wstring key = reg.ReadString(kScramblerKeyValue, L"");
        if (IsUsableKey(key))
            return std::string(key.begin(), key.end());
    }
    return kDefaultScramblerKey;
}

}  // namespace OvMMPlayer::Web
