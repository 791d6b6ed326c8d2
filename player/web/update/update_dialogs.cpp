/*
 * Shows the two modal dialogs of an update: the question with the history, and a download that
 * runs on a worker thread. Dialog, worker and bind callback share one Download object through
 * shared pointers. The dialog asks for an end through its cancel flag, which the callback reads on
 * each progress report. In the other direction, progress and result are posted to the window
 * stored there, and a null window means that nobody listens any more.
 */
#include "player/web/update/update_dialogs.h"

#include <commctrl.h>
#include <urlmon.h>
#include <wininet.h>

#include "framework/text/ui_text.h"
#include "framework/ui/dialog_template.h"
#include "platform/atl/atlconv.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer::Web {

namespace {

constexpr DWORD kDialogStyle = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Forwards the download's progress to the dialog's window; nothing else is
// wanted. Posted, never sent: the dialog's thread may be waiting for this one.
class BindStatusCallback : public IBindStatusCallback {
public:
    explicit BindStatusCallback(std::shared_ptr<CDownloadSetupDialog::Download> download)
        : m_download(std::move(download))
    {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (riid == IID_IUnknown || riid == IID_IBindStatusCallback) {
            *out = static_cast<IBindStatusCallback*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local, because m_refs is gone once the object has deleted itself.
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP OnLowResource(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG status, LPCWSTR) override
    {
        // Returning E_ABORT makes URLDownloadToFileW give up. The flag is seen only when progress
        // is reported, so a silent host can delay a cancel.
        if (m_download->cancel)
            return E_ABORT;
        // Other states, such as connecting, carry no byte counts for the bar.
        if (status == BINDSTATUS_DOWNLOADINGDATA)
            if (HWND dialog = m_download->dialog.load())
                ::PostMessageW(dialog, kMsgInstallerProgress, progress, progressMax);
        return S_OK;
    }
    STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
    STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

private:
    std::shared_ptr<CDownloadSetupDialog::Download> m_download;
    // Starts at one for the reference of its creator, which Worker releases after the download.
    std::atomic<ULONG> m_refs{1};
};

}  // namespace

std::wstring LoadUpdateHistory()
{
    std::string bytes;
    // The outcome is not asked for: when no bytes came, the text stays empty and the message below
    // takes its place.
    RequestUpdateHistory(bytes, nullptr);
    std::wstring text = vaz_conv::ToWide(bytes.data(), static_cast<int>(bytes.size()), CP_UTF8);
    return text.empty() ? L"Loading failed.." : text;
}

INT_PTR CUpdateDialog::DoModal(HWND parent)
{
    DialogTemplate t(kDialogStyle, 0, 280, 200, L"Update");
    t.AddItem(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 7, 7, 266, 140, kHistoryEditId,
              0x0081, L"");
    t.AddItem(SS_LEFT, 7, 152, 266, 20, kQuestionId, 0x0082, L"A newer version is available. Update now?");
    t.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 139, 177, 64, 16, IDOK, 0x0080, L"Update");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 209, 177, 64, 16, IDCANCEL, 0x0080, L"Cancel");
    return t.DoModal(parent, Proc, 0);
}

void CUpdateDialog::OnInitDialog(HWND dialog)
{
    if (HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)))
        ::SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SetUiText(dialog, kQuestionId, L"//update/update_program");
    SetUiText(dialog, IDOK, L"//update/ok");
    SetUiText(dialog, IDCANCEL, L"//update/cancel");
    ::SetDlgItemTextW(dialog, kHistoryEditId, LoadUpdateHistory().c_str());
}

INT_PTR CALLBACK CUpdateDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog);
        return TRUE;
    }
    // The title bar's close button and Escape arrive as IDCANCEL too, through the dialog manager.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

CDownloadSetupDialog::CDownloadSetupDialog(std::wstring url, std::wstring path)
    : m_download(std::make_shared<Download>())
{
    m_download->url = std::move(url);
    m_download->path = std::move(path);
}

INT_PTR CDownloadSetupDialog::DoModal(HWND parent)
{
    DialogTemplate t(kDialogStyle, 0, 220, 40, L"Update");
    t.AddItem(WS_BORDER, 7, 12, 206, 14, kDownloadProgressId, PROGRESS_CLASSW, L"");
    // Proc receives this pointer with WM_INITDIALOG. It stays valid because the call returns only
    // after the dialog has ended.
    return t.DoModal(parent, Proc, reinterpret_cast<LPARAM>(this));
}

// Runs on its own thread and uses only the Download, never the dialog object, which may be gone
// before a slow download ends.
DWORD WINAPI CDownloadSetupDialog::Worker(void* param)
{
    // The worker's own reference, handed over by the dialog.
    std::shared_ptr<Download> download(std::move(*static_cast<std::shared_ptr<Download>*>(param)));
    // Only the emptied heap holder goes here; the local pointer keeps the Download alive.
    delete static_cast<std::shared_ptr<Download>*>(param);
    ::CoInitialize(nullptr);
    auto* callback = new BindStatusCallback(download);
    // Blocks until the file is complete, the transfer fails or the callback aborts it. The cache
    // entry is deleted afterwards, so a later download of the same address is not served from it.
    const HRESULT hr = ::URLDownloadToFileW(nullptr, download->url.c_str(), download->path.c_str(), 0, callback);
    callback->Release();
    ::DeleteUrlCacheEntryW(download->url.c_str());
    ::CoUninitialize();
    if (HWND dialog = download->dialog.load())
        ::PostMessageW(dialog, kMsgDownloadDone, SUCCEEDED(hr) ? 1 : 0, 0);
    return 0;
}

// Waits three seconds at most, then closes the handle, which does not end a thread that is still
// running. The handle is cleared, so a second call returns at once.
void CDownloadSetupDialog::WaitForWorker()
{
    if (!m_worker)
        return;
    ::WaitForSingleObject(m_worker, 3000);
    ::CloseHandle(m_worker);
    m_worker = nullptr;
}

INT_PTR CALLBACK CDownloadSetupDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for the messages that arrive before WM_INITDIALOG has stored the pointer.
    auto* self = reinterpret_cast<CDownloadSetupDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        self = reinterpret_cast<CDownloadSetupDialog*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // Stored before the thread starts, so that its first message already has a window to go
        // to.
        self->m_download->dialog = dialog;
        ::SendDlgItemMessageW(dialog, kDownloadProgressId, PBM_SETRANGE32, 0, 0);
        self->m_download->cancel = false;
        // CreateThread passes only a raw pointer, so the shared pointer travels in a heap copy.
        // The worker deletes it; if no thread could be made, it is deleted here.
        auto* held = new std::shared_ptr<Download>(self->m_download);
        self->m_worker = ::CreateThread(nullptr, 0, Worker, held, 0, nullptr);
        if (!self->m_worker) {
            delete held;
            ::EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    }
    // The range is set with each report, since the total may become known only during the
    // transfer: 300 of 1200 bytes gives a range of 0 to 1200 and a position of 300.
    case kMsgInstallerProgress: {
        HWND bar = ::GetDlgItem(dialog, kDownloadProgressId);
        ::SendMessageW(bar, PBM_SETRANGE32, 0, lParam);
        ::SendMessageW(bar, PBM_SETPOS, wParam, 0);
        return TRUE;
    }
    // The worker posts this as its last step, so the wait is normally short.
    case kMsgDownloadDone:
        self->WaitForWorker();
        ::EndDialog(dialog, wParam ? IDOK : IDCANCEL);
        return TRUE;
    case WM_CLOSE:
    case WM_COMMAND:
        if (message == WM_COMMAND && LOWORD(wParam) != IDCANCEL)
            break;
        // Must be set before the wait, or the worker would have no reason to stop within it.
        self->m_download->cancel = true;
        // A worker still blocked on the host after the wait finishes on its
        // own reference.
        self->WaitForWorker();
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_DESTROY:
        // From here on worker and callback load a null window and post nothing more.
        if (self)
            self->m_download->dialog = nullptr;
        break;
    }
    return FALSE;
}

}  // namespace OvMMPlayer::Web
