#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetCodecFilter : public PageTables<Page, 0, 0, 0> {
public:
    PageSetCodecFilter(Director* director, PageHandler* handler) : PageTables(L"CodecFilter", director, handler) {}
};

}  // namespace OvMMPlayer::Option
