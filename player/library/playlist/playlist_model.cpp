// Adding, finding, removing, playing and stepping through the rows.
#include "player/library/playlist/playlist_dialog.h"

#include <shellapi.h>

#include <algorithm>

#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "player/graph/media_kind.h"
#include "framework/files/path_parts.h"
#include "player/playback/player_handler.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/ui/controls/system_image_list.h"

namespace OvMMPlayer {

namespace {

using Option::PageGeneral;
constexpr int kGeneral = 0;

// These four extensions are taken in both checking modes of AddFile, so a ".cda" file passes mode
// 2 even when its content is not recognised. Case does not matter, but the leading dot does.
bool IsAlwaysAccepted(const std::wstring& ext)
{
    for (const wchar_t* always : {L".mp3", L".cda", L".cdb", L".dat"})
        if (_wcsicmp(ext.c_str(), always) == 0)
            return true;
    return false;
}

bool IsMediaExtension(const std::wstring& ext)
{
    return !ext.empty() && IsMediaFile(ext.c_str());
}

// The shell wants a null after each path and one more null at the end of the list. c_str()
// supplies just one, so the caller has to put the others into the string itself, as DeleteSelected
// does.
void ShellRecycle(HWND owner, const std::wstring& paths)
{
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = paths.c_str();
    // FOF_ALLOWUNDO is what makes FO_DELETE use the recycle bin instead of removing the files for
    // good.
    op.fFlags = FOF_ALLOWUNDO | FOF_FILESONLY;
    ::SHFileOperationW(&op);
}

// Null stands for ShellRecycle. The pointer is shared by the whole process, so a replacement stays
// in force until null is set again.
CPlayListDialog::RecycleFn g_recycle = nullptr;

}  // namespace

void CPlayListDialog::SetRecycleFunction(RecycleFn fn)
{
    g_recycle = fn;
}

// The tick count varies the random order between runs; setting its low bit keeps the seed from
// being zero.
CPlayListDialog::CPlayListDialog(PlayerHandler& handler)
    : m_handler(handler), m_random(static_cast<unsigned>(::GetTickCount()) | 1u)
{
    ::InitializeCriticalSectionAndSpinCount(&m_watchLock, 2000);
}

CPlayListDialog::~CPlayListDialog()
{
    // The window goes before the lock, because OnWatchNotify, which answers a window message,
    // enters that lock.
    if (m_hWnd)
        DestroyWindow();
    ::DeleteCriticalSection(&m_watchLock);
}

// An option that cannot be read as a number counts as off, so callers need no error path.
bool CPlayListDialog::OptionOn(int page, int value) const
{
    int n = 0;
    return Player::ReadValueNumber(m_handler.GetOptionValue(page, value), &n) && n != 0;
}

// Only the bare names are compared: C:\m\show_01.avi enters as show_01. Without a director or its
// general page, no two files are similar.
bool CPlayListDialog::IsSimilar(const std::wstring& a, const std::wstring& b) const
{
    Option::Director* director = m_handler.GetDirector();
    auto* general = director ? dynamic_cast<PageGeneral*>(director->GetPage(kGeneral)) : nullptr;
    return general && general->IsSimilarFile(WithoutExtension(FileNameOf(a)).c_str(),
                                             WithoutExtension(FileNameOf(b)).c_str());
}

unsigned CPlayListDialog::NextRandom()
{
    return static_cast<unsigned>(m_random());
}

int CPlayListDialog::GetItemCount() const
{
    return m_list.m_hWnd ? m_list.GetItemCount() : 0;
}

PlayListEntry* CPlayListDialog::GetEntry(int row) const
{
    // The count is 0 while the list window does not exist, so this check covers that case too.
    // Callers may pass -1 or a row past the end and get null.
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<PlayListEntry*>(m_list.GetItemData(row));
}

// The index leads to the entry and not to its row, since rows shift with inserts, deletions and
// sorting. The row is searched in the control by the entry pointer kept as item data, and only
// when the caller asks for it.
PlayListEntry* CPlayListDialog::FindItem(const std::wstring& path, int* row) const
{
    if (row)
        *row = -1;
    const auto found = m_byPath.find(LowerText(path));
    if (found == m_byPath.end())
        return nullptr;
    if (row) {
        LVFINDINFOW find{};
        find.flags = LVFI_PARAM;
        find.lParam = reinterpret_cast<LPARAM>(found->second);
        *row = static_cast<int>(
            ::SendMessageW(m_list.m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }
    return found->second;
}

int CPlayListDialog::FindItem(const std::wstring& path) const
{
    int row = -1;
    FindItem(path, &row);
    return row;
}

std::wstring CPlayListDialog::GetItemPath(int row) const
{
    const PlayListEntry* entry = GetEntry(row);
    return entry ? entry->path : std::wstring();
}

// Control and index must change together. emplace leaves an existing key alone, so the path must
// not be listed yet, which AddFile checks first. From here on the row owns the entry, until
// DeleteRow or RemoveAll frees it.
void CPlayListDialog::InsertRow(int row, PlayListEntry* entry)
{
    static CSystemImageList images;
    const int image = images.GetIconIndex(entry->path.c_str(), false, true);
    m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, entry->title.c_str(), 0, 0, image,
                      reinterpret_cast<LPARAM>(entry));
    m_byPath.emplace(LowerText(entry->path), entry);
}

void CPlayListDialog::DeleteRow(int row)
{
    // The pointer is read before the item goes, because the item data goes with it. The entry is
    // freed last, as its path is still needed to find the index key.
    PlayListEntry* entry = GetEntry(row);
    m_list.DeleteItem(row);
    if (!entry)
        return;
    const auto found = m_byPath.find(LowerText(entry->path));
    if (found != m_byPath.end() && found->second == entry)
        m_byPath.erase(found);
    delete entry;
}

// Returns the row of the path, or -1 if it was refused. Mode 1 judges by extension, mode 2 by
// content, and other values take the path unchecked. A listed path gives its present row before
// these checks, and keeps its old title and kind.
int CPlayListDialog::AddFile(const std::wstring& path, int checkMode, const std::wstring& title, int kind,
                             int insertRow)
{
    if (!m_list.m_hWnd)
        return -1;
    int present = -1;
    if (FindItem(path, &present))
        return present;
    const std::wstring name = FileNameOf(path);
    const std::wstring ext = ExtensionOf(path);
    if (checkMode == 1 && !IsAlwaysAccepted(ext) && !IsMediaExtension(ext))
        return -1;
    if (checkMode == 2 && DetectMediaKind(path.c_str()) == kMediaKindUnknown && !IsAlwaysAccepted(ext))
        return -1;
    auto* entry = new (std::nothrow) PlayListEntry;
    if (!entry)
        return -1;
    entry->kind = kind;
    entry->path = path;
    entry->title = !title.empty() ? title : !name.empty() ? name : path;
    const int count = GetItemCount();
    // A negative row or one past the end means append: with 3 rows, 99 becomes row 3.
    const int row = insertRow >= 0 && insertRow <= count ? insertRow : count;
    InsertRow(row, entry);
    return row;
}

int CPlayListDialog::AddFile(const std::wstring& path, const std::wstring& title)
{
    return AddFile(path, 0, title, path.find(L"://") != std::wstring::npos ? PlayListEntry::kUrl : PlayListEntry::kFile);
}

void CPlayListDialog::RemoveAll()
{
    if (!m_list.m_hWnd)
        return;
    const int count = GetItemCount();
    std::vector<PlayListEntry*> entries;
    entries.reserve(count);
    // The pointers are gathered while the item data still exists, and freed only after the control
    // and the index have let go of them.
    for (int row = 0; row < count; ++row)
        entries.push_back(GetEntry(row));
    m_list.DeleteAllItems();
    m_byPath.clear();
    for (PlayListEntry* entry : entries)
        delete entry;
}

void CPlayListDialog::DeleteSelected(bool toRecycleBin)
{
    std::vector<int> rows;
    std::wstring paths;
    // The selection is read in full before the first deletion, since deleting on the way would
    // shift the rows GetNextItem goes on from.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
        if (const PlayListEntry* entry = GetEntry(row)) {
            paths += entry->path;
            paths.push_back(L'\0');
        }
    }
    if (rows.empty())
        return;
    // A second null in a row ends the list: two paths of 10 characters make 10 + 1 + 10 + 1 + 1 =
    // 23.
    paths.push_back(L'\0');
    if (toRecycleBin)
        (g_recycle ? g_recycle : ShellRecycle)(m_hWnd, paths);
    m_list.SetRedraw(FALSE);
    // Going from the bottom up keeps the remaining numbers valid. With rows 0 and 1 selected,
    // deleting 0 first would turn row 1 into row 0.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        DeleteRow(*row);
    m_list.SetRedraw(TRUE);
    RefreshCurrentRow();
}

bool CPlayListDialog::RemoveMissingFiles(const std::wstring& folder)
{
    bool removed = false;
    if (folder.empty())
        return false;
    for (int row = GetItemCount() - 1; row >= 0; --row) {
        const PlayListEntry* entry = GetEntry(row);
        // Only local files of the watched folder vanish; addresses and files
        // elsewhere (an unplugged drive) stay.
        if (entry && entry->kind == PlayListEntry::kFile &&
            _wcsicmp(FolderOf(entry->path).c_str(), folder.c_str()) == 0 && GetFileSize64(entry->path.c_str()) <= 0) {
            DeleteRow(row);
            removed = true;
        }
    }
    return removed;
}

// Sets the flag on one row and clears it on the others, so at most one entry is playing. Only rows
// whose flag changes are redrawn. Row -1 matches none and so clears the mark.
void CPlayListDialog::MarkPlayingRow(int row, bool playing)
{
    m_list.SetRedraw(FALSE);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (PlayListEntry* entry = GetEntry(i)) {
            const bool on = i == row && playing;
            if (entry->playing != on) {
                entry->playing = on;
                m_list.RedrawItems(i, i);
            }
        }
    m_list.SetRedraw(TRUE);
}

// The playing flag travels with its entry, while m_currentRow is a plain number that goes stale
// when rows move. Run this after deleting or sorting; -1 means that no entry is playing.
int CPlayListDialog::RefreshCurrentRow()
{
    m_currentRow = -1;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        if (const PlayListEntry* entry = GetEntry(row); entry && entry->playing) {
            m_currentRow = row;
            break;
        }
    return m_currentRow;
}

bool CPlayListDialog::PlayItem(int row, bool newItem)
{
    const PlayListEntry* entry = row >= 0 ? GetEntry(row) : nullptr;
    if (!entry)
        return false;
    m_currentRow = row;
    m_currentKind = entry->kind;
    HandlerView* view = m_handler.GetPlayView();
    bool opened = true;
    if (entry->kind == PlayListEntry::kFile) {
        if (view)
            view->OpenFile(entry->path.c_str(), newItem);
    } else if (entry->kind == PlayListEntry::kUrl || _wcsnicmp(entry->path.c_str(), L"http://", 7) == 0) {
        if (view)
            view->OpenURL(entry->path.c_str());
    } else {
        opened = false;
    }
    m_list.EnsureVisible(row, FALSE);
    if (!opened) {
        MarkPlayingRow(-1, false);
        return false;
    }
    m_currentRow = row;
    MarkPlayingRow(row, true);
    return true;
}

// Returns the row to play, or -1 if the step leads nowhere. The list must not be empty, which Step
// checks, because the count is used as a divisor.
int CPlayListDialog::StepTarget(int direction)
{
    const int count = GetItemCount();
    const int current = m_currentRow;
    if (OptionOn(kGeneral, PageGeneral::kPlayRandom)) {
        const unsigned r = NextRandom();
        const bool listed = current >= 0 && current < count;
        const int candidates = listed ? count - 1 : count;
        // No candidates are left when the only row is the current one. It is then played again;
        // the modulo further down would divide by zero.
        if (candidates == 0)
            return static_cast<int>(r % count);
        // Every row but the current one, in row order.
        const int target = static_cast<int>(r % candidates);
        // Skips the gap at the current row. With 3 rows and row 1 current there are 2 candidates:
        // 0 stays 0, and 1 becomes 2.
        return listed && target >= current ? target + 1 : target;
    }
    const int target = current + direction;
    if (target >= 0 && target < count)
        return target;
    // Reached past either end, also when stepping back from row 0, and before repeat is
    // considered. Random steps have returned by now.
    m_handler.RunFileFinishAction();
    if (!OptionOn(kGeneral, PageGeneral::kPlayRepeat))
        return -1;
    return direction > 0 ? 0 : count - 1;
}

bool CPlayListDialog::Step(int direction)
{
    if (GetItemCount() == 0)
        return false;
    // Cleared first, so that a step without a target or to an address does not keep the flag of
    // the step before.
    m_seriesStep = false;
    const int current = m_currentRow;
    const int target = StepTarget(direction);
    const PlayListEntry* from = GetEntry(current);
    const PlayListEntry* to = GetEntry(target);
    if (from && to && from->kind == PlayListEntry::kFile && to->kind == PlayListEntry::kFile) {
        HandlerView* view = m_handler.GetPlayView();
        const int mode = view ? view->GetScreenMode() : 1;
        // Two local files count as a series in screen modes 2 to 4 whatever their names, otherwise
        // when they are the same or similar. A missing view counts as mode 1, outside that range.
        m_seriesStep = (mode >= 2 && mode <= 4) || from->path == to->path || IsSimilar(from->path, to->path);
    }
    m_stepped = true;
    // newItem is false when the step lands where it started, as with a single row under repeat.
    return target >= 0 && PlayItem(target, target != current);
}

bool CPlayListDialog::PlayNext()
{
    return Step(1);
}

bool CPlayListDialog::PlayPrevious()
{
    return Step(-1);
}

// Moves the mark to the row of the medium the view already has, without opening it. If no row
// matches, the marks stay as they were.
bool CPlayListDialog::SelectPlayingItem()
{
    HandlerView* view = m_handler.GetPlayView();
    if (!view)
        return false;
    const std::wstring& media = view->GetMediaPath();
    for (int row = GetItemCount() - 1; row >= 0; --row)
        if (const PlayListEntry* entry = GetEntry(row); entry && _wcsicmp(entry->path.c_str(), media.c_str()) == 0) {
            MarkPlayingRow(row, true);
            RefreshCurrentRow();
            return true;
        }
    return false;
}

}  // namespace OvMMPlayer
