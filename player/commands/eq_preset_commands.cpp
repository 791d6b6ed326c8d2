// The equaliser preset menu: import, export, add, rename, save, delete and
// restore the presets of the Audio page.
#include "player/commands/command_handler.h"

#include <algorithm>

#include "framework/files/files.h"
#include "framework/text/ui_text.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_options.h"
#include "player/commands/result_codes.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"

namespace OvMMPlayer {

namespace {

// Begins with a separator because ImportEqPresets puts the translated label in front of it, which
// completes the first pair of label and pattern. The export filter is complete as it stands.
constexpr wchar_t kImportFilter[] =
    L"|*.xef;*.q1|VazPlayer Eqaualizer File(*.xef)|*.xef|Winamp EQ Library(*.q1)|*.q1|All Files(*.*)|*.*||";
constexpr wchar_t kExportFilter[] = L"VazPlayer Equalizer File(*.xef)|*.xef|All Files(*.*)|*.*||";

// A bound dialog replaces the standard one. Either way the callback does the reading or writing,
// with context handed through to it.
bool RunFileDialog(bool open, const wchar_t* filter, FileDialogCallback callback, void* context)
{
    if (const auto& dialog = GetCommandBindings().eqPresetFile)
        return dialog(open, filter, callback, context);
    return RunFileDialogInFolder(open, L"VazPlayer", filter, L"xef", callback, context);
}

// The entered text after OK; false on cancel or without a name box.
bool AskName(const wchar_t* caption, const wchar_t* prompt, std::wstring& text)
{
    // The text goes both ways: it fills the box and receives what was entered.
    const auto& box = GetCommandBindings().eqPresetName;
    return box && box(GetUiText(caption).GetString(), GetUiText(prompt).GetString(), text);
}

// Adapts the page to the untyped context of the file dialog. The cast from void* is not checked,
// so the context has to be a PageAudio pointer and not one to its Page base.
bool ImportEqPresetsCallback(void* page, const wchar_t* path)
{
    return Option::ImportEqPresets(static_cast<Option::PageAudio*>(page), path);
}

bool ExportEqPresetsCallback(void* page, const wchar_t* path)
{
    return Option::ExportEqPresets(static_cast<Option::PageAudio*>(page), path);
}

}  // namespace

void CommandHandler::RegisterEqPresetHandlers()
{
    RegisterHandler(0x4001, [this] { ImportEqPresets(); });
    RegisterHandler(0x4002, [this] { ExportEqPresets(); });
    RegisterHandler(0x4003, [this] { AddEqPreset(); });
    RegisterHandler(0x4004, [this] { RenameEqPreset(); });
    RegisterHandler(0x4005, [this] { SaveEqPreset(); });
    RegisterHandler(0x4006, [this] { DeleteEqPreset(); });
    RegisterHandler(0x4007, [this] { RestoreEqPresets(); });
}

namespace {

Option::PageAudio* AudioPageOf(Option::Page* page)
{
    return dynamic_cast<Option::PageAudio*>(page);
}

// Gives -1 when the page or its preset value cannot be read.
int SelectedPreset(Option::PageAudio* audio)
{
    int index = -1;
    return ReadOptionNumber(audio, Option::PageAudio::kEQLevelList, &index) ? index : -1;
}

// Without a play view nobody can be asked, which counts as a refusal.
bool Confirmed(PlayerHandler* owner, int code)
{
    HandlerView* view = owner->GetPlayView();
    return view && view->ShowResultMessage(code) == kResultConfirmed;
}

}  // namespace

void CommandHandler::ImportEqPresets()
{
    if (Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage))) {
        const std::wstring filter = GetUiText(L"//common/all_file").GetString() + std::wstring(kImportFilter);
        RunFileDialog(true, filter.c_str(), ImportEqPresetsCallback, audio);
    }
}

void CommandHandler::ExportEqPresets()
{
    if (Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage)))
        RunFileDialog(false, kExportFilter, ExportEqPresetsCallback, audio);
}

// The new preset starts as a copy of the selected one under the entered name; without a selected
// preset nothing is added.
void CommandHandler::AddEqPreset()
{
    Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage));
    if (!audio)
        return;
    std::wstring name;
    if (!AskName(L"//option/audio/equalizer/menu/add", L"//option/audio/equalizer/menu/add/desc", name) || name.empty())
        return;
    EqPresetList* list = audio->GetEqPresets();
    const EqPreset* selected = list->GetAt(SelectedPreset(audio));
    if (!selected)
        return;
    EqPreset copy = *selected;
    copy.name = name;
    list->Add(copy);  // a name in the list already adds nothing
    list->Sort();
    // Looked up after sorting, since that can move the entry. A negative result for an entry that
    // is not found becomes 0, the first preset.
    const int index = std::max(0, list->IndexOf(copy));
    audio->NotifyEqPresetsChanged();
    SetOptionNumber(audio, Option::PageAudio::kEQLevelList, index);
    // Needed besides SetOptionNumber, which does nothing when the number stays the same. If preset
    // 3 was selected and the new one sorts to 3, only this call loads its levels.
    audio->ApplyEqPreset(index);
}

void CommandHandler::RenameEqPreset()
{
    Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage));
    const int index = audio ? SelectedPreset(audio) : -1;
    const EqPreset* selected = audio ? audio->GetEqPresets()->GetAt(index) : nullptr;
    if (!selected)
        return;
    // The box opens with the current name. Confirming it unchanged is allowed, which is why the
    // duplicate test below first compares with the preset's own name.
    std::wstring name = selected->name;
    if (!AskName(L"//option/audio/equalizer/menu/edit", L"//option/audio/equalizer/menu/edit/desc", name))
        return;
    // A preset keeps a name of its own: an empty name, or another preset's,
    // would make presets that the file and the menu cannot tell apart.
    if (name.empty() || (name != selected->name && audio->GetEqPresets()->Contains(name.c_str())))
        return;
    audio->GetEqPresets()->Rename(index, name);
    audio->NotifyEqPresetsChanged();
}

void CommandHandler::SaveEqPreset()
{
    Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage));
    if (!audio)
        return;
    // All ten levels are collected before the preset is touched, so one that cannot be read leaves
    // the stored preset as it was. The band values have to be numbered consecutively from kEQ0.
    BYTE bands[10] = {};
    for (int band = 0; band < 10; ++band) {
        int level = 0;
        if (!ReadOptionNumber(audio, Option::PageAudio::kEQ0 + band, &level))
            return;
        bands[band] = static_cast<BYTE>(level);
    }
    audio->GetEqPresets()->SetBands(SelectedPreset(audio), bands);
}

void CommandHandler::DeleteEqPreset()
{
    Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage));
    if (!audio || !Confirmed(m_owner, kConfirmDelete))
        return;
    // When nothing was removed, the selection and the levels stay as they are and no change is
    // announced.
    if (!audio->GetEqPresets()->RemoveAt(SelectedPreset(audio)))
        return;
    audio->NotifyEqPresetsChanged();
    // After deleting preset 0 the selected number is still 0 but means another preset.
    // SetOptionNumber would see no change there, so the levels are loaded by this call.
    audio->ApplyEqPreset(0);
    SetOptionNumber(audio, Option::PageAudio::kEQLevelList, 0);
}

void CommandHandler::RestoreEqPresets()
{
    Option::PageAudio* audio = AudioPageOf(PageOf(Option::kAudioPage));
    if (!audio || !Confirmed(m_owner, kConfirmRestore))
        return;
    if (audio->RestoreEqPresets())
        audio->NotifyEqPresetsChanged();
    // The selection returns to its default even when the restore reports false. It has to come
    // before the next line, which reads the selection again to load the matching levels.
    ResetOption(audio, Option::PageAudio::kEQLevelList);
    audio->ApplyEqPreset(SelectedPreset(audio));
}

}  // namespace OvMMPlayer
