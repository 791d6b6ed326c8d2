// The overlay's terms, asked before every start until the user ticks
// "Don't remind" and agrees ("checked_agreement" in VazPlayer.ini).
#pragma once

#include <windows.h>

#include <string>

namespace OvMMPlayer::Web {

inline constexpr int kAgreementDialogId = 251;
inline constexpr int kAgreementTextEdit = 1573;
inline constexpr int kAgreementDontRemind = 1729;
inline constexpr int kAgreementHelp = 1699;

class CRVAgreementDialog {
public:
    // IDOK at once, without a window, when the user asked not to be reminded;
    // IDCANCEL when "Don't Agree" or the window was closed.
    INT_PTR DoModal(HWND parent);

    static bool IsAgreementChecked();
    // Agree: with the box ticked the INI remembers it.
    static void Agree(bool dontRemind);
    // Every line break as CR LF.
    static std::wstring NormalizeLineBreaks(const std::wstring& text);

    std::wstring m_text;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
};

}  // namespace OvMMPlayer::Web
