// The user's filter configuration records: configured filters, per-kind
// choices, the priority list, the blocked filters and whether the built-in
// video decoder stays per format.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FilterOverride {
    bool Disabled = false;
    int Type = 0;  // 0 moniker, 1 library file, 2 built-in with class, 3 built-in without
    std::wstring DisplayName;
    std::wstring Path;
    std::wstring Name;
    GUID CLSID = GUID_NULL;
    std::vector<GUID> Types;  // major, subtype pairs
    std::vector<GUID> Backup;
    int Loading = 0;  // 0 every graph, 1 never, 2 candidate
    DWORD Merit = 0;

    static bool Equals(const FilterOverride* a, const FilterOverride* b);
    // A library is only ever loaded from a full path that exists, never
    // through the search path.
    bool HasLoadablePath() const;
    // Adds the entry's filter to the graph: from its library file, its
    // moniker or its class, the first that works.
    HRESULT AddToGraph(IFilterGraph2* graph) const;
    // S_OK when the filter can be made (a moniker is only parsed), else E_FAIL.
    HRESULT TestCreate() const;
};

class FilterConf {
public:
    explicit FilterConf(int kind) : m_kind(kind) {}
    virtual ~FilterConf() = default;
    bool SetValue(int id, const std::wstring& value);
    std::wstring GetValue(int id) const;
    int GetKind() const { return m_kind; }
    const std::vector<std::pair<int, std::wstring>>& Items() const { return m_items; }

private:
    int m_kind;
    std::vector<std::pair<int, std::wstring>> m_items;
};

class FilterPriority {
public:
    virtual ~FilterPriority() = default;
    bool Add(const FilterOverride* entry);
    void Remove(const FilterOverride* entry);
    void Clear() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    FilterOverride* GetAt(int index) const;
    int IndexOf(const FilterOverride* entry) const;
    int IndexOfDisplayName(const std::wstring& text) const;
    bool Move(const FilterOverride* entry, bool up);

private:
    std::vector<std::unique_ptr<FilterOverride>> m_items;
};

struct FilterBlockItem {
    std::wstring DisplayName;
    std::wstring Name;
    bool Checked = false;
};

class FilterBlock {
public:
    FilterBlock() { ResetToDefaults(); }
    virtual ~FilterBlock() = default;
    void ResetToDefaults();
    void Clear() { m_items.clear(); }
    int IndexOf(const std::wstring& displayName) const;
    FilterBlockItem* Find(const std::wstring& displayName) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    FilterBlockItem* GetAt(int index) const;
    FilterBlockItem* Append(const std::wstring& displayName);

private:
    std::vector<std::unique_ptr<FilterBlockItem>> m_items;
};

class TransformFilterConf {
public:
    TransformFilterConf() { Reset(); }
    virtual ~TransformFilterConf() = default;
    void Reset();
    bool GetFormatFlag(const GUID& subtype) const;

    bool UseInternal;
    bool UseButDXVA;
    bool DxvaFormats[7];
};
