// Skin documents dressing a play view and its main window, from folders and
// from archives holding the same files.
#include "player/ui/skin/skin_loader.h"

#include <gtest/gtest.h>

#include "platform/unzip/unzipper.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/testing/skin_rig.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;
using UiTest::SkinFiles;

namespace {

// Pixels of this colour in section backs and statics are cut out of the window shape. Transparent
// GIF pixels are also expected to turn into it.
constexpr COLORREF kKey = RGB(255, 0, 255);

// In coordinates, # stands for the full width or height of the space being laid out. In the 400 x
// 300 view of these tests, y="#-40" is 260 and x="#-4" is 396. The script's arrow is escaped
// because a bare less-than sign is not well-formed in XML text.
const char* const kMainDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin name="main">
  <section name="top" x="0" y="0" w="#" h="20" back="top.bmp">
    <static id="corner" x="#-4" y="0" img="corner.bmp"/>
    <static id="center_text" x="0" y="0" w="10" h="10" notify="true"/>
    <button id="close" x="#-40" y="2" img="images\btn.bmp" cmd="mhi_exit" onclick="OnClose" name="X"/>
    <digit id="clock" x="40" y="2" img="digits.bmp"/>
  </section>
  <section name="player_view" x="0" y="20" w="#" h="#-60"/>
  <section name="control" x="0" y="#-40" w="#" h="40" back="control.bmp">
    <slider id="seek" x="0" y="0" w="#" h="8" back="track.bmp" thumb="thumb.bmp" onchangedpos="Seeked"/>
    <slider id="volume" x="0" y="10" w="50" h="8" back="track.bmp" thumb="thumb.bmp"/>
    <vslider id="band" x="60" y="10" w="6" h="20" back="track.bmp" onchangedpos="Moved"/>
    <check id="mute" x="70" y="10" img="btn.bmp"/>
    <digit id="time_status" x="100" y="10" img="digits.bmp"/>
    <!-- two automatic ids, one case-blind tag -->
    <BUTTON id="" x="150" y="10" img="btn.bmp"/>
    <button x="170" y="10" img="btn.bmp"/>
    <button id="close" x="190" y="10" img="btn.bmp"/>
    <button id="dup" x="210" y="10" img="btn.bmp"/>
    <static id="dup" x="230" y="10" img="btn.bmp"/>
    <unknown id="nothing"/>
    <button id="long" x="0" y="0" w="1234567890123456789012345678901" h="1"/>
  </section>
  <script>InitRan &lt;- 0; function InitScript() { InitRan = 1; }</script>
</skin>)";

// A 400 x 20 top bar whose top-left 4 x 4 pixels are the key colour.
SkinFiles MainSkin()
{
    SkinFiles files;
    files["skin.xml"] = kMainDocument;
    files["top.bmp"] =
        UiTest::BmpBytes(400, 20, [](int x, int y) { return x < 4 && y < 4 ? kKey : RGB(40, 40, 40); });
    // All key colour. The document puts it at x 396 to 399 of the top bar, so it cuts the top
    // right corner by way of a static, while top.bmp cuts the left one by way of a back.
    files["corner.bmp"] = UiTest::SolidBmp(4, 4, kKey);
    files["control.bmp"] = UiTest::SolidBmp(400, 40, RGB(60, 60, 60));
    // A strip four times as wide as one button: 64 pixels give a button 16 wide when the document
    // states no w.
    files["btn.bmp"] = UiTest::SolidBmp(64, 16, RGB(0, 0, 200));
    files["images/btn.bmp"] = UiTest::SolidBmp(64, 16, RGB(0, 200, 0));
    files["digits.bmp"] = UiTest::SolidBmp(88, 12, RGB(200, 200, 200));
    files["track.bmp"] = UiTest::SolidBmp(100, 8, RGB(90, 90, 90));
    files["thumb.bmp"] = UiTest::SolidBmp(20, 8, RGB(250, 250, 250));
    return files;
}

// Drops script messages, so a script that raises one cannot hold up the run with a box waiting to
// be closed.
void QuietScripts(const wchar_t*) {}

// The parameter picks the form of the skin: false writes loose files into a folder, true packs the
// same files into an archive.
class SkinLoaderTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Must be in place before the first Load, because loading the main document runs its
        // script.
        SetScriptMessageBox(QuietScripts);
        folder = UiTest::NewTempFolder(L"skin_loader");
        archivePath = folder + L"\\skin.zip";
    }
    void TearDown() override
    {
        // The archive is closed first because Windows normally refuses to delete a file that is
        // still open, and RemoveTree takes the whole folder. The sections go while the rig, a
        // member destroyed after TearDown, still has its view.
        zip.CloseZip();
        DestroySkinSections(rig.View());
        UiTest::RemoveTree(folder);
        SetScriptMessageBox(nullptr);
    }
    bool Archive() const { return GetParam(); }
    // Writes the skin in this test's form and loads its main document.
    bool Load(const SkinFiles& files, const wchar_t* name = L"main", const wchar_t* sub = L"")
    {
        // An earlier Load in the same test may have left the archive open, and the file is about
        // to be deleted and written anew.
        zip.CloseZip();
        if (!Archive()) {
            const std::wstring skin = folder + L"\\skin";
            // Clears what the previous Load wrote, so a file missing from the new set is really
            // missing on disk.
            UiTest::RemoveTree(skin);
            UiTest::WriteSkinFolder(skin, files);
            // The folder form needs the document's full path: sub "cp" gives skin\cp\skin.xml. The
            // archive form below passes just "cp" and leaves the file name to the loader.
            const std::wstring document = skin + (*sub ? L"\\" + std::wstring(sub) : L"") + L"\\skin.xml";
            return LoadSkinXml(document.c_str(), name, rig.View(), nullptr);
        }
        ::DeleteFileW(archivePath.c_str());
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // function returns bool.
        EXPECT_TRUE(UiTest::WriteSkinArchive(archivePath, files));
        EXPECT_TRUE(zip.OpenZip(UiTest::Narrow(archivePath).c_str()));
        return LoadSkinXml(sub, name, rig.View(), &zip);
    }
    // Null when there is no such section. Look the section up again after a Load, which may have
    // destroyed the window an older pointer refers to.
    CSkinWnd* Section(const wchar_t* name) { return FindSkinSection(rig.View(), name); }

    UiTest::SkinRig rig;
    std::wstring folder;
    std::wstring archivePath;
    CUnzipper zip;
};

}  // namespace

TEST_P(SkinLoaderTest, TheMainDocumentDressesTheViewAndShapesTheMainWindow)
{
    // The call uses up one number itself, hence the + 1: if it returns "7", the first widget
    // loaded next gets 8. It has to run before Load, and the tests cannot use fixed numbers
    // because earlier loads move the counter.
    const int firstAutomatic = std::stoi(CSkinWnd::NextAutomaticId()) + 1;
    ASSERT_TRUE(Load(MainSkin()));
    LayoutSkinSections(rig.View());

    EXPECT_EQ(2, CountSkinSections(rig.View()));  // "player_view" is no window
    ASSERT_NE(nullptr, Section(L"TOP"));
    ASSERT_NE(nullptr, Section(L"control"));
    EXPECT_TRUE(Section(L"top")->IsTop());
    EXPECT_FALSE(Section(L"control")->IsTop());
    EXPECT_TRUE(Section(L"control")->GetForwardInput());
    EXPECT_EQ(L"main", Section(L"top")->GetSkinWindowName());
    RECT placed{};
    ::GetWindowRect(Section(L"control")->m_hWnd, &placed);
    ::MapWindowPoints(nullptr, rig.View()->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    // y is 300 - 40 = 260 and the height 40, so the bar ends at the view's bottom edge.
    EXPECT_EQ(CRect(0, 260, 400, 300), CRect(placed));

    // The play view's bindings.
    UiTest::TestView* view = rig.View();
    // The section's four attributes are kept as text, joined by commas and not yet worked out in
    // pixels.
    EXPECT_EQ(L"0,20,#,#-60", view->videoArea);
    ASSERT_NE(nullptr, view->seek);
    EXPECT_FALSE(view->seek->IsEnabled());
    EXPECT_EQ(L"Seeked", std::wstring(view->seek->GetScriptFunction()));
    ASSERT_NE(nullptr, view->volume);
    EXPECT_EQ(100, view->volume->GetRange());
    ASSERT_NE(nullptr, view->time);
    EXPECT_EQ(L"00:00:00/00:00:00", std::wstring(view->time->GetDigitText()));
    ASSERT_NE(nullptr, view->clock);
    // The digits of a clock differ from run to run, so the length and one separator are checked
    // instead of the text.
    EXPECT_EQ(8, view->clock->GetDigitText().GetLength());
    EXPECT_EQ(L':', view->clock->GetDigitText()[2]);
    ASSERT_NE(nullptr, view->centerText);
    EXPECT_TRUE(view->centerText->IsClickable());

    // Widgets, their ids and their attributes.
    auto* close = dynamic_cast<XButton*>(Section(L"top")->FindWidget(L"close"));
    ASSERT_NE(nullptr, close);
    EXPECT_EQ(L"mhi_exit", std::wstring(close->GetCommand()));
    EXPECT_EQ(L"OnClose", std::wstring(close->GetScriptFunction()));
    EXPECT_EQ(L"X", std::wstring(close->GetText()));
    EXPECT_EQ(16, close->GetRect()->right - close->GetRect()->left);  // width from the strip
    // Widget ids are matched with case, unlike section names, where "TOP" found "top" above.
    EXPECT_EQ(nullptr, Section(L"top")->FindWidget(L"Close"));
    CSkinWnd* control = Section(L"control");
    EXPECT_NE(nullptr, dynamic_cast<XButton*>(control->FindWidget(L"close")));  // same id, other section
    // The second "dup" is a static, so the cast to a button succeeds only if the first one kept
    // the id.
    EXPECT_NE(nullptr, dynamic_cast<XButton*>(control->FindWidget(L"dup")));    // the first of two
    EXPECT_NE(nullptr, dynamic_cast<XCheckButton*>(control->FindWidget(L"mute")));
    EXPECT_EQ(nullptr, control->FindWidget(L"nothing"));
    // Its w is 31 characters long. The whole widget is dropped, not created with a shortened
    // value.
    EXPECT_EQ(nullptr, control->FindWidget(L"long"));
    // A vertical slider takes no script function from onchangedpos, though the horizontal seek bar
    // does.
    EXPECT_EQ(L"", std::wstring(dynamic_cast<XVProgress*>(control->FindWidget(L"band"))->GetScriptFunction()));
    // Back statics and widgets without an id count on from one process-wide counter.
    EXPECT_NE(nullptr, dynamic_cast<XStatic*>(Section(L"top")->FindWidget(std::to_wstring(firstAutomatic).c_str())));
    // The numbers follow document order: top's back, control's back, the BUTTON with an empty id,
    // then the button with none. If the counter stood at 8, these would be 8, 9, 10 and 11.
    EXPECT_NE(nullptr, dynamic_cast<XStatic*>(control->FindWidget(std::to_wstring(firstAutomatic + 1).c_str())));
    EXPECT_NE(nullptr, dynamic_cast<XButton*>(control->FindWidget(std::to_wstring(firstAutomatic + 2).c_str())));
    EXPECT_NE(nullptr, dynamic_cast<XButton*>(control->FindWidget(std::to_wstring(firstAutomatic + 3).c_str())));
    // The number is just the key the section finds the widget by; the widget itself still reports
    // the empty id from the document.
    EXPECT_EQ(L"", std::wstring(control->FindWidget(std::to_wstring(firstAutomatic + 2).c_str())->GetId()));
    // Both sections have a "close"; a search over the whole view returns the one in the earlier
    // section.
    EXPECT_EQ(close, FindSkinWidgetInHost(rig.View(), L"close"));

    // The script ran; the shape leaves out the key colour of backs and statics.
    EXPECT_EQ(1, EvaluateScriptExpression(L"InitRan"));
    ASSERT_TRUE(rig.HasShape());
    EXPECT_FALSE(rig.InShape(1, 1));
    // Inside the corner static, at x 396 to 399.
    EXPECT_FALSE(rig.InShape(398, 1));
    EXPECT_TRUE(rig.InShape(10, 1));
    // No section window covers this point, which lies in the video area; it still belongs to the
    // shape.
    EXPECT_TRUE(rig.InShape(200, 100));
    EXPECT_TRUE(rig.InShape(200, 290));
}

TEST_P(SkinLoaderTest, TransparentPartsOfArchivePicturesLeaveTheShape)
{
    // Skips the folder run, where the GIF files would not be loaded.
    if (!Archive())
        GTEST_SKIP() << "only an archive holds other pictures than BMP files";
    // The left half of each picture is transparent: the section's back, a
    // static over it, a digit strip and a slider bar.
    auto half = [](int width, int height) {
        // Index 1 fills the left half and is the index passed as transparent; the right half is
        // index 0.
        return UiTest::PlainGif(width, height, [width](int x, int) { return x < width / 2 ? 1 : 0; }, 1);
    };
    SkinFiles files;
    files["back.gif"] = half(400, 300);
    files["static.gif"] = half(100, 20);
    files["digits.gif"] = half(88, 12);
    files["bar.gif"] = half(100, 8);
    files["skin.xml"] = R"(<skin name="main"><section name="a" x="0" y="0" w="#" h="#" back="back.gif">
        <static id="s" x="0" y="100" img="static.gif"/>
        <digit id="d" x="0" y="150" img="digits.gif"/>
        <slider id="v" x="0" y="200" back="bar.gif" active="bar.gif" thumb="bar.gif"/></section></skin>)";
    ASSERT_TRUE(Load(files));
    LayoutSkinSections(rig.View());
    ASSERT_TRUE(rig.HasShape());
    // The back is 400 wide, so its transparent half ends at x 200: 100 is out and 300 is in.
    EXPECT_FALSE(rig.InShape(100, 50));
    EXPECT_TRUE(rig.InShape(300, 50));
    EXPECT_FALSE(rig.InShape(20, 110));  // the static's transparent half
    for (const wchar_t* id : {L"s", L"d", L"v"}) {
        XWindow* widget = Section(L"a")->FindWidget(id);
        ASSERT_NE(nullptr, widget) << id;
        HBITMAP image = widget->GetBitmap();
        ASSERT_NE(nullptr, image) << id;
        // Pixel (2, 2) lies in the transparent half of each picture, so it must come back as the
        // key colour.
        EXPECT_EQ(RGB(255, 0, 255), UiTest::BitmapPixel(image, 2, 2)) << id;
    }
}

TEST_P(SkinLoaderTest, WindowSizeAndFrameFollowTheWindowElement)
{
    SkinFiles files = MainSkin();
    std::string document = kMainDocument;
    const std::string sized = R"(<skin name="main"><window width="300" height="200"/>)";
    files["skin.xml"] = document.replace(document.find("<skin name=\"main\">"), 17, sized);
    ASSERT_TRUE(Load(files));
    EXPECT_EQ(300, rig.ViewSize().cx);
    EXPECT_EQ(200, rig.ViewSize().cy);
    // The statics are left out: the corner's key colour stays in the shape.
    EXPECT_FALSE(rig.InShape(1, 1));
    // In a view 300 wide the corner static starts at x 296, so this point falls on it.
    EXPECT_TRUE(rig.InShape(298, 1));

    // A side past the cap would be composed as a picture of that size.
    files["skin.xml"] = R"(<skin name="main"><window width="100000" height="100000"/>
        <section name="a" x="0" y="0" w="#" h="#" back="top.bmp"/></skin>)";
    ASSERT_TRUE(Load(files));
    // 100000 is over kMaxSkinWindowSide. The request is ignored rather than cut down to 8192, so
    // the size from the previous load stays.
    EXPECT_EQ(300, rig.ViewSize().cx);
    EXPECT_EQ(200, rig.ViewSize().cy);

    files["skin.xml"] = R"(<skin name="main"><window frame="TRUE" width="400" height="10"/>
        <section name="a" x="0" y="0" w="#" h="#" back="top.bmp"/></skin>)";
    ASSERT_TRUE(Load(files));
    // One unusable side voids the pair: the valid width of 400 is not taken either. The frame
    // attribute still applies, and its value is read without regard to case.
    EXPECT_EQ(300, rig.ViewSize().cx);  // height 10 is too small to size
    EXPECT_TRUE(rig.View()->HasFrame());
    EXPECT_TRUE(::GetWindowLongPtrW(rig.Frame()->m_hWnd, GWL_STYLE) & WS_CAPTION);
    // A window with a frame keeps its plain rectangle and has no shape.
    EXPECT_FALSE(rig.HasShape());

    files["skin.xml"] = R"(<skin name="main"><section name="a" x="0" y="0" w="#" h="#"/></skin>)";
    ASSERT_TRUE(Load(files));
    EXPECT_FALSE(rig.View()->HasFrame());
    // WS_CAPTION is two style bits, so this holds only when both are cleared. A document without a
    // window element takes the frame of the previous one away and brings the shape back.
    EXPECT_FALSE(::GetWindowLongPtrW(rig.Frame()->m_hWnd, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(rig.HasShape());
}

TEST_P(SkinLoaderTest, OtherDocumentsGetNoBindingsAndKeepInputToThemselves)
{
    SkinFiles files = MainSkin();
    files["cp/skin.xml"] = R"(<skin name="control_pannel">
        <section name="client_video" x="#/2-100" y="0" w="100" h="20">
          <digit id="clock" x="0" y="0" img="digits.bmp"/>
          <button id="b" x="0" y="0" img="btn.bmp"/>
        </section>
        <section name="toolong" x="(#-100)/2+40" y="0" w="1" h="1"><button id="c"/></section>
        <section name="player_view" x="1" y="2" w="3" h="4"/></skin>)";
    files["cp/digits.bmp"] = UiTest::SolidBmp(88, 12, RGB(1, 2, 3));
    files["cp/btn.bmp"] = UiTest::SolidBmp(64, 16, RGB(1, 2, 3));
    ASSERT_TRUE(Load(files, L"control_pannel", L"cp"));
    // Three section elements leave one window: "toolong", whose x is 12 characters, is dropped,
    // and player_view just sets the video area.
    EXPECT_EQ(1, CountSkinSections(rig.View()));
    CSkinWnd* section = Section(L"client_video");
    ASSERT_NE(nullptr, section);
    EXPECT_FALSE(section->GetForwardInput());
    // The id "clock" is bound to the view for the main skin alone. Here the digit widget exists,
    // but nothing gives it a text.
    EXPECT_EQ(nullptr, rig.View()->clock);
    EXPECT_EQ(L"1,2,3,4", rig.View()->videoArea);
    auto* clock = dynamic_cast<XDigit*>(section->FindWidget(L"clock"));
    ASSERT_NE(nullptr, clock);
    EXPECT_TRUE(clock->GetDigitText().IsEmpty());
    // Images of the document lie in its own folder.
    EXPECT_EQ(16, section->FindWidget(L"b")->ComputeRect(100, 20).right);
}

TEST_P(SkinLoaderTest, FailuresBeforeTheSectionsKeepThemAndAnEmptyDocumentDropsThem)
{
    // Puts two sections in place, so the failures below have something to lose.
    ASSERT_TRUE(Load(MainSkin()));
    const struct {
        const char* document;
        const char* why;
    } keep[] = {
        {"<skin name=\"main\"><section name=\"a\"", "truncated"},
        {"not xml at all", "malformed"},
        {"<!DOCTYPE skin [<!ENTITY x \"boom\">]><skin><section name=\"a\">&x;</section></skin>", "a DTD"},
        {"<!DOCTYPE skin SYSTEM \"http://127.0.0.1:9/skin.dtd\"><skin><section name=\"a\"/></skin>", "outside DTD"},
    };
    for (const auto& c : keep) {
        SkinFiles files = MainSkin();
        files["skin.xml"] = c.document;
        EXPECT_FALSE(Load(files)) << c.why;
        // Still two: a document must be read in full before the old sections are destroyed. The
        // truncated case has already opened a section when it breaks off.
        EXPECT_EQ(2, CountSkinSections(rig.View())) << c.why;
    }
    // A missing document changes nothing either.
    SkinFiles noDocument = MainSkin();
    noDocument.erase("skin.xml");
    EXPECT_FALSE(Load(noDocument));
    EXPECT_EQ(2, CountSkinSections(rig.View()));

    // Read, but without sections: the old ones go and the script is cleared.
    SkinFiles empty = MainSkin();
    empty["skin.xml"] = "<skin name=\"main\"><window frame=\"true\"/></skin>";
    // False here does not mean that nothing changed, as it did above: the document was read, so
    // the old sections and script are gone and its frame setting has taken effect.
    EXPECT_FALSE(Load(empty));
    EXPECT_EQ(0, CountSkinSections(rig.View()));
    EXPECT_TRUE(Singleton<ScriptManager>::Instance()->GetScriptText().empty());
    EXPECT_TRUE(rig.View()->HasFrame());
}

TEST_P(SkinLoaderTest, ImagePathsStayInsideTheSkin)
{
    SkinFiles files = MainSkin();
    files["skin.xml"] = R"(<skin name="main"><section name="a" x="0" y="0" w="#" h="#">
        <static id="up" img="..\top.bmp"/><static id="abs" img="C:\windows\top.bmp"/>
        <static id="root" img="\top.bmp"/><static id="inner" img="images\btn.bmp"/>
        <static id="inner_up" img="images\..\top.bmp"/></section></skin>)";
    ASSERT_TRUE(Load(files));
    CSkinWnd* section = Section(L"a");
    ASSERT_NE(nullptr, section);
    // The widgets are still created and can be found; they merely have no picture. "inner_up"
    // would end up back inside the skin, but a path with ".." in it is refused all the same.
    for (const wchar_t* id : {L"up", L"abs", L"root", L"inner_up"})
        EXPECT_EQ(nullptr, section->FindWidget(id)->GetBitmap()) << id;
    // The backslash in the attribute also reaches the archive entry, which is stored with a slash.
    EXPECT_NE(nullptr, section->FindWidget(L"inner")->GetBitmap());
}

INSTANTIATE_TEST_SUITE_P(FolderAndArchive, SkinLoaderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Archive" : "Folder"; });

TEST(SkinArchive, EntriesAreFoundBySlashNamesAndCappedInSize)
{
    UiTest::SkinRig rig;
    const std::wstring folder = UiTest::NewTempFolder(L"skin_archive");
    const std::wstring path = folder + L"\\skin.zip";
    const std::string document = R"(<skin name="play_list"><section name="a" x="0" y="0" w="1" h="1"/></skin>)";
    std::string large = document;
    // Brings the document to exactly one byte over kMaxSkinArchiveEntry. Spaces after the root
    // element are legal XML, so the size alone makes it fail.
    large.append(kMaxSkinArchiveEntry + 1 - large.size(), ' ');
    ASSERT_TRUE(UiTest::WriteSkinArchive(path, {{"cp\\skin.xml", document}, {"PL/Skin.XML", document},
                                                {"big/skin.xml", large}}));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(UiTest::Narrow(path).c_str()));
    // The entry was stored with a backslash in its name, so looking for it with a slash finds
    // nothing.
    EXPECT_FALSE(LoadSkinXml(L"cp", L"control_pannel", rig.View(), &zip));
    // The entry is "PL/Skin.XML": lookup ignores case in both the folder and the file name.
    EXPECT_TRUE(LoadSkinXml(L"pl", L"play_list", rig.View(), &zip));
    EXPECT_FALSE(LoadSkinXml(L"big", L"play_list", rig.View(), &zip));
    // The section from "pl" is still there after the oversized document was turned down.
    EXPECT_EQ(1, CountSkinSections(rig.View()));
    zip.CloseZip();
    DestroySkinSections(rig.View());
    // Nothing was extracted anywhere.
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the file name is appended directly.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((std::wstring(temp) + L"skin.xml").c_str()));
    UiTest::RemoveTree(folder);
}

// The playlist window's notices may name no widget.
TEST(SkinNames, CompareWithoutCaseAndAMissingNameMatchesNothing)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    // Empty and missing differ: two empty names are the same, while a null equals nothing, not
    // even another null.
    for (const Case& c : {Case{L"Static", L"static", true}, Case{L"btn_close", L"BTN_CLOSE", true},
                          Case{L"check", L"button", false}, Case{L"", L"", true}, Case{nullptr, L"static", false},
                          Case{L"static", nullptr, false}, Case{nullptr, nullptr, false}})
        EXPECT_EQ(c.same, SameSkinName(c.a, c.b)) << (c.a ? c.a : L"(none)") << " ~ " << (c.b ? c.b : L"(none)");
}
