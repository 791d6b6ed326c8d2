#include "player/web/member/saved_login.h"

#include <mutex>

#include "player/settings/pages/page_general.h"
#include "player/settings/pages/protected_text.h"
#include "player/web/yar_crypto.h"

namespace OvMMPlayer::Web {

namespace {

struct RunLogin {
    std::mutex lock;
    std::wstring id;        // scrambled
    std::wstring password;  // protected
};

RunLogin& GetRunLogin()
{
    static RunLogin login;
    return login;
}

Option::PageGeneral& GeneralPage()
{
    Option::PageGeneral* page = Option::GetCurrentGeneralPage();
    if (!page)
        throw SavedLoginUnavailable();
    return *page;
}

}  // namespace

void KeepLoginForThisRun(const std::wstring& id, const std::wstring& password)
{
    RunLogin& run = GetRunLogin();
    std::lock_guard guard(run.lock);
    run.id = YarEncrypt(id);
    run.password = Option::ProtectText(password);
}

void ForgetLoginForThisRun()
{
    RunLogin& run = GetRunLogin();
    std::lock_guard guard(run.lock);
    run.id.clear();
    run.password.clear();
}

std::wstring GetSavedLoginId()
{
    std::wstring id, password;
    if (GeneralPage().GetSavedLogin(id, password))
        return id;
    RunLogin& run = GetRunLogin();
    std::lock_guard guard(run.lock);
    return run.id.empty() ? std::wstring() : YarDecrypt(run.id);
}

std::wstring GetSavedLoginPassword()
{
    std::wstring id, password;
    if (GeneralPage().GetSavedLogin(id, password))
        return password;
    RunLogin& run = GetRunLogin();
    std::lock_guard guard(run.lock);
    if (run.password.empty() || !Option::UnprotectText(run.password, password))
        return {};
    return password;
}

}  // namespace OvMMPlayer::Web
