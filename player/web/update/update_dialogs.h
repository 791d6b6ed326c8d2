#pragma once
// The two dialogs of an update: the history with the question, and the
// installer's download with its progress.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

namespace OvMMPlayer::Web {

inline constexpr int kUpdateDialogId = 258;
inline constexpr int kHistoryEditId = 1573;
inline constexpr int kQuestionId = 1738;
inline constexpr int kDownloadDialogId = 211;
inline constexpr int kDownloadProgressId = 1660;
inline constexpr UINT kMsgDownloadDone = 0x8B38;
inline constexpr UINT kMsgInstallerProgress = 0x8B39;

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
    CDownloadSetupDialog(std::wstring url, std::wstring path);
    // IDOK when the installer arrived.
    INT_PTR DoModal(HWND parent);

    // What the download worker shares with the dialog: the worker holds its
    // own reference, so a download that ends after the dialog is gone (a
    // cancel that times out) touches nothing of it.
    struct Download {
        std::wstring url;
        std::wstring path;
        std::atomic<HWND> dialog{nullptr};
        std::atomic<bool> cancel{false};
    };

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI Worker(void* download);
    void WaitForWorker();

    std::shared_ptr<Download> m_download;
    HANDLE m_worker = nullptr;
};

}  // namespace OvMMPlayer::Web
