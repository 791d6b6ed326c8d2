#pragma once
// The member login dialog: id, password, "Remember me" and "Join".
#include <windows.h>

#include <functional>
#include <string>

namespace OvMMPlayer::Web {

inline constexpr int kLoginDialogId = 197;
inline constexpr int kLoginIdEdit = 1573;
inline constexpr int kLoginPasswordEdit = 1574;
inline constexpr int kLoginRememberCheck = 1636;
inline constexpr int kLoginIdLabel = 1637;
inline constexpr int kLoginPasswordLabel = 1638;
inline constexpr int kLoginJoinButton = 3;
inline constexpr int kLoginFieldLimit = 64;

class CLoginDialog {
public:
    // The result-message box of the program: showError for texts of the web
    // service (class 0x80000000), showResult for result message 1.
    std::function<void(const std::wstring&)> showError;
    std::function<void(int)> showResult;

    // IDOK when the login succeeded.
    INT_PTR DoModal(HWND parent);

    std::wstring m_id;
    std::wstring m_password;
    bool m_remember = false;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void OnOK(HWND dialog);
    void OnRememberClicked(HWND dialog);
};

}  // namespace OvMMPlayer::Web
