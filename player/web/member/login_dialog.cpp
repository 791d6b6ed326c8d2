#include "player/web/member/login_dialog.h"

#include <shellapi.h>

#include "framework/text/ui_text.h"
#include "framework/ui/dialog_template.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/web/member/login_flow.h"
#include "player/web/member/saved_login.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer::Web {

namespace {

bool ReadEdit(HWND dialog, int id, std::wstring& text)
{
    HWND edit = ::GetDlgItem(dialog, id);
    if (!edit)
        return false;
    text.assign(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return true;
}

}  // namespace

INT_PTR CLoginDialog::DoModal(HWND parent)
{
    DialogTemplate t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 200, 96, L"Login");
    t.AddItem(SS_LEFT, 7, 10, 50, 10, kLoginIdLabel, 0x0082, L"ID");
    t.AddItem(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 8, 133, 13, kLoginIdEdit, 0x0081, L"");
    t.AddItem(SS_LEFT, 7, 28, 50, 10, kLoginPasswordLabel, 0x0082, L"Password");
    t.AddItem(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 60, 26, 133, 13, kLoginPasswordEdit, 0x0081, L"");
    t.AddItem(BS_AUTOCHECKBOX | WS_TABSTOP, 60, 45, 133, 10, kLoginRememberCheck, 0x0080, L"Remember me");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 7, 73, 56, 16, kLoginJoinButton, 0x0080, L"Join");
    t.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 75, 73, 56, 16, IDOK, 0x0080, L"OK");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 137, 73, 56, 16, IDCANCEL, 0x0080, L"Cancel");
    return t.DoModal(parent, Proc, reinterpret_cast<LPARAM>(this));
}

void CLoginDialog::OnInitDialog(HWND dialog)
{
    SetUiText(dialog, 0, L"//login_dialog");
    SetUiText(dialog, kLoginIdLabel, L"//login_dialog/id");
    SetUiText(dialog, kLoginPasswordLabel, L"//login_dialog/password");
    SetUiText(dialog, kLoginRememberCheck, L"//login_dialog/save_password");
    SetUiText(dialog, kLoginJoinButton, L"//login_dialog/btn_join");
    SetUiText(dialog, IDOK, L"//common/ok");
    SetUiText(dialog, IDCANCEL, L"//common/cancel");
    ::SendDlgItemMessageW(dialog, kLoginIdEdit, EM_LIMITTEXT, kLoginFieldLimit, 0);
    ::SendDlgItemMessageW(dialog, kLoginPasswordEdit, EM_LIMITTEXT, kLoginFieldLimit, 0);
    Option::PageGeneral* page = Option::GetCurrentGeneralPage();
    auto* remembered = page ? static_cast<Option::ValueBool*>(page->GetValue(Option::PageGeneral::kSxs)) : nullptr;
    if (remembered && remembered->Get()) {
        ::SetDlgItemTextW(dialog, kLoginIdEdit, GetSavedLoginId().c_str());
        ::SetDlgItemTextW(dialog, kLoginPasswordEdit, GetSavedLoginPassword().c_str());
    }
    ::CheckDlgButton(dialog, kLoginRememberCheck, remembered && remembered->Get() ? BST_CHECKED : BST_UNCHECKED);
}

void CLoginDialog::OnOK(HWND dialog)
{
    if (!ReadEdit(dialog, kLoginIdEdit, m_id) || !ReadEdit(dialog, kLoginPasswordEdit, m_password))
        return;
    m_remember = ::IsDlgButtonChecked(dialog, kLoginRememberCheck) == BST_CHECKED;
    std::wstring message;
    switch (SubmitLogin(m_id, m_password, m_remember, message)) {
    case LoginStep::Done: ::EndDialog(dialog, IDOK); break;
    case LoginStep::FocusId: ::SetFocus(::GetDlgItem(dialog, kLoginIdEdit)); break;
    case LoginStep::FocusPassword: ::SetFocus(::GetDlgItem(dialog, kLoginPasswordEdit)); break;
    case LoginStep::Refused:
        if (showError)
            showError(message);
        break;
    case LoginStep::Stopped: break;
    }
}

void CLoginDialog::OnRememberClicked(HWND dialog)
{
    if (::IsDlgButtonChecked(dialog, kLoginRememberCheck) == BST_CHECKED) {
        if (showResult)
            showResult(1);
    } else {
        ForgetStoredLogin();
    }
}

INT_PTR CALLBACK CLoginDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CLoginDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<CLoginDialog*>(lParam)->OnInitDialog(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || !self)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: self->OnOK(dialog); return TRUE;
    case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
    case kLoginJoinButton:
        if (const std::wstring page = JoinPage(); !page.empty())
            ::ShellExecuteW(dialog, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return TRUE;
    case kLoginRememberCheck:
        if (HIWORD(wParam) == BN_CLICKED)
            self->OnRememberClicked(dialog);
        return TRUE;
    }
    return FALSE;
}

}  // namespace OvMMPlayer::Web
