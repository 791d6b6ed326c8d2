// The handlers of option pages 5 to 9 as the options window builds them: one
// handler per page from the Play page down, no controls while the options
// window is in use, and the control tables once a window exists.
#include <gtest/gtest.h>

#include "player/dialogs/codecs/codec_page_handlers.h"
#include "player/dialogs/codecs/filter_lists_res.h"
#include "player/dialogs/settings/play_page.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/page.h"

#include <set>

using OvMMPlayer::Option::Page;
using OvMMPlayer::Option::PageHandler;

namespace {

class CodecPageHandlersTest : public ::testing::Test {
protected:
    PageHandler* HandlerOf(int page) { return rig.director.GetPage(page)->GetHandler(); }
    CDlgSetCodecFilter* CodecFilter() { return dynamic_cast<CDlgSetCodecFilter*>(HandlerOf(5)); }
    DialogTest::FrameFixture rig;
};

}  // namespace

TEST_F(CodecPageHandlersTest, PagesFiveToNineGetTheirHandlersFromThePlayPage)
{
    auto* play = dynamic_cast<CDlgSettingPlay*>(rig.frame.GetPageHandler(4));
    ASSERT_NE(play, nullptr);
    CDlgSetCodecFilter* owner = CodecFilter();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(play->GetSubHandler(5), owner);
    EXPECT_EQ(owner->GetPage(), rig.director.GetPage(5));

    struct Case {
        int page;
        int kind;
    };
    const Case lists[] = {{6, CDlgCodecList::kSourceSplitter}, {7, CDlgCodecList::kVideo}, {8, CDlgCodecList::kAudio}};
    std::set<PageHandler*> handlers;
    for (const Case& c : lists) {
        auto* list = dynamic_cast<CDlgCodecList*>(HandlerOf(c.page));
        ASSERT_NE(list, nullptr) << c.page;
        EXPECT_EQ(list, owner->GetSubHandler(c.page));
        EXPECT_EQ(list->GetKind(), c.kind) << c.page;
        handlers.insert(list);
    }
    auto* priority = dynamic_cast<CDlgFilterPriority*>(HandlerOf(9));
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority, owner->GetSubHandler(9));
    EXPECT_EQ(priority->GetCodecFilterPage(), owner);
    handlers.insert(priority);
    EXPECT_EQ(handlers.size(), 4u);

    for (int page : {-1, 0, 4, 5, 10, 20, 21})
        EXPECT_EQ(owner->GetSubHandler(page), nullptr) << page;
    // The four below hand out no handlers of their own.
    for (PageHandler* handler : handlers)
        for (int page = 0; page < 21; ++page)
            EXPECT_EQ(handler->GetSubHandler(page), nullptr);
    for (int page = 5; page <= 9; ++page)
        EXPECT_EQ(HandlerOf(page)->AsWnd(), dynamic_cast<CWnd*>(HandlerOf(page)));
}

TEST_F(CodecPageHandlersTest, NoControlWhileTheOptionsWindowIsInUse)
{
    ASSERT_TRUE(rig.frame.Create(nullptr));
    ASSERT_NE(rig.frame.SelectPage(1), 0);  // the Play page
    ASSERT_NE(rig.frame.GetPageDialog(1), nullptr);
    ASSERT_NE(rig.frame.GetPageDialog(1)->GetSafeHwnd(), nullptr);
    for (int index = 5; index <= 9; ++index) {
        Page* page = rig.director.GetPage(index);
        PageHandler* handler = page->GetHandler();
        EXPECT_EQ(handler->AsWnd()->GetSafeHwnd(), nullptr) << index;
        // Texts and values go nowhere and harm nothing.
        page->ApplyTexts();
        page->RefreshControls();
        const auto range = page->GetControlRange();
        EXPECT_LT(range.first, range.end) << index;
        for (int id = range.first - 1; id <= range.end; ++id)
            EXPECT_EQ(handler->GetControl(id), nullptr) << index << " " << id;
    }
}

TEST_F(CodecPageHandlersTest, ControlTablesOnceAWindowExists)
{
    // Nothing in the program makes these windows; a host made here shows
    // which control each table id names.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, L"STATIC", L"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    struct Case {
        int page;
        UINT templateId;
        std::vector<std::pair<int, int>> table;  // table id, control id (0: the dialog)
    };
    const Case cases[] = {
        {5, IDD_SET_CODEC_FILTER,
         {{0x2200, 0}, {0x2201, 1575}, {0x2202, 1535}, {0x2203, 1536}, {0x2204, 1513}, {0x2205, IDOK},
          {0x2206, IDCANCEL}}},
        {6, IDD_CODEC_LIST, {{0x2800, 1588}, {0x2801, 1591}, {0x2900, 1588}, {0x2901, 1591}, {0x2A00, 1588}, {0x2A01, 1591}}},
        {9, IDD_FILTER_PRIORITY,
         {{0x2B00, 1513}, {0x2B01, 1514}, {0x2B02, 1618}, {0x2B03, 1535}, {0x2B04, 1534}, {0x2B05, 1536},
          {0x2B06, 1573}}},
    };
    for (const Case& c : cases) {
        PageHandler* handler = HandlerOf(c.page);
        auto* dialog = dynamic_cast<CDialog*>(handler);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->Create(c.templateId, &host)) << c.page;
        for (const auto& [tableId, controlId] : c.table) {
            CWnd* control = handler->GetControl(tableId);
            ASSERT_NE(control, nullptr) << c.page << " " << tableId;
            if (controlId == 0)
                EXPECT_EQ(control, dialog);
            else
                EXPECT_EQ(control->GetDlgCtrlID(), controlId) << tableId;
        }
        EXPECT_EQ(handler->GetControl(c.table.back().first + 1), nullptr);
        dialog->DestroyWindow();
        EXPECT_EQ(handler->GetControl(c.table.front().first), nullptr);
    }
    host.DestroyWindow();
}
