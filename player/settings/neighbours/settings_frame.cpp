/*
 * Connects the options window to the settings file through the Director of the page it serves.
 * m_page, inherited from PageHandler, may be null, in which case import reports false and export
 * does nothing.
 */
#include "player/settings/neighbours/settings_frame.h"

#include "player/settings/page.h"
#include "player/settings/settings_file.h"

int CDlgSettingFrame::PageTypeOfTreeItem(int item)
{
    static const int kPages[kTreeItemCount] = {0, 4, 12, 14, 16, 19, 20};
    // The range check comes before the table access, so the initial tree item -1 gives 21.
    return item >= 0 && item < kTreeItemCount ? kPages[item] : 21;
}

OvMMPlayer::Option::PageHandler* CDlgSettingFrame::GetPageHandler(int)
{
    return nullptr;
}

bool CDlgSettingFrame::ImportSettings(const wchar_t* path)
{
    if (!m_page || !m_page->GetDirector())
        return false;
    return OvMMPlayer::Option::ImportSettingsFile(*m_page->GetDirector(), path);
}

void CDlgSettingFrame::ExportSettings(const wchar_t* path)
{
    if (m_page && m_page->GetDirector())
        OvMMPlayer::Option::ExportSettingsFile(*m_page->GetDirector(), path);
}
