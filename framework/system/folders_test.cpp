#include "framework/system/folders.h"

#include "framework/system/registry.h"
#include "framework/testutil/host_unique.h"
#include "framework/testutil/program_copy.h"
#include "framework/testutil/temp_folder_test.h"

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// ---------------------------------------------------------------- rules

TEST(PortableDecision, InstalledFolderIsComparedWithoutCaseAndTrailingSeparators)
{
    const std::wstring program = L"C:\\Apps\\Vaz";
    const struct {
        bool keyOpened;
        const wchar_t* installed;
        bool portable;
    } cases[] = {
        {true, L"c:\\apps\\vaz\\\\", false}, {true, L"C:\\Apps\\Vaz", false},
        {true, L"C:/Apps/Vaz/", true},      // only the trailing slash goes
        {true, L"C:\\Apps\\Vaz\\/", true},  // backslashes go before slashes
        {true, L"C:\\Apps\\Vaz2", true},     {true, L"", true},
        {false, L"C:\\Apps\\Vaz", true},  // no installation key
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFolders::IsPortableInstall(c.keyOpened, c.installed, program), c.portable) << c.installed;
}

TEST(PortablePaths, OnlyPathsOnTheProgramsDriveAreMadePortable)
{
    const struct {
        const wchar_t* in;
        bool portable;
        const wchar_t* out;
    } cases[] = {
        {L"e:\\lib\\f.dll", true, L"portable:\\\\lib\\f.dll"},
        {L"E:\\lib\\f.dll", true, L"portable:\\\\lib\\f.dll"},
        {L"C:\\lib\\f.dll", true, L"C:\\lib\\f.dll"},
        {L"\\\\server\\share\\f.dll", true, L"\\\\server\\share\\f.dll"},
        {L"e:\\lib\\f.dll", false, L"e:\\lib\\f.dll"},
        {L"", true, L""},
    };
    for (const auto& c : cases) {
        std::wstring path = c.in;
        ProgramFolders::MakePortablePath(path, L"E:\\Apps\\Vaz", c.portable);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

// Z: is the host's root under Wine, C: the prefix's drive: the same rest of a
// path can be made to exist on either or both.
TEST(PortablePaths, StoredPathsMoveToTheProgramsDriveOnlyWhenTheyAreGone)
{
    const std::wstring rest = L"\\tmp\\vaz_resolve_" + HostUniqueTagW();
    WriteBytes(L"Z:" + rest + L"\\f.dll", "x");
    WriteBytes(L"Z:" + rest + L"\\empty.dll", "");
    WriteBytes(L"Z:" + rest + L"\\both.dll", "z");
    WriteBytes(L"C:" + rest + L"\\both.dll", "c");
    const std::wstring program = L"Z:\\opt\\vaz";
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"portable:\\" + rest + L"\\f.dll", L"Z:" + rest + L"\\f.dll"},
        {L"PORTABLE:\\" + rest + L"\\f.dll", L"Z:" + rest + L"\\f.dll"},
        {L"portable:\\" + rest + L"\\empty.dll", L"portable:\\" + rest + L"\\empty.dll"},
        {L"portable:\\" + rest + L"\\none.dll", L"portable:\\" + rest + L"\\none.dll"},
        {L"C:" + rest + L"\\f.dll", L"Z:" + rest + L"\\f.dll"},        // gone from C:
        {L"C:" + rest + L"\\both.dll", L"C:" + rest + L"\\both.dll"},  // still there: kept
        {L"C:" + rest + L"\\none.dll", L"C:" + rest + L"\\none.dll"},
        {L"relative\\f.dll", L"relative\\f.dll"},
    };
    for (const auto& c : cases) {
        std::wstring path = c.in;
        ProgramFolders::ResolvePortablePath(path, program);
        EXPECT_EQ(path, c.out) << c.in;
    }
    fs::remove_all(L"Z:" + rest);
    fs::remove_all(L"C:" + rest);
}

// ---------------------------------------------------------------- helpers

class FolderHelpers : public TempFolderTest {
protected:
    FolderHelpers() : TempFolderTest(L"vaz_folders_") {}
};

TEST_F(FolderHelpers, EnsureDirectoryCreatesParentsAndReportsFailure)
{
    fs::path deep = dir_ / L"a" / L"b" / L"c";
    EXPECT_TRUE(EnsureDirectory(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(EnsureDirectory(deep.c_str()));  // existing folder
    WriteBytes(dir_ / L"file", "x");
    EXPECT_FALSE(EnsureDirectory((dir_ / L"file").c_str()));
    EXPECT_FALSE(EnsureDirectory((dir_ / L"file" / L"sub").c_str()));
    EXPECT_FALSE(EnsureDirectory(L""));
    EXPECT_FALSE(EnsureDirectory(nullptr));
    // A folder the system refuses to create is a failure.
    EXPECT_FALSE(EnsureDirectory((dir_ / L"bad<name>").c_str()));
    for (wchar_t letter = L'Y'; letter > L'M'; --letter) {
        std::wstring root = std::wstring(1, letter) + L":\\";
        if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) {
            EXPECT_FALSE(EnsureDirectory((std::wstring(1, letter) + L":\\vaz\\x").c_str()))
                << static_cast<char>(letter);
            break;
        }
    }
}

TEST_F(FolderHelpers, DirectoryExistsAndSizes)
{
    EXPECT_FALSE(DirectoryExists(L""));
    EXPECT_TRUE(DirectoryExists(L"C:\\Windows\\"));
    EXPECT_TRUE(DirectoryExists(dir_.c_str()));
    EXPECT_FALSE(DirectoryExists((dir_ / L"none").c_str()));
    WriteBytes(dir_ / L"five", "12345");
    EXPECT_FALSE(DirectoryExists((dir_ / L"five").c_str()));
    EXPECT_EQ(GetFileSize64((dir_ / L"five").c_str()), 5);
    EXPECT_EQ(GetFileSize64((dir_ / L"none").c_str()), 0);

    std::wstring docs = GetMyDocumentsFolder();
    EXPECT_FALSE(docs.empty());
    EXPECT_NE(docs.back(), L'\\');
    EXPECT_TRUE(DirectoryExists(docs.c_str()));
}

TEST_F(FolderHelpers, OpenFolderInExplorerRefusesAnythingButAFolder)
{
    // These return before the shell is asked, so no window opens.
    WriteBytes(dir_ / L"tool.exe", "MZ");
    EXPECT_FALSE(OpenFolderInExplorer((dir_ / L"tool.exe").c_str(), false));
    EXPECT_FALSE(OpenFolderInExplorer((dir_ / L"missing").c_str(), true));
    EXPECT_FALSE(OpenFolderInExplorer(L"", false));
    EXPECT_FALSE(OpenFolderInExplorer(nullptr, false));
}

TEST_F(FolderHelpers, FullPathsAndTextFiles)
{
    wchar_t cwd[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, cwd);
    std::wstring current = cwd;
    if (current.back() == L'\\')
        current.pop_back();
    EXPECT_EQ(GetFullPath(L"x\\y\\z.txt", true), current + L"\\x\\y");
    EXPECT_EQ(GetFullPath(L"x\\y\\z.txt", false), current + L"\\x\\y\\z.txt");

    fs::path bom = dir_ / L"bom.txt";
    WriteBytes(bom, "\xEF\xBB\xBF\xED\x95\x9C\x00tail");
    std::wstring full;
    std::wstring text = ReadTextFileUtf8(bom.c_str(), &full);
    EXPECT_EQ(text, L"\xFEFF한");  // the mark stays; the zero byte ends the text
    EXPECT_EQ(full, bom.wstring());

    fs::path ansi = dir_ / L"ansi.txt";
    WriteBytes(ansi, "plain text\r\n");
    EXPECT_EQ(ReadTextFileAnsi(ansi.c_str()), L"plain text\r\n");
    WriteBytes(dir_ / L"empty.txt", "");
    EXPECT_EQ(ReadTextFileUtf8((dir_ / L"empty.txt").c_str()), L"");

    std::wstring untouched = L"keep";
    EXPECT_EQ(ReadTextFileAnsi((dir_ / L"none.txt").c_str(), &untouched), L"");
    EXPECT_EQ(untouched, L"keep");
}

// ---------------------------------------------------------------- start-up state

// Runs in the copy: what InitProgramFolder decided there.
TEST(ProgramFolderCopy, Report)
{
    if (!ProgramCopy::IsCopy())
        GTEST_SKIP() << "runs only in a program copy";
    std::wstring configBefore = GetMyDocumentsFolder() + L"\\VazPlayer\\config";
    bool configExisted = DirectoryExists(configBefore.c_str());
    InitProgramFolder();
    std::wstring folder = GetProgramFilePath(L"");
    ProgramCopy::Report(L"folder", folder);
    ProgramCopy::Report(L"skins", GetProgramFilePath(L"skins\\default"));
    ProgramCopy::Report(L"writable", IsProgramFolderWritable());
    ProgramCopy::Report(L"portable", IsPortableMode());
    ProgramCopy::Report(L"data", GetDataFilePath(L"config\\x.ini"));
    ProgramCopy::Report(L"docs", GetMyDocumentsFolder());
    ProgramCopy::Report(L"vazFolder", DirectoryExists((GetMyDocumentsFolder() + L"\\VazPlayer").c_str()));
    ProgramCopy::Report(L"configCreated", !configExisted && DirectoryExists(configBefore.c_str()));
    ProgramCopy::Report(L"testFileLeft",
                        GetFileAttributesW((folder + L"write_test.tmp").c_str()) != INVALID_FILE_ATTRIBUTES &&
                            !DirectoryExists((folder + L"write_test.tmp").c_str()));
    std::wstring onDrive = folder + L"lib\\f.dll";
    MakePortablePath(onDrive);
    ProgramCopy::Report(L"madePortable", onDrive);
    InitProgramFolder();  // a second call changes nothing
    ProgramCopy::Report(L"folderAgain", GetProgramFilePath(L""));
}

// Sets the installation key's default value for one run and puts back what
// was there.
class InstallMarker {
public:
    explicit InstallMarker(const std::optional<std::wstring>& value)
    {
        CRegistry reg;
        existed_ = reg.SetKey(ProgramFolders::kInstallKey, false);
        if (existed_ && reg.GetValueType(L"") == REG_SZ)
            previous_ = reg.ReadString(L"", L"");
        if (value) {
            reg.SetKey(ProgramFolders::kInstallKey, true);
            reg.WriteString(L"", value->c_str());
        } else if (existed_) {
            reg.DeleteValue(L"");
        }
    }
    ~InstallMarker()
    {
        CRegistry reg;
        if (!reg.SetKey(ProgramFolders::kInstallKey, false))
            return;
        if (previous_)
            reg.WriteString(L"", previous_->c_str());
        else
            reg.DeleteValue(L"");
        if (!existed_) {
            reg.SetKey(L"", false);
            if (reg.SetKey(ProgramFolders::kInstallKey, false) && reg.GetValueCount() == 0 && reg.GetSubKeyCount() == 0)
                reg.DeleteKey(ProgramFolders::kInstallKey, false);
        }
    }

private:
    bool existed_ = false;
    std::optional<std::wstring> previous_;
};

class ProgramFolderStartup : public TempFolderTest {
protected:
    ProgramFolderStartup() : TempFolderTest(L"vaz_prog_", true) {}

    std::map<std::wstring, std::wstring> RunIn(const fs::path& folder)
    {
        fs::create_directories(folder);
        auto r = ProgramCopy::Run(folder, L"ProgramFolderCopy.Report");
        EXPECT_EQ(r[L"exit"], L"0");
        return r;
    }
};

TEST_F(ProgramFolderStartup, WritableFolderNamedByTheInstallKeyIsInstalled)
{
    fs::path folder = dir_ / L"Installed";
    std::wstring upper = folder.wstring();
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    InstallMarker marker(upper + L"\\\\");
    auto r = RunIn(folder);
    EXPECT_EQ(r[L"folder"], folder.wstring() + L"\\");
    EXPECT_EQ(r[L"folderAgain"], r[L"folder"]);
    EXPECT_EQ(r[L"skins"], folder.wstring() + L"\\skins\\default");
    EXPECT_EQ(r[L"writable"], L"1");
    EXPECT_EQ(r[L"portable"], L"0");
    EXPECT_EQ(r[L"data"], folder.wstring() + L"\\config\\x.ini");
    EXPECT_EQ(r[L"testFileLeft"], L"0");
    EXPECT_EQ(r[L"madePortable"], folder.wstring() + L"\\lib\\f.dll");  // not portable: unchanged
}

TEST_F(ProgramFolderStartup, FolderOtherThanTheInstalledOneIsPortable)
{
    fs::path folder = dir_ / L"Stick";
    InstallMarker marker(std::wstring(L"C:\\Program Files\\VazPlayer"));
    auto r = RunIn(folder);
    EXPECT_EQ(r[L"portable"], L"1");
    EXPECT_EQ(r[L"writable"], L"1");
    EXPECT_EQ(r[L"madePortable"], L"portable:\\" + folder.wstring().substr(2) + L"\\lib\\f.dll");
}

TEST_F(ProgramFolderStartup, UnwritableFolderSendsDataToDocuments)
{
    fs::path folder = dir_ / L"ReadOnly";
    // Root ignores file modes; a folder in the test file's place makes the
    // write test fail the same way.
    fs::create_directories(folder / L"write_test.tmp");
    InstallMarker marker(folder.wstring());
    auto r = RunIn(folder);
    EXPECT_EQ(r[L"writable"], L"0");
    EXPECT_EQ(r[L"portable"], L"0");
    EXPECT_EQ(r[L"data"], r[L"docs"] + L"\\VazPlayer\\config\\x.ini");
    EXPECT_EQ(r[L"vazFolder"], L"1");
    EXPECT_EQ(r[L"configCreated"], L"0");
}

}  // namespace
