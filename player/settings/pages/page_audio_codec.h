#pragma once
#include "player/settings/pages/page_filter.h"

namespace OvMMPlayer::Option {

class PageAudioCodec : public PageTables<PageFilter, 0, 0, 0> {
public:
    PageAudioCodec(Director* director, PageHandler* handler) : PageTables(L"AudioCodec", director, handler) {}
};

}  // namespace OvMMPlayer::Option
