#pragma once
// Jump lengths of the keyboard seek commands and key-frame seeking.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSeekTime : public PageTables<Page, 5, 9216, 9239> {
public:
    PageSeekTime(Director* director, PageHandler* handler) : PageTables(L"SeekTime", director, handler) {}

    enum : int { kSeek1, kSeek2, kSeek3, kSeek4, kMoveKeyFrameUnit };

protected:
    void FillValueTable() override;
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
