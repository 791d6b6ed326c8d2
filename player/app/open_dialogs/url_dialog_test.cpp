// The open-address dialog: the remembered address, category files in UTF-8
// and in an ANSI code page, entries without an address, a broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/system/folders.h"
#include "player/app/open_dialogs/open_dialogs_res.h"
#include "player/app/open_dialogs/url_dialog.h"

namespace {

class UrlDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = GetProgramFilePath(L"url");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(GetDataFilePath(L"config"));
        ::DeleteFileW(GetDataFilePath(L"config\\last_url.ini").c_str());
    }
    void TearDown() override
    {
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        std::filesystem::remove_all(folder);
    }
    void Write(const wchar_t* name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    CURLDialog& Open()
    {
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        dialog = std::make_unique<CURLDialog>();
        EXPECT_TRUE(dialog->Create(IDD_URL_DIALOG, nullptr));
        return *dialog;
    }
    void Choose(int index)
    {
        dialog->SendDlgItemMessage(IDC_URL_CATEGORY, CB_SETCURSEL, index);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_URL_CATEGORY, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, IDC_URL_CATEGORY)));
    }
    std::wstring Cell(int row, int column) { return dialog->m_list.GetItemText(row, column).GetString(); }

    std::filesystem::path folder;
    std::unique_ptr<CURLDialog> dialog;
};

TEST_F(UrlDialogTest, CategoriesListTheirEntries)
{
    // Sorted by name: "a radio.asx" (UTF-8, upper-case tags), "b ansi.asx", "c broken.asx".
    Write(L"a radio.asx",
          "<ASX version=\"3.0\"><ENTRY><TITLE>First \xED\x95\x9C</TITLE><REF HREF=\"http://one/a\"/></ENTRY>"
          "<Entry><Ref href=\"mms://two/b\"/></Entry>"
          "<ENTRY><TITLE>No address</TITLE></ENTRY><ENTRY><TITLE>Empty</TITLE><REF HREF=\"\"/></ENTRY></ASX>");
    Write(L"b ansi.asx", "<ASX><ENTRY><TITLE>\xC7\xD1</TITLE><REF HREF=\"http://ansi/\"/></ENTRY></ASX>");
    Write(L"c broken.asx", "<asx><entry><ref href=");
    CURLDialog& d = Open();
    EXPECT_EQ(3, d.SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETCOUNT));
    EXPECT_EQ(0, d.SendDlgItemMessage(IDC_URL_CATEGORY, CB_GETCURSEL));
    ASSERT_EQ(2, d.m_list.GetItemCount());
    EXPECT_EQ(L"First \uD55C", Cell(0, 0));
    EXPECT_EQ(L"http://one/a", Cell(0, 1));
    EXPECT_EQ(L"", Cell(1, 0));
    EXPECT_EQ(L"mms://two/b", Cell(1, 1));
    // The ANSI file the document cannot load is read as text, unchanged:
    // its upper-case tags are not found, so the rows stay.
    Choose(1);
    EXPECT_EQ(2, d.m_list.GetItemCount());
    // A file that parses neither way keeps the rows as well.
    Choose(2);
    EXPECT_EQ(2, d.m_list.GetItemCount());
    EXPECT_EQ(L"http://one/a", Cell(0, 1));
}

TEST_F(UrlDialogTest, TheConfirmedAddressIsRememberedAndCancelWritesNothing)
{
    CURLDialog& first = Open();
    CString text;
    first.GetDlgItemText(IDC_URL_EDIT, text);
    EXPECT_TRUE(text.IsEmpty());
    first.SetDlgItemText(IDC_URL_EDIT, L"http://example.test/live");
    first.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_STREQ(L"http://example.test/live", first.m_address);

    CURLDialog& second = Open();
    second.GetDlgItemText(IDC_URL_EDIT, text);
    EXPECT_STREQ(L"http://example.test/live", text);
    second.SetDlgItemText(IDC_URL_EDIT, L"http://other.test/");
    second.SendMessage(WM_COMMAND, IDCANCEL, 0);
    Open().GetDlgItemText(IDC_URL_EDIT, text);
    EXPECT_STREQ(L"http://example.test/live", text);
}

}  // namespace
