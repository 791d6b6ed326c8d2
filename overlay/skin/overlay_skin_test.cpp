#include "overlay/skin/overlay_skin.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/skin/image_names.h"
#include "overlay/testing/script_fixture.h"
#include "overlay/testing/view_fixture.h"
#include "platform/unzip/zip_fixture.h"

#include <gtest/gtest.h>

namespace {

// The player window as the loader sees it: a target that keeps the
// expressions of "player_view" and the commands its items report.
class SkinTarget : public D3DWindow {
public:
    SkinTarget() : D3DWindow(kPlainKind) {}
    void SetLayout(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h) override
    {
        view = std::wstring(x) + L"," + y + L"," + w + L"," + h;
    }
    int OnCommand(int id, int, bool) override
    {
        commands.push_back(id);
        return 1;
    }
    std::wstring view;
    std::vector<int> commands;
};

class OverlaySkin : public testing::Test {
protected:
    void SetUp() override
    {
        client_.SetFolder(folder_.Root());
        RECT r = {0, 0, 640, 480};
        ASSERT_TRUE(target_.Create(nullptr, &r, -1, L"VazRavelo"));
        client_.Scripts().SetTargets(&recorder_, &recorder_);
    }
    void TearDown() override
    {
        DestroyAllSkinWindows();
        target_.Destroy();
    }
    D3DWindow* Item(const wchar_t* name) { return FindWindowByItemName(&target_, name); }

    ViewFramework framework_;
    LibraryFolder folder_;
    ScriptTestClient client_;
    RecordingTarget recorder_;
    SkinTarget target_;
};

TEST_F(OverlaySkin, FolderSkinBuildsSectionsAndItems)
{
    folder_.Write(L"skins\\blue\\skin.xml", SampleSkin());
    WriteSamplePictures(folder_, L"skins\\blue");
    ASSERT_TRUE(LoadOverlaySkin(folder_.Path(L"skins\\blue").c_str(), &target_, nullptr));

    // player_view goes to the target; play_list is ignored; the rest are sections.
    EXPECT_EQ(target_.view, L"10,20,#-20,#-60");
    EXPECT_EQ(FindSkinWindow(L"player_view"), nullptr);
    EXPECT_EQ(FindSkinWindow(L"play_list"), nullptr);
    D3DSkinWnd* control = FindSkinWindow(L"control");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(FindSkinWindow(L"Control"), nullptr);  // exact case
    EXPECT_EQ(control->Rect().top, 440);
    EXPECT_EQ(control->Width(), 640);
    EXPECT_EQ(SkinWindows().size(), 4u);

    EXPECT_EQ(Item(L"sys_minimize"), nullptr);
    EXPECT_EQ(Item(L"control_box"), nullptr);
    ASSERT_NE(Item(L"vazravelo"), nullptr);
    EXPECT_FALSE(Item(L"vazravelo")->IsWindowEnabled());
    ASSERT_NE(Item(L"time_status"), nullptr);
    EXPECT_EQ(Item(L"time_status")->GetText(), L"00:00:00/00:00:00");
    EXPECT_EQ(Item(L"time_status")->GetOwnerWindow(), &target_);

    auto* caption = dynamic_cast<D3DStatic*>(Item(L"caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->textColour, 0xffff0000u);
    EXPECT_EQ(caption->shadowColour, 0xff00ff00u);
    EXPECT_TRUE(caption->TextFormat() & kStaticShadow);
    auto* fiveHex = dynamic_cast<D3DStatic*>(Item(L"fivehex"));
    ASSERT_NE(fiveHex, nullptr);
    EXPECT_EQ(fiveHex->textColour, 0u);
    auto* oneColour = dynamic_cast<D3DStatic*>(Item(L"onecolour"));
    ASSERT_NE(oneColour, nullptr);
    EXPECT_EQ(oneColour->textColour, 0xff000000u);
    EXPECT_FALSE(oneColour->TextFormat() & kStaticShadow);

    auto* seek = dynamic_cast<D3DSlider*>(Item(L"seek"));
    ASSERT_NE(seek, nullptr);
    EXPECT_EQ(seek->Position(), 0);
    EXPECT_EQ(seek->maximum, 100);

    // A button without a handler tells the player window through its section.
    auto* plain = dynamic_cast<D3DButton*>(Item(L"plain"));
    ASSERT_NE(plain, nullptr);
    D3DButtons::ReportClick(plain, plain->HandlerName());
    EXPECT_EQ(target_.commands, std::vector<int>{1});
}

TEST_F(OverlaySkin, ArchiveSkinsLoadWithTheirPicturesAndRunTheScript)
{
    std::string script = "function InitScript() { Player.Seek(7); } function OnPlay() { Player.Play(); }";
    for (const wchar_t* name : {L"night.xsf", L"day.zip"}) {
        std::wstring archive = folder_.Path(std::wstring(L"skins\\") + name);
        folder_.MakeFolder(L"skins");
        ASSERT_TRUE(WriteZipFixture(std::string(archive.begin(), archive.end()),
                                    {{"Skin.XML", SampleSkin("main", script)}, {"40x20.bmp", "BM"},
                                     {"100x10.bmp", "BM"}, {"10x10.bmp", "BM"}, {"120x10.bmp", "BM"}}));
        recorder_.sent.clear();
        DestroyAllSkinWindows();
        ASSERT_TRUE(LoadOverlaySkin(archive.c_str(), &target_, L"")) << testing::PrintToString(std::wstring(name));
        ASSERT_NE(Item(L"play"), nullptr);  // its picture was found inside the archive
        EXPECT_EQ(recorder_.sent, std::vector<std::wstring>{L"<seek value='7'/>"});
        auto* play = dynamic_cast<D3DButton*>(Item(L"play"));
        EXPECT_EQ(play->HandlerName(), L"OnPlay");
        EXPECT_TRUE(client_.Scripts().CallFunction(play->HandlerName().c_str()));  // what a click calls
        EXPECT_EQ(recorder_.sent.back(), L"<play/>");
    }
}

TEST_F(OverlaySkin, ASkinNotNamedMainKeepsThePreviousScript)
{
    folder_.Write(L"skins\\a\\skin.xml", SampleSkin("main", "function InitScript() { Player.Seek(1); }"));
    folder_.Write(L"skins\\b\\skin.xml", SampleSkin("second", "function InitScript() { Player.Seek(2); }"));
    ASSERT_TRUE(LoadOverlaySkin(folder_.Path(L"skins\\a").c_str(), &target_, nullptr));
    DestroyAllSkinWindows();
    ASSERT_TRUE(LoadOverlaySkin(folder_.Path(L"skins\\b").c_str(), &target_, nullptr));
    EXPECT_EQ(recorder_.sent, (std::vector<std::wstring>{L"<seek value='1'/>", L"<seek value='1'/>"}));
}

TEST_F(OverlaySkin, UnreadableSkinsFail)
{
    folder_.Write(L"skins\\broken\\skin.xml", "<skin><section name='top'");
    folder_.Write(L"skins\\empty\\skin.xml", "<skin name='main'/>");
    folder_.Write(L"skins\\typed\\skin.xml", "<!DOCTYPE skin [<!ENTITY e 'x'>]><skin><section name='top'/></skin>");
    folder_.Write(L"skins\\bad.zip", "not a zip");
    EXPECT_FALSE(LoadOverlaySkin(folder_.Path(L"skins\\missing").c_str(), &target_, nullptr));
    EXPECT_FALSE(LoadOverlaySkin(folder_.Path(L"skins\\broken").c_str(), &target_, nullptr));
    EXPECT_FALSE(LoadOverlaySkin(folder_.Path(L"skins\\empty").c_str(), &target_, nullptr));
    EXPECT_FALSE(LoadOverlaySkin(folder_.Path(L"skins\\typed").c_str(), &target_, nullptr));
    EXPECT_FALSE(LoadOverlaySkin(folder_.Path(L"skins\\bad.zip").c_str(), &target_, L""));
    EXPECT_TRUE(SkinWindows().empty());
}

TEST(OverlaySkinParts, ColoursAndImageNames)
{
    const struct {
        const wchar_t* text;
        DWORD colour;
    } kColours[] = {{L"#FF0000", 0xffff0000}, {L"00ff80#", 0xff00ff80}, {L"##123456##", 0xff123456},
                    {L"#12345", 0},           {L"#1234567", 0},         {L"#GG0000", 0}};
    for (const auto& c : kColours)
        EXPECT_EQ(ParseSkinColor(c.text), c.colour) << testing::PrintToString(std::wstring(c.text));

    EXPECT_EQ(RegisterImageName(L""), kNoImage);
    EXPECT_EQ(RegisterImageName(static_cast<const wchar_t*>(nullptr)), kNoImage);
    ImageRef a = RegisterImageName(L"C:\\skins\\a\\logo.bmp");
    EXPECT_EQ(RegisterImageName(L"C:\\skins\\a\\logo.bmp"), a);
    EXPECT_NE(RegisterImageName(L"C:\\SKINS\\a\\logo.bmp"), a);  // letter case counts
    EXPECT_EQ(ImagePathOf(a), L"C:\\skins\\a\\logo.bmp");
}

}  // namespace
