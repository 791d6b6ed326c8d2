#pragma once
// Parent of the filter-list pages and the filter priority page; no values.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetCodecFilter : public PageTables<Page, 1, 8704, 8711> {
public:
    PageSetCodecFilter(Director* director, PageHandler* handler) : PageTables(L"CodecFilter", director, handler) {}
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
