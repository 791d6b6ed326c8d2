#pragma once
// The key that shows and hides the in-game overlay.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageShortcutRV : public PageTables<Page, 1, 6400, 6405> {
public:
    PageShortcutRV(Director* director, PageHandler* handler) : PageTables(L"ShortcutRV", director, handler) {}

    enum : int { kToogleKeyCode };

protected:
    void FillValueTable() override;
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
