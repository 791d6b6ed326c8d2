#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageSourceFilter : public PageTables<PageFilter, 0, 0, 0> {
public:
    PageSourceFilter(Director* director, PageHandler* handler) : PageTables(L"SourceSplitter", director, handler) {}
};

}  // namespace OvMMPlayer::Option
