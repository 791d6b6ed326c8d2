// The pixel-shader dialog over the delivered shader folder: check boxes
// mirror the active list, the buttons reorder it, every change is stored.
#include "player/video/pixel_shader_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drains the thread's message queue five times with a 10 ms pause after each round, so messages
// posted while others are being handled are also dispatched before a test looks at the result.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

class PixelShaderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store callback captures the fixture and appends to its stored vector, so the dialog
        // must not outlive the fixture; TearDown deletes it. The load text mixes letter case,
        // spacing and a name the folder does not hold.
        m_dialog = new CPixelShaderDialog([this](const std::wstring& t) { stored.push_back(t); },
                                          [] { return std::wstring(L"INVERT.hlsl | blur.hlsl|gone.hlsl"); });
        ASSERT_TRUE(m_dialog->Create(nullptr));
        m_shaders = ::GetDlgItem(m_dialog->m_hWnd, IDC_PS_SHADERS);
        m_active = ::GetDlgItem(m_dialog->m_hWnd, IDC_PS_ACTIVE);
        // Texts stored while the dialog was opening are dropped, so a test sees only those its own
        // actions cause.
        stored.clear();
    }
    void TearDown() override
    {
        m_dialog->DestroyWindow();
        delete m_dialog;
    }
    int ShaderRow(const wchar_t* name)
    {
        // The index in Files() is used as the row of the list control, which holds only while both
        // keep the same order. The match is exact in case, and -1 means no such file.
        const auto& files = m_dialog->List().Files();
        auto it = std::find(files.begin(), files.end(), name);
        return it == files.end() ? -1 : int(it - files.begin());
    }
    std::vector<std::wstring> ActiveRows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < m_dialog->ActiveRowCount(); ++i)
            rows.push_back(m_dialog->ActiveRowText(i));
        return rows;
    }
    void SelectActive(std::initializer_list<int> rows)
    {
        // Index -1 addresses every row, so the old selection is gone before the wanted rows are
        // marked.
        ListView_SetItemState(m_active, -1, 0, LVIS_SELECTED);
        for (int r : rows)
            ListView_SetItemState(m_active, r, LVIS_SELECTED, LVIS_SELECTED);
    }
    void Command(int id) { m_dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The check state is the row's column-0 image.
    bool Checked(int row)
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        return ListView_GetItem(m_shaders, &item) && item.iImage == 1;
    }
    // The user clicks the row's box in column 0; the list view sees a press
    // and a release, as from the mouse.
    void ClickBox(int row)
    {
        RECT r{};
        ListView_GetItemRect(m_shaders, row, &r, LVIR_BOUNDS);
        const LPARAM at = MAKELPARAM(r.left + 8, (r.top + r.bottom) / 2);
        // The release is queued before the press is sent: a list view runs its own message loop
        // inside the button-down handling until it sees the release, and would otherwise keep
        // waiting there.
        PostMessageW(m_shaders, WM_LBUTTONUP, 0, at);
        SendMessageW(m_shaders, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Pump();
    }

    CPixelShaderDialog* m_dialog = nullptr;
    HWND m_shaders = nullptr, m_active = nullptr;
    std::vector<std::wstring> stored;
};

TEST_F(PixelShaderDialogTest, ChecksMirrorTheActiveListAndButtonsReorderIt)
{
    EXPECT_GE(ListView_GetItemCount(m_shaders), 8);
    // Looked up once; the later clicks rely on these rows staying put until the reload at the end.
    const int invert = ShaderRow(L"invert.hlsl"), blur = ShaderRow(L"blur.hlsl"), sharpen = ShaderRow(L"sharpen.hlsl");
    ASSERT_GE(invert, 0);
    ASSERT_GE(sharpen, 0);
    EXPECT_TRUE(Checked(invert));
    EXPECT_TRUE(Checked(blur));
    EXPECT_FALSE(Checked(sharpen));
    // The option's spelling and order, a missing file included.
    EXPECT_EQ(ActiveRows(), (std::vector<std::wstring>{L"INVERT.hlsl", L"blur.hlsl", L"gone.hlsl"}));

    // The user ticks a box.
    ClickBox(sharpen);
    EXPECT_TRUE(Checked(sharpen));
    EXPECT_EQ(ActiveRows().back(), L"sharpen.hlsl");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back(), L"INVERT.hlsl|blur.hlsl|gone.hlsl|sharpen.hlsl");

    SelectActive({3});
    // Row 3 goes before row 2: of the unselected rows INVERT, blur and gone, two lie above that
    // point, so sharpen lands third.
    Command(IDC_PS_UP);
    EXPECT_EQ(stored.back(), L"INVERT.hlsl|blur.hlsl|sharpen.hlsl|gone.hlsl");
    SelectActive({0});
    Command(IDC_PS_UP);  // the first row: nothing moves
    EXPECT_EQ(stored.back(), L"INVERT.hlsl|blur.hlsl|sharpen.hlsl|gone.hlsl");
    SelectActive({0});
    Command(IDC_PS_DOWN);
    EXPECT_EQ(stored.back(), L"blur.hlsl|INVERT.hlsl|sharpen.hlsl|gone.hlsl");
    SelectActive({3});
    Command(IDC_PS_DELETE);
    EXPECT_EQ(ActiveRows(), (std::vector<std::wstring>{L"blur.hlsl", L"INVERT.hlsl", L"sharpen.hlsl"}));

    // Unticking removes it; the box of a removed row follows.
    ClickBox(invert);
    EXPECT_EQ(stored.back(), L"blur.hlsl|sharpen.hlsl");
    // Row 1 is now sharpen.hlsl, since the list has shrunk to blur and sharpen.
    SelectActive({1});
    Command(IDC_PS_DELETE);
    EXPECT_FALSE(Checked(sharpen));
    Command(IDC_PS_UNCHECK_ALL);
    EXPECT_EQ(stored.back(), L"");
    EXPECT_FALSE(Checked(blur));
    EXPECT_EQ(m_dialog->ActiveRowCount(), 0);
    Command(IDC_PS_RELOAD);
    EXPECT_GE(ListView_GetItemCount(m_shaders), 8);
}

}  // namespace
