#include "overlay/view/xelo_view.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/settings/xos_option.h"
#include "overlay/skin/image_names.h"
#include "overlay/skin/overlay_skin.h"
#include "overlay/testing/script_fixture.h"
#include "overlay/testing/view_fixture.h"
#include "overlay/testing/view_under_test.h"
#include "overlay/texts/overlay_texts.h"
#include "overlay/view/content_mouse.h"
#include "overlay/view/xos_option_dlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class PlayerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        client_.SetFolder(folder_.Root());
        folder_.Write(L"skins\\default\\skin.xml", SampleSkin("main", "function ResetButtons() { resets += 1; }"
                                                                      " resets <- 0;"));
        WriteSamplePictures(folder_, L"skins\\default");
        view_ = std::make_unique<ViewUnderTest>();
        ASSERT_TRUE(view_->Create());
    }
    void TearDown() override { view_.reset(); }
    ViewUnderTest& View() { return *view_; }
    RECT R(const D3DWindow& w) { return w.Rect(); }
    static std::string Text(const RECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // A frame of the given size has been read by the video window.
    void PlayVideo(int width, int height);

    ViewFramework framework_;
    LibraryFolder folder_;
    ScriptTestClient client_;
    std::unique_ptr<ViewUnderTest> view_;
};

TEST_F(PlayerWindow, CreationShowsTheLogoInTheSkinsVideoArea)
{
    EXPECT_EQ(View().GetText(), L"VazRavelo");
    EXPECT_EQ(framework_.PlayerWindow(), &View());
    EXPECT_EQ(View().PlayState(), 4);
    EXPECT_TRUE(View().Logo().IsWindowVisible());
    EXPECT_FALSE(View().Video().IsWindowVisible());
    EXPECT_FALSE(View().LoadingBox().IsWindowVisible());
    // player_view: 10, 20, #-20, #-60 inside 640 x 480.
    EXPECT_EQ(Text(R(View().Logo())), "10,20,630,440");
    EXPECT_EQ(Text(R(View().Video())), "10,20,630,440");
    ASSERT_NE(View().SeekBar(), nullptr);
    ASSERT_NE(View().VolumeBar(), nullptr);
    EXPECT_EQ(dynamic_cast<D3DStatic*>(FindOverlayItem(L"caption"))->GetText(), L"VazPlayer");
}

TEST_F(PlayerWindow, ReportsOfThePlayer)
{
    const struct {
        KW::System::Net::XMLElement element;
        int state;
        const wchar_t* loading;  // null: not checked
    } kCases[] = {
        {Element("openning", {{"type", "file"}, {"src", "C:\\movies\\clip.avi"}}), 1, L"Loading... clip.avi"},
        {Element("OPENNING", {{"type", "url"}, {"src", "http://x/y"}}), 1, L"Loading... http://x/y"},
        {Element("openning", {{"type", "dvd"}}), 1, L"Loading... DVD"},
        {Element("open", {{"result", "true"}}), 1, nullptr},
        {Element("open", {{"result", "false"}}), 4, nullptr},
        {Element("status", {{"type", "Running"}}), 2, nullptr},
        {Element("status", {{"type", "paused"}}), 3, nullptr},
        {Element("status", {{"type", "stopped"}}), 4, nullptr},
        {Element("status", {{"type", "dancing"}}), 0, nullptr},
    };
    for (const auto& c : kCases) {
        View().OnPlayerElement(c.element);
        EXPECT_EQ(View().PlayState(), c.state) << c.element.name;
        if (c.loading)
            EXPECT_EQ(View().LoadingBox().GetText(), c.loading);
        EXPECT_EQ(View().LoadingBox().IsWindowVisible(), c.state == 1) << c.element.name;
        EXPECT_EQ(View().Logo().IsWindowVisible(), c.state == 4) << c.element.name;
        EXPECT_EQ(View().Video().IsWindowVisible(), c.state != 1 && c.state != 4) << c.element.name;
        EXPECT_EQ(View().SeekBar()->IsWindowEnabled(), c.state != 4 || c.state == 1) << c.element.name;
    }

    View().OnPlayerElement(Element("position", {{"start", "0"}, {"stop", "3600"}, {"current", "1830"},
                                                {"duration", "3600s"}}));
    EXPECT_EQ(View().TimeDisplay()->GetText(), L"00:30:30/01:00:00");
    EXPECT_EQ(View().SeekBar()->Position(), 1830);
    EXPECT_EQ(View().SeekBar()->maximum, 3600);
    View().OnPlayerElement(Element("volume", {{"value", "40"}}));
    EXPECT_EQ(View().VolumeBar()->Position(), 40);
    View().OnPlayerElement(Element("mute", {{"value", "1"}}));
    EXPECT_EQ(dynamic_cast<D3DCheckButton*>(FindOverlayItem(L"mute"))->state, D3DCheckButton::kChecked);
    View().OnPlayerElement(Element("caption", {{"title", "\xEC\x98\x81\xED\x99\x94"}}));  // UTF-8
    EXPECT_EQ(dynamic_cast<D3DStatic*>(FindOverlayItem(L"caption"))->GetText(), L"\uC601\uD654");
    View().OnPlayerElement(Element("subtitle", {{"show", "FALSE"}}));
    EXPECT_FALSE(View().Settings()->GetShowSubtitle());
    View().OnPlayerElement(Element("togglekey", {{"value", "121x"}}));
    EXPECT_EQ(View().ToggleKey(), 121u);
    View().OnPlayerElement(Element("play", {{"type", "file"}, {"src", "D:\\films\\a.mkv"}}));
    EXPECT_EQ(View().Settings()->GetLastFolder(), L"D:\\films");
    EXPECT_TRUE(View().sent.empty());

    // The skin script's ResetButtons ran after every report.
    client_.Scripts().SetScriptText(L"function Check() { if (resets != 16) throw \"resets \" + resets; }");
    ASSERT_TRUE(client_.Scripts().RunScript());
    EXPECT_TRUE(client_.Scripts().CallFunction(L"Check")) << client_.Scripts().LastError();
}

TEST_F(PlayerWindow, CommandsFromMenusDialogsAndTheWheel)
{
    View().OnPlayerElement(Element("volume", {{"value", "50"}}));
    View().OnPlayerElement(Element("status", {{"type", "running"}}));
    const struct {
        int id;
        int code;
        const wchar_t* sent;
    } kCases[] = {
        {kCmdPlayPause, 0, L"<pause/>"},
        {kCmdOpenBda, 0, L"<open type='bda'/>"},
        {kCmdOpenWdm, 0, L"<open type='wdm'/>"},
        {kCmdClose, 0, L"<stop/>"},
        {kCmdStop, 0, L"<stop/>"},
        {kCmdSubtitleShow, 0, L"<subtitle show='false'/>"},
        {kCmdSubtitleBigger, 0, L"<subtitle size='increase'/>"},
        {kCmdSubtitleSmaller, 0, L"<subtitle size='decrease'/>"},
        {kCmdSubtitleFaster, 0, L"<subtitle timing='fast'/>"},
        {kCmdSubtitleSlower, 0, L"<subtitle timing='slow'/>"},
        {kWheelCommand, -1, L"<volume value='55'/>"},
        {kWheelCommand, 1, L"<volume value='50'/>"},
        {21390, 0, nullptr},
    };
    for (const auto& c : kCases) {
        View().sent.clear();
        EXPECT_EQ(View().OnCommand(c.id, c.code, false), 1);
        EXPECT_EQ(View().sent, c.sent ? std::vector<std::wstring>{c.sent} : std::vector<std::wstring>{}) << c.id;
    }
    EXPECT_EQ(View().VolumeBar()->Position(), 50);

    // The file dialog's answer, and a path that needs escaping.
    View().sent.clear();
    View().FileDialog().resultPath = L"C:\\a\\Don't \"x\".avi";
    View().OnCommand(kFileDialogId, kOpenFileNotification, true);
    View().FileDialog().resultPath = L"C:\\a\\b.smi";
    View().OnCommand(kFileDialogId, kOpenSubtitleNotification, true);
    View().FileDialog().resultPath = L"";
    View().OnCommand(kFileDialogId, kOpenFileNotification, true);
    EXPECT_EQ(View().sent, (std::vector<std::wstring>{L"<open type='file' src=\"C:\\a\\Don&apos;t &quot;x&quot;.avi\"/>",
                                                      L"<open_subtitle src=\"C:\\a\\b.smi\"/>"}));

    // Paused: play; the wheel over the window itself.
    View().OnPlayerElement(Element("status", {{"type", "paused"}}));
    View().sent.clear();
    View().OnCommand(kCmdPlayPause, 0, false);
    POINT p = {5, 5};
    View().OnMouseWheel(120, p);
    EXPECT_EQ(View().sent, (std::vector<std::wstring>{L"<play/>", L"<volume value='55'/>"}));
}

// The sample skins have no logo picture: the windows after it are still drawn.
TEST_F(PlayerWindow, ASkinWithoutLogoDrawsItsSectionsAndKeepsNoOldLogo)
{
    folder_.Write(L"skins\\blue\\skin.xml", SampleSkin());
    WriteSamplePictures(folder_, L"skins\\blue");
    View().Settings()->SetSkinName(L"blue");
    View().LoadSkin();
    EXPECT_EQ(View().Logo().Image(), RegisterImageName(folder_.Path(L"skins\\blue\\logo.bmp")));
    framework_.Recorder().calls.clear();
    framework_.DrawWindowTree(&View(), 0);
    std::string drawn;
    for (const auto& call : framework_.Recorder().calls)
        drawn += call.what + " ";
    EXPECT_NE(drawn, "") << "the skin's items come after the logo";
}

TEST_F(PlayerWindow, TheOpenDialogStartsOnTheDriveOfItsLastFolder)
{
    View().FileDialog().startFolder = folder_.Root();
    View().OnCommand(kCmdOpenFile, 0, false);
    D3DComboBox* drives = View().FileDialog().DriveCombo();
    ASSERT_NE(drives, nullptr);
    ASSERT_NE(drives->GetCurSel(), -1);
    std::wstring drive;
    drives->GetItemText(drives->GetCurSel(), &drive);
    EXPECT_EQ(drive, L"[" + folder_.Root().substr(0, 3) + L"]");
    EXPECT_EQ(View().FileDialog().FolderLine()->GetText(), folder_.Root());
}

void PlayerWindow::PlayVideo(int width, int height)
{
    View().OnPlayerElement(Element("status", {{"type", "running"}}));
    // What the video window learns from a frame of the player's renderer.
    KW::XMMF<KW::TxRenderPacket> writer;
    ASSERT_TRUE(writer.Create(KW::kTxRenderName, width * height * 4));
    writer.Head()->width = width;
    writer.Head()->height = height;
    writer.Head()->frameCounter = 1;
    View().Video().DrawBackground(&framework_.Recorder());  // opens
    View().Video().DrawBackground(&framework_.Recorder());  // reads
}

TEST_F(PlayerWindow, KeysSeekPauseAndZoomOnlyWhileVideoShows)
{
    EXPECT_EQ(View().OnKeyDown(VK_SPACE, 1, 0), 0);  // no video yet
    PlayVideo(640, 360);
    ASSERT_EQ(View().Video().VideoWidth(), 640);
    View().OnPlayerElement(Element("position", {{"start", "0"}, {"stop", "100"}, {"current", "3"},
                                                {"duration", "100"}}));
    EXPECT_EQ(View().OnKeyDown(VK_SPACE, 1, 0), 1);
    EXPECT_EQ(View().OnKeyDown(VK_LEFT, 1, 0), 1);
    EXPECT_EQ(View().OnKeyDown(VK_RIGHT, 1, 0), 1);
    EXPECT_EQ(View().sent, (std::vector<std::wstring>{L"<pause/>", L"<seek value='0'/>", L"<seek value='8'/>"}));

    // Digit 2: the video area becomes 640 x 360; digit 1: 320 x 180.
    EXPECT_EQ(View().OnKeyDown('2', 1, 0), 0);
    EXPECT_EQ(View().Video().Width(), 640);
    EXPECT_EQ(View().Video().Height(), 360);
    EXPECT_EQ(Text(R(View())), "0,0,660,420");
    EXPECT_EQ(View().OnKeyDown('1', 1, 0), 0);
    EXPECT_EQ(View().Video().Width(), 320);
    EXPECT_EQ(View().Video().Height(), 180);
    EXPECT_FALSE(View().Video().Osd().Message().empty());

    // Letterbox of 640 x 360 in the 320 x 180 area: none; fit keeps the size.
    View().Video().UpdateLetterbox();
    View().FitToVideo();
    EXPECT_EQ(Text(R(View())), "0,0,340,240");
}

TEST_F(PlayerWindow, FitIntoTheGameArea)
{
    const struct {
        RECT in;
        bool moved;
        RECT out;
    } kCases[] = {
        {{100, 100, 740, 580}, false, {100, 100, 740, 580}},
        {{500, 100, 1140, 580}, true, {160, 100, 800, 580}},    // sticks out right
        {{-50, -20, 590, 460}, true, {0, 0, 640, 480}},         // left and above
        {{100, 400, 740, 880}, true, {100, 120, 740, 600}},     // below
        {{0, 0, 1000, 700}, true, {400, 300, 800, 600}},          // larger: half the area
    };
    for (const auto& c : kCases) {
        RECT r = c.in;
        EXPECT_EQ(View().FitIntoGameWindow(&r), c.moved) << Text(c.in);
        EXPECT_EQ(Text(r), Text(c.out)) << Text(c.in);
    }
}

TEST_F(PlayerWindow, CompactModeShowsOnlyTheVideoAreaAndItsBarsOnHover)
{
    RECT before = View().Rect();
    View().ToggleFrame();  // KeepFrame was on: compact
    EXPECT_EQ(View().FrameMode(), 1);
    EXPECT_FALSE(View().Settings()->GetKeepFrame());
    EXPECT_EQ(Text(R(View())), "10,20,630,440");
    EXPECT_EQ(Text(R(View().Logo())), Text(R(View())));
    for (D3DSkinWnd* section : SkinWindows())
        EXPECT_FALSE(section->IsWindowVisible());

    // The top bar shows only while the mouse is over its place.
    D3DSkinWnd* top = FindSkinWindow(L"top");
    RECT topRect = top->Rect();
    MSG move = {framework_.GameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(topRect.left + 5, topRect.top + 5), 0, {}};
    framework_.HandleMessage(move);
    View().UpdateCompactBars();
    EXPECT_TRUE(top->IsWindowVisible());
    EXPECT_FALSE(FindSkinWindow(L"control")->IsWindowVisible());
    MSG away = {framework_.GameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(700, 590), 0, {}};
    framework_.HandleMessage(away);
    View().UpdateCompactBars();
    EXPECT_FALSE(top->IsWindowVisible());

    View().ToggleFrame();  // framed again: grows by the sections
    EXPECT_EQ(View().FrameMode(), 0);
    EXPECT_EQ(Text(R(View())), Text(before));
    for (D3DSkinWnd* section : SkinWindows())
        EXPECT_TRUE(section->IsWindowVisible());
}

// The timer's thread walks the bars while the rendering thread changes the
// skin, which deletes them (a fault shows under WINEDEBUG=warn+heap).
TEST_F(PlayerWindow, SkinChangesInCompactModeWhileTheTimerRuns)
{
    folder_.Write(L"skins\\blue\\skin.xml", SampleSkin());
    WriteSamplePictures(folder_, L"skins\\blue");
    View().ToggleFrame();
    ASSERT_EQ(View().FrameMode(), 1);
    std::atomic<bool> done{false};
    std::atomic<int> ticks{0};
    std::thread timer([&] {
        while (!done) {
            View().OnTimer(300);
            ++ticks;
        }
    });
    while (ticks == 0)
        std::this_thread::yield();
    for (int i = 0; i < 40; ++i) {
        View().Settings()->SetSkinName(i % 2 ? L"default" : L"blue");
        View().RequestSkinLoad();
        framework_.RunNextFrameWork();
    }
    done = true;
    timer.join();
    EXPECT_EQ(View().Settings()->GetSkinName(), L"default");
    EXPECT_NE(FindSkinWindow(L"top"), nullptr);
    for (D3DSkinWnd* section : SkinWindows())
        if (section->GetSectionName() != L"top" && section->GetSectionName() != L"control")
            EXPECT_FALSE(section->IsWindowVisible());
}

TEST_F(PlayerWindow, ContextMenuFollowsTheSettings)
{
    ASSERT_TRUE(View().OpenContextMenu(POINT{30, 40}));
    const auto& items = View().Menu().Items();
    ASSERT_EQ(items.size(), 14u);
    auto item = [&](int index) { return *std::next(items.begin(), index); };
    EXPECT_EQ(item(0).target, kCmdOpenFile);
    EXPECT_NE(item(2).SubMenu(), nullptr);
    EXPECT_EQ(item(2).SubMenu()->Items().size(), 7u);
    EXPECT_EQ(item(11).target, kCmdToggleFrame);
    EXPECT_EQ(item(11).text, GetOverlayText(0x200053B1));  // frame kept: "hide the frame"
    D3DMenu* subtitles = item(6).SubMenu();
    ASSERT_NE(subtitles, nullptr);
    EXPECT_EQ(subtitles->Items().front().flags, kMenuPlain | kMenuChecked);

    View().Settings()->SetShowSubtitle(false);
    ASSERT_TRUE(View().OpenContextMenu(POINT{30, 40}));
    subtitles = std::next(View().Menu().Items().begin(), 6)->SubMenu();
    EXPECT_EQ(subtitles->Items().front().flags, kMenuPlain);
    EXPECT_EQ(std::next(subtitles->Items().begin(), 2)->flags, kMenuPlain | kMenuDisabled);

    // A right click on the loading box opens the same menu.
    View().OnPlayerElement(Element("openning", {{"type", "file"}, {"src", "a.avi"}}));
    framework_.SetOpenMenu(nullptr);
    POINT p = {3, 4};
    EXPECT_EQ(View().LoadingBox().OnRButtonUp(0, p), 1);
    EXPECT_EQ(framework_.OpenMenu(), &View().Menu());
}

TEST_F(PlayerWindow, SkinChangeFromTheOptionPageKeepsTheControls)
{
    folder_.Write(L"skins\\blue\\skin.xml", SampleSkin());
    WriteSamplePictures(folder_, L"skins\\blue");
    folder_.Write(L"skins\\notes.txt", "x");
    folder_.Write(L"skins\\night.xsf", "");
    // The page lists what was there when it was made; a new page reads again.
    XOSOptGeneralDlg page(&View());
    ASSERT_TRUE(page.Create(0x8001, &View()));
    D3DComboBox* skins = page.SkinCombo();
    ASSERT_NE(skins, nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < skins->List()->GetCount(); ++i) {
        std::wstring name;
        skins->GetItemText(i, &name);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"blue", L"default", L"night.xsf"}));

    View().OnPlayerElement(Element("position", {{"start", "0"}, {"stop", "50"}, {"current", "30"},
                                                {"duration", "50"}}));
    View().OnPlayerElement(Element("volume", {{"value", "70"}}));
    View().SetCaption(L"clip");
    D3DSlider* oldSeek = View().SeekBar();
    for (int i = 0; i < skins->List()->GetCount(); ++i) {
        std::wstring name;
        skins->GetItemText(i, &name);
        if (name == L"blue")
            skins->SetCurSel(i);
    }
    EXPECT_EQ(page.OnCommand(XOSOptGeneralDlg::kSkinComboId, kComboSelChanged, true), 1);
    EXPECT_EQ(View().Settings()->GetSkinName(), L"blue");
    EXPECT_EQ(View().SeekBar(), oldSeek);  // loaded by the next frame, on the rendering thread
    framework_.RunNextFrameWork();
    ASSERT_NE(View().SeekBar(), nullptr);
    EXPECT_NE(View().SeekBar(), oldSeek);
    EXPECT_EQ(View().SeekBar()->Position(), 30);
    EXPECT_EQ(View().VolumeBar()->Position(), 70);
    EXPECT_EQ(View().TimeDisplay()->GetText(), L"00:00:30/00:00:50");
    EXPECT_EQ(dynamic_cast<D3DStatic*>(FindOverlayItem(L"caption"))->GetText(), L"clip");
    EXPECT_EQ(View().sent, std::vector<std::wstring>{L"<req_status/>"});
    page.Destroy();
}

TEST_F(PlayerWindow, ResetPutsTheChecksBackButKeepsSkinAndLanguage)
{
    XOSOptionDlg* dialog = View().OptionDialog();
    ASSERT_NE(dialog, nullptr);
    XOSOption* settings = View().Settings();
    {
        KW::System::Threading::Sync::ScopedLock lock(*settings);
        settings->showCursorAlways = true;
        settings->passEventToHost = true;
        settings->rememberWindowPos = false;
        settings->rememberLastFolder = false;
    }
    dialog->RefreshPage();
    EXPECT_EQ(dialog->Page()->Check(0)->state, D3DCheckButton::kChecked);
    dialog->OnCommand(XOSOptionDlg::kResetId, 0, false);
    const int expected[5] = {0, 0, 2, 2, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog->Page()->Check(i)->state, expected[i]) << i;
    EXPECT_EQ(View().FrameMode(), 0);

    // Escape on the page closes the dialog.
    EXPECT_TRUE(View().ShowOptionsDialog());
    EXPECT_TRUE(dialog->IsWindowVisible());
    dialog->Page()->OnKeyDown(VK_ESCAPE, 1, 0);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST(PlayerWindowParts, MediaAndSubtitleNames)
{
    EXPECT_TRUE(IsMediaFileName(L"C:\\a\\b.MKV"));
    EXPECT_TRUE(IsMediaFileName(L"x.dmskm"));
    EXPECT_FALSE(IsMediaFileName(L"x.mp3"));
    EXPECT_FALSE(IsMediaFileName(L"mkv"));
    EXPECT_TRUE(IsSubtitleFileName(L"a.SRT"));
    EXPECT_FALSE(IsSubtitleFileName(L"a.ass"));
}

TEST(PlayerWindowParts, Letterbox)
{
    const struct {
        int W, H, w, h, widthAdjust, heightAdjust;
    } kCases[] = {{400, 400, 640, 480, 0, -100}, {640, 480, 400, 400, -160, 0}, {640, 360, 640, 360, 0, 0},
                  {640, 480, 0, 0, -640, 0}};
    for (const auto& c : kCases) {
        int wa = 1, ha = 1;
        ComputeLetterbox(c.W, c.H, c.w, c.h, &wa, &ha);
        EXPECT_EQ(wa, c.widthAdjust) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        EXPECT_EQ(ha, c.heightAdjust) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
    }
}

}  // namespace
