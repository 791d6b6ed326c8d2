// The Device page and the DSP plug-in page.
#include <optional>
#include <string>

#include "framework/system/folders.h"
#include "framework/system/registry.h"
#include "player/settings/director.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/page_device.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

void PageDevice::FillValueTable()
{
    // The first three rows follow the order of the header's index constants. The two kTypeNone
    // rows fill the table up to the five values the class declares.
    const ValueTableRow rows[] = {
        TextRow(L"TvBdaDevice", L"", 0x9003, nullptr, kPhaseGraphReady),
        TextRow(L"TvWdmDevice", L"", 0x9004, nullptr, kPhaseGraphReady),
        ValueRow(kTypeGroup, L"TvMode", 0, 0x9008),
        ValueRow(kTypeNone, nullptr, 0, 0),
        ValueRow(kTypeNone, nullptr, 0, 0),
    };
    FillRows(m_rows, rows);
}

void PageDevice::FillControlTable()
{
    // Rows stand in id order from 0x9000. The row without a control takes up 0x9007, so that the
    // two radio buttons fall on 0x9008 and 0x9009, the ids CreateValues gives to the members of
    // the mode group.
    const ControlTableRow rows[] = {
        ControlRow(kCtrlGroupBox, L"tv"),
        ControlRow(kCtrlText, L"tv/txt_bda_device"),
        ControlRow(kCtrlText, L"tv/txt_wdm_device"),
        ControlRow(kCtrlCombo, L"tv/combo_bda_device"),
        ControlRow(kCtrlCombo, L"tv/combo_wdm_device"),
        ControlRow(kCtrlButton, L"tv/btn_bda_device_setting"),
        ControlRow(kCtrlButton, L"tv/btn_wdm_device_setting"),
        ControlRow(3),  // no control
        ControlRow(kCtrlRadio, L"tv/radio_mode_cable"),
        ControlRow(kCtrlRadio, L"tv/radio_mode_terrestrial"),
        ControlRow(kCtrlButton, L"tv/btn_channel_autotune"),
        ControlRow(kCtrlButton, L"tv/btn_channel_add"),
        ControlRow(kCtrlButton, L"tv/btn_channel_modify"),
        ControlRow(kCtrlButton, L"tv/btn_channel_remove"),
    };
    FillRows(m_controls, rows);
}

bool PageDevice::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    // The cast holds because the TvMode row has type kTypeGroup, and the group exists only once
    // the base call has succeeded.
    auto* mode = static_cast<ValueGroup<Value>*>(GetValue(kTvMode));
    for (auto [id, key, on] :
         {std::tuple{0x9008, L"TvModeCable", true}, std::tuple{0x9009, L"TvModeTerrestrial", false}}) {
        auto* member = new ValueBool(id, key, on);
        // The two members do not come from the value table, so their owner is set by hand. Cable
        // starts on and terrestrial off.
        member->SetOwner(this);
        mode->AddItem(member);
    }
    return true;
}

bool PageDevice::ResetValue(int index)
{
    // The mode group is left as it is, and the caller is told that nothing changed.
    return index == kTvMode ? false : Page::ResetValue(index);
}

void PageDevice::ResetAll()
{
    Page::ResetAll();
    if (GetHandler())
        GetHandler()->OnRefresh();
}

void PageDevice::LoadStream(DataStream* stream)
{
    // The device names belong to this machine: an imported file does not
    // replace them. The generic load commits every changed value, which would
    // write the file's names into the registry, so the registry's own names
    // are read first and put back afterwards. A portable copy keeps them in its
    // own file.
    std::optional<std::wstring> kept[2];
    // A slot in kept stays unset when the registry has no such value, and then the file's name
    // stands. A stored empty name does fill its slot and is put back like any other.
    const int devices[2] = {kTvBdaDevice, kTvWdmDevice};
    if (CRegistry* registry = IsPortableMode() ? nullptr : OpenRegistryKey(false))
        for (int i = 0; i < 2; ++i)
            if (registry->ValueExists(GetValue(devices[i])->GetKey()))
                kept[i] = registry->ReadString(GetValue(devices[i])->GetKey(), L"");
    Page::LoadStream(stream);
    // FromString tells whether the value changed, so a file that holds the same name as the
    // registry causes no second commit.
    for (int i = 0; i < 2; ++i)
        if (kept[i] && GetValue(devices[i])->FromString(kept[i]->c_str()))
            CommitValue(GetValue(devices[i]));
}

void PageDevice::SaveStream(DataStream* stream)
{
    Page::SaveStream(stream);
    CRegistry* registry = IsPortableMode() ? nullptr : OpenRegistryKey(true);
    // In portable mode registry is null and the loop does nothing, which leaves the names in the
    // stream alone. Empty names are skipped.
    for (int i : {kTvBdaDevice, kTvWdmDevice})
        if (registry && !static_cast<ValueString*>(GetValue(i))->Get().IsEmpty())
            GetValue(i)->SaveRegistry(registry);
}

void PageDspPlugin::FillValueTable()
{
    using H = PlayerHandler;
    const unsigned m = kPhaseStartup | kPhaseViewDestroy;
    // Just the folder has a control, the edit box at offset 3 of the control table; the file and
    // plug-in names have id 0.
    const ValueTableRow rows[] = {
        TextRow(L"FolderName", L"", 0x5303, &H::OnDspFolderChanged, m),
        TextRow(L"FileName", L"", 0, &H::OnDspLibraryChanged, m),
        TextRow(L"PluginName", L"", 0, &H::OnDspModuleChanged, m),
    };
    FillRows(m_rows, rows);
}

void PageDspPlugin::FillControlTable()
{
    const ControlTableRow rows[] = {
        ControlRow(kCtrlPage, L""),
        ControlRow(kCtrlGroupBox, L"plugin"),
        ControlRow(kCtrlText, L"plugin/folder"),
        ControlRow(kCtrlEdit),
        ControlRow(kCtrlListBox),
        ControlRow(kCtrlCombo),
        ControlRow(kCtrlButton, L"plugin/conf"),
        ControlRow(kCtrlButton, L"//common/ok"),
        ControlRow(kCtrlButton, L"//common/cancel"),
    };
    FillRows(m_controls, rows);
}

// Leaves the file and plug-in names either both naming something the host has or both empty. Call
// it once the host has its libraries: with no player, no host or no matching library, a stored
// selection is cleared.
void PageDspPlugin::ValidateSelection(bool apply)
{
    auto* file = static_cast<ValueString*>(GetValue(kFileName));
    auto* plugin = static_cast<ValueString*>(GetValue(kPluginName));
    if (!file || !plugin || (file->Get().IsEmpty() && plugin->Get().IsEmpty()))
        return;
    PlayerHandler* handler = GetDirector() ? GetDirector()->GetPlayerHandler() : nullptr;
    WinampDspHost* host = handler ? handler->GetDspHost() : nullptr;
    CString newFile, newPlugin;
    for (int i = 0; host && i < host->GetLibraryCount(); ++i) {
        WinampDspLibrary* library = host->GetLibrary(i);
        if (library->GetFileName() != file->Get().GetString())
            continue;
        newFile = library->GetFileName().c_str();
        // When the library lacks the stored module, its first one takes over: with "Echo" stored
        // and modules "Reverb" and "Chorus" present, "Reverb" is chosen.
        if (library->FindModule(plugin->Get()))
            newPlugin = plugin->Get();
        else if (library->GetModuleCount() > 0)
            newPlugin = library->GetModule(0)->GetDescription().c_str();
        break;
    }
    // A library without modules leaves the plug-in name empty, so the file name is dropped with
    // it.
    if (newFile.IsEmpty() || newPlugin.IsEmpty())
        newFile = newPlugin = L"";
    for (auto [value, text] : {std::pair{file, newFile}, std::pair{plugin, newPlugin}}) {
        if (!value->FromString(text))
            continue;
        CommitValue(value);
        if (apply)
            ApplyValue(value);
    }
}

}  // namespace OvMMPlayer::Option
