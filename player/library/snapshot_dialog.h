// The snapshot sheet dialog: edits the sheet's options (page Video) and
// builds the sheet on OK from frames the video transform filter sends back
// as WM_COPYDATA, one request at a time.
#pragma once

#include <string>

#include "platform/mfcwin/dialog.h"
#include "player/library/library_dialogs_res.h"
#include "player/library/snapshot_sheet.h"
#include "player/ui/controls/color_button.h"

namespace OvMMPlayer {
class PlayerHandler;
}

class CSnapShotDialog : public CDialog {
public:
    enum { IDD = IDD_SNAPSHOT };
    static constexpr UINT kNextFrame = 0x9D37;
    static constexpr UINT kComplete = 0x9D38;

    explicit CSnapShotDialog(OvMMPlayer::PlayerHandler* handler, CWnd* parent = nullptr);
    ~CSnapShotDialog() override;

    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
    const OvMMPlayer::SheetSettings& Settings() const { return m_settings; }
    bool IsBuilding() const { return m_sheet.IsActive(); }
    // The file the last sheet went to, empty before one was saved.
    const std::wstring& LastSheetPath() const { return m_lastPath; }
    // The times of the frames requested so far.
    const std::vector<double>& RequestedTimes() const { return m_requested; }
    const std::wstring& Template() const { return m_template; }
    // The template filled with the open medium's facts and the running
    // graph's decoders, for a video of the size.
    std::wstring ExpandTemplate(int width, int height) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSelectFolder();
    afx_msg void OnOpenFolder();
    afx_msg void OnBySize();
    afx_msg void OnByRatio();
    afx_msg void OnCheck();
    afx_msg void OnFontChanged();
    afx_msg void OnEditTemplate();
    afx_msg void OnColor();
    afx_msg void OnOutlineColor();
    afx_msg BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    afx_msg LRESULT OnNextFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnComplete(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTexts();
    void EnableSizeControls();
    void FillFonts();
    void RequestFrame(double seconds, int index);
    void WriteOptions();
    void PickColour(COLORREF& colour, int value, CColorButton& button);
    bool SeekToKeyFrame(double seconds, int direction);
    OvMMPlayer::SheetFacts CollectFacts(int width, int height) const;

    OvMMPlayer::PlayerHandler* m_handler;
    CColorButton m_fontColorButton;
    CColorButton m_outlineColorButton;
    OvMMPlayer::SheetSettings m_settings;
    std::wstring m_folder;
    std::wstring m_template;
    bool m_seekKeyFrame = true;
    bool m_withSubtitle = true;
    bool m_closeOnComplete = false;
    CString m_folderText;
    int m_bySize = 0;  // radio index: 0 by size, 1 by ratio

    bool m_hadPosition = false;
    double m_position = 0;
    bool m_wasPlaying = false;

    OvMMPlayer::SnapshotSheet m_sheet;
    OvMMPlayer::SheetLayout m_layout;
    OvMMPlayer::FramePlan m_plan;
    int m_remaining = 0;
    int m_index = 0;
    double m_time = 0;
    bool m_outstanding = false;
    std::wstring m_mediaPath;
    std::wstring m_lastPath;
    std::vector<double> m_requested;
};
