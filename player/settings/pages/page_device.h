#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageDevice : public PageTables<Page, 0, 0, 0> {
public:
    PageDevice(Director* director, PageHandler* handler) : PageTables(L"Device", director, handler) {}
};

}  // namespace OvMMPlayer::Option
