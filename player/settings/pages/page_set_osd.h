#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetOSD : public PageTables<Page, 0, 0, 0> {
public:
    PageSetOSD(Director* director, PageHandler* handler) : PageTables(L"SetOSD", director, handler) {}
};

}  // namespace OvMMPlayer::Option
