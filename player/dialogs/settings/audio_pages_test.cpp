// The Audio page in the real options window and its companions: controls
// that save and apply their values with the OSD texts, the inverted bands,
// the preset list and its refill, the output presets with their key
// bindings, the summary, the decoder page's enabling rules, the DSP page over
// the test plug-in, the preset name box and the equaliser preset menu.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/dshow/device_lists.h"
#include "framework/files/local_folder.h"
#include "framework/system/current_objects.h"
#include "framework/text/media_files.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_handler.h"
#include "player/commands/command_bindings.h"
#include "player/dialogs/settings/audio_output_summary.h"
#include "player/dialogs/settings/audio_page.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/dialogs/settings/eq_list_input.h"
#include "player/dialogs/settings/eq_preset_menu.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/values.h"

using namespace DialogTest;
using namespace OvMMPlayer::Option;
namespace fs = std::filesystem;

namespace {

// Page indexes of the director, which Value() and GetPage() take. The options window counts
// differently: there the Audio page is item 4, as in Open().
constexpr int kAudio = 16;
constexpr int kSetAudio = 17;
constexpr int kDsp = 18;

// Short titles that the fixture installs as the program's language, so the expected OSD texts and
// list rows can be spelled out in the tests.
constexpr wchar_t kTexts[] =
    L"<xml><common><audio_effect><equalizer title='EQ'/><normalizer title='Norm'/><echo title='Echo'/>"
    L"<freeverb title='Verb'/><voice_control title='Voice'/><denoise title='Denoise'/></audio_effect>"
    L"<on title='On'/><off title='Off'/><auto_select title='Auto'/><dont_use title='None'/>"
    L"<preset title='Preset'/><pass_through_use_default_device title='Default'/></common></xml>";

// An OSD text as the player shows it.
std::vector<std::wstring> Osd(const std::wstring& text)
{
    // The result is a list of one, so comparing it with TakeOsd() also proves that exactly one
    // text was shown.
    return {L"[ " + text + L" ]"};
}

// The presets file outlives the test: what a test adds goes again.
void RemovePreset(OvMMPlayer::EqPresetList* presets, const std::wstring& name)
{
    // Goes from the end so that RemoveAt does not shift an entry that is still to be looked at.
    for (int i = presets->GetCount() - 1; i >= 0; --i)
        if (presets->GetAt(i)->name == name)
            presets->RemoveAt(i);
}

// Whether the page's value was written to the option store.
bool Stored(const wchar_t* key)
{
    // No buffer is passed: the question is only whether the value exists, whatever its type or
    // content.
    return RegGetValueW(HKEY_CURRENT_USER, L"Software\\MORVA\\VazPlayer\\Audio", key, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

std::wstring ComboText(CWnd* dialog, int id, int row)
{
    // CB_GETLBTEXT takes no buffer size, so rows read here must be shorter than 256 characters. A
    // row that does not exist leaves the zeroed buffer and gives an empty string.
    wchar_t text[256] = {};
    dialog->SendDlgItemMessage(id, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
}

// The browse function receives nothing but the dialog's BROWSEINFOW, so a test names the folder to
// "choose" here before it clicks the button.
fs::path g_browsed;
PIDLIST_ABSOLUTE BrowseToTestFolder(BROWSEINFOW*)
{
    PIDLIST_ABSOLUTE item = nullptr;
    // Null is what the shell's folder dialog returns on cancel, so a path that cannot be parsed
    // acts like a cancelled dialog.
    return SUCCEEDED(SHParseDisplayName(g_browsed.c_str(), nullptr, &item, 0, nullptr)) ? item : nullptr;
}

// Gives each test its own director, pages, recording handler and OSD view over an emptied option
// store. The options window is made only when a test calls Open().
class AudioPagesTest : public ::testing::Test {
protected:
    AudioPagesTest()
    {
        // The option keys are cleared and the key map is pointed at an absent file before
        // BuildPages, so nothing left by an earlier run can reach the pages.
        OptionTest::ClearOptionKeys();
        PageShortcut::SetKeyMapPath(keyFile.c_str());
        DeleteFileW(keyFile.c_str());
        director.SetPlayerHandler(&handler);
        EXPECT_TRUE(director.BuildPages());
        // The tests compare OSD texts, so messages must be switched on whatever the default is.
        Value<ValueBool>(0, PageGeneral::kShowMessage)->Set(true);
        // The player's options and OSD are the registered view's.
        SetPlayView(reinterpret_cast<CPlayView*>(&view), &director);
    }
    ~AudioPagesTest() override
    {
        // Members are destroyed in reverse order, the director before the frame. Closing the
        // window here lets it go while the pages and the player handler still exist.
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        // The key map path, the browse function and the play view are global; resetting them keeps
        // the next test from using this fixture's objects.
        PageShortcut::SetKeyMapPath(nullptr);
        DeleteFileW(keyFile.c_str());
        SetBrowseForFolderFunction(nullptr);
        SetPlayView(nullptr);
    }
    template <class V>
    V* Value(int page, int index)
    {
        // Gives null when the value has another type than the one asked for. The tests use the
        // result unchecked, so the type named must match the page's value.
        return dynamic_cast<V*>(director.GetValue(page, index));
    }
    CDlgSettingAudio* Handler() { return dynamic_cast<CDlgSettingAudio*>(frame.GetPageHandler(kAudio)); }
    PageAudio* Audio() { return dynamic_cast<PageAudio*>(director.GetPage(kAudio)); }
    CDialog* Open()
    {
        // The window is created once; a later call only selects the page again. EXPECT is used
        // because ASSERT works only in functions that return void, so callers check the pointer
        // themselves.
        if (!frame.GetSafeHwnd()) {
            EXPECT_TRUE(frame.Create(nullptr));
        }
        EXPECT_NE(frame.SelectPage(4), 0);
        return frame.GetPageDialog(4);
    }
    std::vector<std::wstring> TakeOsd()
    {
        std::vector<std::wstring> texts;
        // Swapping empties the view, so the next call returns only what was shown since this one.
        texts.swap(view.texts);
        return texts;
    }

    // The order of the members matters: the texts are installed before the window and the pages
    // are constructed, and the view and the frame precede the handler and the director that take
    // their addresses.
    const std::wstring keyFile = (fs::temp_directory_path() / L"vaz_audio_pages_keys.ini").wstring();
    LanguageScope texts{kTexts};
    OsdView view;
    OptionTest::RecordingHandler handler{&view};
    CDlgSettingFrame frame;
    Director director{&frame};
};

}  // namespace

TEST_F(AudioPagesTest, TheAudioItemShowsItsPageAndTheRendererList)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(Handler(), nullptr);
    // The sub-pages' handlers exist as soon as the Audio page is open, before their own windows
    // are created, and the director's pages point to the same objects.
    EXPECT_EQ(director.GetPage(kSetAudio)->GetHandler(), Handler()->GetSubHandler(kSetAudio));
    EXPECT_EQ(director.GetPage(kDsp)->GetHandler(), Handler()->GetSubHandler(kDsp));
    for (int id : {1193, 1699, 1780}) {
        EXPECT_TRUE(Shown(page, id)) << id;
        EXPECT_TRUE(Enabled(page, id)) << id;
    }
    EXPECT_FALSE(Shown(page, 1661));

    // The automatic row, then every renderer of the system (none is a case too).
    AudioRendererList* renderers = Singleton<AudioRendererList>::Instance();
    ASSERT_EQ(page->SendDlgItemMessage(1004, CB_GETCOUNT), 1 + renderers->GetCount());
    EXPECT_EQ(ComboText(page, 1004, 0), L"Auto");
    EXPECT_EQ(page->SendDlgItemMessage(1004, CB_GETCURSEL), 0);
    Choose(page, 1004, 0);
    // The automatic row stores a fixed marker and not its title "Auto", which depends on the
    // language.
    EXPECT_STREQ(Value<ValueString>(kAudio, PageAudio::kSoundRenderer)->Get(), L"##AUTOSELECT##");
    // A machine may have no audio renderer at all, so this part runs only where there is one.
    if (renderers->GetCount() > 0) {
        Choose(page, 1004, 1);
        EXPECT_STREQ(Value<ValueString>(kAudio, PageAudio::kSoundRenderer)->Get(), renderers->GetDisplayName(0));
        // Reads the stored name back into the list: renderer 0 is found at row 1, because the
        // automatic row comes first.
        Handler()->OnRefresh();
        EXPECT_EQ(page->SendDlgItemMessage(1004, CB_GETCURSEL), 1);
    }
    // A removed device: the automatic row, the stored name kept.
    Value<ValueString>(kAudio, PageAudio::kSoundRenderer)->FromString(L"@device:removed");
    Handler()->OnRefresh();
    EXPECT_EQ(page->SendDlgItemMessage(1004, CB_GETCURSEL), 0);
    EXPECT_STREQ(Value<ValueString>(kAudio, PageAudio::kSoundRenderer)->Get(), L"@device:removed");
}

TEST_F(AudioPagesTest, SwitchesAndLevelsSaveAndShowTheirTexts)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    // The first three numbers are control ids, the next two are value indexes on the Audio page.
    // The key is the name in the option store, the name is the title from kTexts, and the last is
    // the level that the reset button restores.
    struct Effect {
        int check, slider, reset, on, level;
        const wchar_t* key;
        const wchar_t* name;
        int standard;
    };
    const Effect effects[] = {
        {1188, 1189, 1198, 13, 14, L"NewNormLevel", L"Norm", 0},
        {1191, 1192, 1201, 15, 16, L"EchoLevel", L"Echo", 70},
        {1203, 1204, 1207, 17, 18, L"FreeverbLevel", L"Verb", 50},
        {1209, 1210, 1212, 19, 20, L"VoiceControlLevel", L"Voice", 50},
        {1215, 1216, 1218, 21, 22, L"NoiseReductionLevel", L"Denoise", 20},
    };
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.key);
        auto* on = Value<ValueBool>(kAudio, e.on);
        auto* level = Value<ValuePercent>(kAudio, e.level);
        const bool before = on->Get();
        // Drops texts left by the previous effect, so the next comparison sees only this click.
        TakeOsd();
        Click(page, e.check);
        EXPECT_NE(on->Get(), before);
        // The expected text follows the new state, so the test does not depend on the default: a
        // switch that went on shows "[ Norm : On ]".
        EXPECT_EQ(TakeOsd(), Osd(std::wstring(e.name) + (on->Get() ? L" : On" : L" : Off")));
        // The level it has already: nothing saved, the text still shows.
        Slide(page, e.slider, level->Get());
        // This means something because the constructor emptied the store and nothing has written
        // this level since.
        EXPECT_FALSE(Stored(e.key));
        EXPECT_EQ(TakeOsd(), Osd(std::wstring(e.name) + L" : " + std::to_wstring(level->Get())));
        // 33 differs from all five standard levels, so both this move and the reset after it are
        // real changes.
        Slide(page, e.slider, 33);
        EXPECT_EQ(level->Get(), 33);
        EXPECT_TRUE(Stored(e.key));
        EXPECT_EQ(TakeOsd(), Osd(std::wstring(e.name) + L" : 33"));
        Click(page, e.reset);
        EXPECT_EQ(level->Get(), e.standard);
        EXPECT_EQ(TakeOsd(), Osd(std::wstring(e.name) + L" : " + std::to_wstring(e.standard)));
        // The switch keeps its level's controls enabled.
        EXPECT_EQ(Enabled(page, e.slider), on->Get());
        EXPECT_EQ(Enabled(page, e.reset), on->Get());
    }
    auto* equalizer = Value<ValueBool>(kAudio, PageAudio::kUseEqualizer);
    const bool before = equalizer->Get();
    Click(page, 1175);
    EXPECT_NE(equalizer->Get(), before);
    EXPECT_EQ(TakeOsd(), Osd(equalizer->Get() ? L"EQ : On" : L"EQ : Off"));
    // The band sliders at both ends, the preset list and the zero button follow the equaliser's
    // switch as the levels follow theirs.
    for (int id : {1176, 1185, 1186, 1187, 1190})
        EXPECT_EQ(Enabled(page, id), equalizer->Get()) << id;
}

TEST_F(AudioPagesTest, BandsAreInvertedAndZeroDbPutsThemBack)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    // The top of a band's slider is 100.
    EXPECT_EQ(page->SendDlgItemMessage(1182, TBM_GETPOS), 100 - Value<ValuePercent>(kAudio, PageAudio::kEQ0 + 6)->Get());
    // The bands are vertical sliders, which report through WM_VSCROLL. A trackbar has its minimum
    // at the top, so position 20 stands for 100 - 20 = 80.
    Slide(page, 1176, 20, WM_VSCROLL);
    EXPECT_EQ(Value<ValuePercent>(kAudio, PageAudio::kEQ0)->Get(), 80);
    EXPECT_TRUE(Stored(L"EQ0"));
    Slide(page, 1185, 0, WM_VSCROLL);
    EXPECT_EQ(Value<ValuePercent>(kAudio, PageAudio::kEQ0 + 9)->Get(), 100);

    Click(page, 1190);
    // 50 is its own mirror image, so value and slider position agree after the reset.
    EXPECT_EQ(Value<ValuePercent>(kAudio, PageAudio::kEQ0)->Get(), 50);
    EXPECT_EQ(Value<ValuePercent>(kAudio, PageAudio::kEQ0 + 9)->Get(), 50);
    EXPECT_EQ(page->SendDlgItemMessage(1176, TBM_GETPOS), 50);
    // At their defaults already: nothing is saved.
    OptionTest::ClearOptionKeys();
    Click(page, 1190);
    for (const wchar_t* key : {L"EQ0", L"EQ5", L"EQ9"})
        EXPECT_FALSE(Stored(key)) << key;
}

TEST_F(AudioPagesTest, PresetListAppliesItsBandsAndRefillsWhenThePresetsChange)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    OvMMPlayer::EqPresetList* presets = Audio()->GetEqPresets();
    // Row 1 is chosen below, so a single preset would not be enough.
    ASSERT_GT(presets->GetCount(), 1);
    ASSERT_EQ(page->SendDlgItemMessage(1187, CB_GETCOUNT), presets->GetCount());
    EXPECT_EQ(ComboText(page, 1187, 1), presets->GetAt(1)->name);

    if (!Value<ValueBool>(kAudio, PageAudio::kUseEqualizer)->Get())
        Click(page, 1175);  // with the equaliser off the bands are not applied
    TakeOsd();
    Choose(page, 1187, 1);
    EXPECT_EQ(Value<ValueInt>(kAudio, PageAudio::kEQLevelList)->Get(), 1);
    for (int band = 0; band < 10; ++band)
        EXPECT_EQ(Value<ValuePercent>(kAudio, PageAudio::kEQ0 + band)->Get(), presets->GetAt(1)->bands[band]) << band;
    const std::wstring text = L"EQ : " + presets->GetAt(1)->name;
    EXPECT_EQ(TakeOsd(), Osd(text));
    // Choosing the selected row again changes no value but still shows the text.
    Choose(page, 1187, 1);
    EXPECT_EQ(TakeOsd(), Osd(text));

    // Starting from a copy of an existing preset fills all the fields; name and bands are then
    // replaced.
    OvMMPlayer::EqPreset added = *presets->GetAt(0);
    added.name = L"Zz added by the test";
    // An aborted run may have left this preset in the file, so the name is freed before Add.
    RemovePreset(presets, added.name);
    for (int band = 0; band < 10; ++band)
        added.bands[band] = 10 * band;
    ASSERT_TRUE(presets->Add(added));
    // The page answers 1 to show that it handled the message, and refills its list from the
    // presets.
    EXPECT_EQ(page->SendMessage(PageAudio::kEqPresetsChangedMessage, 0, reinterpret_cast<LPARAM>(Audio())), 1);
    EXPECT_EQ(page->SendDlgItemMessage(1187, CB_GETCOUNT), presets->GetCount());
    // An index past the list becomes the first preset, in memory only.
    Value<ValueInt>(kAudio, PageAudio::kEQLevelList)->Set(999);
    // The store is cleared after 999 was set, so the check below sees only what the notification
    // writes.
    OptionTest::ClearOptionKeys();
    Audio()->NotifyEqPresetsChanged();
    EXPECT_EQ(Value<ValueInt>(kAudio, PageAudio::kEQLevelList)->Get(), 0);
    EXPECT_EQ(page->SendDlgItemMessage(1187, CB_GETCURSEL), 0);
    EXPECT_FALSE(Stored(L"EQLevelList"));
    RemovePreset(presets, added.name);
}

TEST_F(AudioPagesTest, VolumeStepListsOneToTen)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->SendDlgItemMessage(1276, CB_GETCOUNT), 10);
    EXPECT_EQ(ComboText(page, 1276, 0), L"1");
    EXPECT_EQ(ComboText(page, 1276, 9), L"10");
    // The option holds the row and not the step: row 4 is a step of 5, and choosing the first row,
    // "1", stores 0.
    EXPECT_EQ(page->SendDlgItemMessage(1276, CB_GETCURSEL), 4);
    Choose(page, 1276, 0);
    EXPECT_EQ(Value<ValueInt>(kAudio, PageAudio::kVolumeStep)->Get(), 0);
    EXPECT_TRUE(Stored(L"VolumeStep"));
}

TEST_F(AudioPagesTest, OutputPresetsKeepTheirNumbersAndDeletingDropsTheirKeys)
{
    CDialog* page = Open();
    ASSERT_NE(page, nullptr);
    AudioOutputPresetMan* presets = Audio()->GetOutputPresets();
    // Presets left from before would take the numbers this test expects, so the first one is
    // removed until none is left.
    while (presets->GetCount() > 0)
        presets->Remove(presets->GetName(0));
    // The presets were removed behind the page's back, so its list is emptied by hand to match.
    page->SendDlgItemMessage(1780, CB_RESETCONTENT);
    // The answers to the four saves below, in order. The third repeats the first name and the last
    // is empty.
    std::vector<std::wstring> names = {L"Speakers", L"Headphones", L"Speakers", L""};
    size_t asked = 0;
    // Replaces the name box, which would otherwise wait for a user. It refers to the test's own
    // variables, so later saves can be given new answers by refilling names and resetting asked.
    Handler()->askPresetName = [&](const AudioOutputSettings&, CWnd*, CString& name) {
        name = names[asked++].c_str();
        return true;
    };
    auto* device = Value<ValueString>(kAudio, PageAudio::kSoundRenderer);
    auto* center = Value<ValueRange>(kSetAudio, PageSetAudioCodec::kVolumeCenter);
    // A save stores the current options, so the device and the volume are set first and the menu's
    // command is then sent to the page.
    const auto save = [&](const wchar_t* renderer, int volume) {
        device->FromString(renderer);
        center->SetPos(volume);
        page->SendMessage(WM_COMMAND, CDlgSettingAudio::kSaveOutputPreset);
    };
    save(L"@device:a", 110);
    save(L"@device:b", 120);
    save(L"@device:a2", 130);  // the same name: replaced, no new row
    save(L"@device:c", 140);   // an empty name: nothing
    // Four saves leave two presets: Speakers with a2 and 130, Headphones with b and 120.
    ASSERT_EQ(presets->GetCount(), 2);
    ASSERT_EQ(page->SendDlgItemMessage(1780, CB_GETCOUNT), 2);
    AudioOutputPreset speakers;
    ASSERT_TRUE(presets->GetPreset(0, &speakers));
    EXPECT_STREQ(speakers.settings.outputDevice, L"@device:a2");
    EXPECT_EQ(speakers.settings.centreVolume, 130);
    // Remembered now, because the preset's index changes from 1 to 0 when the first one is deleted
    // while its number stays.
    const int headphones = presets->GetCommand(1);
    EXPECT_EQ(presets->GetCommand(0), AudioOutputPresetMan::kFirstCommand);

    // Keys for both; deleting the first drops its keys only.
    auto* shortcuts = dynamic_cast<PageShortcut*>(director.GetPage(1));
    ASSERT_NE(shortcuts, nullptr);
    // Two keys for one command: both must go, which a loop that skips an entry after a removal
    // would miss.
    shortcuts->AddKeyBinding(0x0131, AudioOutputPresetMan::kFirstCommand);
    shortcuts->AddKeyBinding(0x0132, AudioOutputPresetMan::kFirstCommand);
    shortcuts->AddKeyBinding(0x0133, headphones);
    page->SendDlgItemMessage(1780, CB_SETCURSEL, 0);
    page->SendMessage(WM_COMMAND, CDlgSettingAudio::kDeleteOutputPreset);
    ASSERT_EQ(presets->GetCount(), 1);
    EXPECT_EQ(page->SendDlgItemMessage(1780, CB_GETCOUNT), 1);
    EXPECT_EQ(ComboText(page, 1780, 0), L"Headphones");
    ASSERT_EQ(shortcuts->GetKeyBindings().size(), 1u);
    EXPECT_EQ(shortcuts->GetKeyBindings()[0].command, headphones);
    // The handler's key map is checked besides the page's list, as the two are cleaned separately.
    EXPECT_EQ(handler.GetKeyMap().GetCommand(0x0131), 0);
    EXPECT_EQ(handler.GetKeyMap().GetCommand(0x0133), headphones);
    // Reads the bindings back from the key file, which shows that the deletion was also saved
    // there.
    shortcuts->LoadKeyMap();
    EXPECT_EQ(shortcuts->GetKeyBindings().size(), 1u);

    // Row 0 now holds the second preset: its own number chooses it, and so
    // does its key's command.
    device->FromString(L"@device:other");
    // If the row were taken for the number, this would run the deleted preset's command and the
    // device would stay "other".
    Choose(page, 1780, 0);
    EXPECT_STREQ(device->Get(), L"@device:b");
    EXPECT_EQ(center->GetPos(), 120);
    device->FromString(L"@device:other");
    // A number without a preset is still accepted as a command, but it changes nothing.
    EXPECT_TRUE(handler.GetCommandHandler()->Execute(AudioOutputPresetMan::kFirstCommand));
    EXPECT_STREQ(device->Get(), L"@device:other");
    EXPECT_TRUE(handler.GetCommandHandler()->Execute(headphones));
    EXPECT_STREQ(device->Get(), L"@device:b");

    // A new preset takes the freed number, with none of the old keys.
    names = {L"Desk"};
    asked = 0;
    save(L"@device:d", 100);
    // The new preset stands at index 1, behind Headphones, yet has the first number: position and
    // number are independent.
    EXPECT_EQ(presets->GetCommand(1), AudioOutputPresetMan::kFirstCommand);
    // Had the deleted preset's keys survived, they would now choose Desk.
    EXPECT_EQ(shortcuts->GetKeyBindings().size(), 1u);
    // Nothing selected and nothing bound: deleting does nothing.
    page->SendDlgItemMessage(1780, CB_SETCURSEL, static_cast<WPARAM>(-1));
    page->SendMessage(WM_COMMAND, CDlgSettingAudio::kDeleteOutputPreset);
    EXPECT_EQ(presets->GetCount(), 2);
}

TEST_F(AudioPagesTest, SummaryShowsEverySettingAndReturnsTheName)
{
    AudioOutputSettings settings;
    settings.outputDevice = L"##AUTOSELECT##";
    settings.ac3EncodeOnly6Channel = TRUE;
    settings.centreVolume = 300;
    settings.dtsSpdif = true;
    // The rows are built without a window, so their texts can be checked before any dialog is
    // opened.
    auto rows = CDlgAudioOutputSummary::SummaryRows(settings);
    ASSERT_EQ(rows.size(), 16u);
    // The automatic marker is shown by its title, while a device that is not installed, further
    // down, gives an empty text.
    EXPECT_EQ(rows[0].second, L"Auto");
    EXPECT_EQ(rows[2].second, L"true");
    EXPECT_EQ(rows[3].first, L"Bit rate");
    EXPECT_EQ(rows[7], (std::pair<std::wstring, std::wstring>{L"Center Vol.", L"300"}));
    EXPECT_EQ(rows[13], (std::pair<std::wstring, std::wstring>{L"DTS Pass Through", L"true"}));
    EXPECT_EQ(rows[14].second, L"false");
    settings.outputDevice = L"@device:not installed";
    EXPECT_EQ(CDlgAudioOutputSummary::SummaryRows(settings)[0].second, L"");

    CDlgAudioOutputSummary saved(settings);
    // DoModal blocks until the box closes, so the driver has to exist beforehand; its step types
    // and clicks while the box is open.
    ModalDriver typing({[](HWND dialog) {
        EXPECT_EQ(ListView_GetItemCount(::GetDlgItem(dialog, 1375)), 16);
        wchar_t name[64] = {};
        ::GetDlgItemTextW(dialog, 1785, name, 64);
        // The box starts with the title of "preset" from kTexts as the suggested name.
        EXPECT_STREQ(name, L"Preset");
        ::SetDlgItemTextW(dialog, 1785, L"Living room");
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1699, BN_CLICKED), 0);
    }});
    // Button 1699 ends the box with IDOK and keeps the typed name; 1469, in the second box, ends
    // it with IDCANCEL.
    EXPECT_EQ(saved.DoModal(), IDOK);
    EXPECT_STREQ(saved.GetPresetName(), L"Living room");
    CDlgAudioOutputSummary closed(settings);
    ModalDriver closing({[](HWND dialog) { ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1469, BN_CLICKED), 0); }});
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
}

TEST_F(AudioPagesTest, DecoderOutputPageEnablingRules)
{
    Open();
    auto* codec = dynamic_cast<CDlgSetEmbeddedAudioCodec*>(Handler()->GetSubHandler(kSetAudio));
    ASSERT_NE(codec, nullptr);
    // The sub-page is created on its own, without the options window as parent, so the test also
    // destroys it at the end.
    ASSERT_TRUE(codec->Create(IDD_SET_EMBEDDED_AUDIO, nullptr));
    struct Case {
        int output, resampling;
        bool bitRate, sampleFormat, quality, encodeOnly;
    };
    // Output 2 enables the bit rate and the encode switch and disables sample format and quality.
    // With outputs 0 and 1 it is the reverse, and quality also needs a resampling other than 0.
    // The last case repeats the first to show that leaving output 2 restores the controls.
    const Case cases[] = {
        {0, 0, false, true, false, false}, {0, 3, false, true, true, false}, {1, 5, false, true, true, false},
        {2, 0, true, false, false, true},  {2, 3, true, false, false, true}, {0, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        Choose(codec, 1432, c.output);
        Choose(codec, 1434, c.resampling);
        // Puts both choices into one number for the failure message: output 2 with resampling 3
        // prints 23.
        SCOPED_TRACE(c.output * 10 + c.resampling);
        EXPECT_EQ(Value<ValueInt>(kSetAudio, PageSetAudioCodec::kOutput)->Get(), c.output);
        EXPECT_EQ(Enabled(codec, 1435), c.bitRate);
        EXPECT_EQ(Enabled(codec, 1436), c.sampleFormat);
        EXPECT_EQ(Enabled(codec, 1437), c.quality);
        EXPECT_EQ(Enabled(codec, 1729), c.encodeOnly);
    }
    // Pass-through: the device list only while a format passes through.
    EXPECT_FALSE(Enabled(codec, 1451));
    Click(codec, 1442);
    EXPECT_TRUE(Value<ValueBool>(kSetAudio, PageSetAudioCodec::kUseDTSSPDIF)->Get());
    EXPECT_TRUE(Enabled(codec, 1451));
    // Two formats are on for a moment. Switching the first one off must leave the device list
    // enabled, and only switching off the second disables it.
    Click(codec, 1447);
    Click(codec, 1442);
    EXPECT_TRUE(Enabled(codec, 1451));
    Click(codec, 1447);
    EXPECT_FALSE(Enabled(codec, 1451));
    EXPECT_EQ(ComboText(codec, 1451, 0), L"Default");
    Choose(codec, 1451, 0);
    // The row titled "Default" stores the same marker as the automatic row of the renderer list.
    EXPECT_STREQ(Value<ValueString>(kSetAudio, PageSetAudioCodec::kPassThroughOutputDevice)->Get(), L"##AUTOSELECT##");

    // Volumes with their labels; "Reset" puts back 100.
    auto* center = Value<ValueRange>(kSetAudio, PageSetAudioCodec::kVolumeCenter);
    // The range goes beyond 100: position 300 is stored as it is and shown as "300%".
    Slide(codec, 1763, 300);
    EXPECT_EQ(center->GetPos(), 300);
    CString label;
    codec->GetDlgItemText(1441, label);
    EXPECT_STREQ(label, L"300%");
    Click(codec, 1699);
    EXPECT_EQ(center->GetPos(), 100);
    codec->GetDlgItemText(1441, label);
    EXPECT_STREQ(label, L"100%");
    codec->DestroyWindow();
}

TEST_F(AudioPagesTest, DspPageListsTheTestPluginOfALocalFolder)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / (L"vaz_audio_dsp_" + std::to_wstring(GetCurrentProcessId()));
    const fs::path empty = folder / L"empty";
    // Creates the parent folder too, which the plug-in is then copied into.
    fs::create_directories(empty);
    // The test plug-in must lie beside the test program. The copy gets another name, so the list
    // is shown to read the chosen folder.
    fs::copy_file(fs::path(self).parent_path() / L"dsp_test.dll", folder / L"dsp_a.dll",
                  fs::copy_options::overwrite_existing);
    SetBrowseForFolderFunction(BrowseToTestFolder);
    Open();
    auto* dsp = dynamic_cast<CDlgSetWinampDsp*>(Handler()->GetSubHandler(kDsp));
    ASSERT_NE(dsp, nullptr);
    auto* file = Value<ValueString>(kDsp, PageDspPlugin::kFileName);
    auto* plugin = Value<ValueString>(kDsp, PageDspPlugin::kPluginName);
    const auto selectLibrary = [&](int row) {
        // LB_SETCURSEL sends no notification, so the LBN_SELCHANGE of a user's click is sent by
        // hand.
        dsp->SendDlgItemMessage(1443, LB_SETCURSEL, row);
        dsp->SendMessage(WM_COMMAND, MAKEWPARAM(1443, LBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dsp->m_hWnd, 1443)));
    };

    ASSERT_TRUE(dsp->Create(IDD_SET_WINAMP_DSP, nullptr));
    g_browsed = folder;
    Click(dsp, 1275);
    EXPECT_EQ(fs::path(Value<ValueString>(kDsp, PageDspPlugin::kFolderName)->Get().GetString()), folder);
    // One row for "None" and one for the library; the empty subfolder adds none.
    ASSERT_EQ(dsp->SendDlgItemMessage(1443, LB_GETCOUNT), 2);
    EXPECT_EQ(dsp->SendDlgItemMessage(1443, LB_GETCURSEL), 0);
    // With row 0 selected there is no module to choose, so the module list and the other control
    // are disabled.
    EXPECT_FALSE(Enabled(dsp, 1276));
    EXPECT_FALSE(Enabled(dsp, 1279));
    selectLibrary(1);
    EXPECT_EQ(fs::path(file->Get().GetString()).filename(), L"dsp_a.dll");
    // Choosing a library also chooses its first module, so file and module name are set together.
    EXPECT_FALSE(plugin->Get().IsEmpty());
    EXPECT_EQ(ComboText(dsp, 1276, 0), plugin->Get().GetString());
    EXPECT_TRUE(Enabled(dsp, 1276));
    EXPECT_TRUE(Enabled(dsp, 1279));
    // Kept for the second half of the test, which needs a complete selection with a real module
    // name.
    const CString module = plugin->Get();
    selectLibrary(0);
    EXPECT_STREQ(file->Get(), L"");
    EXPECT_STREQ(plugin->Get(), L"");
    EXPECT_FALSE(Enabled(dsp, 1276));
    dsp->DestroyWindow();

    // Half a selection is none; a library gone from the folder leaves row 0 and the values.
    file->FromString((folder / L"dsp_a.dll").c_str());
    ASSERT_TRUE(dsp->Create(IDD_SET_WINAMP_DSP, nullptr));
    // The file name was set without a module name, and creating the page clears it.
    EXPECT_STREQ(file->Get(), L"");
    dsp->DestroyWindow();
    file->FromString((folder / L"dsp_gone.dll").c_str());
    plugin->FromString(module);
    ASSERT_TRUE(dsp->Create(IDD_SET_WINAMP_DSP, nullptr));
    EXPECT_EQ(dsp->SendDlgItemMessage(1443, LB_GETCURSEL), 0);
    // A complete selection is kept although its library is missing, so it is still there if the
    // file comes back. Only the list falls back to row 0.
    EXPECT_EQ(fs::path(file->Get().GetString()).filename(), L"dsp_gone.dll");

    // A folder without plug-ins: only "None".
    g_browsed = empty;
    Click(dsp, 1275);
    EXPECT_EQ(dsp->SendDlgItemMessage(1443, LB_GETCOUNT), 1);
    dsp->DestroyWindow();

    // Plug-ins load only from an existing folder of a local drive.
    OvMMPlayer::WinampDspHost* host = handler.GetDspHost();
    EXPECT_EQ(host->ScanFolder(folder.c_str()), 1);
    // The same folder written as a network path: substr(2) drops the drive letter and its colon.
    // The folder exists, so a result of 0 comes from the form of the path.
    const std::wstring share = L"\\\\127.0.0.1\\c$" + folder.wstring().substr(2);
    EXPECT_EQ(host->ScanFolder(share.c_str()), 0);
    EXPECT_EQ(host->ScanFolder((L"\\\\?\\" + folder.wstring()).c_str()), 0);
    EXPECT_TRUE(IsExistingLocalFolder(folder.c_str()));
    // A file, a missing folder and a relative path are refused as well, so existing is not enough.
    EXPECT_FALSE(IsExistingLocalFolder((folder / L"dsp_a.dll").c_str()));
    EXPECT_FALSE(IsExistingLocalFolder((folder / L"missing").c_str()));
    EXPECT_FALSE(IsExistingLocalFolder(L"relative\\folder"));
    // Windows does not delete a library that is still loaded, so the host is cleared before the
    // folder is removed.
    host->Clear();
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // fail the test.
    fs::remove_all(folder, ignored);
}

TEST_F(AudioPagesTest, PresetNameBoxAndTheEqualizerPresetMenu)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(BuildEqualizerPresetMenu(menu, &director));
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    // The zeros are separators, which have no command. The order is part of the check: 0x4005
    // stands before 0x4004.
    EXPECT_EQ(ids, (std::vector<UINT>{0x4001, 0x4002, 0, 0x4003, 0x4005, 0x4004, 0x4006, 0, 0x4007}));
    DestroyMenu(menu);
    menu = CreatePopupMenu();
    // The cast picks the overload for a view. Without a view nothing is added and the result is
    // false, so a caller can leave the menu out.
    EXPECT_FALSE(BuildEqualizerPresetMenu(menu, static_cast<CPlayView*>(nullptr)));
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    DestroyMenu(menu);

    // The add command asks the program's name box.
    RemovePreset(Audio()->GetEqPresets(), L"Mine");
    // The command reaches the name box through this global binding, which is set back to null at
    // the end so that later tests do not open a box.
    OvMMPlayer::GetCommandBindings().eqPresetName = AskEqPresetName;
    ModalDriver typing({[](HWND box) {
        wchar_t text[64] = {};
        ::GetDlgItemTextW(box, 1573, text, 64);
        EXPECT_STREQ(text, L"");
        ::SetDlgItemTextW(box, 1573, L"Mine");
        ::SendMessageW(box, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_TRUE(handler.GetCommandHandler()->Execute(0x4003));
    // Shows that the box really opened and the step ran, and that the name did not come from
    // elsewhere.
    EXPECT_TRUE(typing.Finished());
    EXPECT_TRUE(Audio()->GetEqPresets()->Contains(L"Mine"));
    RemovePreset(Audio()->GetEqPresets(), L"Mine");
    // Cancel keeps the text given.
    std::wstring name = L"Kept";
    ModalDriver cancelling({[](HWND box) {
        ::SetDlgItemTextW(box, 1573, L"Other");
        ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }});
    // The text "Other" was typed before the cancel, so an unchanged name shows that the box copies
    // its text only on OK.
    EXPECT_FALSE(AskEqPresetName(L"Caption", L"Prompt", name));
    EXPECT_EQ(name, L"Kept");
    OvMMPlayer::GetCommandBindings().eqPresetName = nullptr;
}
