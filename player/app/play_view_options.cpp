// The play view's options window: made hidden on first need, then only
// shown and hidden.
#include <string>

#include "framework/system/folders.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/general_page.h"
#include "player/dialogs/settings/play_page.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

void CPlayView::ShowSettingFrame(int item)
{
    if (!GetSettingFrame()->GetSafeHwnd())
        return;
    if (!m_settingFrame.IsWindowVisible()) {
        m_settingFrame.CenterWindow(this);
        m_settingFrame.ShowWindow(SW_SHOW);
    }
    if (item >= 0)
        m_settingFrame.SelectPage(item);
    m_settingFrame.ShowCurrentPage();
    // A language file added while the program runs is offered at once.
    if (auto* general = dynamic_cast<CDlgSettingGeneral*>(m_settingFrame.GetPageDialog(0)))
        general->FillLanguageCombo();
    // In full screen the cursor may be hidden: the window needs a pointer.
    ShowMouseCursor(true);
}

bool CPlayView::IsSettingFrameVisible() const
{
    return m_settingFrame.GetSafeHwnd() && ::IsWindowVisible(m_settingFrame.GetSafeHwnd());
}

void CPlayView::ShowFilterSettings()
{
    CDlgSettingFrame* frame = GetSettingFrame();
    for (int item = 0; item < CDlgSettingFrame::kTreeItemCount; ++item) {
        if (CDlgSettingFrame::PageTypeOfTreeItem(item) != 4)
            continue;
        // The Play page owns the window; its own window is made here when
        // the options window never showed it.
        if (auto* play = dynamic_cast<CDlgSettingPlay*>(frame->GetPageDialog(item)))
            play->ShowCodecFilterFrame();
        return;
    }
}
