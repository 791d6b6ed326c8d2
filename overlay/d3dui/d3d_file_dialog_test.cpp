#include "overlay/d3dui/d3d_file_dialog.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_sys_image_list.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/neighbours_double.h"
#include "framework/testutil/temp_folder_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::wstring TextOf(int id)
{
    wchar_t text[16];
    swprintf(text, 16, L"#%X", id);
    return text;
}

class Owner : public D3DWindow {
public:
    Owner() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool) override
    {
        if (id == kFileDialogId)
            results.push_back(code);
        return 1;
    }
    std::vector<int> results;
};

void WriteFile(const fs::path& path, size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

class D3DFileDialogTest : public TempFolderTest {
protected:
    D3DFileDialogTest() : TempFolderTest(L"vaz_file_dialog_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        D3DUiNeighbours neighbours;
        neighbours.moduleFilePath = TestProgramFolderFile;
        neighbours.overlayText = TextOf;
        BindD3DUiNeighbours(neighbours);
        fs::create_directory(dir_ / L"b");
        fs::create_directory(dir_ / L"A");
        WriteFile(dir_ / L"z.TXT", 1048576);
        WriteFile(dir_ / L"a.txt", 1023);
        WriteFile(dir_ / L"noext", 0);
        WriteFile(dir_ / L"b" / L"inner.mkv", 2048);
        folder = dir_.wstring();
        owner.CreateAt(nullptr, 0, 0, 800, 600, 1, nullptr);
        ASSERT_TRUE(dialog.CreateFileDialog(&owner));
    }
    void TearDown() override
    {
        BindTestNeighbours();
        TempFolderTest::TearDown();
    }
    std::vector<std::wstring> Column(int column) const
    {
        std::vector<std::wstring> cells;
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            cells.push_back(dialog.List()->GetItemText(row, column));
        return cells;
    }
    int RowOf(const std::wstring& name) const
    {
        for (int row = 0; row < dialog.List()->GetItemCount(); ++row)
            if (dialog.List()->GetItemText(row, 0) == name)
                return row;
        return -1;
    }
    int Key(UINT key) { return framework.SendInputMessage(nullptr, WM_KEYDOWN, key, 0); }
    std::wstring Shown() const { return dialog.FolderLine()->GetText(); }

    FakeFramework framework;
    Owner owner;
    D3DFileDialog dialog;
    std::wstring folder;
};

using Texts = std::vector<std::wstring>;

TEST_F(D3DFileDialogTest, CreatedHiddenWithItsControlsAndTexts)
{
    EXPECT_FALSE(dialog.HasStyle(kVisible));
    EXPECT_TRUE(dialog.HasStyle(kMovableFrame | kCentreOnShow));
    EXPECT_EQ(dialog.Width(), 480);
    EXPECT_EQ(dialog.GetText(), L"#200053A2");
    EXPECT_EQ(dialog.RootButton()->GetText(), L"#200053A5");
    EXPECT_EQ(dialog.OpenButton()->GetText(), L"#200053A6");
    EXPECT_EQ(Shown(), L"-");
    D3DHeaderCtrl& header = dialog.List()->Header();
    ASSERT_EQ(header.GetColumnCount(), 4);
    EXPECT_EQ(header.ColumnText(0), L"Name");
    RECT name;
    header.GetColumnRect(0, &name);
    EXPECT_EQ(name.right - name.left, 476 * 52 / 100);
    // The drives are there, C: and Z: among them.
    std::vector<std::wstring> drives;
    for (int i = 0; i < dialog.DriveCombo()->List()->GetCount(); ++i) {
        std::wstring item;
        dialog.DriveCombo()->GetItemText(i, &item);
        drives.push_back(item);
    }
    EXPECT_NE(std::find(drives.begin(), drives.end(), L"[C:\\]"), drives.end());
    EXPECT_NE(std::find(drives.begin(), drives.end(), L"[Z:\\]"), drives.end());
    // The list lies between the lines of controls and the buttons.
    EXPECT_GT(dialog.List()->Rect().top, dialog.FolderLine()->Rect().bottom);
    EXPECT_LT(dialog.List()->Rect().bottom, dialog.OpenButton()->Rect().top);
}

TEST_F(D3DFileDialogTest, FoldersFirstThenFilesEachByNameWithTheirCells)
{
    dialog.ShowFolder(folder);
    EXPECT_EQ(Column(0), (Texts{L"..", L"A", L"b", L"a.txt", L"noext", L"z.TXT"}));
    EXPECT_EQ(Column(1), (Texts{L"Dir", L"Dir", L"Dir", L"TXT", L"", L"TXT"}));
    EXPECT_EQ(Column(2), (Texts{L" ", L" ", L" ", L"0KB", L"0KB", L"1,024KB"}));
    int year = 0, month = 0, day = 0;
    std::wstring date = dialog.List()->GetItemText(3, 3);
    EXPECT_EQ(swscanf(date.c_str(), L"%4d/%2d/%2d", &year, &month, &day), 3) << date;
    EXPECT_EQ(date.size(), 10u);
    EXPECT_GE(year, 2000);
    EXPECT_EQ(dialog.startFolder, folder);

    ListViewCell parent, sub, a, z;
    dialog.List()->GetItem(0, 0, &parent);
    dialog.List()->GetItem(1, 0, &sub);
    dialog.List()->GetItem(3, 0, &a);
    dialog.List()->GetItem(5, 0, &z);
    EXPECT_EQ(parent.image, GetSpecialIconIndex(8449));
    EXPECT_EQ(sub.image, GetSpecialIconIndex(8448));
    EXPECT_EQ(a.image, z.image);  // one icon per extension
    EXPECT_EQ(dialog.Entries()[5].size, 1048576u);
    EXPECT_EQ(dialog.GetRowPath(5), folder + L"\\z.TXT");
}

TEST_F(D3DFileDialogTest, TheOwnersFilterTakesEveryFileOrNone)
{
    ASSERT_TRUE(dialog.DoModalFiltered(&framework.ModalStack(), [](const std::wstring&) { return false; }, -1));
    dialog.ShowFolder(folder);
    EXPECT_EQ(Column(0), (Texts{L"..", L"A", L"b"}));
    std::vector<std::wstring> asked;
    dialog.EndModal(&framework.ModalStack(), 1);  // the default comes back
    dialog.ShowFolder(folder);
    EXPECT_EQ(dialog.List()->GetItemCount(), 6);

    auto onlyMkv = [&asked](const std::wstring& path) {
        asked.push_back(path);
        return path.size() > 4 && path.substr(path.size() - 4) == L".mkv";
    };
    ASSERT_TRUE(dialog.DoModalFiltered(&framework.ModalStack(), onlyMkv, -1));
    asked.clear();  // the start folder was listed again
    dialog.ShowFolder(folder + L"\\b");
    EXPECT_EQ(Column(0), (Texts{L"..", L"inner.mkv"}));
    EXPECT_EQ(asked, (Texts{folder + L"\\b\\inner.mkv"}));
}

TEST_F(D3DFileDialogTest, UpRootAndTheDriveRoot)
{
    dialog.ShowFolder(folder + L"\\b");
    dialog.OnCommand(0x10020004, 0, true);  // Up
    EXPECT_EQ(Shown(), folder);
    dialog.OnCommand(0x10020003, 0, true);  // Root
    EXPECT_EQ(Shown(), L"C:\\");
    EXPECT_EQ(RowOf(L".."), -1);
    EXPECT_GT(dialog.List()->GetItemCount(), 0);
    dialog.OnCommand(0x10020004, 0, true);  // Up at the root stays there
    EXPECT_EQ(Shown(), L"C:\\");
}

TEST_F(D3DFileDialogTest, SelectFolderPicksTheDriveAndTheComboChangesIt)
{
    EXPECT_FALSE(dialog.SelectFolder(L"relative\\path"));
    EXPECT_FALSE(dialog.SelectFolder(folder + L"\\missing"));
    ASSERT_TRUE(dialog.SelectFolder(folder));
    std::wstring item;
    dialog.DriveCombo()->GetItemText(dialog.DriveCombo()->GetCurSel(), &item);
    EXPECT_EQ(item, L"[C:\\]");
    EXPECT_EQ(Shown(), folder);
    EXPECT_FALSE(dialog.VolumeLine()->GetText().empty());

    D3DListBox* drives = dialog.DriveCombo()->List();
    for (int i = 0; i < drives->GetCount(); ++i) {
        drives->GetItemText(i, &item);
        if (item != L"[Z:\\]")
            continue;
        drives->selection = i;
        dialog.DriveCombo()->OnCommand(0x6847, kListSelChanged, true);
    }
    EXPECT_EQ(Shown(), L"Z:\\");
    EXPECT_EQ(dialog.startFolder, L"Z:\\");
}

TEST_F(D3DFileDialogTest, ADriveThatCannotBeReadShowsItsErrorAndKeepsTheStartFolder)
{
    struct { DWORD error; const wchar_t* text; } cases[] = {
        {ERROR_NOT_READY, L"#200053C5"}, {ERROR_ACCESS_DENIED, L"#200053C6"}, {ERROR_PATH_NOT_FOUND, L"#200053C7"},
    };
    for (const auto& c : cases) {
        dialog.ShowDriveError(c.error);
        EXPECT_EQ(dialog.VolumeLine()->GetText(), c.text);
    }
    dialog.ShowFolder(folder);
    wchar_t letter = 0;
    DWORD drives = GetLogicalDrives();
    for (wchar_t l = L'Q'; l <= L'Y' && !letter; ++l)
        if (!(drives & (1u << (l - L'A'))))
            letter = l;
    ASSERT_NE(letter, 0);
    std::wstring root = std::wstring(1, letter) + L":\\";
    dialog.VolumeLine()->SetText(L"");
    dialog.ShowVolumeLabel(root);
    EXPECT_EQ(dialog.VolumeLine()->GetText(), L"#200053C7");
    dialog.VolumeLine()->SetText(L"");
    dialog.ShowFolder(root);
    EXPECT_EQ(dialog.List()->GetItemCount(), 0);
    EXPECT_EQ(dialog.VolumeLine()->GetText(), L"#200053C7");
    EXPECT_EQ(dialog.startFolder, folder);
}

TEST_F(D3DFileDialogTest, ADriveWhoseTargetIsMissingCannotBeListed)
{
    wchar_t letter = 0;
    DWORD drives = GetLogicalDrives();
    for (wchar_t l = L'R'; l <= L'Y' && !letter; ++l)
        if (!(drives & (1u << (l - L'A'))))
            letter = l;
    ASSERT_NE(letter, 0);
    std::wstring device = std::wstring(1, letter) + L":";
    std::wstring target = folder + L"\\target_gone";
    if (!DefineDosDeviceW(0, device.c_str(), target.c_str()))
        GTEST_SKIP() << "no drive letter can be defined here";
    dialog.ShowFolder(folder);
    std::wstring root = device + L"\\";
    dialog.ShowVolumeLabel(root);
    std::wstring volume = dialog.VolumeLine()->GetText();
    dialog.ShowFolder(root);
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    EXPECT_TRUE(volume == L"#200053C5" || volume == L"#200053C6" || volume == L"#200053C7") << volume;
    EXPECT_EQ(dialog.List()->GetItemCount(), 0);
    EXPECT_EQ(dialog.startFolder, folder);
}

TEST_F(D3DFileDialogTest, AStartFolderThatIsGoneListsWhatIsLeft)
{
    dialog.startFolder = folder + L"\\gone.txt";
    ASSERT_TRUE(dialog.DoModalFiltered(&framework.ModalStack(), nullptr, -1));
    EXPECT_EQ(Shown(), folder);
    EXPECT_EQ(dialog.List()->GetItemCount(), 6);
    Key(VK_ESCAPE);
    EXPECT_EQ(owner.results, std::vector<int>{1});

    D3DFileDialog fresh;
    ASSERT_TRUE(fresh.CreateFileDialog(&owner));
    fresh.startFolder = folder + L"\\gone\\deeper.txt";
    ASSERT_TRUE(fresh.DoModalFiltered(&framework.ModalStack(), nullptr, -1));
    EXPECT_EQ(fresh.FolderLine()->GetText(), L"-");
    EXPECT_EQ(fresh.List()->GetItemCount(), 0);
}

TEST_F(D3DFileDialogTest, EnterOpensTheSelectedRowAndNothingWithoutOne)
{
    dialog.startFolder = folder;
    ASSERT_TRUE(dialog.DoModalFiltered(&framework.ModalStack(), nullptr, 5));
    EXPECT_EQ(Key(VK_RETURN), 1);  // no selection
    EXPECT_EQ(framework.ModalDialog(), &dialog);
    EXPECT_EQ(Shown(), folder);

    // A press in the list through the real routing, then Enter on the folder.
    D3DListView* list = dialog.List();
    RECT row;
    ASSERT_TRUE(list->GetRowRect(RowOf(L"b"), &row));
    LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    framework.SendInputMessage(nullptr, WM_MOUSEMOVE, 0, at);
    framework.SendInputMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, at);
    framework.SendInputMessage(nullptr, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(framework.FocusWindow(), list);
    EXPECT_EQ(list->selection, RowOf(L"b"));
    Key(VK_RETURN);
    EXPECT_EQ(Shown(), folder + L"\\b");
    EXPECT_TRUE(owner.results.empty());

    list->selection = RowOf(L"inner.mkv");
    Key(VK_RETURN);
    EXPECT_EQ(owner.results, std::vector<int>{5});  // the owner's OK result for 0
    EXPECT_EQ(dialog.resultPath, folder + L"\\b\\inner.mkv");
    EXPECT_EQ(framework.ModalDialog(), nullptr);
}

TEST_F(D3DFileDialogTest, DoubleClicksEnterFoldersAndChooseFiles)
{
    ASSERT_TRUE(dialog.DoModalFiltered(&framework.ModalStack(), nullptr, -1));
    dialog.ShowFolder(folder);
    D3DListView* list = dialog.List();
    auto doubleClick = [&](int index) {
        RECT row;
        ASSERT_TRUE(list->GetRowRect(index, &row));
        POINT p = {row.left + 5 - list->Rect().left, row.top + 5 - list->Rect().top};
        list->OnLButtonDblClk(0, p);
    };
    doubleClick(RowOf(L"A"));
    EXPECT_EQ(Shown(), folder + L"\\A");
    doubleClick(RowOf(L".."));
    EXPECT_EQ(Shown(), folder);
    doubleClick(RowOf(L"a.txt"));
    EXPECT_EQ(dialog.resultPath, folder + L"\\a.txt");
    EXPECT_EQ(owner.results, std::vector<int>{0});
}

}  // namespace
