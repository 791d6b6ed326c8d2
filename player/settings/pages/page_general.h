#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageGeneral : public PageTables<Page, 0, 0, 0> {
public:
    PageGeneral(Director* director, PageHandler* handler) : PageTables(L"General", director, handler) {}
};

}  // namespace OvMMPlayer::Option
