// Skins in the play view: the loaders dress the view, the logo window and
// the playlist from skin folders and archives written here, with the
// fallback folder for what a skin lacks; "ls" installs an archive; the logo
// window paints its pages.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/unzip/unzipper.h"
#include "player/app/logo_window.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/dialogs/settings/message_box.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/value.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/testing/picture_bytes.h"
#include "player/ui/testing/skin_rig.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/video/window_osd.h"

using AppTest::PumpUntil;
using UiTest::SkinFiles;

namespace {

constexpr COLORREF kDarkBlue = RGB(0, 0, 128);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 20-pixel strip across the top, with the video area filling the rest. The strip's section name
// marks the skin: tests look it up with FindSkinSection to learn which document the view wears.
std::string MainSkin(const char* section)
{
    return std::string("<skin name=\"main\"><section name=\"") + section +
           "\" x=\"0\" y=\"0\" w=\"#\" h=\"20\" back=\"top.bmp\"/>"
           "<section name=\"player_view\" x=\"0\" y=\"20\" w=\"#\" h=\"#-20\"/></skin>";
}

// The list's text colour marks the document: "112233" must come back from ListText as RGB(0x11,
// 0x22, 0x33), which tells the fallback's playlist from a skin's own.
std::string PlayListSkin(const char* text)
{
    return std::string("<skin><section name=\"pl_top\" x=\"0\" y=\"0\" w=\"#\" h=\"20\" back=\"top.bmp\">"
                       "<button id=\"btn_close\" x=\"#-20\" y=\"2\" img=\"close.bmp\"/></section>"
                       "<section name=\"play_list\" x=\"0\" y=\"20\" w=\"#\" h=\"#-20\" text=\"") +
           text + "\" back=\"000000\" select=\"FFFFFF\" active=\"FF0000\" active_text=\"00FF00\"/></skin>";
}

// A logo whose top-left pixel is dark blue, with a magenta hole and a red middle.
std::string LogoBmp()
{
    // The dark blue corner is just 2 by 2 pixels, so a page filled with that colour must have
    // sampled it there. The magenta part takes the right quarter, x from 30 to 39.
    return UiTest::BmpBytes(40, 20, [](int x, int y) {
        if (x < 2 && y < 2)
            return kDarkBlue;
        if (x >= 30)
            return kMagenta;
        return RGB(255, 0, 0);
    });
}

std::string ReadFile(const std::wstring& path)
{
    return UiTest::ReadFileBytes(path);
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    return UiTest::BitmapPixel(bitmap, x, y);
}

// Gives each test a view in a frame and a fresh folder tree. The fallback folder in it can dress
// the playlist but holds no logo.
class PlayViewSkin : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        AppTest::ViewFrameTest::SetUp();
        root = UiTest::NewTempFolder(L"view_skins");
        fallback = root + L"\\fallback";
        UiTest::WriteSkinFolder(fallback, {{"skin.xml", MainSkin("top")},
                                           {"top.bmp", UiTest::SolidBmp(8, 20, RGB(40, 40, 40))},
                                           {"pl/skin.xml", PlayListSkin("112233")},
                                           {"pl/top.bmp", UiTest::SolidBmp(8, 20, RGB(40, 40, 40))}});
    }
    void TearDown() override
    {
        // The base fixture comes down first, and then the folder that its view took skins from is
        // removed.
        AppTest::ViewFrameTest::TearDown();
        UiTest::RemoveTree(root);
    }
    // A skin as a folder or as an archive of the same files; its path.
    std::wstring WriteSkin(const wchar_t* name, const SkinFiles& files, bool archive)
    {
        // "good" becomes the folder "good" or the file "good.zip" under root, so one list of files
        // serves both loaders.
        const std::wstring path = root + L"\\" + name + (archive ? L".zip" : L"");
        if (archive)
            EXPECT_TRUE(UiTest::WriteSkinArchive(path, files));
        else
            UiTest::WriteSkinFolder(path, files);
        return path;
    }
    // Passes the fixture's fallback as it stands at the call, so a test may point it elsewhere
    // first.
    bool Load(const std::wstring& path, bool archive)
    {
        return archive ? view->LoadSkinArchive(path.c_str(), fallback.c_str())
                       : view->LoadSkinFolder(path.c_str(), fallback.c_str());
    }
    COLORREF ListText() { return view->GetPlayListWindow()->GetListCtrl().m_crText; }

    std::wstring root, fallback;
};

}  // namespace

TEST_F(PlayViewSkin, LoadersTakeLogoAndPlaylistFromTheSkinElseFromTheFallbackFolder)
{
    // Both loaders must give the same results. The names end in _f or _a to keep the two passes'
    // files apart.
    for (bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "archive" : "folder");
        // Without "pl" the fallback folder dresses the playlist, also for an archive.
        const std::wstring bare = WriteSkin(archive ? L"bare_a" : L"bare_f",
                                            {{"skin.xml", MainSkin("bare")},
                                             {"top.bmp", UiTest::SolidBmp(8, 20, RGB(1, 2, 3))},
                                             {"logo.bmp", LogoBmp()}},
                                            archive);
        ASSERT_TRUE(Load(bare, archive));
        EXPECT_NE(nullptr, FindSkinSection(view, L"bare"));
        ASSERT_NE(nullptr, view->GetLogoWindow());
        HBITMAP logo = view->GetLogoWindow()->GetLogoBitmap(0);
        ASSERT_NE(nullptr, logo);
        EXPECT_EQ(kDarkBlue, PixelOf(logo, 0, 0));
        // The skin holds a single picture, "logo.bmp", so the second slot stays empty.
        EXPECT_EQ(nullptr, view->GetLogoWindow()->GetLogoBitmap(1));
        EXPECT_TRUE(view->GetPlayListWindow()->IsSkinLoaded());
        EXPECT_EQ(RGB(0x11, 0x22, 0x33), ListText());

        // A skin with its own "pl" wears it.
        const std::wstring full = WriteSkin(archive ? L"full_a" : L"full_f",
                                            {{"skin.xml", MainSkin("full")},
                                             {"top.bmp", UiTest::SolidBmp(8, 20, RGB(1, 2, 3))},
                                             {"pl/skin.xml", PlayListSkin("445566")},
                                             {"pl/top.bmp", UiTest::SolidBmp(8, 20, RGB(1, 2, 3))}},
                                            archive);
        ASSERT_TRUE(Load(full, archive));
        EXPECT_EQ(RGB(0x44, 0x55, 0x66), ListText());
        EXPECT_NE(nullptr, FindSkinSection(view->GetPlayListWindow(), L"pl_top"));
        // This also shows that the logo of the skin loaded just before is not carried over.
        EXPECT_EQ(nullptr, view->GetLogoWindow()->GetLogoBitmap(0));  // no logo anywhere
    }
}

TEST_F(PlayViewSkin, ABadMainDocumentOrArchiveFailsAndKeepsThePreviousWindows)
{
    // This skin has no "pl", so its playlist comes from the fallback. That is why the list's text
    // must still be 112233 after the failures.
    const std::wstring good = WriteSkin(L"good", {{"skin.xml", MainSkin("good")}, {"logo.bmp", LogoBmp()}}, false);
    ASSERT_TRUE(Load(good, false));
    CLogoWindow* logo = view->GetLogoWindow();
    ASSERT_NE(nullptr, logo);
    // The section tag is never closed, so the document is not well-formed XML.
    const std::wstring broken = WriteSkin(L"broken", {{"skin.xml", "<skin><section name=\"x\""}}, false);
    const std::wstring noZip = root + L"\\not_a_zip.zip";
    UiTest::WriteSkinFolder(root, {{"not_a_zip.zip", "PK but not really"}});
    // A sound archive without a "skin.xml" at its root. Its playlist colour, 778899, would show up
    // below if the playlist were dressed before the main document had loaded.
    const std::wstring emptyZip = WriteSkin(L"no_main", {{"pl/skin.xml", PlayListSkin("778899")}}, true);
    EXPECT_FALSE(Load(broken, false));
    EXPECT_FALSE(Load(noZip, true));
    EXPECT_FALSE(Load(emptyZip, true));
    // The very same window, not an equal one: the old logo is destroyed in FinishSkinLoad, which a
    // failed load does not reach.
    EXPECT_EQ(logo, view->GetLogoWindow());
    EXPECT_NE(nullptr, FindSkinSection(view, L"good"));
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), ListText());
}

// The playlist holds the play order: a skin that cannot dress it leaves it
// hidden and unskinned, never gone.
TEST_F(PlayViewSkin, WithoutAnyPlaylistDocumentThePlaylistStaysHidden)
{
    // Replaces the fixture's fallback with one that has a main document but no "pl", so neither
    // source can dress the playlist.
    fallback = root + L"\\plain_fallback";
    UiTest::WriteSkinFolder(fallback, {{"skin.xml", MainSkin("top")}});
    const std::wstring bare = WriteSkin(L"bare", {{"skin.xml", MainSkin("bare")}}, false);
    // Shown beforehand, so that the hidden state at the end is the work of the load.
    view->GetPlayListWindow()->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Load(bare, false));
    ASSERT_NE(nullptr, view->GetPlayListWindow());
    EXPECT_FALSE(view->GetPlayListWindow()->IsSkinLoaded());
    EXPECT_FALSE(view->GetPlayListWindow()->IsWindowVisible());
}

TEST_F(PlayViewSkin, AReloadShowsTheNewIdleLogoAndEmptiesOsdSlot0)
{
    // IsWindowVisible also asks whether the parents are visible, so the frame has to be on screen
    // for the checks below.
    frame->ShowWindow(SW_SHOW);
    view->SetDisplayState(kDisplayLogo);
    ASSERT_NE(nullptr, view->GetLogoWindow());
    EXPECT_TRUE(view->GetLogoWindow()->IsWindowVisible());
    EXPECT_EQ(kLogoPicture, view->GetLogoWindow()->GetMode());
    // Forces the erase to happen inside this call, without waiting for the message loop. Painting
    // the visible logo is what fills slot 0.
    view->GetLogoWindow()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_NE(nullptr, dynamic_cast<OvMMPlayer::WindowOSD*>(view->GetOsdSlots().GetOsd(0)));

    const std::wstring next = WriteSkin(L"next", {{"skin.xml", MainSkin("next")}, {"logo.bmp", LogoBmp()}}, false);
    ASSERT_TRUE(Load(next, false));
    CLogoWindow* logo = view->GetLogoWindow();
    ASSERT_NE(nullptr, logo);
    EXPECT_TRUE(logo->IsWindowVisible());
    EXPECT_EQ(kLogoPicture, logo->GetMode());
    // Checked before the next forced paint, which would fill the slot again. FinishSkinLoad
    // empties it as its last step, after the new logo has been shown.
    EXPECT_EQ(nullptr, view->GetOsdSlots().GetOsd(0));
    // The video area of the skin is the logo's.
    CRect area;
    logo->GetWindowRect(&area);
    // Converts the logo's screen rectangle into view coordinates, those of GetVideoArea. The skin
    // puts the top below its 20-pixel strip.
    view->ScreenToClient(&area);
    EXPECT_EQ(view->GetVideoArea().top, area.top);

    // The next visible paint makes the window OSD, sized by the width.
    logo->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_NE(nullptr, dynamic_cast<OvMMPlayer::WindowOSD*>(view->GetOsdSlots().GetOsd(0)));

    // Video hides it; loading shows the loading page; blank a black one.
    view->SetDisplayState(kDisplayVideo);
    EXPECT_FALSE(logo->IsWindowVisible());
    view->SetDisplayState(kDisplayLoading);
    EXPECT_TRUE(logo->IsWindowVisible());
    EXPECT_EQ(kLogoLoading, logo->GetMode());
    view->SetDisplayState(kDisplayBlank);
    EXPECT_EQ(kLogoBlack, logo->GetMode());
    // Audio has no picture of its own here, so the logo page returns in place of the black one.
    view->SetDisplayState(kDisplayAudio);
    EXPECT_EQ(kLogoPicture, logo->GetMode());
}

// An on-screen message on the visible logo starts timer 6; when it fires the
// message ends.
TEST_F(PlayViewSkin, AnOnScreenMessageOnTheLogoEndsWithTimer6)
{
    frame->ShowWindow(SW_SHOW);
    view->SetDisplayState(kDisplayLogo);
    view->ShowOsdMessage(L"hello", 3000, true);
    EXPECT_EQ(L"hello", view->GetOsdSlots().GetOsdMessage());
    // Delivers the timer message directly, so the test need not wait out the 3000 milliseconds.
    view->SendMessage(WM_TIMER, kTimerOsdMessage);
    EXPECT_EQ(L"", view->GetOsdSlots().GetOsdMessage());
}

TEST_F(PlayViewSkin, InstallCopiesAskingBeforeItReplacesADifferentFile)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    // The stored skin is the program's setting: it goes back at the end.
    auto* stored = static_cast<OvMMPlayer::Option::ValueString*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kSkin));
    ASSERT_NE(nullptr, stored);
    const CString before = stored->Get();
    // Makes root the program folder for skins, so installs land in root\skins and not among the
    // real ones.
    view->GetSkinManager()->SetRootFolder(root);
    const std::wstring skins = root + L"\\skins";
    ::CreateDirectoryW(skins.c_str(), nullptr);
    const SkinFiles one = {{"skin.xml", MainSkin("one")}};
    const SkinFiles two = {{"skin.xml", MainSkin("two")}};
    std::vector<std::wstring> boxes;
    int answer = IDCANCEL;
    // Takes the place of the real box: it records each question and returns the answer of the
    // moment. Both are held by reference, so changing the variable later changes the reply.
    SetMessageBoxHandler([&](int, const wchar_t*, const wchar_t* message) {
        boxes.push_back(message);
        return answer;
    });
    auto installed = [&] { return view->GetSkinManager()->GetCurrentSkinName(); };

    // Already in the skins folder: worn without a copy.
    ASSERT_TRUE(UiTest::WriteSkinArchive(skins + L"\\in_place.zip", one));
    // Source and target are the same file here, so no copy and no question may follow.
    EXPECT_TRUE(view->InstallSkinFile((skins + L"\\in_place.zip").c_str()));
    EXPECT_EQ(L"in_place.zip", installed());
    EXPECT_TRUE(boxes.empty());

    // A twin of equal content is overwritten without a question.
    const std::wstring source = WriteSkin(L"skin", two, true);
    // The twin has the same name and the same content as the source, so replacing it loses
    // nothing.
    ASSERT_TRUE(UiTest::WriteSkinArchive(skins + L"\\skin.zip", two));
    EXPECT_TRUE(view->InstallSkinFile(source.c_str()));
    EXPECT_EQ(L"skin.zip", installed());
    EXPECT_TRUE(boxes.empty());

    // Declined, with "Copy skin.zip" taken too: "Copy Copy skin.zip".
    ASSERT_TRUE(UiTest::WriteSkinArchive(skins + L"\\skin.zip", one));
    // With both names taken, the prefix is added a second time. Declining therefore still installs
    // the skin and returns true, and the file that was there keeps its content.
    ASSERT_TRUE(UiTest::WriteSkinArchive(skins + L"\\Copy skin.zip", one));
    EXPECT_TRUE(view->InstallSkinFile(source.c_str()));
    // One question in all: the clash with "Copy skin.zip" is settled without asking.
    EXPECT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Copy Copy skin.zip", installed());
    EXPECT_EQ(ReadFile(source), ReadFile(skins + L"\\Copy Copy skin.zip"));
    EXPECT_NE(ReadFile(source), ReadFile(skins + L"\\skin.zip"));

    // Confirmed: the different file is replaced.
    answer = IDOK;
    // The source needs the name skin.zip again but other content, so it goes into a subfolder.
    // WriteSkin is used here mainly to make that folder.
    const std::wstring other = WriteSkin(L"sub", one, false) + L"\\skin.zip";
    ASSERT_TRUE(UiTest::WriteSkinArchive(other, {{"skin.xml", MainSkin("three")}}));
    EXPECT_TRUE(view->InstallSkinFile(other.c_str()));
    // The list was not cleared, so this count is the earlier question plus the one just confirmed.
    EXPECT_EQ(2u, boxes.size());
    EXPECT_EQ(ReadFile(other), ReadFile(skins + L"\\skin.zip"));
    // Removed before the test returns, because the handler refers to this function's local
    // variables.
    SetMessageBoxHandler(nullptr);
    stored->FromString(before);
    // FromString changes the value in memory; the commit then passes the restored name on as a
    // change of the setting.
    view->GetDirector()->GetPage(0)->Commit(OvMMPlayer::Option::PageGeneral::kSkin);
}

// A downloaded skin's video and list areas: nested a hundred thousand deep they would
// overflow the window thread's stack at the first layout; they follow their window.
TEST_F(PlayViewSkin, DeeplyNestedAreasFollowTheirWindow)
{
    // Opening brackets with nothing to close them: a parser that calls itself for each one would
    // go a hundred thousand calls deep.
    const std::string deep(100000, '(');
    std::string main = MainSkin("deep"), list = PlayListSkin("112233");
    // The search text with y="20" occurs only in the video section. The 5 characters replaced are
    // x="0"; the rest of the section stays valid.
    main.replace(main.find("x=\"0\" y=\"20\""), 5, "x=\"" + deep + "\"");
    // The 22 characters are the name attribute, a space and x="0". Searching by name keeps the
    // "pl_top" section untouched.
    list.replace(list.find("name=\"play_list\" x=\"0\""), 22, "name=\"play_list\" x=\"" + deep + "\"");
    const std::wstring skin = WriteSkin(L"deep", {{"skin.xml", main}, {"pl/skin.xml", list}}, true);
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(Load(skin, true));
    CRect client;
    view->GetClientRect(&client);
    // The whole client area is expected, from y 0 and not 20: one unusable expression sets aside
    // all four.
    EXPECT_EQ(client, CRect(view->GetVideoArea()));
    OvMMPlayer::CPlayListDialog* playlist = view->GetPlayListWindow();
    // Places the list at once, so that its rectangle can be compared without waiting for a size
    // message.
    playlist->LayoutList();
    CRect listClient, listArea;
    playlist->GetClientRect(&listClient);
    playlist->GetListCtrl().GetWindowRect(&listArea);
    playlist->ScreenToClient(&listArea);
    EXPECT_EQ(listClient, listArea);
}

// Names from outside (the command line, imported settings) stay inside
// "skins" and "lang".
TEST_F(PlayViewSkin, NamesThatLeaveTheirFolderAreRefused)
{
    // In turn: a step up, a slash, a drive-relative name, the parent itself and an empty name.
    for (const wchar_t* name : {L"..\\korean.xml", L"lang/korean.xml", L"c:korean.xml", L"..", L""})
        EXPECT_FALSE(view->LoadLanguageDocument(name)) << name;
    // The bare name loads, so the refusals above are due to the path around it and not to a
    // missing file.
    EXPECT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    for (const wchar_t* name : {L"..", L"a/b", L"c:evil", L"x\\y"})
        EXPECT_FALSE(view->GetSkinManager()->SetSkin(name)) << name;
    // The colon at fault is the one in the file name. A full path with its drive colon is
    // accepted, as the install test shows.
    EXPECT_FALSE(view->InstallSkinFile(L"C:\\temp\\c:stream.zip"));
}

// The logo window's four pages, painted into a memory picture.
class LogoPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unshown popup that serves as parent for the logo, which is made as a child window.
        ASSERT_TRUE(host.CreateEx(0, L"STATIC", L"logo host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
        folder = UiTest::NewTempFolder(L"logo_pages");
    }
    void TearDown() override
    {
        host.DestroyWindow();
        UiTest::RemoveTree(folder);
        // The language texts are shared by the whole process, so a document set by one test must
        // be released before the next.
        LanguageText* texts = Singleton<LanguageText>::Instance();
        if (texts->HasDocument())
            texts->ReleaseLanguageDocument();
    }
    // The page at this size as 0x00BBGGRR pixels, row by row.
    std::vector<COLORREF> Paint(CLogoWindow& logo, int mode, int width, int height)
    {
        // Made on the first call only; later calls with the same logo reuse the window and just
        // resize it.
        if (!logo.m_hWnd)
            EXPECT_TRUE(logo.Create(nullptr, kLogoWindowText, WS_CHILD, CRect(0, 0, width, height), &host, 0xFFFF));
        logo.MoveWindow(0, 0, width, height);
        logo.SetMode(mode);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one made
        // compatible with that would lose the colours.
        HBITMAP page = ::CreateCompatibleBitmap(screen, width, height);
        // The old bitmap is kept to be selected back later, since GDI does not delete a bitmap
        // that is still selected into a DC.
        HGDIOBJ old = ::SelectObject(memory, page);
        // The page is drawn by the erase message into the DC passed along, so the window need not
        // be visible.
        logo.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(::GetPixel(memory, x, y));
        ::SelectObject(memory, old);
        ::DeleteObject(page);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        return pixels;
    }
    // Counts the rows in [from, to) that hold at least one pure white pixel, a way to find text
    // without depending on the font. Softened edge pixels do not count.
    static int WhiteRows(const std::vector<COLORREF>& pixels, int width, int from, int to)
    {
        int rows = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[size_t(y) * width + x] == RGB(255, 255, 255)) {
                    ++rows;
                    // One white pixel settles the row, so each row is counted once.
                    break;
                }
        return rows;
    }
    void UseTexts(const wchar_t* xml)
    {
        CComPtr<IXMLDOMDocument> document;
        ASSERT_HRESULT_SUCCEEDED(document.CoCreateInstance(__uuidof(MSXML2::DOMDocument)));
        VARIANT_BOOL loaded = VARIANT_FALSE;
        document->loadXML(CComBSTR(xml), &loaded);
        // A failed assertion here leaves only this helper; the calling test goes on, with the
        // singleton's document unchanged.
        ASSERT_EQ(VARIANT_TRUE, loaded);
        Singleton<LanguageText>::Instance()->SetDocument(document);
    }

    CWnd host;
    std::wstring folder;
};

TEST_F(LogoPages, WithoutALogoTheNameIsDrawnInA70PixelBand)
{
    CLogoWindow logo(folder.c_str(), nullptr);
    ASSERT_EQ(nullptr, logo.GetLogoBitmap(0));
    // The band is centred: (200 - 70) / 2 = 65, so it covers rows 65 to 135. The check for empty
    // rows stops at 60 to leave a little room.
    std::vector<COLORREF> tall = Paint(logo, kLogoPicture, 200, 200);
    EXPECT_EQ(RGB(0, 0, 0), tall[0]);
    EXPECT_EQ(0, WhiteRows(tall, 200, 0, 60));
    EXPECT_GT(WhiteRows(tall, 200, 65, 135), 0);
    // A page of 50 rows is lower than the band, and centring would start it at -10. The name has
    // to show within the first 20 rows instead.
    std::vector<COLORREF> low = Paint(logo, kLogoPicture, 200, 50);
    EXPECT_GT(WhiteRows(low, 200, 0, 20), 0);  // at the top
}

TEST_F(LogoPages, TheLogoSitsOnItsCornerColourWithMagentaSeeThrough)
{
    UiTest::WriteSkinFolder(folder, {{"logo.bmp", LogoBmp()}});
    CLogoWindow logo(folder.c_str(), nullptr);
    std::vector<COLORREF> pixels = Paint(logo, kLogoPicture, 100, 100);
    // The logo lies at (30, 40) to (70, 60).
    EXPECT_EQ(kDarkBlue, pixels[0]);
    // The index is row 50, column 40. Less the logo's corner at (30, 40), that is logo pixel (10,
    // 10), in the red part.
    EXPECT_EQ(RGB(255, 0, 0), pixels[50 * 100 + 40]);
    // Column 65 is logo column 35, past the 30 where magenta starts, so the page colour shows
    // through.
    EXPECT_EQ(kDarkBlue, pixels[50 * 100 + 65]);  // its magenta part
    // The same logo object still holds its picture, yet the black page must show none of it, nor
    // its corner colour.
    for (COLORREF c : Paint(logo, kLogoBlack, 100, 100))
        ASSERT_EQ(RGB(0, 0, 0), c);
}

TEST_F(LogoPages, TheLoadingPageShowsItsTextOnlyWhenTheLanguageHasOne)
{
    CLogoWindow logo(folder.c_str(), nullptr);
    UseTexts(L"<lang><common><loading_media title=\"Loading\"/></common></lang>");
    // The text is looked for in the middle rows, 40 to 60 of 100.
    EXPECT_GT(WhiteRows(Paint(logo, kLogoLoading, 200, 100), 200, 40, 60), 0);
    // Swaps the document under the same logo window, so the text must be looked up again and not
    // kept from the first page.
    UseTexts(L"<lang><common/></lang>");
    for (COLORREF c : Paint(logo, kLogoLoading, 200, 100))
        ASSERT_EQ(RGB(0, 0, 0), c);
}

// Inside an archive a JPEG named "logo.bmp" is a logo; on disk it is not.
TEST_F(LogoPages, AJpegLogoLoadsFromAnArchiveOnly)
{
    const std::string jpeg = UiTest::EncodedPicture(
        40, 20, [](int, int) { return RGB(0, 160, 0); }, L"image/jpeg");
    // An empty result means the encoder failed; without this check the disk case below would pass
    // for the wrong reason.
    ASSERT_FALSE(jpeg.empty());
    UiTest::WriteSkinFolder(folder, {{"logo.bmp", jpeg}});
    CLogoWindow fromDisk(folder.c_str(), nullptr);
    EXPECT_EQ(nullptr, fromDisk.GetLogoBitmap(0));

    const std::wstring zipPath = folder + L"\\logo.zip";
    ASSERT_TRUE(UiTest::WriteSkinArchive(zipPath, {{"logo.bmp", jpeg}}));
    CUnzipper zip;
    ASSERT_TRUE(zip.OpenZip(UiTest::Narrow(zipPath).c_str()));
    // An empty folder with an open archive is the same pair that FinishSkinLoad passes for an
    // archive skin.
    CLogoWindow fromArchive(L"", &zip);
    // Closed before the bitmap is examined, so the constructor must have read the whole picture
    // already.
    zip.CloseZip();
    ASSERT_NE(nullptr, fromArchive.GetLogoBitmap(0));
    // The width of the encoded picture shows that the JPEG itself was decoded.
    EXPECT_EQ(40, BitmapSize(fromArchive.GetLogoBitmap(0)).cx);
}
