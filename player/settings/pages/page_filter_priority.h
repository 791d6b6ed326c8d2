#pragma once
// The user's merits for system filters, kept as a list of its own in the
// registry and the settings file instead of typed values.
#include <vector>

#include "platform/mfc/afxstr.h"
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

struct FilterPriorityInfo {
    CString DispName;
    int Use = 0;
    DWORD Merit = 0;
    CString Name;  // display text of a built-in row; not stored
};

class PageFilterPriority : public PageTables<Page, 1, 11008, 11015> {
public:
    PageFilterPriority(Director* director, PageHandler* handler) : PageTables(L"Priority", director, handler) {}

    void FillControlTable() override;
    bool CreateValues() override { return true; }
    void ResetAll() override;
    void LoadRegistry() override;
    void SaveRegistry() override;
    void LoadStream(DataStream* stream) override;
    void SaveStream(DataStream* stream) override;

    void ClearEntries() { m_entries.clear(); }
    bool AddEntry(const FilterPriorityInfo& entry);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const FilterPriorityInfo* GetEntry(int index) const;

private:
    std::vector<FilterPriorityInfo> m_entries;
};

// The built-in rows, in table order.
const std::vector<FilterPriorityInfo>& BuiltInFilterPriorities();
// Name of the built-in row with exactly this display name; "Unknown" for none.
CString GetBuiltInFilterName(const wchar_t* displayName);

}  // namespace OvMMPlayer::Option
