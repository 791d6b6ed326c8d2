// Sorting, shuffling and the folder watcher's updates.
#include "player/library/playlist/playlist_dialog.h"

#include "platform/mfcwin/winapp.h"
#include "framework/text/similar_name.h"
#include "framework/files/path_parts.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/page_play.h"

namespace OvMMPlayer {

void CPlayListDialog::SortAscending()
{
    m_sortAscending = true;
    m_sortRandom = false;
    SortItems();
}

void CPlayListDialog::SortDescending()
{
    m_sortAscending = false;
    m_sortRandom = false;
    SortItems();
}

void CPlayListDialog::Shuffle()
{
    m_sortRandom = true;
    SortItems();
}

// Only the key changes between title and path; the direction and the random flag stay as they
// were. The choice goes to the profile before the rows are sorted again.
void CPlayListDialog::ToggleSortByFolder()
{
    m_sortByFolder = !m_sortByFolder;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(L"playlist", L"sort_folder", m_sortByFolder ? 1 : 0);
    SortItems();
}

// Called by the control during SortItems, with the item data of two rows and the dialog.
// m_sortRows must hold both entries at that time, as at() throws for a missing one.
int CALLBACK CPlayListDialog::CompareEntries(LPARAM a, LPARAM b, LPARAM self)
{
    const auto& list = *reinterpret_cast<const CPlayListDialog*>(self);
    const auto* x = reinterpret_cast<const PlayListEntry*>(a);
    const auto* y = reinterpret_cast<const PlayListEntry*>(b);
    if (!x || !y)
        return 0;
    const std::wstring& kx = list.m_sortByFolder ? x->path : x->title;
    const std::wstring& ky = list.m_sortByFolder ? y->path : y->title;
    int d = 0;
    // The comparison answers only whether the first name comes before the second, so it is asked
    // both ways round; two refusals mean equal keys.
    if (CompareSimilarFileOrder(kx.c_str(), ky.c_str()))
        d = -1;
    else if (CompareSimilarFileOrder(ky.c_str(), kx.c_str()))
        d = 1;
    else  // equal keys keep their row order, so the comparison stays consistent
        d = list.m_sortRows.at(x) < list.m_sortRows.at(y) ? -1 : 1;
    // The tie-break is negated too, so equal titles at rows 2 and 3 change places in descending
    // order.
    return list.m_sortAscending ? d : -d;
}

// Both branches first give each entry a number in m_sortRows: its new place when shuffling, its
// old row as a tie-break when sorting. The control then moves the rows, and the item data goes
// with them.
void CPlayListDialog::SortItems()
{
    const int count = GetItemCount();
    if (count == 0)
        return;
    if (m_sortRandom) {
        // Fisher-Yates over the rows with the playlist's generator.
        std::vector<PlayListEntry*> entries;
        entries.reserve(count);
        for (int row = 0; row < count; ++row)
            entries.push_back(GetEntry(row));
        for (int i = count - 1; i > 0; --i)
            std::swap(entries[i], entries[NextRandom() % static_cast<unsigned>(i + 1)]);
        m_sortRows.clear();
        for (int i = 0; i < count; ++i)
            m_sortRows[entries[i]] = i;
        // Rows compare by their new place, which the list's own sort then follows.
        m_list.SortItems(
            [](LPARAM a, LPARAM b, LPARAM self) -> int {
                const auto& rows = reinterpret_cast<const CPlayListDialog*>(self)->m_sortRows;
                return rows.at(reinterpret_cast<PlayListEntry*>(a)) < rows.at(reinterpret_cast<PlayListEntry*>(b)) ? -1
                                                                                                                  : 1;
            },
            reinterpret_cast<DWORD_PTR>(this));
    } else {
        m_sortRows.clear();
        for (int row = 0; row < count; ++row)
            m_sortRows[GetEntry(row)] = row;
        m_list.SortItems(&CPlayListDialog::CompareEntries, reinterpret_cast<DWORD_PTR>(this));
    }
    // The keys are plain pointers to entries, so they are dropped before a later deletion can
    // leave them dangling.
    m_sortRows.clear();
    RefreshCurrentRow();
}

// Holds a single path: a new one replaces one not yet taken. The lock keeps OnWatchNotify from
// reading the string while it is being assigned.
void CPlayListDialog::SetNotifiedPath(const std::wstring& path)
{
    ::EnterCriticalSection(&m_watchLock);
    m_pendingWatchPath = path;
    ::LeaveCriticalSection(&m_watchLock);
}

// 1 reports a new file, whose path SetNotifiedPath left, and 2 a change after which vanished files
// are dropped. Other values are ignored.
void CPlayListDialog::OnWatchNotify(WPARAM what)
{
    if (what != 1 && what != 2)
        return;
    ::EnterCriticalSection(&m_watchLock);
    if (what == 1 && !m_pendingWatchPath.empty()) {
        const int count = GetItemCount();
        for (int row = 0; row < count; ++row)
            if (const PlayListEntry* entry = GetEntry(row); entry && IsSimilar(entry->path, m_pendingWatchPath)) {
                AddFile(m_pendingWatchPath, 2, std::wstring(), PlayListEntry::kFile);
                break;
            }
        if (GetItemCount() > count)
            SortItems();
        // Cleared whether or not the file was added, so a repeated message 1 finds nothing to do.
        m_pendingWatchPath.clear();
    } else if (what == 2) {
        // The watch follows each open: it is on the playing medium's folder.
        HandlerView* view = m_handler.GetPlayView();
        if (view && m_handler.GetFolderWatcher().IsWatching())
            RemoveMissingFiles(FolderOf(view->GetMediaPath()));
    }
    ::LeaveCriticalSection(&m_watchLock);
    // Removed rows shift those below them, so the current row is looked up again before the title
    // is updated.
    RefreshCurrentRow();
    if (HandlerView* view = m_handler.GetPlayView())
        view->UpdateTitle();
}

}  // namespace OvMMPlayer
