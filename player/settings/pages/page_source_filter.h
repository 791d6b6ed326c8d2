#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageSourceFilter : public PageTables<PageFilter, 10, 10240, 10242> {
public:
    PageSourceFilter(Director* director, PageHandler* handler) : PageTables(L"SourceSplitter", director, handler) {}
    void FillValueTable() override;
    void FillControlTable() override;
    CString GetEntryName(int index) const override;
};

}  // namespace OvMMPlayer::Option
