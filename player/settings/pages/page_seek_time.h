#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSeekTime : public PageTables<Page, 0, 0, 0> {
public:
    PageSeekTime(Director* director, PageHandler* handler) : PageTables(L"SeekTime", director, handler) {}
};

}  // namespace OvMMPlayer::Option
