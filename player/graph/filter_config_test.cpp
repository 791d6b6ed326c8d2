#include <gtest/gtest.h>
#include <objbase.h>
#include <uuids.h>

#include <fstream>
#include <sstream>

#include "framework/testutil/temp_folder_test.h"
#include "platform/dshow/mtype.h"
#include "player/graph/filter_codec_pool.h"

namespace {

const GUID kSomeClass = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

FilterOverride MakeEntry(int type, const std::wstring& display, const std::wstring& path = L"")
{
    FilterOverride e;
    e.Type = type;
    e.DisplayName = display;
    e.Path = path;
    e.Name = L"n" + display;
    e.CLSID = kSomeClass;
    e.Types = {MEDIATYPE_Video, FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D'))};
    e.Backup = e.Types;
    e.Loading = 2;
    e.Merit = 0x600000;
    return e;
}

class FilterConfigFile : public TempFolderTest {
protected:
    FilterConfigFile() : TempFolderTest(L"vfc") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        file_ = (dir_ / L"VazPlayer.vfc").wstring();
    }
    void TearDown() override
    {
        CoUninitialize();
        TempFolderTest::TearDown();
    }
    void Write(const std::string& text) { std::ofstream(std::filesystem::path(file_), std::ios::binary) << text; }
    std::string Read()
    {
        std::ifstream in(std::filesystem::path(file_), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void LoadFresh(FilterCodecPool& pool)
    {
        pool.RegisterInternalFilters();
        pool.LoadFromFile(file_);
    }
    std::wstring file_;
};

}  // namespace

TEST(FilterConfigModel, RecordsAndLists)
{
    FilterConf conf(4);
    EXPECT_EQ(conf.GetValue(7), L"");
    conf.SetValue(7, L"a");
    conf.SetValue(8, L"b");
    conf.SetValue(7, L"c");
    ASSERT_EQ(conf.Items().size(), 2u);
    EXPECT_EQ(conf.Items()[0], std::make_pair(7, std::wstring(L"c")));

    // Equality: display name, class and path only.
    FilterOverride a = MakeEntry(0, L"@x"), b = MakeEntry(0, L"@x");
    b.Name = L"other", b.Loading = 1, b.Merit = 1;
    EXPECT_TRUE(FilterOverride::Equals(&a, &b));
    FilterOverride f1 = MakeEntry(1, L"", L"C:\\a.ax"), f2 = MakeEntry(1, L"", L"C:\\b.ax");
    EXPECT_FALSE(FilterOverride::Equals(&f1, &f2));

    FilterPriority p;
    EXPECT_TRUE(p.Add(&a));
    EXPECT_FALSE(p.Add(&b));
    EXPECT_TRUE(p.Add(&f1));
    EXPECT_TRUE(p.Add(&f2));
    FilterOverride* head = p.GetAt(0);
    FilterOverride* tail = p.GetAt(2);
    EXPECT_FALSE(p.Move(head, true));
    EXPECT_FALSE(p.Move(tail, false));
    EXPECT_FALSE(p.Move(&a, true));  // the caller's record is not in the list
    EXPECT_TRUE(p.Move(tail, true));
    EXPECT_EQ(p.IndexOf(tail), 1);
    EXPECT_EQ(p.GetAt(3), nullptr);
    EXPECT_EQ(p.IndexOfDisplayName(L"@x"), 0);
    p.Remove(head);
    EXPECT_EQ(p.GetCount(), 2);

    FilterBlock block;
    block.GetAt(0)->Checked = false;
    block.Append(L"@extra");
    block.ResetToDefaults();
    ASSERT_EQ(block.GetCount(), 9);
    EXPECT_EQ(block.GetAt(-1), nullptr);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(block.GetAt(i)->Checked);
    EXPECT_EQ(block.GetAt(5)->DisplayName.rfind(L"@device:Sw:", 0), 0u);

    TransformFilterConf t;
    t.DxvaFormats[2] = false;
    EXPECT_FALSE(t.GetFormatFlag(FOURCCMap(MAKEFOURCC('h', '2', '6', '4'))));
    EXPECT_FALSE(t.GetFormatFlag(FOURCCMap(MAKEFOURCC('H', '2', '6', '4'))));
    EXPECT_TRUE(t.GetFormatFlag(FOURCCMap(MAKEFOURCC('a', 'v', 'c', '1'))));
    EXPECT_TRUE(t.GetFormatFlag(MEDIASUBTYPE_MPEG2_VIDEO));
    EXPECT_FALSE(t.GetFormatFlag(FOURCCMap(MAKEFOURCC('M', 'P', '4', 'V'))));
}

TEST(FilterConfigStore, DefaultsChoicesAndAdding)
{
    FilterCodecPool pool;
    pool.ApplyOptionChoice(0x20005);  // before any conf exists: nothing
    pool.RegisterInternalFilters();
    ASSERT_EQ(pool.GetEntryCount(), 15);
    EXPECT_EQ(pool.GetEntryAt(0)->DisplayName, L"##VAZ_VIDEO_FILTER##");
    EXPECT_EQ(pool.GetEntryAt(0)->Type, 2);
    EXPECT_EQ(pool.GetEntryAt(0)->Types.size(), 22u);
    EXPECT_EQ(pool.GetEntryAt(1)->Type, 3);
    EXPECT_EQ(pool.GetEntryAt(2)->Types.size(), 16u);
    EXPECT_EQ(pool.FindEntryByDisplayName(L"##VAZ_MPEG2_PS_SOURCE_SPLITTER##")->Types.size(), 4u);
    EXPECT_EQ(pool.FindEntryByDisplayName(L"##MS_AVI_SPLITTER##")->Types.size(), 2u);
    EXPECT_EQ(pool.FindConf(1)->GetValue(0x2000B), L"##VAZ_VIDEO_FILTER##");
    EXPECT_EQ(pool.FindConf(2)->GetValue(0x30008), L"##VAZ_AUDIO_FILTER##");
    EXPECT_EQ(pool.FindConf(4)->GetValue(0x10002), L"##VAZ_AVI_SOURCE_SPLITTER##");
    EXPECT_EQ(pool.FindConf(4)->GetValue(0x1000A), L"");

    pool.FindConf(1)->SetValue(0x20005, L"x");
    pool.FindConf(1)->SetValue(0x20006, L"x");
    pool.ApplyOptionChoice(0x20005);
    EXPECT_EQ(pool.FindConf(1)->GetValue(0x20005), L"##VAZ_VIDEO_FILTER##");
    EXPECT_EQ(pool.FindConf(1)->GetValue(0x20006), L"x");

    FilterOverride blocked = MakeEntry(0, pool.GetBlock()->GetAt(0)->DisplayName);
    EXPECT_FALSE(pool.AddEntry(&blocked));
    FilterOverride com = MakeEntry(0, L"@com");
    EXPECT_TRUE(pool.AddEntry(&com));
    EXPECT_FALSE(pool.AddEntry(&com));
    FilterOverride lib = MakeEntry(1, L"", L"C:\\a.ax");
    EXPECT_TRUE(pool.AddEntry(&lib));
    EXPECT_FALSE(pool.AddEntry(&lib));
    FilterOverride never = MakeEntry(0, L"@never");
    never.Loading = 1;
    pool.GetPriority()->Add(&never);
    FilterOverride never2 = MakeEntry(0, L"@never");
    EXPECT_FALSE(pool.AddEntry(&never2));
    pool.RemoveComAndFileEntries();
    EXPECT_EQ(pool.GetEntryCount(), 15);
}

TEST_F(FilterConfigFile, RoundTripKeepsEverythingButTheBuiltins)
{
    FilterCodecPool pool;
    pool.RegisterInternalFilters();
    FilterOverride com = MakeEntry(0, L"@com");
    FilterOverride lib = MakeEntry(1, L"", file_);  // an existing full path
    pool.AddEntry(&com);
    pool.AddEntry(&lib);
    pool.GetPriority()->Add(&com);
    pool.FindConf(1)->SetValue(0x20003, L"@com");
    pool.FindConf(4)->SetValue(0x1000B, L"@com");
    pool.GetBlock()->GetAt(3)->Checked = false;
    pool.GetTransformConf()->UseButDXVA = false;
    pool.GetTransformConf()->DxvaFormats[6] = false;
    Write("x");  // the library file must exist to be read back
    ASSERT_TRUE(pool.SaveToFile(file_));
    std::string text = Read();
    EXPECT_EQ(text.find("##VAZ_VIDEO_FILTER##\" type"), std::string::npos);
    EXPECT_NE(text.find("<vazfiltercfg>"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(file_ + L".tmp"));

    // The file is the library of entry 2 as well; copy it so it stays.
    std::filesystem::copy_file(file_, dir_ / L"copy.vfc");
    FilterCodecPool back;
    back.RegisterInternalFilters();
    ASSERT_TRUE(back.LoadFromFile((dir_ / L"copy.vfc").wstring()));
    EXPECT_TRUE(back.LoadProblems().empty());
    ASSERT_EQ(back.GetEntryCount(), 17);
    const FilterOverride* c = back.GetEntryAt(15);
    EXPECT_EQ(c->DisplayName, L"@com");
    EXPECT_EQ(c->Merit, 0x600000u);
    EXPECT_EQ(c->Loading, 2);
    EXPECT_EQ(c->Types, com.Types);
    EXPECT_TRUE(IsEqualGUID(c->CLSID, kSomeClass));
    EXPECT_EQ(back.GetEntryAt(16)->Path, file_);
    EXPECT_EQ(back.GetPriority()->GetCount(), 1);
    EXPECT_EQ(back.FindConf(1)->GetValue(0x20003), L"@com");
    EXPECT_EQ(back.FindConf(4)->GetValue(0x1000B), L"@com");
    EXPECT_FALSE(back.GetBlock()->GetAt(3)->Checked);
    EXPECT_FALSE(back.GetTransformConf()->UseButDXVA);
    EXPECT_FALSE(back.GetTransformConf()->DxvaFormats[6]);
    EXPECT_TRUE(back.GetTransformConf()->DxvaFormats[5]);
}

TEST_F(FilterConfigFile, DamagedFileKeepsWhatParsesAndReportsTheRest)
{
    const std::string G = "{E436EB83-524F-11CE-9F53-0020AF0BA770}";
    Write("<vazfiltercfg><pool>"
          "<entry name=\"ok\" type=\"0\"><data clsid=\"" +
          G +
          "\" displayname=\"@ok\" disabled=\"0\" merit=\"5\" loading=\"2\">"
          "<types><item major=\"" +
          G + "\" minor=\"\"/><item major=\"" + G + "\" minor=\"" + G +
          "\"/></types></data></entry>"
          "<entry name=\"bad\" type=\"0\"><data clsid=\"nope\" displayname=\"@bad\" disabled=\"0\" merit=\"5\" "
          "loading=\"2\"/></entry>"
          "<entry name=\"rel\" type=\"1\"><data clsid=\"" +
          G +
          "\" displayname=\"\" disabled=\"0\" merit=\"5\" loading=\"2\" path=\"evil.ax\"/></entry>"
          "</pool><conf><entry><item id=\"131073\" value=\"@ok\"/><item id=\"x\" value=\"y\"/><item id=\"131074\" "
          "value=\"@ok\"/></entry></conf>"
          "<block><item displayname=\"@new\" name=\"New\" checked=\"true\"/></block>"
          "<internal use=\"false\"><dxva value=\"0\"><item value=\"0\"/><item value=\"0\"/><item "
          "value=\"0\"/></dxva></internal>"
          "</vazfiltercfg>");
    FilterCodecPool pool;
    LoadFresh(pool);
    ASSERT_EQ(pool.GetEntryCount(), 16);
    EXPECT_EQ(pool.GetEntryAt(15)->DisplayName, L"@ok");
    EXPECT_EQ(pool.GetEntryAt(15)->Types.size(), 2u);  // the pair with an empty minor is skipped
    EXPECT_EQ(pool.LoadProblems().size(), 3u);         // bad class, relative path, bad conf item
    EXPECT_EQ(pool.FindConf(1)->GetValue(0x20001), L"@ok");
    EXPECT_EQ(pool.FindConf(1)->GetValue(0x20002), L"##VAZ_VIDEO_FILTER##");
    ASSERT_EQ(pool.GetBlock()->GetCount(), 10);
    EXPECT_EQ(pool.GetBlock()->GetAt(9)->Name, L"New");
    EXPECT_FALSE(pool.GetTransformConf()->UseInternal);
    EXPECT_FALSE(pool.GetTransformConf()->DxvaFormats[2]);
    EXPECT_TRUE(pool.GetTransformConf()->DxvaFormats[3]);

    // The save at exit keeps the damaged file as it was, however often it
    // runs; only an explicit save replaces it, and the next exit saves again.
    const std::string before = Read();
    EXPECT_FALSE(pool.Save(false));
    EXPECT_FALSE(pool.Save(false));
    EXPECT_EQ(Read(), before);
    EXPECT_TRUE(pool.Load(false));  // the file it loaded, read again
    EXPECT_FALSE(pool.Save(false));
    EXPECT_EQ(Read(), before);
    ASSERT_TRUE(pool.SaveToFile(file_));
    EXPECT_NE(Read(), before);
    EXPECT_TRUE(pool.LoadProblems().empty());
    pool.GetBlock()->GetAt(9)->Checked = false;
    EXPECT_TRUE(pool.Save(false));
    EXPECT_NE(Read().find("name=\"New\" checked=\"false\""), std::string::npos);

    Write("<vazfiltercfg><pool>");  // not well-formed: nothing read
    FilterCodecPool broken;
    LoadFresh(broken);
    EXPECT_EQ(broken.GetEntryCount(), 15);
    EXPECT_FALSE(broken.LoadProblems().empty());
}

TEST_F(FilterConfigFile, FailedSaveKeepsTheOldFile)
{
    Write("<vazfiltercfg/>");
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(file_ + L".tmp");
    FilterCodecPool pool;
    pool.RegisterInternalFilters();
    EXPECT_FALSE(pool.SaveToFile(file_));
    EXPECT_EQ(Read(), "<vazfiltercfg/>");
    std::filesystem::remove(file_ + L".tmp");
    EXPECT_TRUE(pool.SaveToFile(file_));
    EXPECT_NE(Read().find("<internal"), std::string::npos);
}
