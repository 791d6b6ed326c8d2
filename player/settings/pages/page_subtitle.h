#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSubtitle : public PageTables<Page, 0, 0, 0> {
public:
    PageSubtitle(Director* director, PageHandler* handler) : PageTables(L"Subtitle", director, handler) {}
};

}  // namespace OvMMPlayer::Option
