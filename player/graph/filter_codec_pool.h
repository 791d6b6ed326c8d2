#pragma once

#include "player/graph/filter_config_model.h"

#include <memory>
#include <string>
#include <vector>

struct BuiltinChoiceRow;

// Posted to the listeners on a change; wParam the kind mask (1 video,
// 2 audio, 4 source/splitter, 7 all), lParam 0.
inline constexpr UINT PoolChangedMessage = 0x8C61;

// The process-wide store of the user's filter configuration, kept in
// "config\VazPlayer.vfc" and loaded and saved by the option Director after
// every whole load and save of the options.
class FilterCodecPool {
public:
    FilterCodecPool() = default;
    virtual ~FilterCodecPool() = default;
    // The argument is the Director's (registry or settings stream); the
    // filter configuration always goes to its own file.
    virtual bool Load(bool fromRegistry);
    virtual bool Save(bool toRegistry);

    void RegisterInternalFilters();
    void AddChoiceEntry(const BuiltinChoiceRow& row);
    void ApplyOptionChoice(int id);
    FilterConf* FindConf(int kind) const;
    FilterConf* CreateConf(int kind);
    FilterConf* GetOrCreateConf(int kind);
    TransformFilterConf* GetTransformConf() { return &m_transform; }
    FilterPriority* GetPriority() { return &m_priority; }
    FilterBlock* GetBlock() { return &m_block; }
    int GetEntryCount() const { return static_cast<int>(m_pool.size()); }
    FilterOverride* GetEntryAt(int index) const;
    FilterOverride* FindEntryByDisplayName(const std::wstring& text) const;
    int IndexOfDisplayName(const std::wstring& text) const;
    bool ContainsDisplayName(const std::wstring& text) const { return IndexOfDisplayName(text) >= 0; }
    bool ContainsPath(const std::wstring& path) const;
    bool Contains(const FilterOverride* entry) const;
    bool AddEntry(const FilterOverride* entry);
    bool IsFilterDisabled(const std::wstring& displayName) const;
    void RemoveEntry(const FilterOverride* entry);
    void RemoveComAndFileEntries();
    // Adds the registered filters of the kinds and codec (0 for any) with at
    // least the merit; returns how many were new.
    int MergeSystemFilters(int kindMask, int codecId, DWORD lowestMerit);
    void AddListener(HWND window);
    void RemoveListener(HWND window);
    void NotifyListeners(int kindMask) const;

    // The file; an empty path means "config\VazPlayer.vfc" in the data folder.
    // Load and Save use the file last loaded or saved here. The caller holds
    // GraphStateLock() while a graph may be built.
    bool LoadFromFile(const std::wstring& path = std::wstring());
    bool SaveToFile(const std::wstring& path = std::wstring());
    // What the last load could not take from the file, one line each; a
    // successful SaveToFile empties it.
    const std::vector<std::wstring>& LoadProblems() const { return m_problems; }
    static std::wstring DefaultFilePath();

private:
    std::vector<std::unique_ptr<FilterOverride>> m_pool;
    FilterPriority m_priority;
    FilterBlock m_block;
    std::vector<HWND> m_listeners;
    std::vector<std::unique_ptr<FilterConf>> m_confs;
    TransformFilterConf m_transform;
    std::vector<std::wstring> m_problems;
    std::wstring m_path;
};

// The process-wide object, made on first use; callers treat null as not available.
FilterCodecPool* GetFilterCodecPool();
