#pragma once
// The Video page: screen ratio, picture properties, renderer and its
// options, flips, image processing, colour space and conversion, DXVA and
// the moving of the picture for subtitles; and the output-level dialog.
#include <functional>

#include "player/dialogs/settings/page_dialog.h"
#include "player/dialogs/settings/small_dialogs.h"

class CDlgSettingVideo : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingVideo();
    PageHandler* GetSubHandler(int pageIndex) override { return pageIndex == 15 ? &m_screenSize : nullptr; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowRatioLabel(int position);
    void OnSlider(int id);
    void OnToggle(int id);
    void OnReset(int id);
    void OnList(int id);
    void OnLevelOsd(int checkId, int level);
    // Resets the value shown in the control; commits and applies a change.
    void ResetValueOf(int id);

    CDlgSetScreenSize m_screenSize;
};

// The RGB output range chosen from one picture shown both ways.
class CImageSelectDialog : public CDialog {
public:
    // The range in use: 0 TV, other PC, negative unknown.
    explicit CImageSelectDialog(int currentLevel = -1, CWnd* parent = nullptr);
    bool leftChosen = false;
    bool rightChosen = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPictureClicked();
    DECLARE_MESSAGE_MAP()

private:
    int m_currentLevel;
};

namespace OvMMPlayer::Option {
class Page;
}
// "Level Select": for renderers 6 and 8 only, runs the dialog and stores the
// chosen range in the page's ColorSpaceOutputLevel; false when nothing ran.
bool RunOutputLevelSelection(OvMMPlayer::Option::Page* videoPage,
                             const std::function<INT_PTR(CImageSelectDialog&)>& run);
