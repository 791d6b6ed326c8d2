// Folders: the media scan with its budget, Blu-ray folders and the
// sub-folder question.
#include "player/library/playlist/playlist_dialog.h"

#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "framework/files/path_parts.h"
#include "player/commands/result_codes.h"
#include "player/playback/player_handler.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

constexpr int kGeneral = 0;
constexpr int kPlay = 4;

std::wstring WithoutTrailingSlashes(std::wstring folder)
{
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

// Calls visit (data) for each entry of the folder but "." and ".." in the
// order the file system gives them, until it returns false; false then.
template <class Visit>
bool ForEachEntry(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*.*").c_str(), &data);
    // A folder that cannot be opened counts as fully visited, so a recursive scan goes on with the
    // entries beside it.
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool more = true;
    do {
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
            more = visit(data);
    } while (more && ::FindNextFileW(find, &data));
    ::FindClose(find);
    return more;
}

// Any entry that is a folder; the search stops at the first.
bool HasSubFolder(const std::wstring& folder)
{
    bool found = false;
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        found = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return !found;
    });
    return found;
}

// Either VIDEO_TS or AUDIO_TS directly below the folder is enough.
bool IsDvdFolder(const std::wstring& folder)
{
    const std::wstring root = WithoutTrailingSlashes(folder);
    return DirectoryExists((root + L"\\VIDEO_TS").c_str()) || DirectoryExists((root + L"\\AUDIO_TS").c_str());
}

}  // namespace

// The budget is passed by reference, so sub-folders draw on the same one. A false result stops the
// enclosing scans as well.
bool CPlayListDialog::Scan(const std::wstring& folder, int& budget, bool recursive, LONGLONG minimumSize)
{
    return ForEachEntry(folder, [&](const WIN32_FIND_DATAW& data) {
        const std::wstring path = folder + L"\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return !recursive || Scan(path, budget, recursive, minimumSize);
        // The size comes in two 32-bit halves; for a file of 4 GiB the low one is 0 and the high
        // one 1.
        const LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        // A minimum of 0 means no limit. Otherwise a file of exactly the minimum size is skipped
        // too, and costs no budget.
        if (minimumSize > 0 && size <= minimumSize)
            return true;  // not counted
        const std::wstring ext = LowerText(ExtensionOf(path));
        if (!ext.empty() && IsMediaFile(ext.c_str()))
            AddFile(path, 1, std::wstring(), PlayListEntry::kFile);
        // Files that are not media count as well. With 1 left, the current file is still handled
        // and then the scan ends.
        return --budget > 0;
    });
}

void CPlayListDialog::AddPath(const std::wstring& folder, bool recursive, LONGLONG minimumSize)
{
    if (folder.empty())
        return;
    int budget = kFolderScanBudget;
    Scan(WithoutTrailingSlashes(folder), budget, recursive, minimumSize);
}

void CPlayListDialog::AddPath(const std::wstring& path)
{
    AddPath(path, false, 0);
}

// Success means that the list grew. A disc whose streams are all too small returns false, and
// AddFolder then treats it as an ordinary folder.
bool CPlayListDialog::AddBluRayFolder(const std::wstring& folder)
{
    const std::wstring root = WithoutTrailingSlashes(folder);
    const int before = GetItemCount();
    if (PathExists((root + L"\\BDMV\\MovieObject.bdmv").c_str()))
        AddPath(root + L"\\BDMV\\STREAM", false, kBluRayStreamMinimum);
    return GetItemCount() > before;
}

void CPlayListDialog::AddFolder(const std::wstring& folder, bool remember)
{
    if (folder.empty())
        return;
    if (!AddBluRayFolder(folder)) {
        bool recursive = false;
        HandlerView* view = m_handler.GetPlayView();
        // The question needs a sub-folder and a view to show it. Without either, only the folder's
        // own files are added.
        if (HasSubFolder(WithoutTrailingSlashes(folder)) && view)
            recursive = view->ShowResultMessage(kConfirmSubfolderLoad) == kResultConfirmed;
        AddPath(folder, recursive, 0);
    }
    if (remember)
        if (auto* last = dynamic_cast<Option::ValueString*>(
                m_handler.GetOptionValue(kPlay, Option::PagePlay::kPlaylistLastFolder)))
            last->FromString(folder.c_str());
}

void CPlayListDialog::AddFolderInteractive()
{
    std::wstring start;
    // The last folder is offered as the start only if the option is on; otherwise the dialog gets
    // null.
    if (OptionOn(kGeneral, Option::PageGeneral::kStartLatestPos))
        if (auto* last = dynamic_cast<Option::ValueString*>(
                m_handler.GetOptionValue(kPlay, Option::PagePlay::kPlaylistLastFolder)))
            start = last->Get().GetString();
    const CString folder = BrowseForFolder(m_hWnd, start.empty() ? nullptr : start.c_str(), 0);
    if (folder.IsEmpty())
        return;
    HandlerView* view = m_handler.GetPlayView();
    // A DVD folder that opens is played and not listed, and it is not remembered as the last
    // folder. If opening fails, its files are added like those of other folders.
    if (view && IsDvdFolder(folder.GetString()) && view->OpenDVD(folder.GetString()))
        return;
    AddFolder(folder.GetString(), true);
}

}  // namespace OvMMPlayer
