/*
 * Runs a channel scan on a worker thread while the dialog keeps handling messages on its own. The
 * worker sends a message to have each kind of TV opened, scan results come back as messages with
 * tickets, and a last posted message ends the dialog. Both threads share one block with the cancel
 * flag, the window and the filed records. RunChannelScan wraps this in a modal run, then stores
 * the result, refills the list and tunes a channel.
 */
#include "player/playback/tv_tuning_dialog.h"

#include "player/playback/bda_player.h"
#include "player/playback/handler_view.h"
#include "player/playback/tv_channel_list.h"
#include "player/playback/wdm_player.h"

#include <objbase.h>
#include <process.h>

using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Player::WDMPlayer;

namespace {

// Carries a counted reference through the thread's void pointer, so the shared block outlives the
// dialog object if the worker is still running.
struct WorkerStart {
    std::shared_ptr<CTVTuningDialog::Shared> shared;
};

// SendMessageW blocks until the dialog's thread has answered, so that thread must keep handling
// messages while the worker runs. An answer of 0 means there is nothing to scan for that kind.
unsigned __stdcall ScanWorker(void* parameter)
{
    std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(parameter));
    CTVTuningDialog::Shared& shared = *start->shared;
    const HWND dialog = shared.dialog;
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool scanned = false;
    // The open handlers answer with the player that scans, on the dialog's thread.
    if (auto* digital = reinterpret_cast<BDAPlayer*>(::SendMessageW(dialog, kMsgScanOpenDigital, 0, 0))) {
        ::SetForegroundWindow(dialog);
        ::SetWindowTextW(dialog, L"Start BDA(Digital)...");
        digital->ScanChannels(dialog, shared.results, &shared.cancel);
        scanned = true;
    }
    if (!shared.cancel) {
        if (auto* analog = reinterpret_cast<WDMPlayer*>(::SendMessageW(dialog, kMsgScanOpenAnalog, 0, 0))) {
            // Empties the bar the digital scan may have filled; the first analog result sets a new
            // range.
            if (HWND progress = ::GetDlgItem(dialog, kIdTvTuningProgress)) {
                ::SendMessageW(progress, PBM_SETRANGE32, 0, 0);
                ::SendMessageW(progress, PBM_SETPOS, 0, 0);
            }
            ::SetForegroundWindow(dialog);
            ::SetWindowTextW(dialog, L"Start WDM(Analog)...");
            // The call stands left of || so that it still runs when the digital scan has already
            // set the flag.
            scanned = SUCCEEDED(analog->ScanChannels(dialog, shared.results, &shared.cancel)) || scanned;
        }
    }
    // Only a successful CoInitializeEx may be paired with CoUninitialize.
    if (SUCCEEDED(com))
        ::CoUninitialize();
    ::PostMessageW(dialog, kMsgScanFinished, scanned && !shared.cancel ? 1 : 0, 0);
    return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTVTuningDialog, CDialog)
ON_MESSAGE(kMsgScanOpenDigital, OnOpenDigital)
ON_MESSAGE(kMsgScanOpenAnalog, OnOpenAnalog)
ON_MESSAGE(kMsgScanDigitalResult, OnDigitalResult)
ON_MESSAGE(kMsgScanAnalogResult, OnAnalogResult)
ON_MESSAGE(kMsgScanFinished, OnFinished)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CTVTuningDialog::CTVTuningDialog(OvMMPlayer::HandlerView* view, CTVChannelListCtrl* list, bool cable, CWnd* parent)
    : CDialog(kIdTvTuningDialog, parent), m_view(view), m_list(list), m_cable(cable)
{}

// Closing the handle neither stops the thread nor waits for it.
CTVTuningDialog::~CTVTuningDialog()
{
    if (m_worker)
        ::CloseHandle(m_worker);
}

BOOL CTVTuningDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    m_progress.SubclassDlgItem(kIdTvTuningProgress, this);
    CenterWindow();
    ShowWindow(SW_SHOW);
    if (m_list && m_list->m_hWnd)
        m_list->DeleteAllItems();
    SetWindowText(L"Start Scan...");
    // The shared fields are set before the thread starts, since the worker reads the window handle
    // at once.
    m_shared->cancel = 0;
    m_shared->dialog = m_hWnd;
    auto* start = new WorkerStart{m_shared};
    m_worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ScanWorker, start, 0, nullptr));
    // With no thread to take ownership of the start block, it is freed here, and no finishing
    // message will come to end the dialog.
    if (!m_worker) {
        delete start;
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

bool CTVTuningDialog::IsCancelled() const
{
    return m_shared->cancel != 0;
}

void CTVTuningDialog::Cancel()
{
    // The dialog ends when the worker says its last word, never by waiting
    // for it here: the worker's open calls need this thread.
    m_shared->cancel = 1;
}

// The Enter key lands here too and counts as a cancel. The base handler is not called, because it
// would end the dialog while the worker still sends to it.
void CTVTuningDialog::OnOK()
{
    Cancel();
}

void CTVTuningDialog::OnCancel()
{
    Cancel();
    if (CWnd* button = GetDlgItem(IDCANCEL))
        button->EnableWindow(FALSE);
}

void CTVTuningDialog::OnClose()
{
    OnCancel();
}

// Gives the worker the opened player as a plain pointer in the message result. It is 0 after a
// cancel, when opening fails, or when the view's player is of another type.
LRESULT CTVTuningDialog::OnOpenDigital(WPARAM, LPARAM)
{
    if (!m_view || m_shared->cancel || !m_view->OpenBDA(0))
        return 0;
    return reinterpret_cast<LRESULT>(dynamic_cast<BDAPlayer*>(m_view->GetPlayer()));
}

LRESULT CTVTuningDialog::OnOpenAnalog(WPARAM, LPARAM)
{
    if (!m_view || m_shared->cancel || !m_view->OpenWDM(0))
        return 0;
    return reinterpret_cast<LRESULT>(dynamic_cast<WDMPlayer*>(m_view->GetPlayer()));
}

// An empty range (first above last) leaves the progress bar alone. A record without signal changes
// only the bar and the caption; it is neither kept nor listed.
void CTVTuningDialog::ShowResult(const TVChannel& record, int first, int last, const wchar_t* format, int signal)
{
    if (first <= last && m_progress.m_hWnd) {
        m_progress.SetRange32(first, last);
        m_progress.SetPos(record.physical_channel);
    }
    CString caption;
    caption.Format(format, record.physical_channel, signal);
    SetWindowText(caption);
    if (record.signal > 0) {
        m_found.Add(record);
        if (m_list && m_list->m_hWnd) {
            const int row = m_list->AddChannel(record);
            if (row >= 0)
                m_list->EnsureVisible(row, FALSE);
        }
    }
}

LRESULT CTVTuningDialog::OnDigitalResult(WPARAM wParam, LPARAM)
{
    TVChannel record;
    if (!m_shared->results.Take(wParam, record))
        return 0;
    // Starts as an empty range, so the bar stays still if the view no longer holds a digital
    // player.
    int first = 1, last = 0;
    if (m_view && dynamic_cast<BDAPlayer*>(m_view->GetPlayer()))
        BDAPlayer::GetChannelRange(&first, &last);
    ShowResult(record, first, last, L"<Digital> channel: %d, signal: %d%%...", record.signal);
    return 0;
}

LRESULT CTVTuningDialog::OnAnalogResult(WPARAM wParam, LPARAM)
{
    TVChannel record;
    if (!m_shared->results.Take(wParam, record))
        return 0;
    long first = 1, last = 0;
    if (m_view)
        if (auto* analog = dynamic_cast<WDMPlayer*>(m_view->GetPlayer()))
            analog->GetChannelRange(&first, &last);
    // The caption shows any analog signal as 100 and none as 0; the record keeps its own value.
    ShowResult(record, first, last, L"<Analog> channel: %d, signal: %d%%...", record.signal ? 100 : 0);
    return 0;
}

LRESULT CTVTuningDialog::OnFinished(WPARAM completed, LPARAM)
{
    // The flag is checked again because a cancel can arrive after the worker has posted its
    // success.
    m_completed = completed != 0 && !m_shared->cancel;
    EndDialog(m_completed ? IDOK : IDCANCEL);
    return 0;
}

// Without a completed scan the && stops before ReplaceTVChannels, so the stored channels are not
// touched.
bool CTVTuningDialog::StoreFound()
{
    return m_completed && ReplaceTVChannels(m_cable, m_found);
}

void RunChannelScan(OvMMPlayer::HandlerView* view, CTVChannelListCtrl* list, CWnd* parent)
{
    const bool cable = OvMMPlayer::Player::IsCableTvMode();
    CTVTuningDialog dialog(view, list, cable, parent);
    dialog.DoModal();
    dialog.StoreFound();
    // Lists what is stored rather than what was found: after a cancelled scan this brings back the
    // rows that opening the dialog cleared.
    if (list && list->m_hWnd) {
        list->DeleteAllItems();
        TVChannelArray stored;
        QueryTVChannels(cable, stored);
        for (INT_PTR i = 0; i < stored.GetSize(); ++i)
            list->AddChannel(stored[i]);
    }
    if (!view)
        return;
    TVChannel channel;
    if (QueryActiveTVChannel(channel) || QueryTVChannelEdge(cable, true, channel, false) ||
        QueryTVChannelEdge(cable, false, channel, false))
        view->TuneChannel(channel);
}
