#pragma once
// The two dialogs of an update: the history with the question, and the
// installer's download with its progress.
#include <windows.h>

#include <atomic>
#include <string>

namespace OvMMPlayer::Web {

inline constexpr int kUpdateDialogId = 258;
inline constexpr int kHistoryEditId = 1573;
inline constexpr int kQuestionId = 1738;
inline constexpr int kDownloadDialogId = 211;
inline constexpr int kDownloadProgressId = 1660;
inline constexpr UINT kMsgDownloadDone = 0x8B38;

class CUpdateDialog {
public:
    // IDOK for "Update".
    INT_PTR DoModal(HWND parent);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnInitDialog(HWND dialog);
};

// The history text, decoded from UTF-8; "Loading failed.." when none came.
std::wstring LoadUpdateHistory();

class CDownloadSetupDialog {
public:
    CDownloadSetupDialog(std::wstring url, std::wstring path) : m_url(std::move(url)), m_path(std::move(path)) {}
    // IDOK when the installer arrived.
    INT_PTR DoModal(HWND parent);

    void OnProgress(ULONG progress, ULONG progressMax, ULONG status);
    bool IsCancelled() const { return m_cancel; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Worker(void* self);

    std::wstring m_url;
    std::wstring m_path;
    HWND m_dialog = nullptr;
    HANDLE m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
};

}  // namespace OvMMPlayer::Web
