#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageShortcut : public PageTables<Page, 0, 0, 0> {
public:
    PageShortcut(Director* director, PageHandler* handler) : PageTables(L"Shortcut", director, handler) {}
};

}  // namespace OvMMPlayer::Option
