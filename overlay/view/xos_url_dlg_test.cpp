#include "overlay/view/xos_url_dlg.h"

#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_edit.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/testing/script_fixture.h"
#include "overlay/testing/view_fixture.h"

#include <gtest/gtest.h>

namespace {

class OwnerWindow : public D3DWindow {
public:
    OwnerWindow() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool) override
    {
        results.push_back({id, code});
        return 1;
    }
    std::vector<std::pair<int, int>> results;
};

class AddressDialog : public testing::Test {
protected:
    void SetUp() override
    {
        client_.SetFolder(folder_.Root());
        folder_.Write(L"url\\radio.xml",
                      "<ASX><ENTRY><Title>One</Title><REF HREF='http://one/'/></ENTRY>"
                      "<entry><title>No ref</title></entry><entry><title>Empty</title><ref href=''/></entry>"
                      "<entry><ref href='mms://untitled'/></entry></ASX>");
        folder_.Write(L"url\\tv.xml", "<list><entry><title>News</title><ref href='http://news/'/></entry></list>");
        folder_.Write(L"url\\broken.xml", "<list><entry>");
        RECT r = {0, 0, 640, 480};
        ASSERT_TRUE(owner_.Create(nullptr, &r, -1, nullptr));
        ASSERT_TRUE(dialog_.CreateDialog(&owner_));
    }
    void TearDown() override
    {
        dialog_.Destroy();
        owner_.Destroy();
    }
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        D3DListView* list = dialog_.AddressList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + L"|" + list->GetItemText(i, 1));
        return rows;
    }
    int CategoryIndex(const wchar_t* name)
    {
        D3DComboBox* combo = dialog_.CategoryCombo();
        for (int i = 0; i < combo->List()->GetCount(); ++i) {
            std::wstring text;
            combo->GetItemText(i, &text);
            if (text == name)
                return i;
        }
        return -1;
    }

    ViewFramework framework_;
    LibraryFolder folder_;
    ScriptTestClient client_;
    OwnerWindow owner_;
    XOSURLDlg dialog_;
};

TEST_F(AddressDialog, CategoriesAndTheirRowsInAnyLetterCase)
{
    EXPECT_EQ(dialog_.CategoryCombo()->List()->GetCount(), 3);
    ASSERT_GE(CategoryIndex(L"radio.xml"), 0);
    dialog_.SelectCategory(CategoryIndex(L"radio.xml"));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"One|http://one/", L"|mms://untitled"}));
    dialog_.SelectCategory(CategoryIndex(L"broken.xml"));  // does not parse: the rows stay
    EXPECT_EQ(Rows().size(), 2u);
    dialog_.SelectCategory(CategoryIndex(L"tv.xml"));
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"News|http://news/"});
}

TEST_F(AddressDialog, DoubleClickEndsWithTheRowsAddressAndCancelEmptiesIt)
{
    dialog_.SelectCategory(CategoryIndex(L"radio.xml"));
    ASSERT_TRUE(dialog_.DoModal(&framework_.ModalStack()));
    dialog_.OnOK();  // no row chosen: nothing happens
    EXPECT_TRUE(dialog_.IsWindowVisible());
    dialog_.AddressList()->selection = 0;
    dialog_.OnCommand(XOSURLDlg::kListId, kListViewDoubleClick, false);
    EXPECT_FALSE(dialog_.IsWindowVisible());
    EXPECT_EQ(dialog_.GetChosenAddress(), L"http://one/");
    EXPECT_EQ(dialog_.AddressEdit()->GetText(), L"http://one/");
    EXPECT_EQ(owner_.results, (std::vector<std::pair<int, int>>{{XOSURLDlg::kDialogId, kDialogOk}}));

    ASSERT_TRUE(dialog_.DoModal(&framework_.ModalStack()));
    dialog_.OnCancel();
    EXPECT_TRUE(dialog_.GetChosenAddress().empty());
    EXPECT_EQ(owner_.results.back(), (std::pair<int, int>{XOSURLDlg::kDialogId, kDialogCancel}));
}

}  // namespace
