#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageVideo : public PageTables<Page, 0, 0, 0> {
public:
    PageVideo(Director* director, PageHandler* handler) : PageTables(L"Video", director, handler) {}
};

}  // namespace OvMMPlayer::Option
