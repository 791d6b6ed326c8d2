// Behaviour of the General and Play pages beyond their tables: resets, the
// saved login, stored bounds, and the enabling rules with real controls.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "framework/system/registry.h"
#include "player/app/play_view.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/protected_text.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"
#include "player/web/yar_crypto.h"

using namespace OptionTest;

namespace {

// A view whose skin catalogue holds three skin folders.
class SkinsView : public CPlayView {
public:
    SkinsView()
    {
        const std::wstring root = TempFolder() + L"\\catalogue";
        for (const wchar_t* folder : {L"", L"\\skins", L"\\skins\\Default", L"\\skins\\Night", L"\\skins\\Blue"})
            CreateDirectoryW((root + folder).c_str(), nullptr);
        for (const wchar_t* name : {L"Default", L"Night", L"Blue"})
            if (FILE* f = _wfopen((root + L"\\skins\\" + name + L"\\skin.xml").c_str(), L"wb"))
                fclose(f);
        GetSkinManager()->SetRootFolder(root);
        GetSkinManager()->Scan();
    }
};

class GeneralPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        ASSERT_TRUE(director.BuildPages());
    }
    PageGeneral* General() { return static_cast<PageGeneral*>(director.GetPage(0)); }
    PagePlay* Play() { return static_cast<PagePlay*>(director.GetPage(4)); }
    int StoredInt(const wchar_t* key, const wchar_t* name)
    {
        CRegistry registry;
        if (!registry.SetKey((std::wstring(L"Software\\MORVA\\VazPlayer\\") + key).c_str(), false))
            return -100;
        return registry.ReadInt(name, -100);
    }
    std::wstring StoredText(const wchar_t* name)
    {
        CRegistry registry;
        registry.SetKey(L"Software\\MORVA\\VazPlayer\\General", false);
        return registry.ReadString(name, L"");
    }

    SkinsView view;
    RecordingHandler handler{&view};
    TestFrame frame;
    Director director{&frame};
};

TEST_F(GeneralPlayTest, GeneralResetKeepsSkinAndLanguageFile)
{
    PageGeneral* page = General();
    static_cast<ValueString*>(page->GetValue(PageGeneral::kSkin))->FromString(L"Night");
    static_cast<ValueString*>(page->GetValue(PageGeneral::kLangFile))->FromString(L"english.xml");
    static_cast<ValueInt*>(page->GetValue(PageGeneral::kTopMost))->Set(2);
    page->SetSavedLogin(L"me", L"secret", true);
    page->ResetAll();
    EXPECT_STREQ(L"Night", static_cast<ValueString*>(page->GetValue(PageGeneral::kSkin))->Get());
    EXPECT_STREQ(L"english.xml", static_cast<ValueString*>(page->GetValue(PageGeneral::kLangFile))->Get());
    EXPECT_EQ(0, static_cast<ValueInt*>(page->GetValue(PageGeneral::kTopMost))->Get());
    EXPECT_EQ(0, StoredInt(L"General", L"TopMost"));  // applied and committed
    std::wstring id, password;
    EXPECT_FALSE(page->GetSavedLogin(id, password));
    EXPECT_EQ(L"", StoredText(L"Sxp"));
}

TEST_F(GeneralPlayTest, SavedLoginIsProtectedAndNeverExported)
{
    PageGeneral* page = General();
    page->SetSavedLogin(L"user@example", L"pa55 word", true);
    const std::wstring stored = StoredText(L"Sxp");
    EXPECT_EQ(std::wstring::npos, stored.find(L"pa55"));
    std::wstring plain;
    ASSERT_TRUE(UnprotectText(stored, plain));
    EXPECT_EQ(L"pa55 word", plain);
    EXPECT_EQ(L"user@example", YarDecrypt(StoredText(L"Sxi")));

    const std::wstring file = TempFolder() + L"\\login.xfg";
    ASSERT_TRUE(ExportSettingsFile(director, file.c_str()));
    const std::wstring outline = XmlOutline(file);
    for (const wchar_t* name : {L"name=\"Sxi\"", L"name=\"Sxp\"", L"name=\"Sxs\""})
        EXPECT_EQ(std::wstring::npos, outline.find(name)) << name;
    EXPECT_NE(std::wstring::npos, outline.find(L"name=\"TopMost\""));

    // A file that carries login values does not set them either.
    WriteFileText(file, "<xelo><page name=\"General\">"
                        "<value name=\"Sxs\" type=\"boolean\" value=\"false\"/>"
                        "<value name=\"Sxp\" type=\"string\" value=\"planted\"/>"
                        "<value name=\"TopMost\" type=\"integer\" value=\"1\"/></page></xelo>");
    ASSERT_TRUE(ImportSettingsFile(director, file.c_str()));
    EXPECT_EQ(1, static_cast<ValueInt*>(page->GetValue(PageGeneral::kTopMost))->Get());
    std::wstring id, password;
    ASSERT_TRUE(page->GetSavedLogin(id, password));
    EXPECT_EQ(L"pa55 word", password);
    DeleteFileW(file.c_str());
}

TEST_F(GeneralPlayTest, OldScrambledPasswordIsReadOnceAndRewritten)
{
    PageGeneral* page = General();
    auto* sxp = static_cast<ValueString*>(page->GetValue(PageGeneral::kSxp));
    sxp->FromString(YarEncrypt(L"old secret").c_str());
    static_cast<ValueBool*>(page->GetValue(PageGeneral::kSxs))->Set(true);
    std::wstring id, password;
    ASSERT_TRUE(page->GetSavedLogin(id, password));
    EXPECT_EQ(L"old secret", password);
    std::wstring plain;
    ASSERT_TRUE(UnprotectText(StoredText(L"Sxp"), plain));
    EXPECT_EQ(L"old secret", plain);

    sxp->FromString(L"not a stored form");
    EXPECT_FALSE(page->GetSavedLogin(id, password));
}

TEST_F(GeneralPlayTest, GeneralControlsSkinComboAndSimilarTest)
{
    HiddenDialog dialog;
    dialog.Add(L"BUTTON", BS_AUTOCHECKBOX, 0x1110);
    dialog.Add(L"BUTTON", BS_AUTOCHECKBOX, 0x1111);
    dialog.Add(L"BUTTON", BS_AUTOCHECKBOX, 0x111D);
    dialog.Add(L"BUTTON", 0, 0x111E);
    HWND skins = dialog.Add(L"COMBOBOX", CBS_DROPDOWNLIST, 0x1114);
    SkinManager* catalogue = view.GetSkinManager();
    ASSERT_EQ(3, catalogue->GetCount());
    for (int i = 0; i < catalogue->GetCount(); ++i)
        SendMessageW(skins, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(catalogue->GetSkinName(i).c_str()));
    DialogHandler dialogHandler(dialog.Get());
    PageGeneral* page = General();
    page->SetHandler(&dialogHandler);
    page->RefreshControls();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x111E)));  // ShowClock off
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x1111)));
    EXPECT_EQ(catalogue->FindSkin(L"Default"), SendMessageW(skins, CB_GETCURSEL, 0, 0));

    auto* clock = static_cast<ValueBool*>(page->GetValue(PageGeneral::kShowClock));
    clock->Set(true);
    page->CommitValue(clock);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x111E)));
    auto* skin = static_cast<ValueString*>(page->GetValue(PageGeneral::kSkin));
    skin->FromString(L"blue");  // names match without regard to case
    page->RefreshValue(skin);
    const int blue = catalogue->FindSkin(L"Blue");
    EXPECT_EQ(blue, SendMessageW(skins, CB_GETCURSEL, 0, 0));
    skin->FromString(L"Missing");
    page->RefreshValue(skin);
    EXPECT_EQ(blue, SendMessageW(skins, CB_GETCURSEL, 0, 0));  // unchanged
    page->SetHandler(nullptr);

    EXPECT_TRUE(page->IsSimilarFile(L"episode", L"episodes"));
    static_cast<ValuePercent*>(page->GetValue(PageGeneral::kOpenFileAccuracy))->Set(90);
    EXPECT_FALSE(page->IsSimilarFile(L"episode", L"episodes"));
}

TEST_F(GeneralPlayTest, PlayBoundsOnLoadAndPriorityClasses)
{
    CRegistry raw;
    ASSERT_TRUE(raw.SetKey(L"Software\\MORVA\\VazPlayer\\Play", true));
    const struct {
        int storedHistory, history, storedPriority, priority;
    } cases[] = {{40, 16, 3, 2}, {16, 16, 2, 2}, {3, 3, 0, 0}, {0, 0, -4, 1}, {17, 16, 99, 2}};
    for (const auto& c : cases) {
        raw.WriteInt(L"HistoryNum", c.storedHistory);
        raw.WriteInt(L"Priority", c.storedPriority);
        Play()->LoadRegistry();
        EXPECT_EQ(c.history, static_cast<ValueInt*>(Play()->GetValue(PagePlay::kHistoryNum))->Get());
        EXPECT_EQ(c.history, StoredInt(L"Play", L"HistoryNum"));
        EXPECT_EQ(c.priority, static_cast<ValueInt*>(Play()->GetValue(PagePlay::kPriority))->Get());
        EXPECT_EQ(c.priority, StoredInt(L"Play", L"Priority"));
    }
    EXPECT_EQ(static_cast<DWORD>(BELOW_NORMAL_PRIORITY_CLASS), ProcessPriorityClassOf(0));
    EXPECT_EQ(static_cast<DWORD>(NORMAL_PRIORITY_CLASS), ProcessPriorityClassOf(1));
    EXPECT_EQ(static_cast<DWORD>(HIGH_PRIORITY_CLASS), ProcessPriorityClassOf(2));
    for (int option : {3, -1, 4})
        EXPECT_EQ(0u, ProcessPriorityClassOf(option)) << option;  // never real time
}

TEST_F(GeneralPlayTest, PlayResetKeepsTwoValuesButAppliesThem)
{
    struct Recording : RecordingHandler {
        using RecordingHandler::RecordingHandler;
        int ApplyMultiThreadDecode(Value* v) override { return Record(v); }
        int ApplyScreenSize(Value* v) override { return Record(v); }
    } recording;
    director.SetPlayerHandler(&recording);
    PagePlay* page = Play();
    static_cast<ValueInt*>(page->GetValue(PagePlay::kHistoryNum))->Set(9);
    static_cast<ValueInt*>(page->GetValue(PagePlay::kMultiThreadDecodMethod))->Set(0);
    static_cast<ValueInt*>(page->GetValue(PagePlay::kScreenSize))->Set(2);
    page->ResetAll();
    EXPECT_EQ(9, static_cast<ValueInt*>(page->GetValue(PagePlay::kHistoryNum))->Get());
    EXPECT_EQ(9, StoredInt(L"Play", L"HistoryNum"));
    EXPECT_EQ(0, static_cast<ValueInt*>(page->GetValue(PagePlay::kMultiThreadDecodMethod))->Get());
    EXPECT_EQ(6, static_cast<ValueInt*>(page->GetValue(PagePlay::kScreenSize))->Get());
    EXPECT_EQ((std::vector<std::wstring>{L"Play/ScreenSize", L"Play/MultiThreadDecodMethod_v4"}), recording.calls);
    director.SetPlayerHandler(&handler);
}

TEST_F(GeneralPlayTest, PlayDvdControls)
{
    HiddenDialog dialog;
    dialog.Add(L"BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 0x2112);
    dialog.Add(L"BUTTON", BS_AUTORADIOBUTTON, 0x2113);
    dialog.Add(L"EDIT", 0, 0x2114);
    dialog.Add(L"BUTTON", 0, 0x2115);
    HWND audio = dialog.Add(L"COMBOBOX", CBS_DROPDOWNLIST, 0x2119);
    PagePlay* page = Play();
    LocaleNames& names = page->GetLocaleNames();
    ASSERT_GT(names.GetCount(), 1);
    SendMessageW(audio, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"(default)"));
    for (int i = 0; i < names.GetCount(); ++i)
        SendMessageW(audio, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names.GetName(i).c_str()));
    for (int i = 1; i < names.GetCount(); ++i)
        EXPECT_LT(names.GetName(i - 1), names.GetName(i));
    DialogHandler dialogHandler(dialog.Get());
    page->SetHandler(&dialogHandler);

    auto* location = static_cast<ValueGroupBase*>(page->GetValue(PagePlay::kDVDLocation));
    location->Select(1);
    page->RefreshValue(location);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x2114)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x2115)));
    EXPECT_EQ(BST_CHECKED, dialog.Send(0x2113, BM_GETCHECK));
    location->Select(0);
    page->RefreshValue(location);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x2114)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.Get(), 0x2115)));

    const LCID korean = MAKELCID(MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), SORT_DEFAULT);
    auto* lang = static_cast<ValueInt*>(page->GetValue(PagePlay::kLangAudio));
    lang->Set(static_cast<int>(korean));
    page->RefreshValue(lang);
    const int position = names.PositionOf(korean);
    ASSERT_GE(position, 0);
    EXPECT_EQ(position + 1, SendMessageW(audio, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(LocaleNames::NameOf(korean), names.GetName(position));
    lang->Set(0x7777);  // not a locale of the list
    page->RefreshValue(lang);
    EXPECT_EQ(position + 1, SendMessageW(audio, CB_GETCURSEL, 0, 0));
    lang->Set(0);
    page->RefreshValue(lang);
    EXPECT_EQ(0, SendMessageW(audio, CB_GETCURSEL, 0, 0));
    page->SetHandler(nullptr);
}

TEST_F(GeneralPlayTest, AssociationPageStoresNothingAndIgnoresReset)
{
    Page* page = director.GetPage(20);
    EXPECT_EQ(0, page->GetValueCount());
    page->ResetAll();
    page->SaveRegistry();
    const std::wstring file = TempFolder() + L"\\assoc.xfg";
    ASSERT_TRUE(ExportSettingsFile(director, file.c_str()));
    const std::wstring outline = XmlOutline(file);
    const std::wstring element = L"  page name=\"Associate\"\n";
    ASSERT_NE(std::wstring::npos, outline.find(element));
    EXPECT_EQ(outline.size(), outline.find(element) + element.size());  // last, no children
    DeleteFileW(file.c_str());
}

}  // namespace
