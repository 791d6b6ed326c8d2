// The modeless window over the running graph: its filters (a double click
// opens a filter's pages), the video and audio formats around our
// transforms, frame and bit rates, processor use and the play position.
#pragma once

#include "platform/mfcwin/dialog.h"
#include "player/dialogs/codecs/cpu_meters.h"
#include "player/playback/running_graph_media.h"
#include "player/ui/controls/yar_list_ctrl.h"

class CFilterInfoDialog : public CDialog {
public:
    explicit CFilterInfoDialog(CWnd* parent);
    ~CFilterInfoDialog() override;

    // The list now, the values at the next static refresh.
    void RefreshAll();
    void FillFilterList();
    // Timer 0 runs the static part, timer 1 the dynamic part.
    void UpdateInfo(bool dynamicPart);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CYarListCtrl& FilterList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateStatic();
    void UpdateDynamic();
    void OnFilterListDblClk(const NMITEMACTIVATE* item);

    CWnd* m_parent;
    CYarListCtrl m_list;
    SystemCpuCounter m_systemCpu;
    ProcessCpuMeter m_processCpu;
    OvMMPlayer::Player::GraphMediaFormats m_formats;
};
