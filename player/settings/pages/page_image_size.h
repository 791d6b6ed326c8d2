#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageImageSize : public PageTables<Page, 0, 0, 0> {
public:
    PageImageSize(Director* director, PageHandler* handler) : PageTables(L"ImageSize", director, handler) {}
};

}  // namespace OvMMPlayer::Option
