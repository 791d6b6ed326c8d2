#include "framework/files/files.h"

#include "framework/system/system_queries.h"
#include "framework/testutil/program_copy.h"
#include "framework/testutil/temp_folder_test.h"
#include "platform/msxml/msxml2ptr.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Files : public TempFolderTest {
protected:
    Files() : TempFolderTest(L"vaz_files_") {}
};

TEST_F(Files, WriteFileBytesReplacesTheWholeFile)
{
    fs::path f = dir_ / L"a.bin";
    const std::string bytes("ab\0cd", 5);
    ASSERT_TRUE(WriteFileBytes(f.c_str(), bytes));
    EXPECT_EQ(ReadAll(f), bytes);
    ASSERT_TRUE(WriteFileBytes(f.c_str(), "x"));
    EXPECT_EQ(ReadAll(f), "x");  // no tail of the longer content
    ASSERT_TRUE(WriteFileBytes(f.c_str(), ""));
    EXPECT_TRUE(fs::exists(f));
    EXPECT_EQ(fs::file_size(f), 0u);
    EXPECT_FALSE(WriteFileBytes((dir_ / L"no" / L"b.bin").c_str(), "x"));
}

TEST_F(Files, FileExistsIsFalseOnlyForMissingFiles)
{
    fs::path f = dir_ / L"held.txt";
    WriteFileBytes(f.c_str(), "x");
    EXPECT_TRUE(FileExists(f.c_str()));
    HANDLE held = CreateFileW(f.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FileExists(f.c_str()));  // sharing violation: still there
    CloseHandle(held);
    EXPECT_FALSE(FileExists((dir_ / L"none.txt").c_str()));
    EXPECT_FALSE(FileExists((dir_ / L"nofolder" / L"none.txt").c_str()));
}

TEST_F(Files, ExtractResourceWritesTheResourceBytes)
{
    std::string expected;
    ASSERT_TRUE(LoadResourceData(196, expected, L"LANGUAGE"));
    fs::path f = dir_ / L"lang" / L"korean.xml";
    WriteFileBytes((dir_ / L"stale").c_str(), "");
    ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", f.c_str()));
    EXPECT_EQ(ReadAll(f), expected);
    WriteFileBytes(f.c_str(), std::string(expected.size() * 2, 'x'));
    ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", f.c_str()));  // replaces
    EXPECT_EQ(ReadAll(f), expected);
    WriteFileBytes(f.c_str(), std::string(expected.size(), 'x'));
    ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", f.c_str()));  // same size, other bytes
    EXPECT_EQ(ReadAll(f), expected);
    {
        // Another process reading the extracted file while this one starts.
        HANDLE reader = CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", f.c_str()));
        CloseHandle(reader);
    }
    EXPECT_EQ(ReadAll(f), expected);
    for (const auto& entry : fs::directory_iterator(dir_ / L"lang"))
        EXPECT_EQ(entry.path().filename(), L"korean.xml");  // no temporary left
    EXPECT_FALSE(ExtractResourceToFile(197, L"LANGUAGE", (dir_ / L"x.xml").c_str()));
    EXPECT_FALSE(fs::exists(dir_ / L"x.xml"));
    EXPECT_FALSE(ExtractResourceToFile(196, L"LANGUAGE", (dir_ / L"a" / L"b" / L"x.xml").c_str()));  // one level only
}

TEST(TagNames, LowerCasedUpToTheFirstEqualsOrClose)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"<ASX VERSION=\"3.0\">Title TEXT</ASX>", L"<asx version=\"3.0\">Title TEXT</asx>"},
        {L"<Entry><REF HREF=\"A.MP3\"/></Entry>", L"<entry><ref href=\"A.MP3\"/></entry>"},
        {L"<A B=\"X\" C=\"Y\">", L"<a b=\"X\" C=\"Y\">"},  // later attribute names keep their case
        {L"NO TAGS", L"NO TAGS"},
        {L"", L""},
    };
    for (const auto& [in, out] : cases) {
        std::wstring text = in;
        LowercaseTagNames(text);
        EXPECT_EQ(text, out);
    }
}

TEST_F(Files, FileNameFromHandle)
{
    fs::path f = dir_ / L"Named.txt";
    WriteFileBytes(f.c_str(), "content");
    HANDLE h = CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::wstring name = GetFileNameFromHandle(h);
    CloseHandle(h);
    EXPECT_EQ(_wcsicmp(name.c_str(), f.c_str()), 0) << name;

    fs::path empty = dir_ / L"empty.txt";
    WriteFileBytes(empty.c_str(), "");
    h = CreateFileW(empty.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(GetFileNameFromHandle(h), L"");
    CloseHandle(h);
}

// ---------------------------------------------------------------- XML text

struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// Element names, attributes and non-blank texts, depth first.
std::wstring Structure(MSXML2::IXMLDOMNodePtr node)
{
    std::wstring out;
    if (node->GetnodeType() == NODE_ELEMENT) {
        out += L"<" + std::wstring(node->GetnodeName());
        MSXML2::IXMLDOMNamedNodeMapPtr attributes = node->Getattributes();
        for (long i = 0; i < attributes->Getlength(); ++i) {
            MSXML2::IXMLDOMNodePtr a = attributes->Getitem(i);
            out += L" " + std::wstring(a->GetnodeName()) + L"=" + std::wstring(_bstr_t(a->GetnodeValue()));
        }
        out += L">";
        MSXML2::IXMLDOMNodeListPtr children = node->GetchildNodes();
        for (long i = 0; i < children->Getlength(); ++i)
            out += Structure(children->Getitem(i));
        out += L"</>";
    } else if (node->GetnodeType() == NODE_TEXT) {
        std::wstring text(node->Gettext());
        if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos)
            out += L"[" + text + L"]";
    }
    return out;
}

TEST(XmlText, IndentedUtf8TextKeepsTheDocumentsStructure)
{
    ComScope com;
    MSXML2::IXMLDOMDocument2Ptr doc(__uuidof(MSXML2::DOMDocument));
    ASSERT_EQ(doc->loadXML(L"<xelo><page name=\"General\"><value name=\"Lang\">korean.xml</value>"
                           L"<value name=\"Empty\"/><value name=\"Amp\">a &amp; b &lt;c&gt; 한글</value></page>"
                           L"<page name=\"Play\"/></xelo>"),
              VARIANT_TRUE);
    std::wstring text = FormatXmlIndented(doc);
    EXPECT_EQ(text.rfind(L"<?xml", 0), 0u) << text;
    EXPECT_NE(text.find(L"encoding=\"UTF-8\""), std::wstring::npos) << text;
    // Indented: each child element starts on a line of its own.
    EXPECT_NE(text.find(L"\n"), std::wstring::npos);
    size_t page = text.find(L"<page");
    ASSERT_NE(page, std::wstring::npos);
    EXPECT_TRUE(page > 0 && (text[page - 1] == L' ' || text[page - 1] == L'\t')) << text;

    MSXML2::IXMLDOMDocument2Ptr back(__uuidof(MSXML2::DOMDocument));
    ASSERT_EQ(back->loadXML(text.c_str()), VARIANT_TRUE) << text;
    EXPECT_EQ(Structure(back->GetdocumentElement()), Structure(doc->GetdocumentElement()));
}

TEST(XmlText, FailuresRaiseTheComError)
{
    ComScope com;
    EXPECT_THROW(FormatXmlIndented(nullptr), _com_error);
}

// ---------------------------------------------------------------- dialogs

TEST(FileDialogText, FiltersAndDefaultExtensions)
{
    EXPECT_EQ(FileDialogs::ToSystemFilter(L"List Files(*.xpl)|*.xpl|All Files(*.*)|*.*||"),
              std::wstring(L"List Files(*.xpl)\0*.xpl\0All Files(*.*)\0*.*\0\0\0\0", 46));
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\a\\list", L"C:\\a\\list.xpl"},
        {L"C:\\a\\list.asx", L"C:\\a\\list.asx"},  // another extension stays
        {L"C:\\a.b\\list", L"C:\\a.b\\list.xpl"},  // a dot in a folder is no extension
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FileDialogs::WithDefaultExtension(in, L"xpl"), out);
    EXPECT_EQ(FileDialogs::WithDefaultExtension(L"C:\\x", L""), L"C:\\x");
}

// Drives the system dialog from a second thread: types a name (or nothing)
// and presses a button.
class DialogDriver {
public:
    DialogDriver(std::wstring name, int button) : name_(std::move(name)), button_(button)
    {
        thread_ = std::thread([this] { Drive(); });
    }
    ~DialogDriver() { thread_.join(); }
    bool Found() const { return found_; }

private:
    static BOOL CALLBACK Find(HWND hwnd, LPARAM lp)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        wchar_t cls[16] = {};
        GetClassNameW(hwnd, cls, 16);
        if (pid == GetCurrentProcessId() && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(hwnd)) {
            *reinterpret_cast<HWND*>(lp) = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    void Drive()
    {
        for (int i = 0; i < 200 && !found_; ++i) {  // up to 20 s
            HWND dialog = nullptr;
            EnumWindows(&Find, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog) {
                Sleep(100);
                continue;
            }
            found_ = true;
            Sleep(300);
            if (!name_.empty()) {
                // The file name box: combo 0x47C in the explorer style, edit 0x480 in the old.
                HWND box = GetDlgItem(dialog, 0x47C);
                if (!box)
                    box = GetDlgItem(dialog, 0x480);
                SetWindowTextW(box, name_.c_str());
            }
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), 0);
        }
    }
    std::wstring name_;
    int button_;
    std::atomic<bool> found_{false};
    std::thread thread_;
};

bool Remember(void* context, const wchar_t* path)
{
    *static_cast<std::wstring*>(context) = path;
    return true;
}

TEST_F(Files, FileDialogCancelIsFalseAndATypedNameGetsTheExtension)
{
    // The dialog moves the current folder to where the file was chosen.
    struct KeepCurrentFolder {
        wchar_t saved[MAX_PATH];
        KeepCurrentFolder() { GetCurrentDirectoryW(MAX_PATH, saved); }
        ~KeepCurrentFolder() { SetCurrentDirectoryW(saved); }
    } keep;
    std::wstring chosen;
    {
        DialogDriver cancel(L"", IDCANCEL);
        EXPECT_FALSE(RunFileDialogInFolder(true, nullptr, L"All Files(*.*)|*.*||", L"xpl", &Remember, &chosen));
        EXPECT_TRUE(cancel.Found());
    }
    EXPECT_EQ(chosen, L"");
    fs::path typed = dir_ / L"mylist";
    {
        DialogDriver save(typed.wstring(), IDOK);
        EXPECT_TRUE(RunFileDialogInFolder(false, nullptr, L"List Files(*.xpl)|*.xpl||", L"xpl", &Remember, &chosen));
        EXPECT_TRUE(save.Found());
    }
    EXPECT_EQ(_wcsicmp(chosen.c_str(), (typed.wstring() + L".xpl").c_str()), 0) << chosen;
}

}  // namespace
