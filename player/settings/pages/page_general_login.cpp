// The saved web login of the General page.
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/protected_text.h"
#include "player/settings/values.h"
#include "player/web/yar_crypto.h"

namespace OvMMPlayer::Option {

void PageGeneral::SetSavedLogin(const std::wstring& id, const std::wstring& password, bool remember)
{
    auto* sxi = static_cast<ValueString*>(GetValue(kSxi));
    auto* sxp = static_cast<ValueString*>(GetValue(kSxp));
    auto* sxs = static_cast<ValueBool*>(GetValue(kSxs));
    if (!sxi || !sxp || !sxs)
        return;
    sxi->FromString(remember ? YarEncrypt(id).c_str() : L"");
    sxp->FromString(remember ? ProtectText(password).c_str() : L"");
    sxs->Set(remember);
    CommitValue(sxi);
    CommitValue(sxp);
    CommitValue(sxs);
}

bool PageGeneral::GetSavedLogin(std::wstring& id, std::wstring& password)
{
    auto* sxi = static_cast<ValueString*>(GetValue(kSxi));
    auto* sxp = static_cast<ValueString*>(GetValue(kSxp));
    auto* sxs = static_cast<ValueBool*>(GetValue(kSxs));
    if (!sxi || !sxp || !sxs || !sxs->Get())
        return false;
    id = YarDecrypt(std::wstring(sxi->Get()));
    const std::wstring stored(sxp->Get());
    if (UnprotectText(stored, password))
        return true;
    // An older installation kept the password scrambled; protect it now.
    password = YarDecrypt(stored);
    if (password.empty())
        return false;
    const std::wstring protectedText = ProtectText(password);
    if (!protectedText.empty()) {
        sxp->FromString(protectedText.c_str());
        CommitValue(sxp);
    }
    return true;
}

}  // namespace OvMMPlayer::Option
