// Files dropped on the view (or pasted as a file list): a disc folder opens
// as a disc, subtitle files load onto the playing media, anything else
// replaces the playlist with the items and the files named like them.
#include "player/app/play_view.h"

#include <shellapi.h>

#include "framework/text/media_files.h"

namespace {

// In characters: an item of 260 is kept, one of 261 is skipped.
constexpr size_t kMaxItemLength = 260;

// Accepts "D:" and "D:\"; "D:\a" is too long.
bool IsDriveRoot(const std::wstring& path)
{
    return path.size() <= 3 && path.size() >= 2 && path[1] == L':';
}

bool IsFolder(const std::wstring& path)
{
    // A path that does not exist yields INVALID_FILE_ATTRIBUTES, which has the directory bit set,
    // so it must be ruled out first.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> DroppedItems(HDROP drop)
{
    std::vector<std::wstring> items;
    // The index 0xFFFFFFFF asks for the number of items, and a null buffer asks for the length
    // without the terminator, hence length + 1 when copying.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring item(length, L'\0');
        ::DragQueryFileW(drop, i, item.data(), length + 1);
        items.push_back(item);
    }
    return items;
}

}  // namespace

// False means there is nothing left to open, either because the drop was empty or because a
// subtitle was loaded onto the playing media.
bool CPlayView::CollectDroppedFiles(std::vector<std::wstring>& list, HDROP drop, std::wstring& first)
{
    const std::vector<std::wstring> items = DroppedItems(drop);
    if (items.empty())
        return false;
    bool allSubtitles = true;
    for (const std::wstring& item : items)
        allSubtitles = allSubtitles && IsSubtitleFile(item.c_str());
    // Only a drop made up entirely of subtitles gets here, and the first one that loads ends the
    // work.
    if (allSubtitles)
        for (const std::wstring& item : items)
            if (m_playerHandler.LoadMatchingSubtitle(item, true))
                return false;
    // Cleared only after the subtitle attempt, so a loaded subtitle leaves the playlist alone.
    if (m_playList)
        m_playList->Clear();
    for (const std::wstring& item : items) {
        if (item.size() > kMaxItemLength)
            continue;
        if (IsFolder(item) && !IsDriveRoot(item)) {
            if (m_playList)
                m_playList->AddFolder(item, false);
        } else if (!IsSubtitleFile(item.c_str())) {
            // Keeps the first item for which no similar files were collected. Subtitles in a mixed
            // drop are passed over.
            if (!m_playerHandler.CollectSimilarFiles(item, list) && first.empty())
                first = item;
        }
    }
    return !list.empty() || !first.empty();
}

void CPlayView::OnDropFiles(HDROP drop)
{
    // The handle is read again in CollectDroppedFiles, so it is released only at the very end.
    const std::vector<std::wstring> items = DroppedItems(drop);
    bool done = false;
    if (items.size() == 1 && (IsFolder(items[0]) || IsDriveRoot(items[0]))) {
        const std::wstring& item = items[0];
        // "D:\" becomes "D:", the form OpenDisc expects.
        const std::wstring disc = item.back() == L'\\' ? item.substr(0, item.size() - 1) : item;
        const std::wstring videoTs = disc + L"\\VIDEO_TS";
        if (IsFolder(videoTs) || IsFolder(disc + L"\\AUDIO_TS"))
            done = IsDriveRoot(item) ? OpenDisc(disc.c_str()) : OpenDVD(videoTs.c_str());
        else if (IsDriveRoot(item))
            done = OpenDisc(disc.c_str());
    }
    // A disc that fails to open is still tried as an ordinary drop.
    if (!done) {
        std::vector<std::wstring> list;
        std::wstring first;
        if (CollectDroppedFiles(list, drop, first))
            m_playerHandler.OpenFileList(first, list, true, true);
    }
    ::DragFinish(drop);
}
