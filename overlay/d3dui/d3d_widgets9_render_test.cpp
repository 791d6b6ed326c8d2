// Widgets drawn on a real Direct3D 9 device: skin picture slices, the
// menu's fade, an edit's selection and a list view's rows.
#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_edit.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/d3dui/d3d_menu.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/testing/bitmaps.h"
#include "overlay/d3dui/testing/d3d9_device.h"
#include "overlay/d3dui/testing/script_calls_double.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class D3D9Widgets : public BackEndTest<TestDevice9, D3DFramework9> {
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        SetD3DTickSource([] { return ManualTicks(); });
    }
    void TearDown() override
    {
        SetD3DTickSource(nullptr);
        if (!picture.empty())
            DeleteFileW(picture.c_str());
    }
    std::vector<DWORD> Draw(D3DWindow& window)
    {
        device.Clear(kTestBlack);
        EXPECT_EQ(renderer->BeginDraw(), S_OK);
        EXPECT_EQ(window.DrawBackground(renderer), S_OK);
        renderer->EndDraw();
        return device.Read();
    }
    std::wstring picture;
};

TEST_F(D3D9Widgets, AButtonShowsTheSliceOfItsState)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    picture = std::wstring(folder) + L"vaz_d3dui_states_" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
    const DWORD slices[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    std::ofstream(std::filesystem::path(picture), std::ios::binary) << ColumnBitmap(64, 16, [&](int x) { return slices[x / 16]; });
    ImageName strip{picture};

    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 0, 0, 128, 128, 1, nullptr));
    D3DButton button;
    ASSERT_TRUE(button.CreateWithImage(&panel, ImageRefOf(strip), 2, nullptr));
    button.SetWindowPos(20, 30, 16, 16);
    for (int state = 0; state < 3; ++state) {
        button.state = state;
        std::vector<DWORD> p = Draw(button);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(PixelAt(p, 21, 31), slices[state]) << state;
        EXPECT_EQ(PixelAt(p, 34, 44), slices[state]) << state;
        EXPECT_EQ(PixelAt(p, 37, 31), 0u) << state;  // cut at the button's edge
    }
}

TEST_F(D3D9Widgets, AMenuFadesIn)
{
    D3DWindow owner(kPlainKind);
    ASSERT_TRUE(owner.CreateAt(nullptr, 0, 0, 128, 128, 1, nullptr));
    std::unique_ptr<D3DMenu> menu(D3DMenu::CreatePopup(&owner));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->AppendItem(L"Open", kMenuPlain, 1));
    ManualTicks() = 1000;
    POINT at = {10, 10};
    ASSERT_TRUE(menu->TrackPopup(&owner, &at));
    // Inside the frame, right of the icon strip: the menu's background. Each
    // frame is drawn with the alpha reached before it.
    auto level = [&](DWORD tick) {
        ManualTicks() = tick;
        std::vector<DWORD> p = Draw(*menu);
        return p.empty() ? -1 : static_cast<int>(PixelAt(p, 40, 12) >> 16);
    };
    EXPECT_EQ(level(1000), 0);
    EXPECT_EQ(level(1150), 0);
    int half = level(1301);  // alpha 127 from the frame at 1150
    EXPECT_GE(half, 0x7b);
    EXPECT_LE(half, 0x80);
    std::vector<DWORD> p = Draw(*menu);
    EXPECT_EQ(PixelAt(p, 40, 12), 0xfcfcf9u);
    EXPECT_EQ(menu->Alpha(), 255);
}

TEST_F(D3D9Widgets, AnEditShowsItsSelectionUnderTheText)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 0, 0, 128, 128, 1, nullptr));
    D3DEdit edit;
    ASSERT_TRUE(edit.CreateEdit(9, RECT{8, 20, 120, 44}, &panel, 2));
    for (wchar_t c : std::wstring(L"WWWW"))
        edit.DispatchMessage(WM_CHAR, c, 0);
    edit.DispatchMessage(WM_CHAR, 1, 0);  // Ctrl+A
    std::vector<DWORD> p = Draw(edit);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(PixelAt(p, 10, 23), 0x326ec8u);  // above the glyphs, inside the selection
    EXPECT_EQ(PixelAt(p, 115, 30), 0xffffffu);  // the field right of the text
    EXPECT_EQ(PixelAt(p, 8, 30), 0u);           // the black frame
    EXPECT_EQ(PixelAt(p, 60, 20), 0u);
}

TEST_F(D3D9Widgets, AListViewStripesItsRowsAndMarksTheSelection)
{
    D3DWindow panel(kPlainKind);
    ASSERT_TRUE(panel.CreateAt(nullptr, 0, 0, 128, 128, 1, nullptr));
    D3DListView list;
    ASSERT_TRUE(list.CreateAt(&panel, 4, 4, 120, 120, 2, nullptr));
    list.InsertColumn(100, 0, L"Name", kColumnLeft);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, L"row", -1);
    list.selection = 1;
    std::vector<DWORD> p = Draw(list);
    ASSERT_FALSE(p.empty());
    const DWORD expected[] = {0xf0f0f0, 0xd7d2eb, 0xf0f0f0};
    for (int i = 0; i < 3; ++i) {
        RECT row;
        ASSERT_TRUE(list.GetRowRect(i, &row));
        EXPECT_EQ(PixelAt(p, row.left + 1, row.top + 1), expected[i]) << i;
    }
}

}  // namespace
