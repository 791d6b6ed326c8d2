#include "player/settings/pages/page_shortcut.h"

#include <cwchar>

#include "framework/system/folders.h"
#include "framework/util/ini.h"
#include "player/commands/command_catalog.h"
#include "player/commands/key_mapper.h"
#include "player/settings/director.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

std::wstring g_keyMapPath;  // empty: the data folder's file

std::wstring SectionName(int n)
{
    wchar_t name[32];
    swprintf(name, 32, L"SHORTCUT%d", n);
    return name;
}

}  // namespace

PageShortcut::~PageShortcut()
{
    for (const KeyBinding& binding : m_bindings)
        Unbind(binding);
}

void PageShortcut::FillValueTable()
{
    FillRows(m_rows, {
                         TextRow(L"", L""),
                         ValueRow(kTypeBool, L"UseMultimediaKey", 1, 5640, &PlayerHandler::ApplyUseMultimediaKey,
                                  kPhaseStartup),
                         ValueRow(kTypeBool, L"RecognizeMultimediaKeyAnywhere", 0, 5641,
                                  &PlayerHandler::ApplyRecognizeMultimediaKeyAnywhere, kPhaseStartup),
                         ValueRow(kTypeBool, L"UseMultimeidaVolumeKey", 0, 5642,
                                  &PlayerHandler::ApplyUseMultimeidaVolumeKey, kPhaseStartup),
                         ValueRow(kTypeBool, L"UseSoftwareDblClick", 0, 5643),
                     });
}

void PageShortcut::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlPage, L""),
                             ControlRow(kCtrlGroupBox, L"shortcut"),
                             ControlRow(kCtrlText, L"shortcut/desc"),
                             ControlRow(kCtrlButton, L"shortcut/add"),
                             ControlRow(kCtrlButton, L"shortcut/delete"),
                             ControlRow(kCtrlButton, L"shortcut/edit"),
                             ControlRow(kCtrlButton, L"shortcut/assign"),
                             ControlRow(kCtrlGroupBox, L"multimedia_key"),
                             ControlRow(kCtrlCheck, L"multimedia_key/recognize"),
                             ControlRow(kCtrlCheck, L"multimedia_key/recognize_anywhere"),
                             ControlRow(kCtrlCheck, L"multimedia_key/use_volume_key"),
                             ControlRow(kCtrlCheck, L"use_software_dblclick"),
                             ControlRow(kCtrlButton, L"//common/ok"),
                             ControlRow(kCtrlButton, L"//common/cancel"),
                         });
}

bool PageShortcut::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    if (Value* use = GetValue(kUseMultimediaKey))
        use->AddDependentControl(5642);
    LoadKeyMap();
    return true;
}

void PageShortcut::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    if (IndexOfValue(value) == kUseMultimediaKey && value->HasDependentControls())
        value->EnableDependentControls(static_cast<ValueBool*>(value)->Get());
}

KeyMapper* PageShortcut::MapOf(int command) const
{
    PlayerHandler* handler = GetDirector() ? GetDirector()->GetPlayerHandler() : nullptr;
    return handler ? &handler->KeyMapOf(command) : nullptr;
}

void PageShortcut::Unbind(const KeyBinding& binding)
{
    KeyMapper* map = MapOf(binding.command);
    if (!map)
        return;
    if (map->GetCommand(binding.code) != binding.command) {
        // A later binding of the code holds it now: what it gives back when
        // it goes is what this one had replaced.
        for (KeyBinding& later : m_bindings)
            if (&later != &binding && later.code == binding.code && later.replaced == binding.command)
                later.replaced = binding.replaced;
        return;
    }
    map->RemoveBinding(binding.code, binding.command);
    if (binding.replaced != 0)
        map->AddBinding(binding.code, binding.replaced);
}

int PageShortcut::FindKeyBinding(DWORD code) const
{
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].code == code)
            return static_cast<int>(i);
    return -1;
}

void PageShortcut::AddKeyBinding(DWORD code, int command)
{
    KeyMapper* map = MapOf(command);
    const int previous = map ? map->GetCommand(code) : 0;
    if (previous == command)
        return;
    m_bindings.push_back({code, command, previous});
    if (map)
        map->AddBinding(code, command);
}

bool PageShortcut::GetKeyBinding(int position, KeyBinding& binding) const
{
    if (position < 0 || position >= static_cast<int>(m_bindings.size()))
        return false;
    binding = m_bindings[position];
    return true;
}

void PageShortcut::ReplaceKeyBinding(const KeyBinding& old, const KeyBinding& next)
{
    const int position = FindKeyBinding(old.code);
    if (position < 0)
        return;
    KeyBinding& entry = m_bindings[position];
    // The maps follow the entry also when the command moves to the other map.
    Unbind(entry);
    entry.code = next.code;
    entry.command = next.command;
    KeyMapper* map = MapOf(entry.command);
    entry.replaced = map ? map->GetCommand(entry.code) : 0;
    if (entry.replaced == entry.command)
        entry.replaced = 0;
    if (map)
        map->AddBinding(entry.code, entry.command);
}

void PageShortcut::RemoveKeyBinding(int position)
{
    if (position < 0 || position >= static_cast<int>(m_bindings.size()))
        return;
    Unbind(m_bindings[position]);
    m_bindings.erase(m_bindings.begin() + position);
}

std::wstring PageShortcut::GetKeyMapPath()
{
    return g_keyMapPath.empty() ? GetDataFilePath(L"CustKey.ini") : g_keyMapPath;
}

void PageShortcut::SetKeyMapPath(const wchar_t* path)
{
    g_keyMapPath = path ? path : L"";
}

int PageShortcut::SaveKeyMap(std::vector<KeyBinding>* dropped)
{
    CIni ini(GetKeyMapPath().c_str());
    // Each write is a pass over the file: only the sections there are removed.
    const std::set<std::wstring> present = ini.SectionNames();
    const int count = CommandCatalog::GetCount();
    size_t next = 0;
    for (int n = 0; n < count; ++n) {
        const std::wstring section = SectionName(n);
        if (next >= m_bindings.size()) {
            if (present.count(section))
                ini.WriteString(nullptr, nullptr, section.c_str());  // removes the section
            continue;
        }
        ini.WriteInt(L"CODE", static_cast<int>(m_bindings[next].code), section.c_str());
        ini.WriteInt(L"COMMAND", m_bindings[next].command, section.c_str());
        ++next;
    }
    // Profile writes may be held in memory; other readers expect the file now.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, GetKeyMapPath().c_str());
    if (dropped)
        dropped->assign(m_bindings.begin() + static_cast<std::ptrdiff_t>(next), m_bindings.end());
    return static_cast<int>(m_bindings.size() - next);
}

void PageShortcut::LoadKeyMap()
{
    CIni ini(GetKeyMapPath().c_str());
    // Read at each start: a section not in the file holds no binding.
    const std::set<std::wstring> present = ini.SectionNames();
    const int count = CommandCatalog::GetCount();
    for (int n = 0; n < count; ++n) {
        const std::wstring section = SectionName(n);
        if (!present.count(section))
            continue;
        const int code = ini.GetInt(L"CODE", 0, section.c_str());
        const int command = ini.GetInt(L"COMMAND", 0, section.c_str());
        if (code != 0 && command != 0)
            AddKeyBinding(static_cast<DWORD>(code), command);
    }
}

}  // namespace OvMMPlayer::Option
