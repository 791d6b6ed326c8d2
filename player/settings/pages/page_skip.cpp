#include "player/settings/pages/page_skip.h"

#include <cwchar>

#include "framework/system/registry.h"
#include "platform/mfcwin/wnd.h"
#include "player/settings/data_stream.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_handler.h"
#include "player/settings/pages/table_rows.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

std::wstring ListKeyName(int position)
{
    wchar_t name[32];
    swprintf(name, 32, L"List%d", position);
    return name;
}

// The "value" child of an "entry" element with the given name.
DataStream* FindNamedValue(DataStream* entry, const wchar_t* name)
{
    return entry->FindNode((std::wstring(L"./value[@name=\"") + name + L"\"]").c_str());
}

}  // namespace

void PageSkip::FillValueTable()
{
    FillRows(m_rows,
             {
                 ValueRow(kTypeBool, L"UseSkip", 0, 9474, &PlayerHandler::ApplyUseSkip, kPhaseRunning),
                 ValueRow(kTypeBool, L"UseSkipOpening", 1, 9475, &PlayerHandler::ApplyUseSkipOpening, kPhaseRunning),
                 ValueRow(kTypeInt, L"SkipOpeningSec", 30, 9476, &PlayerHandler::ApplySkipOpeningSec, kPhaseRunning),
                 ValueRow(kTypeBool, L"UseSkipClose", 1, 9479, &PlayerHandler::ApplyUseSkipClose, kPhaseRunning),
                 ValueRow(kTypeInt, L"SkipCloseSec", 30, 9480, &PlayerHandler::ApplySkipCloseSec, kPhaseRunning),
                 ValueTableRow{},
             });
}

void PageSkip::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlPage, L""),
                             ControlRow(kCtrlGroupBox, L"setting"),
                             ControlRow(kCtrlCheck, L"setting/use"),
                             ControlRow(kCtrlCheck, L"setting/opening/use"),
                             ControlRow(kCtrlSpin, nullptr),
                             ControlRow(kCtrlEdit, nullptr),
                             ControlRow(kCtrlText, L"//common/sec"),
                             ControlRow(kCtrlCheck, L"setting/close/use"),
                             ControlRow(kCtrlSpin, nullptr),
                             ControlRow(kCtrlEdit, nullptr),
                             ControlRow(kCtrlText, L"//common/sec"),
                             ControlRow(kCtrlButton, L"//common/ok"),
                             ControlRow(kCtrlButton, L"//common/cancel"),
                             ControlRow(kCtrlCheckList, nullptr),
                             ControlRow(kCtrlButton, L"setting/add"),
                             ControlRow(kCtrlButton, L"setting/del"),
                             ControlRow(kCtrlButton, L"setting/edit"),
                         });
}

bool PageSkip::CreateValues()
{
    if (!Page::CreateValues())
        return false;
    const struct {
        int value;
        std::vector<int> controls;
    } dependents[] = {
        {kUseSkip, {9475, 9479, 9485, 9486, 9487, 9488}},
        {kUseSkipOpening, {9477, 9476, 9478}},
        {kUseSkipClose, {9481, 9480, 9482}},
    };
    for (const auto& d : dependents)
        if (Value* value = GetValue(d.value))
            for (int id : d.controls)
                value->AddDependentControl(id);
    return true;
}

bool PageSkip::IsOn(int index) const
{
    auto* flag = dynamic_cast<ValueBool*>(GetValue(index));
    return flag && flag->Get();
}

void PageSkip::EnableDependents(int index, bool enable)
{
    Value* value = GetValue(index);
    if (value && value->HasDependentControls())
        value->EnableDependentControls(enable);
}

void PageSkip::RefreshValue(Value* value)
{
    Page::RefreshValue(value);
    switch (IndexOfValue(value)) {
    case kUseSkip: {
        const bool on = IsOn(kUseSkip);
        EnableDependents(kUseSkip, on);
        EnableDependents(kUseSkipOpening, on && IsOn(kUseSkipOpening));
        EnableDependents(kUseSkipClose, on && IsOn(kUseSkipClose));
        // Delete and edit wait for a selection in the list.
        PageHandler* handler = GetHandler();
        CWnd* del = handler ? handler->GetControl(9487) : nullptr;
        CWnd* edit = handler ? handler->GetControl(9488) : nullptr;
        if (del && edit && ::IsWindow(del->GetSafeHwnd()) && ::IsWindow(edit->GetSafeHwnd())) {
            del->EnableWindow(FALSE);
            edit->EnableWindow(FALSE);
        }
        break;
    }
    case kUseSkipOpening: EnableDependents(kUseSkipOpening, IsOn(kUseSkip) && IsOn(kUseSkipOpening)); break;
    case kUseSkipClose: EnableDependents(kUseSkipClose, IsOn(kUseSkip) && IsOn(kUseSkipClose)); break;
    default: break;
    }
}

void PageSkip::AddRange(int start, int duration)
{
    if (start >= 0 && duration > 0)
        m_ranges.push_back({start, duration});
}

void PageSkip::SetRange(int position, int start, int duration)
{
    if (position >= 0 && position < GetRangeCount())
        m_ranges[position] = {start, duration};
}

void PageSkip::RemoveRange(int position)
{
    if (position >= 0 && position < GetRangeCount())
        m_ranges.erase(m_ranges.begin() + position);
}

const SkipRange* PageSkip::GetSkipRange(int position) const
{
    return position >= 0 && position < GetRangeCount() ? &m_ranges[position] : nullptr;
}

void PageSkip::LoadRegistry()
{
    Page::LoadRegistry();
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    const std::wstring path = registry->GetKeyPath();
    const int count = registry->GetSubKeyCount();
    for (int i = 0; i < count; ++i) {
        if (!registry->SetKey((path + L"\\" + ListKeyName(i)).c_str(), false))
            continue;
        const int start = registry->ReadInt(L"Start", 0);
        const int duration = registry->ReadInt(L"Duration", 0);
        if (duration != 0)
            m_ranges.push_back({start, duration});
    }
}

void PageSkip::SaveRegistry()
{
    Page::SaveRegistry();
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    const std::wstring path = registry->GetKeyPath();
    // Every "List..." sub-key goes; the page key and its values stay.
    std::vector<std::wstring> old;
    if (HKEY key = nullptr; RegOpenKeyExW(registry->GetRootKey(), path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            if (wcsncmp(name, L"List", 4) == 0)
                old.push_back(name);
        }
        RegCloseKey(key);
    }
    for (const std::wstring& name : old)
        registry->DeleteKey((path + L"\\" + name).c_str(), true);
    for (int i = 0; i < GetRangeCount(); ++i) {
        if (!registry->SetKey((path + L"\\" + ListKeyName(i)).c_str(), true))
            continue;
        registry->WriteInt(L"Start", m_ranges[i].start);
        registry->WriteInt(L"Duration", m_ranges[i].duration);
    }
}

void PageSkip::LoadValues(DataStream* stream)
{
    Page::LoadValues(stream);
    m_ranges.clear();
    const int count = stream->GetChildCount();
    for (int i = 0; i < count; ++i) {
        DataStream* entry = stream->GetChild(i);
        if (!entry)
            continue;
        DataStream* start = FindNamedValue(entry, L"Start");
        DataStream* duration = FindNamedValue(entry, L"Duration");
        if (!start || !duration)
            continue;
        const int s = start->ReadInt(L"Start", 0);
        const int d = duration->ReadInt(L"Duration", 0);
        if (d != 0)
            m_ranges.push_back({s, d});
    }
}

void PageSkip::SaveValues(DataStream* stream)
{
    Page::SaveValues(stream);
    for (const SkipRange& range : m_ranges) {
        DataStream* entry = stream->AddNode(L"entry");
        if (!entry)
            break;
        DataStream* start = entry->AddNode(L"value");
        DataStream* duration = start ? entry->AddNode(L"value") : nullptr;
        if (!start || !duration)
            break;
        if (start->WriteInt(L"Start", range.start))
            duration->WriteInt(L"Duration", range.duration);
    }
}

}  // namespace OvMMPlayer::Option
