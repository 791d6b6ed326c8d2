/*
 * Keeps a flat list of paths and titles with one current row, and opens rows through the handler's
 * play view. Rows come from single paths, folders, joined strings and ASX or PLS text; the two
 * parsers only turn text into entries, and the loaders decide which of them become rows. Playing
 * splits on whether the path is an address: OpenURL for those, OpenFile for the rest. The current
 * row is an index, so whatever reorders or empties the rows has to set it again.
 */
#include "player/playback/playlist_standin.h"

#include <algorithm>
#include <cwctype>
#include <map>

#include "framework/shell/shell_helpers.h"
#include "framework/text/media_files.h"
#include "player/playback/path_parts.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"

namespace OvMMPlayer {

namespace {

constexpr size_t kMaxFolderFiles = 3000;
constexpr DWORD kAsxTimeout = 5000;

bool IsAddress(const std::wstring& path)
{
    return path.find(L"://") != std::wstring::npos;
}

std::wstring DecodeEntities(std::wstring text)
{
    // The ampersand comes last so that text is decoded once: "&amp;lt;" ends as "&lt;", whereas
    // decoding "&amp;" first would turn it into "<".
    static const std::pair<const wchar_t*, wchar_t> kEntities[] = {
        {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}, {L"&amp;", L'&'}};
    for (const auto& [name, c] : kEntities)
        for (size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + 1))
            text.replace(at, wcslen(name), 1, c);
    return text;
}

bool ReadSmallFile(const std::wstring& path, std::wstring& text)
{
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // The size is checked before the buffer is allocated, so a huge file costs no memory. An empty
    // file succeeds without a read, a short read fails, and on failure text stays as it was.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(kWebTextLimit);
    std::string bytes(ok ? static_cast<size_t>(size.QuadPart) : 0, '\0');
    DWORD read = 0;
    ok = ok && (bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                                  read == bytes.size()));
    CloseHandle(file);
    if (ok)
        text = DecodeTextBytes(bytes.data(), bytes.size());
    return ok;
}

}  // namespace

// Finds tags and quotes in a lowered copy but cuts the address from the original text, which keeps
// its case. This relies on LowerText keeping every character at its offset.
std::vector<std::wstring> ParseAsxEntries(const std::wstring& text)
{
    std::vector<std::wstring> entries;
    const std::wstring lower = LowerText(text);
    for (size_t at = lower.find(L"<ref"); at != std::wstring::npos; at = lower.find(L"<ref", at + 4)) {
        if (at + 4 >= lower.size() || !iswspace(lower[at + 4]))
            continue;  // another element, such as "<refresh"
        const size_t end = lower.find(L'>', at);
        const size_t href = lower.find(L"href", at);
        // Both searches run on past the element, so an href beyond the closing bracket belongs to
        // a later one and must not be taken for this one.
        if (end == std::wstring::npos || href == std::wstring::npos || href > end)
            continue;
        const size_t open = lower.find_first_of(L"\"'", href);
        if (open == std::wstring::npos || open > end)
            continue;
        // The closing quote has to be the same character as the opening one, so an apostrophe
        // inside a double-quoted address does not cut it short.
        const size_t close = lower.find(lower[open], open + 1);
        if (close == std::wstring::npos || close > end)
            continue;
        std::wstring address = DecodeEntities(text.substr(open + 1, close - open - 1));
        if (!address.empty())
            entries.push_back(address);
    }
    return entries;
}

std::vector<std::pair<std::wstring, std::wstring>> ParsePlsEntries(const std::wstring& text)
{
    // Keyed by number, so entries come out in numeric order whatever the line order, File2 before
    // File10, and a title may precede its file. When a number repeats, the later line wins.
    std::map<int, std::pair<std::wstring, std::wstring>> byNumber;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(start, end - start);
        // A CR LF pair yields an empty line between the two characters, which is dropped below for
        // having no equal sign.
        start = end + 1;
        const size_t equal = line.find(L'=');
        if (equal == std::wstring::npos)
            continue;
        const std::wstring key = LowerText(line.substr(0, equal));
        const std::wstring value = line.substr(equal + 1);
        const bool file = key.rfind(L"file", 0) == 0;
        const bool title = key.rfind(L"title", 0) == 0;
        // A key that is neither file nor title gives an empty string here and is skipped:
        // "NumberOfEntries=2" adds nothing, while "File12" leaves "12". The limit of six digits
        // keeps std::stoi from throwing on overflow.
        const std::wstring digits = key.substr(file ? 4 : title ? 5 : key.size());
        if (digits.empty() || digits.find_first_not_of(L"0123456789") != std::wstring::npos || digits.size() > 6)
            continue;
        auto& entry = byNumber[std::stoi(digits)];
        (file ? entry.first : entry.second) = value;
    }
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    // A number that has only a title gives no entry.
    for (auto& [number, entry] : byNumber)
        if (!entry.first.empty())
            entries.push_back(entry);
    return entries;
}

StandInPlaylist::StandInPlaylist(PlayerHandler& handler) : m_handler(handler)
{
    // A message-only window is never shown. Windows lets only the creating thread destroy it, so
    // the list must be destroyed on the thread that built it.
    m_window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

StandInPlaylist::~StandInPlaylist()
{
    if (m_window)
        DestroyWindow(m_window);
}

bool StandInPlaylist::IsCurrentItemLocal() const
{
    return m_current >= 0 && m_current < GetRowCount() && !IsAddress(m_rows[m_current].path);
}

void StandInPlaylist::SetNotifiedPath(const std::wstring& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_notified = path;
}

void StandInPlaylist::Clear()
{
    m_rows.clear();
    m_current = -1;
}

// Adds an address or a file as one row and a folder as one row for each media file that
// ForEachFileIn reports. With skipListed, paths already in the list are passed over, ignoring
// case.
void StandInPlaylist::AddExpanded(const std::wstring& path, bool skipListed)
{
    auto add = [&](const std::wstring& p) {
        if (!skipListed || FindItem(p) < 0)
            m_rows.push_back({p, std::wstring()});
    };
    if (IsAddress(path) || !IsFolderPath(path)) {
        add(path);
        return;
    }
    std::wstring folder = path;
    // Trailing backslashes go first, so "C:\Music\" and "a.mp3" join as "C:\Music\a.mp3" with a
    // single separator.
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    size_t added = 0;
    ForEachFileIn(folder, [&](const std::wstring& name) {
        if (IsMediaFile(ExtensionOf(name).c_str())) {
            add(folder + L"\\" + name);
            // Files skipped as already listed count too, so the limit bounds the media files
            // looked at, not the rows added.
            ++added;
        }
        return added >= kMaxFolderFiles;
    });
}

void StandInPlaylist::AddEntries(const std::wstring& joined)
{
    size_t start = 0;
    // Empty pieces are skipped: "a||b|" adds a and b. The last piece moves start past the size,
    // which ends the loop even when nothing follows the final bar.
    while (start <= joined.size()) {
        size_t bar = joined.find(L'|', start);
        if (bar == std::wstring::npos)
            bar = joined.size();
        if (bar > start)
            AddExpanded(joined.substr(start, bar - start), false);
        start = bar + 1;
    }
}

// Takes the path as it stands, without expanding folders or looking for duplicates. Returns the
// new row's index, or -1 for an empty path.
int StandInPlaylist::AddFile(const std::wstring& path, const std::wstring& title)
{
    if (path.empty())
        return -1;
    m_rows.push_back({path, title});
    return GetRowCount() - 1;
}

void StandInPlaylist::AddPath(const std::wstring& path)
{
    AddExpanded(path, true);
}

void StandInPlaylist::AddFolderInteractive()
{
    const CString folder =
        BrowseForFolder(m_handler.GetPlayView() ? m_handler.GetPlayView()->GetMainWindow() : nullptr, nullptr, 0);
    if (folder.IsEmpty())
        return;
    // Cleared only after a folder was chosen, so cancelling keeps the list. If the folder has no
    // media files, PlayItem refuses row 0 and no row is current.
    Clear();
    AddPath(folder.GetString());
    PlayItem(0, true);
}

void StandInPlaylist::SortAscending()
{
    // Sorting moves the rows under m_current, so the current one is remembered by path and looked
    // up afterwards; with duplicates, the first match becomes current.
    const std::wstring current = GetItemPath(m_current);
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return _wcsicmp(a.path.c_str(), b.path.c_str()) < 0; });
    if (!current.empty())
        m_current = FindItem(current);
}

int StandInPlaylist::FindItem(const std::wstring& path) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (_wcsicmp(m_rows[i].path.c_str(), path.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

std::wstring StandInPlaylist::GetItemPath(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rows[row].path : std::wstring();
}

bool StandInPlaylist::PlayItem(int row, bool play)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    // The row becomes current before anything is opened and stays so if opening fails. With play
    // false, selecting it is all that happens.
    m_current = row;
    if (!play)
        return true;
    HandlerView* view = m_handler.GetPlayView();
    if (!view)
        return false;
    const std::wstring& path = m_rows[row].path;
    return IsAddress(path) ? view->OpenURL(path.c_str()) : view->OpenFile(path.c_str(), false);
}

// Past the last row the handler's finish action runs and the current row stays. With no current
// row, m_current is -1 and the first row is played.
bool StandInPlaylist::PlayNext()
{
    const int next = m_current + 1;
    if (next >= GetRowCount()) {
        m_handler.RunFileFinishAction();
        return false;
    }
    const std::wstring from = GetItemPath(m_current);
    const std::wstring to = GetItemPath(next);
    HandlerView* view = m_handler.GetPlayView();
    const int mode = view ? view->GetScreenMode() : 1;
    auto* general =
        dynamic_cast<Option::PageGeneral*>(m_handler.GetDirector() ? m_handler.GetDirector()->GetPage(0) : nullptr);
    const bool similar =
        general && !from.empty() && !IsAddress(from) && !IsAddress(to) &&
        general->IsSimilarFile(WithoutExtension(FileNameOf(from)).c_str(), WithoutExtension(FileNameOf(to)).c_str());
    // Set before PlayItem, so the flag already holds while the view opens the item. It is true for
    // similarly named local files, or in screen modes 2 to 4; without a view the mode counts as 1.
    m_continuation = similar || (mode >= 2 && mode <= 4);
    return PlayItem(next, true);
}

// Appends to the rows without clearing them. True means the file was read, even if it held no
// entries.
bool StandInPlaylist::LoadPlaylistFile(const std::wstring& path)
{
    const std::wstring ext = LowerText(ExtensionOf(path));
    if (ext != L".asx" && ext != L".pls")
        return false;  // ".xpl" is the playlist window's own format
    std::wstring text;
    if (!ReadSmallFile(path, text))
        return false;
    if (ext == L".pls") {
        for (const auto& [entry, title] : ParsePlsEntries(text))
            AddFile(entry, title);
        return true;
    }
    for (const std::wstring& entry : ParseAsxEntries(text))
        AddFile(entry, std::wstring());
    return true;
}

bool StandInPlaylist::LoadAsx(const std::wstring& address)
{
    std::wstring text;
    if (!WebGetText(address.c_str(), text, kAsxTimeout))
        return false;
    // Unlike a playlist from disk, downloaded text adds only entries that are addresses; the
    // others are dropped silently.
    for (const std::wstring& entry : ParseAsxEntries(text))
        if (IsAddress(entry))
            AddFile(entry, std::wstring());
    return true;
}

void StandInPlaylist::LoadPls(const std::wstring& text, bool clear)
{
    if (clear)
        Clear();
    // The text came from a server: only addresses are entries. A bare path
    // such as "\\host\share\x" would make this machine connect to a share.
    for (const auto& [path, title] : ParsePlsEntries(text))
        if (IsAddress(path))
            AddFile(path, title);
}

void PlayerHandler::UseStandInPlaylist()
{
    SetPlaylist(nullptr);
    m_ownPlaylist = std::make_unique<StandInPlaylist>(*this);
    SetPlaylist(m_ownPlaylist.get());
}

}  // namespace OvMMPlayer
