#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageVideoCodec : public PageTables<PageFilter, 7, 10496, 10498> {
public:
    PageVideoCodec(Director* director, PageHandler* handler) : PageTables(L"VideoCodec", director, handler) {}
    void FillValueTable() override;
    void FillControlTable() override;
    CString GetEntryName(int index) const override;
};

}  // namespace OvMMPlayer::Option
