#include "player/settings/pages/page_filter_priority.h"

#include <algorithm>
#include <string>

#include "framework/system/registry.h"
#include "framework/dshow/moniker_helpers.h"
#include "player/settings/data_stream.h"
#include "player/settings/director.h"

namespace OvMMPlayer::Option {

namespace {

constexpr wchar_t kPrefix[] = L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\";

FilterPriorityInfo BuiltIn(const wchar_t* prefix, const wchar_t* clsid, DWORD merit, const wchar_t* name)
{
    FilterPriorityInfo info;
    info.DispName = CString(prefix) + clsid;
    info.Use = 0;
    info.Merit = merit;
    info.Name = name;
    return info;
}

bool IsValid(const FilterPriorityInfo& entry)
{
    return !entry.DispName.IsEmpty() && entry.Use != -1 && entry.Merit != 0;
}

CString EntryKey(const CString& listKey, int i)
{
    CString key;
    key.Format(L"%s\\LIST%d", listKey.GetString(), i);
    return key;
}

CString ValueSelector(const wchar_t* name)
{
    return CString(L"./value[@name=\"") + name + L"\"]";
}

}  // namespace

const std::vector<FilterPriorityInfo>& BuiltInFilterPriorities()
{
    static const std::vector<FilterPriorityInfo> rows = {
        BuiltIn(kPrefix, L"{93A22E7A-5091-45EF-BA61-6DA26156A5D0}", 0x200000, L"Direct VobSub (auto loading)"),
        BuiltIn(kPrefix, L"{9852A670-F845-491B-9BE6-EBD841B8A613}", 0x800002, L"Direct VobSub"),
        BuiltIn(kPrefix, L"{0F40E1E5-4F79-4988-B1A9-CC98794E6B55}", 0x200000, L"FFDSHOW Audio Decoder"),
        BuiltIn(kPrefix, L"{04FE9017-F873-410E-871E-AB91661A4EF7}", 0x200000, L"FFDSHOW Video Decoder"),
        BuiltIn(L"@device:Sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\", L"{2084189C-B81E-4341-B6B8-2DD2BC8207FF}",
                0x800002, L"Magic Speed"),
        BuiltIn(kPrefix, L"{9D2935C7-3D8B-4EF6-B0D1-C14064698794}", 0x900000, L"DivX G400"),
        BuiltIn(kPrefix, L"{8CE3343E-2289-4BAE-AE57-5106A40AF552}", 0x900000, L"DivX G400 Force"),
        BuiltIn(kPrefix, L"{E1F1A0B8-BEEE-490D-BA7C-066C40B5E2B9}", 0x5FFFFF, L"Microsoft DTV-DVD Audio Decoder"),
    };
    return rows;
}

CString GetBuiltInFilterName(const wchar_t* displayName)
{
    for (const FilterPriorityInfo& row : BuiltInFilterPriorities())
        if (displayName && row.DispName == displayName)
            return row.Name;
    return L"Unknown";
}

void PageFilterPriority::FillControlTable()
{
    m_controls[0] = {kCtrlButton, nullptr, nullptr, L"system_codec"};
    m_controls[1] = {kCtrlButton, nullptr, nullptr, L"delete"};
    m_controls[2] = {kCtrlGroupBox, nullptr, nullptr, L"merit"};
    m_controls[3] = {kCtrlRadio, nullptr, nullptr, L"merit/dont_use"};
    m_controls[4] = {kCtrlRadio, nullptr, nullptr, L"merit/use"};
    m_controls[5] = {kCtrlRadio, nullptr, nullptr, L"merit/prefer"};
    m_controls[6] = {kCtrlEdit, nullptr, nullptr, nullptr};
}

bool PageFilterPriority::AddEntry(const FilterPriorityInfo& entry)
{
    m_entries.push_back(entry);
    return true;
}

const FilterPriorityInfo* PageFilterPriority::GetEntry(int index) const
{
    return index >= 0 && index < GetEntryCount() ? &m_entries[index] : nullptr;
}

void PageFilterPriority::ResetAll()
{
    m_entries = BuiltInFilterPriorities();
}

void PageFilterPriority::LoadRegistry()
{
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    const CString listKey = CString(registry->GetKeyPath().c_str()) + L"\\List";
    if (!registry->SetKey(listKey, false))
        return;
    // The list is replaced, not appended to, and one unreadable or invalid
    // entry is passed over: stopping there would lose the rest for good,
    // since the next save writes back only what was read.
    m_entries.clear();
    // The count is only text from the registry: no more entries than keys.
    const int count = std::min(registry->ReadInt(L"", 0), registry->GetSubKeyCount());
    for (int i = 0; i < count; ++i) {
        if (!registry->SetKey(EntryKey(listKey, i), false))
            continue;
        FilterPriorityInfo entry;
        entry.DispName = registry->ReadString(L"DispName", L"").c_str();
        entry.Use = registry->ReadInt(L"Use", -1);
        entry.Merit = static_cast<DWORD>(registry->ReadInt(L"Merit", 0));
        if (IsValid(entry))
            m_entries.push_back(entry);
    }
    if (m_entries.size() < 2)
        return;
    std::vector<std::pair<std::wstring, FilterPriorityInfo>> keyed;
    for (FilterPriorityInfo& entry : m_entries)
        keyed.emplace_back(GetFriendlyNameFromDisplayName(entry.DispName), entry);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_entries.clear();
    for (auto& item : keyed)
        m_entries.push_back(item.second);
}

void PageFilterPriority::SaveRegistry()
{
    CRegistry* registry = OpenRegistryKey(true);
    if (!registry)
        return;
    const CString listKey = CString(registry->GetKeyPath().c_str()) + L"\\List";
    registry->DeleteKey(listKey, true);
    if (m_entries.empty() || !registry->SetKey(listKey, true))
        return;
    registry->WriteInt(L"", GetEntryCount());
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (!registry->SetKey(EntryKey(listKey, i), true))
            continue;
        registry->WriteString(L"DispName", m_entries[i].DispName);
        registry->WriteInt(L"Use", m_entries[i].Use);
        registry->WriteInt(L"Merit", static_cast<int>(m_entries[i].Merit));
    }
}

void PageFilterPriority::LoadStream(DataStream* stream)
{
    m_entries.clear();
    DataStream* page = stream ? stream->FindPageNode(this) : nullptr;
    if (!page)
        return;
    for (int i = 0; i < page->GetChildCount(); ++i) {
        DataStream* child = page->GetChild(i);
        DataStream* name = child ? child->FindNode(ValueSelector(L"DispName")) : nullptr;
        DataStream* use = child ? child->FindNode(ValueSelector(L"Use")) : nullptr;
        DataStream* merit = child ? child->FindNode(ValueSelector(L"Merit")) : nullptr;
        if (!name || !use || !merit)
            continue;
        FilterPriorityInfo entry;
        entry.DispName = name->ReadString(L"DispName", L"");
        entry.Use = use->ReadInt(L"Use", -1);
        entry.Merit = static_cast<DWORD>(merit->ReadInt(L"Merit", 0));
        if (IsValid(entry))
            m_entries.push_back(entry);
    }
}

void PageFilterPriority::SaveStream(DataStream* stream)
{
    if (!stream || m_entries.empty())
        return;
    DataStream* page = stream->AddPageNode(this);
    if (!page)
        return;
    for (const FilterPriorityInfo& entry : m_entries) {
        DataStream* node = page->AddNode(L"entry");
        if (!node)
            continue;
        DataStream* name = node->AddNode(L"value");
        if (!name || !name->WriteString(L"DispName", entry.DispName))
            continue;
        DataStream* use = node->AddNode(L"value");
        if (!use || !use->WriteInt(L"Use", entry.Use))
            continue;
        if (DataStream* merit = node->AddNode(L"value"))
            merit->WriteInt(L"Merit", static_cast<int>(entry.Merit));
    }
}

}  // namespace OvMMPlayer::Option
