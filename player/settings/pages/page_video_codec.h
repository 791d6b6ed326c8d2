#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageVideoCodec : public PageTables<PageFilter, 0, 0, 0> {
public:
    PageVideoCodec(Director* director, PageHandler* handler) : PageTables(L"VideoCodec", director, handler) {}
};

}  // namespace OvMMPlayer::Option
