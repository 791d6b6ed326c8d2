#pragma once
// Stands in for a top-level page dialog that is not built yet: a page of the
// contract base without controls. It holds the sub-page dialogs that exist,
// so their pages are bound as the real page dialog will bind them.
#include <memory>
#include <utility>
#include <vector>

#include "player/dialogs/settings/page_dialog.h"
#include "player/dialogs/settings/settings_dialogs_res.h"

class CDlgSettingEmptyPage : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingEmptyPage() : PageDialog({{0, 0}}, static_cast<UINT>(IDD_EMPTY_PAGE), nullptr) {}

    template <class Dialog>
    Dialog* AddSubPage(int pageIndex, std::unique_ptr<Dialog> dialog)
    {
        Dialog* raw = dialog.get();
        m_subs.emplace_back(pageIndex, std::move(dialog));
        return raw;
    }
    PageHandler* GetSubHandler(int pageIndex) override
    {
        for (auto& sub : m_subs)
            if (sub.first == pageIndex)
                return dynamic_cast<PageHandler*>(sub.second.get());
        return nullptr;
    }

private:
    std::vector<std::pair<int, std::unique_ptr<CDialog>>> m_subs;
};

// A stand-in for the page and every sub page below it.
std::unique_ptr<CDlgSettingEmptyPage> MakeStandIn(int pageIndex);
