#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageShortcutRV : public PageTables<Page, 0, 0, 0> {
public:
    PageShortcutRV(Director* director, PageHandler* handler) : PageTables(L"ShortcutRV", director, handler) {}
};

}  // namespace OvMMPlayer::Option
