#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageAudio : public PageTables<Page, 0, 0, 0> {
public:
    PageAudio(Director* director, PageHandler* handler) : PageTables(L"Audio", director, handler) {}
};

}  // namespace OvMMPlayer::Option
