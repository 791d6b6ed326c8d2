#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageFilterPriority : public PageTables<Page, 0, 0, 0> {
public:
    PageFilterPriority(Director* director, PageHandler* handler) : PageTables(L"Priority", director, handler) {}
};

}  // namespace OvMMPlayer::Option
