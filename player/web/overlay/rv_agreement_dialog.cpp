#include "player/web/overlay/rv_agreement_dialog.h"

#include "framework/shell/shell_helpers.h"
#include "framework/system/folders.h"
#include "framework/text/ui_text.h"
#include "framework/ui/dialog_template.h"
#include "player/settings/language_lookup.h"
#include "player/settings/settings_file.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer::Web {

namespace {

constexpr int kLargeIconId = 128;

}  // namespace

bool CRVAgreementDialog::IsAgreementChecked()
{
    const std::wstring ini = OvMMPlayer::Option::GetIniFilePath();
    return ::GetPrivateProfileIntW(L"ravelo", L"checked_agreement", 0, ini.c_str()) != 0;
}

void CRVAgreementDialog::Agree(bool dontRemind)
{
    if (dontRemind)
        ::WritePrivateProfileStringW(L"ravelo", L"checked_agreement", L"1",
                                     OvMMPlayer::Option::GetIniFilePath().c_str());
}

std::wstring CRVAgreementDialog::NormalizeLineBreaks(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;  // the LF that follows makes the pair
        if (text[i] == L'\n')
            out += L"\r\n";
        else
            out += text[i];
    }
    return out;
}

INT_PTR CRVAgreementDialog::DoModal(HWND parent)
{
    DialogTemplate t(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 280, 200, L"Agreement");
    t.AddItem(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 266, 150,
              kAgreementTextEdit, 0x0081, L"");
    t.AddItem(BS_AUTOCHECKBOX | WS_TABSTOP, 7, 162, 150, 10, kAgreementDontRemind, 0x0080, L"Don't remind");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 7, 178, 60, 16, kAgreementHelp, 0x0080, L"Help");
    t.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 147, 178, 60, 16, IDOK, 0x0080, L"Agree");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 213, 178, 60, 16, IDCANCEL, 0x0080, L"Don't Agree");
    return t.DoModal(parent, Proc, reinterpret_cast<LPARAM>(this));
}

void CRVAgreementDialog::OnInitDialog(HWND dialog)
{
    if (IsAgreementChecked()) {
        ::EndDialog(dialog, IDOK);
        return;
    }
    if (HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kLargeIconId)))
        ::SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    m_text = NormalizeLineBreaks(Option::LookupText(L"//ravelo/agreement/text"));
    if (!m_text.empty())
        ::SetDlgItemTextW(dialog, kAgreementTextEdit, m_text.c_str());
    SetUiText(dialog, kAgreementDontRemind, L"//ravelo/agreement/check_dont_remind");
    SetUiText(dialog, kAgreementHelp, L"//ravelo/agreement/help");
    SetUiText(dialog, IDOK, L"//ravelo/agreement/agree");
    SetUiText(dialog, IDCANCEL, L"//ravelo/agreement/dont_agree");
}

INT_PTR CALLBACK CRVAgreementDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<CRVAgreementDialog*>(lParam)->OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            Agree(::IsDlgButtonChecked(dialog, kAgreementDontRemind) == BST_CHECKED);
            ::EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
        case kAgreementHelp: {
            OpenURL(OverlayHelpPage(L"agreement").c_str());
            return TRUE;
        }
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace OvMMPlayer::Web
