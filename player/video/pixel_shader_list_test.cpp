// The shader folder and the active list: case rules, moves, and the option
// text after each change, over a folder made by the test.
#include "player/video/pixel_shader_list.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::wstring>;

// Works on a real folder under the temp path, named by process id so that parallel runs do not
// share it. Beside three files with content it holds an empty file and a subfolder, the two kinds
// of entry Scan must leave out.
class PixelShaderListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"vaz_shader_list_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
        for (const wchar_t* name : {L"Invert.hlsl", L"sharpen.hlsl", L"blur.hlsl"})
            Write(name, "float4 main() : COLOR { return 0; }");
        Write(L"empty.hlsl", "");
        CreateDirectoryW((m_folder + L"\\sub").c_str(), nullptr);
    }
    void TearDown() override
    {
        // RemoveDirectoryW only removes empty folders, so the files and the subfolder go first; a
        // file added in SetUp must be named here too.
        for (const wchar_t* name : {L"Invert.hlsl", L"sharpen.hlsl", L"blur.hlsl", L"empty.hlsl"})
            DeleteFileW((m_folder + L"\\" + name).c_str());
        RemoveDirectoryW((m_folder + L"\\sub").c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    void Write(const wchar_t* name, const char* text)
    {
        HANDLE f = CreateFileW((m_folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // Only the characters before the terminator are written, so an empty text leaves a file of
        // zero length.
        WriteFile(f, text, DWORD(strlen(text)), &written, nullptr);
        CloseHandle(f);
    }
    std::wstring m_folder;
};

TEST_F(PixelShaderListTest, ScanSkipsEmptyFilesAndFoldersAndChecksByNameInAnyCase)
{
    Names stored;
    PixelShaderList list([&](const std::wstring& t) { stored.push_back(t); });
    list.Scan(m_folder);
    Names files = list.Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (Names{L"Invert.hlsl", L"blur.hlsl", L"sharpen.hlsl"}));

    // The option spells the names its own way; its spelling and order stay.
    list.Load(L" SHARPEN.hlsl | invert.HLSL||missing.hlsl ");
    EXPECT_EQ(list.Active(), (Names{L"SHARPEN.hlsl", L"invert.HLSL", L"missing.hlsl"}));
    EXPECT_EQ(stored.back(), L"SHARPEN.hlsl|invert.HLSL|missing.hlsl");
    EXPECT_EQ(stored.size(), 3u);  // stored after each name
    // Of the files on disk, blur.hlsl is the one the option does not name, so its box alone is
    // expected to be clear.
    for (size_t i = 0; i < list.Files().size(); ++i)
        EXPECT_EQ(list.IsChecked(i), list.Files()[i] != L"blur.hlsl") << i;

    // Checking an active file in another case changes nothing.
    stored.clear();
    list.Add(L"Sharpen.HLSL");
    // Add returns before it reaches the store callback when the name is already active.
    EXPECT_TRUE(stored.empty());
    list.Add(L"blur.hlsl");
    EXPECT_EQ(stored.back(), L"SHARPEN.hlsl|invert.HLSL|missing.hlsl|blur.hlsl");
    list.Remove(L"INVERT.hlsl");
    EXPECT_EQ(stored.back(), L"SHARPEN.hlsl|missing.hlsl|blur.hlsl");
    list.UncheckAll();
    EXPECT_EQ(stored.back(), L"");
    EXPECT_TRUE(list.Active().empty());
}

TEST_F(PixelShaderListTest, UpDownAndDeleteOfSelectedRows)
{
    // The selected rows are ascending, because MoveUp takes the first as the topmost and MoveDown
    // the last as the lowest. For the last two rows moved down, the target is 3 + 2 = 5, both
    // unselected rows count as above it, and the order stays.
    struct Case {
        const char* name;
        int op;  // 0 up, 1 down, 2 delete
        std::vector<int> selected;
        std::wstring expected;
    } cases[] = {
        {"up the first: nothing moves", 0, {0}, L"a|b|c|d"},
        {"up one", 0, {2}, L"a|c|b|d"},
        {"up two together", 0, {1, 2}, L"b|c|a|d"},
        {"up two apart: they move as one block", 0, {1, 3}, L"b|d|a|c"},
        {"down the last: order stays", 1, {3}, L"a|b|c|d"},
        {"down one", 1, {1}, L"a|c|b|d"},
        {"down two together", 1, {1, 2}, L"a|d|b|c"},
        {"down the last two", 1, {2, 3}, L"a|b|c|d"},
        {"delete two", 2, {0, 2}, L"b|d"},
        {"delete none", 2, {}, L"a|b|c|d"},
    };
    for (const Case& c : cases) {
        // Load already overwrites this value, storing a, then a|b, and so on up to a|b|c|d. In the
        // case where MoveUp returns early, that last text is what the check finds.
        std::wstring stored = L"unset";
        PixelShaderList list([&](const std::wstring& t) { stored = t; });
        list.Load(L"a|b|c|d");
        if (c.op == 0)
            list.MoveUp(c.selected);
        else if (c.op == 1)
            list.MoveDown(c.selected);
        else
            list.Delete(c.selected);
        EXPECT_EQ(list.Text(), c.expected) << c.name;
        EXPECT_EQ(stored, c.expected) << c.name;
    }
}

TEST(PixelShaderFolder, BesideTheProgram)
{
    const std::wstring folder = PixelShaderList::ShaderFolder();
    // Seven characters: the backslash and the six letters of the folder name.
    EXPECT_EQ(folder.substr(folder.size() - 7), L"\\shader");
    PixelShaderList list;
    // Needs the shader folder to lie beside the test program itself.
    list.Scan(folder);
    EXPECT_GE(list.Files().size(), 8u);  // the delivered shaders
}

}  // namespace
