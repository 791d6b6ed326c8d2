#include "player/web/member/login_flow.h"

#include "player/settings/pages/page_general.h"
#include "player/web/member/saved_login.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

namespace OvMMPlayer::Web {

LoginStep SubmitLogin(const std::wstring& id, const std::wstring& password, bool remember, std::wstring& message)
{
    if (id.empty())
        return LoginStep::FocusId;
    if (password.empty())
        return LoginStep::FocusPassword;
    std::wstring reply;
    if (!RequestLogin(id, password, reply, message))
        return LoginStep::Refused;
    WebResult result(reply, kResultPath);
    if (!result.IsOk()) {
        message = result.GetDescription();
        return LoginStep::Refused;
    }
    Option::PageGeneral* page = Option::GetCurrentGeneralPage();
    if (!page)
        return LoginStep::Stopped;
    page->SetSavedLogin(id, password, remember);
    if (remember)
        ForgetLoginForThisRun();
    else
        KeepLoginForThisRun(id, password);
    return LoginStep::Done;
}

void ForgetStoredLogin()
{
    if (Option::PageGeneral* page = Option::GetCurrentGeneralPage())
        page->SetSavedLogin(L"", L"", false);
}

}  // namespace OvMMPlayer::Web
