// The control box over the shipped default skin's panel and small fixture
// skins: tabs, the handler's table driven by clicks and slider moves, the
// equalizer switch, the repeat texts, the mixer sliders and the keys.
#include "player/ui/control_box/control_box_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "player/settings/values.h"
#include "framework/threading/singleton.h"
#include "player/ui/control_box/testing/panel_rig.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;
using OvMMPlayer::CControlBoxDialog;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValuePercent;

namespace {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path().wstring();
}

std::wstring ShippedPanel()
{
    return ProgramFolder() + L"\\skins\\default\\cp\\skin.xml";
}

// A panel document without pictures in a folder of its own.
std::wstring FixtureSkin(const char* name, const std::string& sections, const char* skinName = "control_pannel")
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vaz_control_box" / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "skin.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><skin name=\"" << skinName
        << "\"><window frame=\"false\" width=\"300\" height=\"160\"/>" << sections << "</skin>";
    return (folder / "skin.xml").wstring();
}

int g_keys = 0;
HWND g_timerTarget = nullptr;

// The script's error box: the panel's timer runs while it is up.
void TimerInsideTheBox(const wchar_t*)
{
    ::SendMessageW(g_timerTarget, WM_TIMER, CControlBoxDialog::kRepeatTimer, 0);
}
WNDPROC g_mainProc = nullptr;

LRESULT CALLBACK KeySpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        ++g_keys;
    return CallWindowProcW(g_mainProc, window, message, wParam, lParam);
}

class ControlBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.Attach(rig.view.view);
        panel = std::make_unique<CControlBoxDialog>(&rig.view, &parent, &rig.director);
        ASSERT_TRUE(panel->CreatePanel());
    }
    void TearDown() override
    {
        panel.reset();
        parent.Detach();
    }
    bool LoadShipped() { return panel->LoadSkin(ShippedPanel().c_str(), nullptr); }
    CSkinWnd* Section(const wchar_t* name) { return FindSkinSection(panel.get(), name); }
    template <class Widget = XWindow>
    Widget* Find(const wchar_t* section, const wchar_t* id)
    {
        CSkinWnd* s = Section(section);
        return s ? dynamic_cast<Widget*>(s->FindWidget(id)) : nullptr;
    }
    // What a click or a slider move reports to the panel.
    void Notify(XWindow* widget) { panel->SendMessage(kMsgWidgetNotify, 0, reinterpret_cast<LPARAM>(widget)); }
    // Shown by the panel, whether or not the panel itself is.
    bool Shown(const wchar_t* section)
    {
        return Section(section) && (::GetWindowLongW(Section(section)->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    }

    PanelTest::PanelRig rig;
    CWnd parent;
    std::unique_ptr<CControlBoxDialog> panel;
};

}  // namespace

TEST_F(ControlBoxTest, ShippedSkinBindsEveryNamedPart)
{
    ASSERT_TRUE(LoadShipped());
    panel->ShowPanel(true);
    for (const wchar_t* name : {L"menu", L"client_video", L"client_audio", L"client_subtitle", L"client_playback"})
        EXPECT_NE(Section(name), nullptr) << name;
    EXPECT_TRUE(Shown(L"client_video"));
    EXPECT_FALSE(Shown(L"client_audio"));
    ASSERT_NE((Find<XCheckButton>(L"menu", L"menu_btn_video")), nullptr);
    EXPECT_TRUE((Find<XCheckButton>(L"menu", L"menu_btn_video")->GetCheck()));
    EXPECT_NE(panel->GetRepeatText(false), nullptr);
    EXPECT_NE(panel->GetRepeatText(true), nullptr);
    EXPECT_NE(panel->GetHandler(), nullptr);
    // The view's mixer volumes on the sliders, the equalizer off.
    EXPECT_EQ((Find<XProgress>(L"client_audio", L"client_audio_vol_master")->GetPos()), 40);
    EXPECT_EQ((Find<XProgress>(L"client_audio", L"client_audio_vol_wave")->GetPos()), 60);
    for (const wchar_t* id : {L"client_audio_eq0", L"client_audio_eq9", L"client_audio_eq_preset",
                              L"client_audio_eq_reset", L"client_audio_eq_func"}) {
        ASSERT_NE(Find(L"client_audio", id), nullptr) << id;
        EXPECT_FALSE(Find(L"client_audio", id)->IsEnabled()) << id;
    }
    // Every identifier of the handler's table has its widget in the shipped panel.
    for (const auto& [id, entry] : panel->GetHandler()->GetEntries())
        EXPECT_NE(FindSkinWidgetInHost(panel.get(), id.c_str()), nullptr) << id.c_str();
}

TEST_F(ControlBoxTest, TabButtonsSelectTheirSection)
{
    ASSERT_TRUE(LoadShipped());
    const wchar_t* tabs[] = {L"client_video", L"client_audio", L"client_subtitle", L"client_playback"};
    const wchar_t* buttons[] = {L"menu_btn_video", L"menu_btn_audio", L"menu_btn_subtitle", L"menu_btn_playback"};
    for (int chosen : {2, 1, 3, 0}) {
        Find<XCheckButton>(L"menu", buttons[chosen])->OnClick();
        for (int tab = 0; tab < 4; ++tab) {
            EXPECT_EQ(Shown(tabs[tab]), tab == chosen) << chosen << " " << tab;
            EXPECT_EQ(Find<XCheckButton>(L"menu", buttons[tab])->GetCheck(), tab == chosen) << chosen << " " << tab;
        }
    }
}

// Check buttons and sliders set their values, committed and applied only on
// a change; resets go back to the default.
TEST_F(ControlBoxTest, TableEntriesCommitAndApplyOnChange)
{
    ASSERT_TRUE(LoadShipped());
    auto* smooth = dynamic_cast<ValueBool*>(rig.Page(14)->GetValue(15));
    ASSERT_TRUE(smooth);
    smooth->Set(false);
    PanelTest::AppliedCounter smoothApplied(rig, 14, 15);
    auto* blur = Find<XCheckButton>(L"client_video", L"client_video_effect_blur");
    ASSERT_TRUE(blur);
    blur->OnClick();
    EXPECT_TRUE(smooth->Get());
    EXPECT_EQ(smoothApplied.Count(), 1);
    EXPECT_TRUE(rig.Stored(14, 15));
    blur->OnClick();
    EXPECT_FALSE(smooth->Get());
    EXPECT_EQ(smoothApplied.Count(), 2);

    // A band takes the slider's position only when it differs.
    auto* eq3 = dynamic_cast<ValuePercent*>(rig.Page(16)->GetValue(5));
    ASSERT_TRUE(eq3);
    eq3->Set(20);
    auto* slider = Find<XProgress>(L"client_audio", L"client_audio_eq3");
    ASSERT_TRUE(slider);
    slider->SetPos(70);
    Notify(slider);
    EXPECT_EQ(eq3->Get(), 70);
    EXPECT_TRUE(rig.Stored(16, 5));
    // The colour sliders apply once per change.
    auto* chroma = dynamic_cast<ValuePercent*>(rig.Page(14)->GetValue(5));
    ASSERT_TRUE(chroma);
    chroma->Set(20);
    PanelTest::AppliedCounter chromaApplied(rig, 14, 5);
    auto* saturation = Find<XProgress>(L"client_video", L"client_video_saturation");
    ASSERT_TRUE(saturation);
    saturation->SetPos(65);
    Notify(saturation);
    Notify(saturation);
    EXPECT_EQ(chroma->Get(), 65);
    EXPECT_EQ(chromaApplied.Count(), 1);

    auto* luminosity = dynamic_cast<ValuePercent*>(rig.Page(14)->GetValue(3));
    ASSERT_TRUE(luminosity);
    const OvMMPlayer::Option::ValueTableRow* row = rig.Page(14)->GetValueRow(3);
    luminosity->SetDefault(row);
    const int standard = luminosity->Get();
    PanelTest::AppliedCounter resetApplied(rig, 14, 3);
    auto* reset = Find(L"client_video", L"client_video_brightness_reset");
    Notify(reset);
    EXPECT_EQ(resetApplied.Count(), 0);
    EXPECT_FALSE(rig.Stored(14, 3));
    luminosity->Set(standard == 90 ? 10 : 90);
    Notify(reset);
    EXPECT_EQ(luminosity->Get(), standard);
    EXPECT_EQ(resetApplied.Count(), 1);
    EXPECT_TRUE(rig.Stored(14, 3));
}

TEST_F(ControlBoxTest, ActionsRunTheirCommandsThroughTheView)
{
    ASSERT_TRUE(LoadShipped());
    struct Case {
        const wchar_t* section;
        const wchar_t* id;
        std::vector<std::wstring> calls;
    } const cases[] = {
        {L"client_subtitle", L"client_subtitle_pos_up", {L"command 0x1E0D"}},
        {L"client_subtitle", L"client_subtitle_timing_reset", {L"command 0x1E15"}},
        {L"client_playback", L"client_playback_forward2", {L"command 0x1819"}},
        {L"client_playback", L"client_playback_speed_slow", {L"command 0x1803"}},
        {L"client_playback", L"client_playback_repeat_reset", {L"command 0x180B", L"command 0x180C"}},
        {L"client_audio", L"client_audio_eq_reset", {L"command 0x1C11"}},
        {L"client_audio", L"client_audio_vol_master", {L"mixer 40 4"}},
        {L"client_video", L"client_video_capture", {L"capture"}},
    };
    for (const Case& c : cases) {
        rig.view.calls.clear();
        XWindow* widget = Find(c.section, c.id);
        ASSERT_TRUE(widget) << c.id;
        Notify(widget);
        EXPECT_EQ(rig.view.calls, c.calls) << c.id;
    }
    // The subtitle size reset puts FontSize back and shows the size's line.
    auto* size = dynamic_cast<OvMMPlayer::Option::ValueInt*>(rig.Page(12)->GetValue(10));
    ASSERT_TRUE(size);
    const int standard = static_cast<int>(rig.Page(12)->GetValueRow(10)->defaultValue);
    size->Set(standard + 7);
    Notify(Find(L"client_subtitle", L"client_subtitle_size_reset"));
    EXPECT_EQ(size->Get(), standard);
    EXPECT_TRUE(rig.Stored(12, 10));
}

// Identifiers compare exactly in the table, without case for the panel's own
// buttons; widgets of another kind than their entry are ignored.
TEST_F(ControlBoxTest, CaseRulesAndWrongKindsOfWidget)
{
    const std::wstring path = FixtureSkin(
        "cases", "<section name=\"client_video\" x=\"0\" y=\"0\" w=\"#\" h=\"#\">"
                 "<slider id=\"Client_Video_Brightness\" x=\"0\" y=\"0\" w=\"100\" h=\"10\"/>"
                 "<button id=\"client_video_effect_blur\" x=\"0\" y=\"20\" w=\"40\" h=\"10\"/>"
                 "<check id=\"client_video_constrast\" x=\"50\" y=\"20\" w=\"40\" h=\"10\"/>"
                 "<button id=\"SYS_CLOSE\" x=\"0\" y=\"40\" w=\"40\" h=\"10\"/></section>");
    ASSERT_TRUE(panel->LoadSkin(path.c_str(), nullptr));
    panel->ShowPanel(true);
    auto* luminosity = dynamic_cast<ValuePercent*>(rig.Page(14)->GetValue(3));
    auto* contrast = dynamic_cast<ValuePercent*>(rig.Page(14)->GetValue(4));
    auto* smooth = dynamic_cast<ValueBool*>(rig.Page(14)->GetValue(15));
    luminosity->Set(30);
    contrast->Set(30);
    smooth->Set(false);
    auto* slider = Find<XProgress>(L"client_video", L"Client_Video_Brightness");
    ASSERT_TRUE(slider);
    slider->SetPos(80);
    Notify(slider);
    Notify(Find(L"client_video", L"client_video_effect_blur"));
    Find<XCheckButton>(L"client_video", L"client_video_constrast")->OnClick();
    EXPECT_EQ(luminosity->Get(), 30);
    EXPECT_EQ(contrast->Get(), 30);
    EXPECT_FALSE(smooth->Get());
    EXPECT_TRUE(panel->IsPanelVisible());
    Notify(Find(L"client_video", L"SYS_CLOSE"));
    EXPECT_FALSE(panel->IsPanelVisible());
    // No "client_playback": no repeat texts, the timer sets nothing.
    EXPECT_EQ(panel->GetRepeatText(false), nullptr);
    panel->SendMessage(WM_TIMER, CControlBoxDialog::kRepeatTimer, 0);
}

TEST_F(ControlBoxTest, EqualizerSwitchEnablesItsWidgets)
{
    ASSERT_TRUE(LoadShipped());
    auto* on = Find<XCheckButton>(L"client_audio", L"client_audio_eq_on");
    ASSERT_TRUE(on);
    XWindow* band = Find(L"client_audio", L"client_audio_eq5");
    XWindow* preset = Find(L"client_audio", L"client_audio_eq_preset");
    on->SetCheck(true);
    EXPECT_TRUE(band->IsEnabled());
    EXPECT_TRUE(preset->IsEnabled());
    on->SetCheck(false);
    EXPECT_FALSE(band->IsEnabled());
    EXPECT_FALSE(preset->IsEnabled());
    // The user's click also stores the switch.
    on->OnClick();
    EXPECT_TRUE(band->IsEnabled());
    EXPECT_TRUE(dynamic_cast<ValueBool*>(rig.Page(16)->GetValue(1))->Get());
}

TEST_F(ControlBoxTest, RepeatTextsAndMixerVolumes)
{
    EXPECT_EQ(CControlBoxDialog::FormatRepeatTime(3725999), L"01:02:05");
    EXPECT_EQ(CControlBoxDialog::FormatRepeatTime(0), L"00:00:00");
    ASSERT_TRUE(LoadShipped());
    rig.view.repeatStart = 3725999;
    rig.view.repeatEnd = 59999;
    panel->SendMessage(WM_TIMER, CControlBoxDialog::kRepeatTimer, 0);
    EXPECT_EQ(panel->GetRepeatText(false)->GetText(), L"01:02:05");
    EXPECT_EQ(panel->GetRepeatText(true)->GetText(), L"00:00:59");

    panel->SendMessage(OvMMPlayer::kMsgMixerVolumes, 25, static_cast<LPARAM>(-1));
    EXPECT_EQ((Find<XProgress>(L"client_audio", L"client_audio_vol_master")->GetPos()), 25);
    // A mixer error's -1 reaches the slider, which keeps to its range.
    EXPECT_EQ((Find<XProgress>(L"client_audio", L"client_audio_vol_wave")->GetPos()), 0);
}

TEST_F(ControlBoxTest, KeysGoToTheMainWindowButEscape)
{
    ASSERT_TRUE(LoadShipped());
    g_keys = 0;
    HWND main = rig.view.main;
    g_mainProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeySpy)));
    MSG key{panel->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    panel->PreTranslateMessage(&key);
    MSG escape{panel->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    panel->PreTranslateMessage(&escape);
    SetWindowLongPtrW(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProc));
    EXPECT_EQ(g_keys, 1);
}

TEST_F(ControlBoxTest, AMissingDocumentBindsNothing)
{
    EXPECT_FALSE(panel->LoadSkin(L"C:\\nowhere\\cp\\skin.xml", nullptr));
    EXPECT_EQ(panel->GetHandler(), nullptr);
}

TEST_F(ControlBoxTest, RepeatTimerInsideAReloadsScriptErrorWritesOnlyLiveTexts)
{
    ASSERT_TRUE(LoadShipped());
    ASSERT_NE(panel->GetRepeatText(false), nullptr);
    // A document named as the main window runs its script, which fails.
    const std::wstring path = FixtureSkin(
        "script_error",
        "<script>this_is_not_defined();</script>"
        "<section name=\"client_playback\" x=\"0\" y=\"0\" w=\"#\" h=\"#\">"
        "<static id=\"client_playback_repeat_start\" x=\"0\" y=\"0\" w=\"100\" h=\"14\" name=\"-\"/>"
        "<static id=\"client_playback_repeat_stop\" x=\"0\" y=\"20\" w=\"100\" h=\"14\" name=\"-\"/></section>",
        "main");
    rig.view.repeatStart = 61000;
    rig.view.repeatEnd = 62000;
    g_timerTarget = panel->m_hWnd;
    SetScriptMessageBox(TimerInsideTheBox);
    const bool loaded = panel->LoadSkin(path.c_str(), nullptr);
    SetScriptMessageBox(nullptr);
    Singleton<ScriptManager>::Instance()->SetScriptText(L"");
    ASSERT_TRUE(loaded);
    ASSERT_NE(panel->GetRepeatText(false), nullptr);
    EXPECT_EQ(panel->GetRepeatText(false)->GetText(), L"00:01:01");
    EXPECT_EQ(panel->GetRepeatText(true)->GetText(), L"00:01:02");
}

// The sliders and check buttons show their options' values: at the skin's load,
// when the panel is shown again after a change elsewhere, and after a reset.
TEST_F(ControlBoxTest, WidgetsShowTheirOptionsValues)
{
    auto* luminosity = dynamic_cast<ValuePercent*>(rig.Page(14)->GetValue(3));
    auto* sharpen = dynamic_cast<ValueBool*>(rig.Page(14)->GetValue(17));
    ASSERT_TRUE(luminosity && sharpen);
    luminosity->Set(70);
    sharpen->Set(true);
    ASSERT_TRUE(LoadShipped());
    auto* slider = Find<XProgress>(L"client_video", L"client_video_brightness");
    auto* button = Find<XCheckButton>(L"client_video", L"client_video_effect_sharpen");
    ASSERT_TRUE(slider && button);
    EXPECT_EQ(slider->GetPos(), 70);
    EXPECT_TRUE(button->GetCheck());

    luminosity->Set(30);
    sharpen->Set(false);
    panel->ShowPanel(true);
    EXPECT_EQ(slider->GetPos(), 30);
    EXPECT_FALSE(button->GetCheck());

    luminosity->SetDefault(rig.Page(14)->GetValueRow(3));
    const int standard = luminosity->Get();
    luminosity->Set(standard == 90 ? 10 : 90);
    Notify(Find(L"client_video", L"client_video_brightness_reset"));
    EXPECT_EQ(slider->GetPos(), standard);
    panel->ShowPanel(false);
}
