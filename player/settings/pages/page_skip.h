#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSkip : public PageTables<Page, 0, 0, 0> {
public:
    PageSkip(Director* director, PageHandler* handler) : PageTables(L"Skip", director, handler) {}
};

}  // namespace OvMMPlayer::Option
