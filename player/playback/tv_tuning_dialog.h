// The channel scan dialog: a worker thread opens digital TV, lets its player
// scan, then analog TV; the dialog lists every channel found. The found
// channels replace the stored ones of the scanned kind only when the scan
// ran to its end, so a cancelled or failed scan keeps what was stored.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_scan_results.h"

#include <memory>

class CTVChannelListCtrl;

namespace OvMMPlayer {
class HandlerView;
}

inline constexpr UINT kIdTvTuningDialog = 242;
inline constexpr UINT kIdTvTuningProgress = 1660;

inline constexpr UINT kMsgScanOpenDigital = 0x3700;
inline constexpr UINT kMsgScanOpenAnalog = 0x3701;
inline constexpr UINT kMsgScanDigitalResult = 0x3702;
inline constexpr UINT kMsgScanAnalogResult = 0x3703;
inline constexpr UINT kMsgScanFinished = 0x3704;  // the worker's last word

class CTVTuningDialog : public CDialog {
public:
    CTVTuningDialog(OvMMPlayer::HandlerView* view, CTVChannelListCtrl* list, bool cable, CWnd* parent = nullptr);
    ~CTVTuningDialog() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The scan ran to its end (not cancelled, and digital or analog TV opened).
    bool Completed() const { return m_completed; }
    const TVChannelArray& Found() const { return m_found; }
    // The channels of a completed scan in place of the stored ones.
    bool StoreFound();
    bool IsCancelled() const;

    // The shared part of one scan: the worker holds it as long as it runs.
    struct Shared {
        volatile char cancel = 0;
        HWND dialog = nullptr;
        TVScanResults results;  // what the result messages' tickets name
    };

protected:
    afx_msg LRESULT OnOpenDigital(WPARAM, LPARAM);
    afx_msg LRESULT OnOpenAnalog(WPARAM, LPARAM);
    afx_msg LRESULT OnDigitalResult(WPARAM, LPARAM);
    afx_msg LRESULT OnAnalogResult(WPARAM, LPARAM);
    afx_msg LRESULT OnFinished(WPARAM, LPARAM);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Cancel();
    void ShowResult(const TVChannel& record, int first, int last, const wchar_t* format, int signal);

    OvMMPlayer::HandlerView* m_view;
    CTVChannelListCtrl* m_list;
    bool m_cable;
    CProgressCtrl m_progress;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    HANDLE m_worker = nullptr;
    bool m_completed = false;
    TVChannelArray m_found;
};

// The Device page's scan: runs the dialog for the channels of the current
// TV mode, stores what a completed scan found, lists the stored channels of
// that kind again and tunes the active channel, else the first digital, else
// the first analog one.
void RunChannelScan(OvMMPlayer::HandlerView* view, CTVChannelListCtrl* list, CWnd* parent);
