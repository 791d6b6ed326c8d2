#pragma once
// Page node of the file-association dialog; the associations themselves live
// in the system's registry, so the page stores nothing and never resets.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageAssoc : public PageTables<Page, 1, 0x8001, 0x8006> {
public:
    PageAssoc(Director* director, PageHandler* handler) : PageTables(L"Associate", director, handler) {}

    void ResetAll() override {}
    void RefreshValue(Value*) override {}

protected:
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
