#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageAssoc : public PageTables<Page, 0, 0, 0> {
public:
    PageAssoc(Director* director, PageHandler* handler) : PageTables(L"Associate", director, handler) {}
};

}  // namespace OvMMPlayer::Option
