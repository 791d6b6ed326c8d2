/*
 * Declares a PageFilter page with seven value rows and two control ids, which supplies its own
 * tables and entry names.
 */
#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageAudioCodec : public PageTables<PageFilter, 7, 10752, 10754> {
public:
    PageAudioCodec(Director* director, PageHandler* handler) : PageTables(L"AudioCodec", director, handler) {}
    void FillValueTable() override;
    void FillControlTable() override;
    CString GetEntryName(int index) const override;
};

}  // namespace OvMMPlayer::Option
