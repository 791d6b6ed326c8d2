#pragma once
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetAudioCodec : public PageTables<Page, 0, 0, 0> {
public:
    PageSetAudioCodec(Director* director, PageHandler* handler) : PageTables(L"SetAudio", director, handler) {}
};

}  // namespace OvMMPlayer::Option
