#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageDspPlugin : public PageTables<Page, 0, 0, 0> {
public:
    PageDspPlugin(Director* director, PageHandler* handler) : PageTables(L"DspPlugin", director, handler) {}
};

}  // namespace OvMMPlayer::Option
