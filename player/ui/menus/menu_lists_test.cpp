// Run-time lists over their sources: the media database (history, marks
// with JPEG thumbnails, bookmarked files), optical drives, audio devices,
// monitors and skins, each present and absent.
#include <gtest/gtest.h>

#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/dshow/media_queries.h"
#include "framework/system/folders.h"
#include "framework/testutil/temp_folder_test.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/ui/menus/testing/jpeg_bytes.h"
#include "player/ui/menus/testing/menu_rig.h"
#include "player/ui/skin/skin_manager.h"

using MenuTest::ItemView;
using MenuTest::MenuRig;
using OvMMPlayer::MenuGenerator;

namespace {

// Builds popup menus by identifier through MenuRig and reads them back as ItemView records, so
// that number, order, caption and check state are tested on the finished menu. A test sets up its
// source or option, builds, changes one thing and builds again. Library() brings in the media
// database and empties it, so checks of the state without one have to run before it. Where the
// result depends on the machine, as with drives and monitors, the expected count comes from the
// same listing functions. The two constants are the option pages passed to SetOption and SetText.
constexpr int kPlay = 4, kAudio = 16;

// Answers the load calls with true and reads nothing, so skin files holding one empty element are
// enough for the catalogue test.
class SkinOwner : public SkinManagerOwner {
public:
    bool LoadSkinFolder(const wchar_t*, const wchar_t*) override { return true; }
    bool LoadSkinArchive(const wchar_t*, const wchar_t*) override { return true; }
    void StoreSkinName(const wchar_t*) override {}
    bool SetOptionsWindowSkin(const wchar_t*) override { return true; }
};

}  // namespace

class MenuListsTest : public TempFolderTest {
protected:
    MenuListsTest() : TempFolderTest(L"vaz_menus_") {}
    // Starts the handler, which makes the history available, and clears what earlier runs may have
    // stored, so that the item counts are exact.
    OvMMPlayer::MediaHistoryManager* Library()
    {
        rig.handler.OnStartup();
        OvMMPlayer::MediaHistoryManager* library = rig.handler.GetMediaHistory();
        EXPECT_TRUE(library);
        library->ClearHistory();
        library->GetBookmarkMan()->RemoveAll();
        return library;
    }
    MenuRig rig;
};

TEST_F(MenuListsTest, RecentFilesFollowTheHistoryAndItsLimit)
{
    ASSERT_TRUE(rig.Build(291));
    EXPECT_EQ(MenuTest::ReadMenu(rig.Build(291)).size(), 2u);  // no history: the setting alone
    OvMMPlayer::MediaHistoryManager* library = Library();
    ASSERT_TRUE(library);
    for (const wchar_t* path : {L"C:\\a\\b\\c.avi", L"C:\\one.avi", L"C:\\x\\y.avi"}) {
        library->SetCurrentMedia(path, path);
        library->GetHistory()->Touch(path, 10);
        // Without the pause, the order of the three files checked below would not be settled.
        Sleep(1100);  // one row per second
    }
    // Two of the three files may show, and the newest come first, so c.avi, touched first, is the
    // one left out.
    rig.SetOption(kPlay, 5, 2);
    const std::vector<ItemView> items = MenuTest::ReadMenu(rig.Build(291));
    // Two fixed records and two files.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].id, 20482u);
    // The folder between drive and name is shortened, while a file in the root keeps its path as
    // it is.
    EXPECT_EQ(items[2].text, L"C:\\...\\y.avi");
    EXPECT_EQ(items[3].text, L"C:\\one.avi");
    rig.SetOption(kPlay, 5, 3);
    // A limit of 3 brings the oldest file back at the end; its two folders shrink to a single
    // ellipsis.
    EXPECT_EQ(MenuTest::ReadMenu(rig.Build(291)).back().text, L"C:\\...\\c.avi");
    rig.SetOption(kPlay, 5, 0);
    EXPECT_EQ(MenuTest::ReadMenu(rig.Build(291)).size(), 2u);
}

TEST_F(MenuListsTest, MarksShowTheirThumbnailsUntilTheMenuCloses)
{
    ASSERT_EQ(MenuTest::ReadMenu(rig.Build(289)).size(), 10u);  // no library: the static list
    OvMMPlayer::MediaHistoryManager* library = Library();
    ASSERT_TRUE(library);
    const std::vector<unsigned char> jpeg = MenuTest::MakeJpeg(16, 12);
    ASSERT_FALSE(jpeg.empty());
    // Added before the current file, so it has index 0 and its submenu is the first of the
    // bookmarked files, 432.
    OvMMPlayer::BookmarkFile* other = library->GetBookmarkMan()->Add(L"OTHER");
    other->Add(3, L"there", nullptr, 0);
    // The caption needs this entry, which leads from the hash to a path, and the file created
    // next, since a missing local file has no caption.
    library->GetFileList()->Add(L"OTHER", (dir_ / L"other.avi").wstring());
    { FILE* f = _wfopen((dir_ / L"other.avi").c_str(), L"wb"); fclose(f); }
    OvMMPlayer::BookmarkFile* marks = library->GetBookmarkMan()->Add(L"OPEN");
    marks->Add(65, L"first", jpeg.data(), static_cast<int>(jpeg.size()));
    marks->Add(3725, L"second", nullptr, 0);
    // Makes OPEN the current file: its marks appear directly in the menu and it gets no submenu of
    // its own.
    library->SetCurrentMedia(L"C:\\open.avi", L"OPEN");
    rig.OpenPlayer(false);

    rig.SetOption(kPlay, 15, 1);
    std::vector<ItemView> items = MenuTest::ReadMenu(rig.Build(289));
    ASSERT_EQ(items.size(), 15u);  // static, separator, two marks, separator, the other file
    EXPECT_TRUE(items[10].type & MFT_SEPARATOR);
    EXPECT_EQ(items[11].id, 18441u);
    // The picture may be attached in either of two ways, as the item's bitmap or as a bitmap item.
    EXPECT_TRUE(items[11].bitmap || (items[11].type & MFT_BITMAP));
    // 3725 seconds are 3600 + 2 * 60 + 5.
    EXPECT_EQ(items[12].text, L"01:02:05 [second]");  // no picture: text
    // Only the first mark was added with a JPEG.
    EXPECT_EQ(MenuGenerator::GetThumbnailCount(), 1);
    ASSERT_TRUE(items[14].submenu);
    EXPECT_EQ(items[14].text, L"other.avi");
    const std::vector<ItemView> marksOfOther = MenuTest::ReadMenu(items[14].submenu);
    ASSERT_EQ(marksOfOther.size(), 1u);
    // The high word is the file's submenu, the low word the first mark; each file's marks start at
    // the same low word.
    EXPECT_EQ(marksOfOther[0].id, static_cast<UINT>((432 << 16) | 0x4900));
    EXPECT_EQ(marksOfOther[0].text, L"00:00:03 [there]");
    // Reading the menu does not free the pictures; they last until this call.
    MenuGenerator::FreeBookmarkThumbnails();
    EXPECT_EQ(MenuGenerator::GetThumbnailCount(), 0);

    // With the option off, the mark that has a picture shows its text as well, and no thumbnail is
    // made.
    rig.SetOption(kPlay, 15, 0);
    items = MenuTest::ReadMenu(rig.Build(289));
    EXPECT_EQ(items[11].text, L"00:01:05 [first]");
    EXPECT_EQ(MenuGenerator::GetThumbnailCount(), 0);
    // A bookmarked file whose media is gone has no caption.
    DeleteFileW((dir_ / L"other.avi").c_str());
    // The record keeps its place; only its caption is empty.
    EXPECT_EQ(MenuTest::ReadMenu(rig.Build(289))[14].text, L"");
}

TEST_F(MenuListsTest, AudioDevicesAndMonitorsCheckTheStoredChoice)
{
    rig.SetText(kAudio, 0, L"##AUTOSELECT##");
    std::vector<ItemView> devices = MenuTest::ReadMenu(rig.Build(292));
    // The automatic choice and at least one more record.
    ASSERT_GE(devices.size(), 2u);
    EXPECT_EQ(devices[0].id, 0x1CB1u);
    EXPECT_EQ(devices[0].text, L"Automatic");
    EXPECT_TRUE(devices[0].state & MFS_CHECKED);
    // A stored name other than the automatic marker takes the check off the first record.
    rig.SetText(kAudio, 0, L"another device");
    EXPECT_FALSE(MenuTest::ReadMenu(rig.Build(292))[0].state & MFS_CHECKED);

    rig.SetText(kPlay, 16, L"##CURRENT_MONITOR##");
    const std::vector<ItemView> monitors = MenuTest::ReadMenu(rig.Build(429));
    // One fixed record for the current monitor, then one for each name.
    ASSERT_EQ(monitors.size(), 1u + OvMMPlayer::MonitorNames().size());
    EXPECT_EQ(monitors[0].text, L"Current monitor");
    EXPECT_TRUE(monitors[0].state & MFS_CHECKED);
    EXPECT_FALSE(monitors[1].state & MFS_CHECKED);
}

TEST_F(MenuListsTest, SkinsComeFromTheViewsCatalogue)
{
    // The rig's view has no skin manager yet, so BuildSkinItems returns null and the submenu is
    // grayed.
    ASSERT_TRUE(rig.Build(256));
    const ItemView* none = rig.FindText(L"Skin");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->state & MFS_GRAYED);  // no catalogue: no list

    for (const wchar_t* name : {L"blue", L"red"}) {
        std::filesystem::create_directories(dir_ / L"skins" / name);
        FILE* f = _wfopen((dir_ / L"skins" / name / L"skin.xml").c_str(), L"wb");
        fputs("<skin/>", f);
        fclose(f);
    }
    SkinOwner owner;
    SkinManager skins(&owner);
    skins.SetRootFolder(dir_.wstring());
    skins.Scan();
    skins.SetSkin(L"red");
    rig.view.skins = &skins;
    ASSERT_TRUE(rig.Build(259));
    // The commands follow the catalogue's order: blue has index 0 and red index 1.
    const ItemView* blue = rig.Find(32829);
    const ItemView* red = rig.Find(32830);
    ASSERT_TRUE(blue && red);
    EXPECT_EQ(blue->text, L"blue");
    EXPECT_TRUE((red->state & MFS_CHECKED) && !(blue->state & MFS_CHECKED));
    // The manager is a local and dies before the rig, so the view must not keep its address.
    rig.view.skins = nullptr;
}

TEST_F(MenuListsTest, TheOpenMenuEndsWithTheOpticalDrives)
{
    const std::vector<std::wstring> drives = OvMMPlayer::OpticalDrives();
    const std::vector<ItemView> items = MenuTest::ReadMenu(rig.Build(257));
    // Fourteen fixed records; the separator is there only together with drives, which then start
    // at index 15.
    ASSERT_EQ(items.size(), drives.empty() ? 14u : 15u + drives.size());
    for (size_t i = 0; i < drives.size(); ++i) {
        const ItemView& drive = items[15 + i];
        // Drive D, with character code 68, has the command 32805.
        EXPECT_EQ(drive.id, 32737u + drives[i][0]);
        EXPECT_EQ(drive.text.substr(0, 6), L"CD-ROM");
        EXPECT_NE(drive.text.find(drives[i].substr(0, 2) + L")"), std::wstring::npos);
    }
}

// The subtitle languages over the graph's real video transform with a file
// loaded: the submenu open to choose from, the file's language named as the
// transform names it and checked as the chosen one of its group (numbered
// from 0, as the menu counts).
TEST_F(MenuListsTest, SubtitleLanguagesListTheFileTheTransformLoaded)
{
    InitProgramFolder();  // the transform comes from the library beside the program
    OvMMPlayer::Util::FilterDirector* director = Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
    // The graph must exist before the video part is set up, and only then is there a transform to
    // ask for its control.
    ASSERT_EQ(director->CreateGraph(), S_OK);
    ASSERT_EQ(director->SetupVideo(false), S_OK);
    CComPtr<IUnknown> transform = director->GetTransformControl();
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> control(transform);
    ASSERT_TRUE(control);
    const std::filesystem::path file = dir_ / L"movie.srt";
    std::ofstream(file, std::ios::binary) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n";
    ASSERT_EQ(control->LoadSubtitleFile(CComBSTR(file.c_str())), S_OK);
    LPWSTR name = nullptr;
    ASSERT_EQ(control->GetLanguageName(0, &name), S_OK);
    const std::wstring language = name;
    // The name is allocated by the callee and freed here, after the copy is made.
    CoTaskMemFree(name);
    rig.OpenPlayer(false);

    ASSERT_TRUE(rig.Build(278));
    const ItemView* languages = rig.FindText(L"Languages");
    ASSERT_TRUE(languages);
    EXPECT_FALSE(languages->state & MFS_GRAYED);
    const std::vector<ItemView> items = MenuTest::ReadMenu(rig.Build(282));
    // Found by its command, the first of the language range, because other records may stand
    // before it.
    const auto it = std::find_if(items.begin(), items.end(), [](const ItemView& i) { return i.id == 7739u; });
    ASSERT_NE(it, items.end()) << items.size();
    EXPECT_EQ(it->text, language);
    EXPECT_FALSE(it->state & MFS_GRAYED);
    EXPECT_TRUE(it->state & MFS_CHECKED);
    // One language of one group: no second one.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const ItemView& i) { return i.id == 7740u; }), 0);
    // Both references are dropped before Reset; otherwise they would hold the transform past the
    // end of the graph.
    control.Release();
    transform.Release();
    director->Reset();
}
