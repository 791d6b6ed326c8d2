#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSubtitleFolder : public PageTables<Page, 0, 0, 0> {
public:
    PageSubtitleFolder(Director* director, PageHandler* handler) : PageTables(L"ExtFolder", director, handler) {}
};

}  // namespace OvMMPlayer::Option
