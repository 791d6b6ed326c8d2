// The Audio page's audio output presets: the list that chooses one, and the
// menu that saves the current output as one or deletes the selected one.
#include "player/dialogs/settings/audio_page.h"

#include "player/commands/command_handler.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/menus/menu_item_make.h"

using OvMMPlayer::Option::AudioOutputPresetMan;
using OvMMPlayer::Option::AudioOutputSettings;
using OvMMPlayer::Option::PageShortcut;

namespace {
enum : int { kOutputPresetList = 1780 };
using OvMMPlayer::Option::kShortcutPage;
}  // namespace

// OnOutputPreset hands the selected row to the manager as an index, so the rows have to stand in
// the manager's order.
void CDlgSettingAudio::FillOutputPresets()
{
    OvMMPlayer::Option::PageAudio* audio = AudioPage();
    CWnd* list = GetDlgItem(kOutputPresetList);
    if (!audio || !list)
        return;
    list->SendMessage(CB_RESETCONTENT);
    const AudioOutputPresetMan* presets = audio->GetOutputPresets();
    for (int i = 0; i < presets->GetCount(); ++i)
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(presets->GetName(i).GetString()));
    // With no presets this fails and leaves no selection, which DeleteOutputPreset sees as row -1.
    // Selecting by message sends no CBN_SELCHANGE, so filling the list does not apply the first
    // preset.
    list->SendMessage(CB_SETCURSEL, 0);
}

void CDlgSettingAudio::OnOutputPresetMenu()
{
    const OvMMPlayer::MenuItemDesc items[] = {
        OvMMPlayer::MakeMenuItem(OvMMPlayer::MenuItemKind::Command, kSaveOutputPreset,
                                 L"//contextmenu/general/audio/output/preset/save_cur"),
        OvMMPlayer::MakeMenuItem(OvMMPlayer::MenuItemKind::Command, kDeleteOutputPreset,
                                 L"//contextmenu/general/audio/output/preset/del_cur"),
        OvMMPlayer::MakeMenuItem(OvMMPlayer::MenuItemKind::End, 0),
    };
    HMENU menu = ::CreatePopupMenu();
    OvMMPlayer::MenuGenerator generator(m_page->GetDirector());
    if (generator.AppendItemsTo(menu, items) && ::GetMenuItemCount(menu) > 0)
        trackMenu(menu, m_hWnd);
    ::DestroyMenu(menu);
}

void CDlgSettingAudio::OnOutputPreset()
{
    // The preset's own number: a preset keeps it after others are deleted.
    OvMMPlayer::Option::PageAudio* audio = AudioPage();
    OvMMPlayer::PlayerHandler* handler = m_page->GetDirector() ? m_page->GetDirector()->GetPlayerHandler() : nullptr;
    // A command of 0 stands for no page or no preset and runs nothing.
    const int command = audio ? audio->GetOutputPresets()->GetCommand(ComboSelection(kOutputPresetList)) : 0;
    if (handler && command)
        handler->GetCommandHandler()->Execute(command);
}

void CDlgSettingAudio::SaveOutputPreset()
{
    OvMMPlayer::Option::PageAudio* audio = AudioPage();
    AudioOutputSettings settings;
    CString name;
    // The settings are read before the name is asked for, because the box is given them. A failed
    // read, a cancelled box or an empty name leaves the presets as they were.
    if (!audio || !OvMMPlayer::Option::ReadAudioOutputSettings(&settings) || !askPresetName(settings, this, name) ||
        name.IsEmpty())
        return;
    AudioOutputPresetMan* presets = audio->GetOutputPresets();
    // A refused Add is taken to mean that the name exists: Update then replaces that preset's
    // settings, and the list needs no new row.
    if (presets->Add(name, settings)) {
        CWnd* list = GetDlgItem(kOutputPresetList);
        if (list) {
            list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
            // The first preset saved into an empty list becomes the selected one; otherwise the
            // user's selection stays.
            if (list->SendMessage(CB_GETCURSEL) < 0)
                list->SendMessage(CB_SETCURSEL, 0);
        }
        return;
    }
    presets->Update(name, settings);
}

void CDlgSettingAudio::DeleteOutputPreset()
{
    OvMMPlayer::Option::PageAudio* audio = AudioPage();
    CWnd* list = GetDlgItem(kOutputPresetList);
    const int row = list ? static_cast<int>(list->SendMessage(CB_GETCURSEL)) : -1;
    if (!audio || row < 0)
        return;
    CString name;
    // The length leaves out the terminating null, hence the extra character in the buffer.
    const int length = static_cast<int>(list->SendMessage(CB_GETLBTEXTLEN, row));
    list->SendMessage(CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(name.GetBuffer(length + 1)));
    name.ReleaseBuffer();
    AudioOutputPresetMan* presets = audio->GetOutputPresets();
    // The number is looked up by name while the preset still exists; after Remove there is nothing
    // left to ask.
    int command = 0;
    for (int i = 0; i < presets->GetCount(); ++i)
        if (presets->GetName(i) == name)
            command = presets->GetCommand(i);
    if (!presets->Remove(name))
        return;
    // The number may go to the next preset saved: no key of the user's may
    // choose that one unasked.
    OvMMPlayer::Option::Director* director = m_page->GetDirector();
    // The player's live key map and the Shortcut page's bindings are separate copies, so the
    // command is taken out of both.
    if (OvMMPlayer::PlayerHandler* handler = director ? director->GetPlayerHandler() : nullptr)
        handler->GetKeyMap().RemoveCommand(command);
    auto* shortcuts = director ? dynamic_cast<PageShortcut*>(director->GetPage(kShortcutPage)) : nullptr;
    bool erased = false;
    // Runs from the end because a removal moves the later bindings down: with matches at 0 and 1,
    // going forward would skip the second. Without a Shortcut page it starts at -1 and does
    // nothing.
    for (int i = shortcuts ? static_cast<int>(shortcuts->GetKeyBindings().size()) - 1 : -1; i >= 0; --i)
        if (shortcuts->GetKeyBindings()[i].command == command) {
            shortcuts->RemoveKeyBinding(i);
            erased = true;
        }
    // The key file is written once, after the loop, and only if a binding went.
    if (erased)
        shortcuts->SaveKeyMap();
    // The row goes only after Remove succeeded, so a refused removal leaves list and presets in
    // step.
    list->SendMessage(CB_DELETESTRING, row);
    list->SendMessage(CB_SETCURSEL, 0);
}
