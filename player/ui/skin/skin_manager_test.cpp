// The skin catalogue over a skins folder written by the test.
#include "player/ui/skin/skin_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player/ui/testing/skin_rig.h"

namespace {

// Loads what exists: a folder with skin.xml, or an archive file.
class Owner : public SkinManagerOwner {
public:
    // Records each call before answering, so tests see the attempts that failed as well.
    bool LoadSkinFolder(const wchar_t* folder, const wchar_t* fallback) override
    {
        calls.push_back(std::wstring(L"folder ") + folder);
        lastFallback = fallback;
        return SkinManager::IsSkinFolder(folder);
    }
    // A directory is no archive, so a folder without a skin document fails both loads.
    bool LoadSkinArchive(const wchar_t* archive, const wchar_t*) override
    {
        calls.push_back(std::wstring(L"archive ") + archive);
        const DWORD a = ::GetFileAttributesW(archive);
        return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    }
    void StoreSkinName(const wchar_t* name) override { stored.push_back(name); }
    bool SetOptionsWindowSkin(const wchar_t* folder) override
    {
        optionsSkin = folder;
        return true;
    }
    std::vector<std::wstring> calls;
    std::vector<std::wstring> stored;
    std::wstring lastFallback;
    std::wstring optionsSkin;
};

// Gives each test a fresh root with two valid skin folders, two archives and entries a scan must
// skip.
class SkinManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is pointed at this root, so nothing beside the program is read or changed.
        root = UiTest::NewTempFolder(L"catalogue");
        skins = root + L"\\skins";
        ::CreateDirectoryW(skins.c_str(), nullptr);
        UiTest::WriteSkinFolder(skins + L"\\default", {{"skin.xml", "<skin/>"}});
        UiTest::WriteSkinFolder(skins + L"\\Blue", {{"skin.xml", "<skin/>"}});
        // A folder without "skin.xml", which must stay out of the list.
        UiTest::WriteSkinFolder(skins + L"\\empty", {{"readme.txt", "no skin here"}});
        // The archives hold no real zip data: the catalogue goes by the extension and the test's
        // owner only checks that the file exists.
        UiTest::WriteSkinFolder(skins, {{"Night.XSF", "zip"}, {"Old.zip", "zip"}, {"notes.txt", "x"}});
        manager.SetRootFolder(root);
    }
    void TearDown() override { UiTest::RemoveTree(root); }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < manager.GetCount(); ++i)
            names.push_back(manager.GetSkinName(i));
        // The order in which Windows returns files depends on the file system, so names are sorted
        // before comparing. Capitals sort first, which puts "default" last.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::wstring root, skins;
    Owner owner;
    SkinManager manager{&owner};
};

}  // namespace

TEST_F(SkinManagerTest, ScanListsSkinFoldersAndArchives)
{
    // Blue, default, Night.XSF and Old.zip count; "empty" and "notes.txt" do not.
    EXPECT_EQ(4, manager.Scan());
    EXPECT_EQ((std::vector<std::wstring>{L"Blue", L"Night.XSF", L"Old.zip", L"default"}), Names());
    // With four names the last index is 3, so 4 is the first one past the end.
    EXPECT_EQ(L"", manager.GetSkinName(4));
    EXPECT_EQ(L"", manager.GetSkinName(-1));
    EXPECT_EQ(manager.FindSkin(L"Blue"), manager.FindSkin(L"blue"));
    EXPECT_NE(-1, manager.FindSkin(L"night.xsf"));
    EXPECT_EQ(-1, manager.FindSkin(L"empty"));
    // With the folder gone the search cannot start, and the old names must be dropped as well.
    UiTest::RemoveTree(skins);
    EXPECT_EQ(0, manager.Scan());
}

TEST_F(SkinManagerTest, SetSkinTriesTheFolderThenTheArchiveAndStoresTheName)
{
    // No scan has run: setting a skin by name does not depend on the list.
    EXPECT_TRUE(manager.SetSkin(L"Night.XSF"));
    EXPECT_EQ((std::vector<std::wstring>{L"folder " + skins + L"\\Night.XSF", L"archive " + skins + L"\\Night.XSF"}),
              owner.calls);
    EXPECT_EQ(skins + L"\\default", owner.lastFallback);
    EXPECT_EQ(L"Night.XSF", manager.GetCurrentSkinName());
    EXPECT_EQ(L"skins\\Night.XSF", manager.GetCurrentSkinPath());
    EXPECT_EQ((std::vector<std::wstring>{L"Night.XSF"}), owner.stored);

    owner.calls.clear();
    EXPECT_FALSE(manager.SetSkin(L"Night.XSF"));  // already worn
    EXPECT_TRUE(owner.calls.empty());
    // The name passes the check but both loads fail, so the worn name must survive.
    EXPECT_FALSE(manager.SetSkin(L"missing"));
    EXPECT_EQ(L"Night.XSF", manager.GetCurrentSkinName());
    EXPECT_FALSE(manager.SetSkinIfNamed(L""));
    EXPECT_TRUE(manager.IsCurrentSkin(L"Night.XSF"));
    // The exact comparison tells these apart, unlike FindSkin.
    EXPECT_FALSE(manager.IsCurrentSkin(L"night.xsf"));
}

TEST_F(SkinManagerTest, NamesThatLeaveTheSkinsFolderAreRefused)
{
    // "..\skins\Blue" would lead back to a real skin, yet it is refused for its form, without a
    // look at the disk.
    for (const wchar_t* name : {L"..", L"..\\skins\\Blue", L"Blue/../default", L"C:\\skins\\Blue", L"a/b"}) {
        EXPECT_FALSE(manager.SetSkin(name)) << name;
        EXPECT_FALSE(SkinManager::IsSafeSkinName(name)) << name;
    }
    // The refusal comes before the owner is asked to load.
    EXPECT_TRUE(owner.calls.empty());
    // Single dots inside a name are allowed; only ".." is not.
    EXPECT_TRUE(SkinManager::IsSafeSkinName(L"Blue.v2.zip"));
}

TEST_F(SkinManagerTest, SelectAndReloadByIndex)
{
    manager.Scan();
    const int blue = manager.FindSkin(L"Blue");
    EXPECT_TRUE(manager.SelectSkin(blue));
    EXPECT_EQ(blue, manager.GetCurrentIndex());
    owner.calls.clear();
    EXPECT_TRUE(manager.SelectSkin(blue));  // current: nothing loads
    EXPECT_TRUE(owner.calls.empty());
    // The count is one past the last index, so the name comes back empty and nothing is selected.
    EXPECT_FALSE(manager.SelectSkin(manager.GetCount()));
    EXPECT_TRUE(manager.ReloadSkin());  // always loads
    // One call only: the folder load succeeded, so the archive was not tried.
    EXPECT_EQ(1u, owner.calls.size());
    EXPECT_EQ(L"skins\\Blue", owner.optionsSkin);
    // Takes the worn skin away, so that the reload fails in both loaders.
    UiTest::RemoveTree(skins + L"\\Blue");
    EXPECT_FALSE(manager.ReloadSkin());
    // A failed reload keeps the name, so a later reload can try the same skin again.
    EXPECT_EQ(L"Blue", manager.GetCurrentSkinName());
}
