#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PagePlay : public PageTables<Page, 0, 0, 0> {
public:
    PagePlay(Director* director, PageHandler* handler) : PageTables(L"Play", director, handler) {}
};

}  // namespace OvMMPlayer::Option
