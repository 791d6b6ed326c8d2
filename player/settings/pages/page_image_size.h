#pragma once
// Control table of the image-size dialog page; the video settings dialog
// drives its controls itself, so the page has no value.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageImageSize : public PageTables<Page, 1, 0x4600, 0x460A> {
public:
    PageImageSize(Director* director, PageHandler* handler) : PageTables(L"ImageSize", director, handler) {}

protected:
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
