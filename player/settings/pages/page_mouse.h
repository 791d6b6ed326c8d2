#pragma once
// What each mouse button and the wheel do. The page has a dialog but is not
// part of the option tree.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageMouse : public PageTables<Page, 8, 0x1500, 0x1512> {
public:
    PageMouse(Director* director, PageHandler* handler) : PageTables(L"Mouse", director, handler) {}

    enum : int {
        kLButtonClick,
        kLButtonDblClick,
        kWButtonClick,
        kRButtonClick,
        kWheelUp,
        kWheelDown,
        kXButton1Click,
        kXButton2Click,
    };

protected:
    void FillValueTable() override;
    void FillControlTable() override;
};

}  // namespace OvMMPlayer::Option
