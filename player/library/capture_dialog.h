// The frame capture dialog: folder, format, JPEG quality and the length and
// spacing of a continuous capture; single and continuous captures.
#pragma once

#include <string>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"
#include "player/library/library_dialogs_res.h"

namespace OvMMPlayer {
class PlayerHandler;
}

class CCaptureDialog : public CDialog {
public:
    enum { IDD = IDD_CAPTURE };
    // explicit keeps a bare handler pointer from turning into a dialog by implicit conversion.
    explicit CCaptureDialog(OvMMPlayer::PlayerHandler* handler, CWnd* parent = nullptr);

    // Opens the dialog modeless and returns while it is still up, so the object must outlive its
    // window.
    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
    bool IsRunning() const { return m_running; }
    // Hands out a reference to the member: it is valid as long as the dialog object lives and
    // shows later changes to the folder.
    const CString& GetFolder() const { return m_folder; }
    int GetFormat() const { return m_format; }
    int GetQuality() const { return m_quality; }
    int GetFrameCount() const { return m_count; }
    int GetFrameGap() const { return m_gap; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    afx_msg void OnSelectFolder();
    afx_msg void OnOpenFolder();
    afx_msg void OnFormatChanged();
    afx_msg void OnQualityChanged();
    afx_msg void OnNumberChanged();
    afx_msg void OnCaptureNow();
    afx_msg void OnContinuous();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowContinuousText();

    OvMMPlayer::PlayerHandler* m_handler;
    bool m_running = false;
    bool m_ready = false;
    CString m_folder;
    // Starts at 0, which GetCaptureFormat in frame_capture.cpp maps to JPG; there 1 is BMP and 2
    // is PNG.
    int m_format = 0;
    int m_quality = 80;
    int m_count = 10;
    int m_gap = 1;
};
