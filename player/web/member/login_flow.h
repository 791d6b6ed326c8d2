#pragma once
// What the login dialog's OK and its "Remember me" box do, apart from the
// controls.
#include <string>

namespace OvMMPlayer::Web {

enum class LoginStep {
    Done,           // logged in; the dialog ends with IDOK
    FocusId,        // empty id
    FocusPassword,  // empty password
    Refused,        // message holds the text to show; the dialog stays
    Stopped,        // no General page: nothing more to do
};

LoginStep SubmitLogin(const std::wstring& id, const std::wstring& password, bool remember, std::wstring& message);

// The box was unchecked: nothing stays stored.
void ForgetStoredLogin();

}  // namespace OvMMPlayer::Web
