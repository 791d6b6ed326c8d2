#pragma once
// The options window as the option model uses it: the handler of the root
// page, the handlers of the seven top-level pages, the current tree item and
// the settings file import and export.
#include "player/settings/page_handler.h"

class CDlgSettingFrame : public OvMMPlayer::Option::PageHandler {
public:
    static constexpr int kTreeItemCount = 7;

    // Tree item 0..6 to page 0, 4, 12, 14, 16, 19, 20; 21 for any other item.
    static int PageTypeOfTreeItem(int item);

    // Handler of the dialog of top-level page 0, 4, 12, 14, 16, 19 or 20.
    virtual OvMMPlayer::Option::PageHandler* GetPageHandler(int pageIndex);
    int GetCurrentTreeItem() const { return m_currentTreeItem; }

    // Whole-tree settings file of the Director whose root page this window serves.
    bool ImportSettings(const wchar_t* path);
    void ExportSettings(const wchar_t* path);

protected:
    int m_currentTreeItem = -1;
};
