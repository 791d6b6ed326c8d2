#include "player/graph/filter_codec_pool.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/graph/builtin_filter_tables.h"
#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

// Under the graph lock: a graph being built reads these records.
bool FilterCodecPool::Load(bool)
{
    ScopedLock guard(GraphStateLock());
    // Every settings import loads again; start from an empty pool so entries
    // and choice types are not doubled.
    m_pool.clear();
    m_priority.Clear();
    RegisterInternalFilters();
    return LoadFromFile(m_path);
}

// A file that did not load whole is kept as it is: writing back what was read
// would lose for good the entries the load passed over. Only an explicit
// SaveToFile replaces it.
bool FilterCodecPool::Save(bool)
{
    ScopedLock guard(GraphStateLock());
    if (!m_problems.empty())
        return false;
    return SaveToFile(m_path);
}

void FilterCodecPool::RegisterInternalFilters()
{
    struct Family {
        const BuiltinChoiceRow* rows;
        int count;
        int kind;
        int allIds;
    };
    const Family families[] = {{kVideoDecoderChoiceTable, 22, 1, 0x20000},
                               {kAudioDecoderChoiceTable, 16, 2, 0x30000},
                               {kSourceSplitterChoiceTable, 14, 4, 0x10000}};
    for (const Family& f : families) {
        for (int i = 0; i < f.count; ++i)
            AddChoiceEntry(f.rows[i]);
        GetOrCreateConf(f.kind);
        ApplyOptionChoice(f.allIds);
    }
}

void FilterCodecPool::AddChoiceEntry(const BuiltinChoiceRow& row)
{
    if (FilterOverride* existing = FindEntryByDisplayName(row.key)) {
        existing->Types.push_back(row.majorType);
        existing->Types.push_back(row.subtype);
        return;
    }
    auto entry = std::make_unique<FilterOverride>();
    entry->Type = IsEqualGUID(row.clsid, GUID_NULL) ? 3 : 2;
    entry->CLSID = row.clsid;
    entry->Merit = 0x800000;
    entry->Types = {row.majorType, row.subtype};
    entry->DisplayName = row.key;
    entry->Name = row.name;
    if (entry->Name.rfind(L"//", 0) == 0)
        entry->Name = Singleton<LanguageText>::Instance()->GetText(row.name);
    m_pool.push_back(std::move(entry));
}

void FilterCodecPool::ApplyOptionChoice(int id)
{
    const DefaultChoiceRow* rows;
    int count, kind, allIds;
    if (id >= 0x20000 && id <= 0x2000B) {
        rows = kVideoDefaultChoices, count = 11, kind = 1, allIds = 0x20000;
    } else if (id >= 0x30000 && id <= 0x30008) {
        rows = kAudioDefaultChoices, count = 8, kind = 2, allIds = 0x30000;
    } else if (id >= 0x10000 && id <= 0x10009) {
        rows = kSourceDefaultChoices, count = 9, kind = 4, allIds = 0x10000;
    } else {
        return;
    }
    FilterConf* conf = FindConf(kind);
    if (!conf)
        return;
    for (int i = 0; i < count; ++i) {
        if (id == allIds || rows[i].id == id) {
            conf->SetValue(rows[i].id, rows[i].key);
            if (id != allIds)
                break;
        }
    }
}

FilterConf* FilterCodecPool::FindConf(int kind) const
{
    for (const auto& conf : m_confs)
        if (conf->GetKind() == kind)
            return conf.get();
    return nullptr;
}

FilterConf* FilterCodecPool::CreateConf(int kind)
{
    m_confs.push_back(std::make_unique<FilterConf>(kind));
    return m_confs.back().get();
}

FilterConf* FilterCodecPool::GetOrCreateConf(int kind)
{
    FilterConf* conf = FindConf(kind);
    return conf ? conf : CreateConf(kind);
}

FilterOverride* FilterCodecPool::GetEntryAt(int index) const
{
    return index >= 0 && index < GetEntryCount() ? m_pool[index].get() : nullptr;
}

FilterOverride* FilterCodecPool::FindEntryByDisplayName(const std::wstring& text) const
{
    return GetEntryAt(IndexOfDisplayName(text));
}

int FilterCodecPool::IndexOfDisplayName(const std::wstring& text) const
{
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_pool[i]->DisplayName == text)
            return i;
    return -1;
}

bool FilterCodecPool::ContainsPath(const std::wstring& path) const
{
    for (const auto& entry : m_pool)
        if (entry->Path == path)
            return true;
    return false;
}

bool FilterCodecPool::Contains(const FilterOverride* entry) const
{
    if (!entry)
        return false;
    return entry->Type == 1 ? ContainsPath(entry->Path) : ContainsDisplayName(entry->DisplayName);
}

// The pool's list changes under the graph lock: a graph being built walks it.
bool FilterCodecPool::AddEntry(const FilterOverride* entry)
{
    ScopedLock guard(GraphStateLock());
    if (!entry || IsFilterDisabled(entry->DisplayName) || Contains(entry))
        return false;
    m_pool.push_back(std::make_unique<FilterOverride>(*entry));
    return true;
}

bool FilterCodecPool::IsFilterDisabled(const std::wstring& displayName) const
{
    if (const FilterOverride* entry = FindEntryByDisplayName(displayName))
        if (entry->Loading == 1)
            return true;
    if (const FilterOverride* entry = m_priority.GetAt(m_priority.IndexOfDisplayName(displayName)))
        if (entry->Loading == 1)
            return true;
    const FilterBlockItem* item = m_block.Find(displayName);
    return item && item->Checked;
}

void FilterCodecPool::RemoveEntry(const FilterOverride* entry)
{
    ScopedLock guard(GraphStateLock());
    // Library-file entries share an empty display name; the record itself
    // tells them apart.
    for (auto it = m_pool.begin(); it != m_pool.end(); ++it) {
        if (it->get() == entry) {
            m_pool.erase(it);
            return;
        }
    }
    if (!entry || entry->Type == 1)
        return;
    int i = IndexOfDisplayName(entry->DisplayName);
    if (i >= 0)
        m_pool.erase(m_pool.begin() + i);
}

void FilterCodecPool::RemoveComAndFileEntries()
{
    ScopedLock guard(GraphStateLock());
    std::erase_if(m_pool, [](const auto& e) { return e->Type == 0 || e->Type == 1; });
}

void FilterCodecPool::AddListener(HWND window)
{
    for (HWND w : m_listeners)
        if (w == window)
            return;
    m_listeners.push_back(window);
}

void FilterCodecPool::RemoveListener(HWND window)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (*it == window) {
            m_listeners.erase(it);
            return;
        }
    }
}

void FilterCodecPool::NotifyListeners(int kindMask) const
{
    for (HWND w : m_listeners)
        if (IsWindow(w))
            PostMessageW(w, PoolChangedMessage, static_cast<WPARAM>(kindMask), 0);
}

FilterCodecPool* GetFilterCodecPool()
{
    return Singleton<FilterCodecPool>::Instance();
}
