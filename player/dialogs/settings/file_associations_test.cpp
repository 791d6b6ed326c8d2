// The association registry layout per set-up mode and its undo, over a
// private copy of the three roots: foreign associations are kept, a second
// registration keeps the user's original, and a missing icon library only
// costs the ProgID keys.
#include "player/dialogs/settings/file_associations.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

#include "framework/text/file_types.h"
#include "player/dialogs/settings/associate_page.h"
#include "player/dialogs/settings/file_type_registration.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/test_support.h"

namespace {

std::wstring Read(HKEY root, const wchar_t* key, const wchar_t* name = L"")
{
    wchar_t text[1024] = {};
    DWORD size = sizeof(text);
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"<none>";
    return text;
}

bool Exists(HKEY root, const wchar_t* key)
{
    HKEY k;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    return true;
}

void Write(HKEY root, const wchar_t* key, const wchar_t* name, const wchar_t* value)
{
    RegSetKeyValueW(root, key, name, REG_SZ, value, static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// HKCR and HKLM go to keys of the (already private) current user.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Override(HKEY_CLASSES_ROOT, L"AssocTest\\HKCR");
        Override(HKEY_LOCAL_MACHINE, L"AssocTest\\HKLM");
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        program = exe;
        FileAssoc::SetProgramPathForTest(program.c_str());
        FileAssoc::SetDropTargetVerbForTest(1);
        FileAssoc::ClearMarks();
    }
    void TearDown() override
    {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        SHDeleteKeyW(HKEY_CURRENT_USER, L"AssocTest");
        SHDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts");
        FileAssoc::SetProgramPathForTest(nullptr);
        FileAssoc::SetDropTargetVerbForTest(-1);
        FileAssoc::ClearMarks();
    }
    static void Override(HKEY root, const wchar_t* path)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &key, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(root, key));
        RegCloseKey(key);
    }
    std::wstring Quoted() const { return L"\"" + program + L"\""; }
    std::wstring OpenCommand(const wchar_t* key) const
    {
        wchar_t text[1024];
        DWORD size = 1024;
        if (FAILED(AssocQueryStringW(0, ASSOCSTR_COMMAND, key, L"open", text, &size)))
            return L"<none>";
        return text;
    }
    std::wstring program;
};

const wchar_t kCapability[] = L"SOFTWARE\\Clients\\Media\\VazPlayer\\Capabilities";
const wchar_t kHandler[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\Handlers\\VazPlayerDVDMovieOnArrival";

}  // namespace

TEST_F(FileAssociationTest, RegisteringAMediaTypeWritesTheWholeLayout)
{
    ASSERT_TRUE(RegisterFileAssociations(4, true, false));
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".avi"), L"VazPlayer.avi");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"VazPlayer.avi"), L"VazPlayer Video File(.avi)");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"VazPlayer.avi\\shell\\open\\command"), Quoted() + L" -of \"%1\"");
    const std::wstring icon = Read(HKEY_CLASSES_ROOT, L"VazPlayer.avi\\DefaultIcon");
    EXPECT_NE(icon.find(L"Pictoset.dll\",-"), std::wstring::npos) << icon;
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"VazPlayer.avi\\shell\\open\\DropTarget", L"Clsid"),
              L"{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RegisteredApplications", L"VazPlayer"),
              L"Software\\Clients\\Media\\VazPlayer\\Capabilities");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kCapability, L"ApplicationName"), L"VazPlayer");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, (std::wstring(kCapability) + L"\\FileAssociations").c_str(), L".AVI"),
              L"VazPlayer.AVI");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.AVI",
                   L"Progid"),
              L"VazPlayer.AVI");
    // The shell now opens the type with the program.
    EXPECT_NE(OpenCommand(L".avi").find(program), std::wstring::npos);
}

TEST_F(FileAssociationTest, TheLinkSchemeIsItsOwnProgIdWithoutBackupOrDropTarget)
{
    Write(HKEY_CLASSES_ROOT, L"xelods", L"", L"someone else");
    ASSERT_TRUE(RegisterFileAssociations(3, false, true));
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"xelods"), L"URL: VazPlayer Protocol");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"xelods", L"URL Protocol"), L"");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"xelods", L"VazPlayer_Backup"), L"<none>");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"xelods\\shell\\open\\command"), Quoted() + L" -ds \"%1\"");
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L"xelods\\shell\\open\\DropTarget"));
}

TEST_F(FileAssociationTest, TypesWithoutAWordWriteNothing)
{
    for (int type : {50, 64, 66, 80})
        EXPECT_FALSE(RegisterFileAssociations(type, true, false)) << type;
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RegisteredApplications"));
    EXPECT_FALSE(UnregisterFileAssociations(50));
    EXPECT_EQ(GetAssociationExtensions(48), L"SMI");
    EXPECT_EQ(GetAssociationExtensions(0), L"xfg");
}

TEST_F(FileAssociationTest, AMissingIconLibraryCostsOnlyTheProgId)
{
    const std::wstring elsewhere = OptionTest::TempFolder() + L"\\VazPlayer.exe";
    FileAssoc::SetProgramPathForTest(elsewhere.c_str());
    EXPECT_FALSE(AssociateFileType(0));
    EXPECT_FALSE(FileAssoc::IsAssociated(0));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L"VazPlayer.avi"));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L".avi"));
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, (std::wstring(kCapability) + L"\\FileAssociations").c_str(), L".AVI"),
              L"VazPlayer.AVI");
}

TEST_F(FileAssociationTest, AKeyThatCannotBeCreatedLeavesTheRowUnassociated)
{
    // Under a volatile key the registry refuses every lasting sub-key: the
    // extension key first, then (with the extension key there) the ProgID.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    HKEY volatileRoot;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, L"AssocTest\\Locked", 0, nullptr,
                                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileRoot, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_CLASSES_ROOT, volatileRoot));
    HKEY probe;
    ASSERT_NE(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, L".avi", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &probe, nullptr));
    EXPECT_FALSE(AssociateFileType(0));
    EXPECT_FALSE(FileAssoc::IsAssociated(0));

    HKEY extension;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(volatileRoot, L".avi", 0, nullptr, REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &extension, nullptr));
    RegCloseKey(extension);
    EXPECT_FALSE(AssociateFileType(0));
    EXPECT_FALSE(FileAssoc::IsAssociated(0));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L"VazPlayer.avi"));
    RegCloseKey(volatileRoot);
}

TEST_F(FileAssociationTest, SecondRegistrationKeepsTheUsersOriginalAndUndoRestoresIt)
{
    Write(HKEY_CLASSES_ROOT, L".mkv", L"", L"OtherPlayer.mkv");
    ASSERT_TRUE(RegisterFileAssociations(31, true, false));
    ASSERT_TRUE(RegisterFileAssociations(31, true, false));
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mkv", L"VazPlayer_Backup"), L"OtherPlayer.mkv");
    ASSERT_TRUE(UnregisterFileAssociations(31));
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mkv"), L"OtherPlayer.mkv");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mkv", L"VazPlayer_Backup"), L"<none>");
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L"VazPlayer.MKV"));
}

TEST_F(FileAssociationTest, UndoingOneTypeLeavesTheOthersAndCreatesNothing)
{
    ASSERT_TRUE(AssociateFileType(0));   // .AVI
    ASSERT_TRUE(AssociateFileType(27));  // .MKV
    ASSERT_TRUE(UnassociateFileType(0));
    EXPECT_FALSE(UnassociateFileType(0));  // unmarked now
    const std::wstring associations = std::wstring(kCapability) + L"\\FileAssociations";
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, associations.c_str(), L".AVI"), L"<none>");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, associations.c_str(), L".MKV"), L"VazPlayer.MKV");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RegisteredApplications", L"VazPlayer"),
              L"Software\\Clients\\Media\\VazPlayer\\Capabilities");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".avi"), L"");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mkv"), L"VazPlayer.mkv");
    // An extension that was never there is not made by undoing it.
    FileAssoc::SetAssociated(3, true);
    EXPECT_TRUE(UnassociateFileType(3));
    EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, L".ASF"));
}

TEST_F(FileAssociationTest, RegSimpleAssociatesTheDefaultRowsOnly)
{
    RunRegistrationMode(1);
    for (int row = 0; row < FileAssoc::kListedRows; ++row) {
        const std::wstring key = GetAssocRowExtension(row).GetString();
        const bool ours = OpenCommand(key.c_str()).find(program) != std::wstring::npos;
        EXPECT_EQ(ours, GetAssocDefaultFlag(row) == 1) << row;
    }
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".xpl"), L"VazPlayer.xpl");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"VazPlayer.xpl\\shell\\open\\command"), Quoted() + L" -lp \"%1\"");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"VazPlayer.onArrival\\Shell\\PlayDVDMovie\\Command"),
              Quoted() + L" -opencd \"%1\"");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, kHandler, L"InvokeVerb"), L"PlayDVDMovie");
}

TEST_F(FileAssociationTest, RegClearAfterRegAllUndoesEverythingAndKeepsForeignTypes)
{
    Write(HKEY_CLASSES_ROOT, L".mp4", L"", L"Foreign.mp4");
    Write(HKEY_CLASSES_ROOT, L".xyz", L"", L"Foreign.xyz");
    Write(HKEY_CLASSES_ROOT, L"DVD\\shell\\play\\command", L"", L"dvdplayer.exe %L");
    const std::wstring events =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoplayHandlers\\EventHandlers\\PlayDVDMovieOnArrival";
    Write(HKEY_LOCAL_MACHINE, events.c_str(), L"Other", L"");
    RegisterDropTargetServer();
    RunRegistrationMode(0);
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"DVD\\shell\\play\\command"), Quoted() + L" -opencd \"%L\"");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, events.c_str(), L"VazPlayerDVDMovieOnArrival"), L"");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE,
                   L"SOFTWARE\\Classes\\CLSID\\{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}\\LocalServer32"),
              Quoted());
    RunRegistrationMode(0);  // a second run keeps the originals as they were
    FileAssoc::ClearMarks();  // a new process

    RunRegistrationMode(3);
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mp4"), L"Foreign.mp4");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mp4", L"VazPlayer_Backup"), L"<none>");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".xyz"), L"Foreign.xyz");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".avi"), L"");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L"DVD\\shell\\play\\command"), L"dvdplayer.exe %L");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, events.c_str(), L"Other"), L"");
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, events.c_str(), L"VazPlayerDVDMovieOnArrival"), L"<none>");
    for (const wchar_t* key : {L"VazPlayer.avi", L"VazPlayer.mp4", L"VazPlayer.xfg", L"xelods", L"VazPlayer.onArrival"})
        EXPECT_FALSE(Exists(HKEY_CLASSES_ROOT, key)) << key;
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kHandler));
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, kCapability));
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\CLSID\\{474A9F84-7B3E-412C-B3FD-CA9E76BCFF32}"));
    EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RegisteredApplications", L"VazPlayer"), L"<none>");
}

TEST_F(FileAssociationTest, AssociatePageTicksFromTheShellAndAppliesByRow)
{
    Write(HKEY_CLASSES_ROOT, L".mkv", L"", L"VazPlayer.mkv");
    Write(HKEY_CLASSES_ROOT, L"VazPlayer.mkv\\shell\\open\\command", L"", (Quoted() + L" -of \"%1\"").c_str());
    Write(HKEY_CLASSES_ROOT, L".avi", L"", L"Other.avi");
    Write(HKEY_CLASSES_ROOT, L"Other.avi\\shell\\open\\command", L"", L"other.exe \"%1\"");
    // The option tree reads COM classes from the real classes root.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    DialogTest::FrameFixture fixture;
    Override(HKEY_CLASSES_ROOT, L"AssocTest\\HKCR");
    ASSERT_TRUE(fixture.frame.Create(nullptr));
    ASSERT_NE(fixture.frame.SelectPage(6), 0);
    auto* page = dynamic_cast<CDlgSettingAssociate*>(fixture.frame.GetPageDialog(6));
    ASSERT_NE(page, nullptr);
    page->confirmPortable = [] { return true; };
    CListCtrl& list = page->GetList();
    ASSERT_EQ(list.GetItemCount(), FileAssoc::kListedRows);
    EXPECT_STREQ(list.GetItemText(0, 0), L".AVI");
    EXPECT_STREQ(list.GetItemText(45, 0), L".SRT");
    EXPECT_TRUE(ListView_GetCheckState(list.m_hWnd, 27));
    EXPECT_TRUE(FileAssoc::IsAssociated(27));
    EXPECT_FALSE(ListView_GetCheckState(list.m_hWnd, 0));

    // Escape forgets ticks that were not applied.
    ListView_SetCheckState(list.m_hWnd, 5, TRUE);
    page->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(ListView_GetCheckState(list.m_hWnd, 5));

    ListView_SetCheckState(list.m_hWnd, 0, TRUE);
    ListView_SetCheckState(list.m_hWnd, 27, FALSE);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1655, BN_CLICKED), 0);
    EXPECT_NE(OpenCommand(L".avi").find(program), std::wstring::npos);
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".avi", L"VazPlayer_Backup"), L"Other.avi");
    EXPECT_EQ(Read(HKEY_CLASSES_ROOT, L".mkv"), L"");
    EXPECT_TRUE(FileAssoc::IsAssociated(0));
    EXPECT_FALSE(FileAssoc::IsAssociated(27));
}
