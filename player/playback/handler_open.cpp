// Turning a user's choice of files, folders, playlists, addresses, discs and
// TV into playlist rows and playback. Files are never played directly: the
// playlist gets the rows (with the similar episodes of the chosen file's
// folder) and plays one of them through the play view.
#include <algorithm>

#include "framework/shell/shell_helpers.h"
#include "framework/text/media_files.h"
#include "framework/text/similar_name.h"
#include "framework/files/path_parts.h"
#include "player/playback/player_handler.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/tv_channel_store.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"

namespace OvMMPlayer {

namespace {

// Turns what the user picked into playlist rows and starts one of them. Chosen files pass through
// CollectSimilarFiles, which either hands a playlist file to the playlist or gathers paths, and
// then OpenFileList, which adds the rows and starts the wanted one. Dropped files are filtered and
// go to OpenFileList directly. Addresses are told apart by their ending, while discs and TV bypass
// the playlist and go to the play view.
constexpr int kGeneral = 0;
constexpr int kOpenSimilarFile = 2;
constexpr int kOpenAllFile = 26;
constexpr int kPlay = 4;
constexpr int kDvdLocation = 6;
constexpr int kDvdLocationUser = 7;
constexpr int kDevice = 19;
constexpr int kTvMode = 2;
constexpr DWORD kPlsTimeout = 10000;

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t n = wcslen(prefix);
    return text.size() >= n && _wcsnicmp(text.c_str(), prefix, n) == 0;
}

}  // namespace

bool PlayerHandler::OpenFile(const std::wstring& path, bool sort)
{
    if (!m_playlist || !m_playlist->GetWindow())
        return false;
    std::wstring target = path;
    // A subtitle stands for the media file beside it. Without one, the subtitle alone is handed to
    // LoadMatchingSubtitle and the playlist keeps its rows.
    if (IsSubtitleFile(path.c_str())) {
        const std::wstring media = FindMediaForSubtitle(path);
        if (media.empty())
            return LoadMatchingSubtitle(path, true);
        target = media;
    }
    // Clearing has to come before collecting: a playlist file gets its rows inside
    // CollectSimilarFiles, and a later Clear would remove them.
    m_playlist->Clear();
    std::vector<std::wstring> list;
    CollectSimilarFiles(target, list);
    return OpenFileList(target, list, sort, true);
}

// Returns true only when the playlist took the path as a playlist file; list is then untouched.
// False means either that the path was appended or that nothing was done, because the playlist is
// absent, the option is unreadable or its mode is neither 0 nor 1.
bool PlayerHandler::CollectSimilarFiles(const std::wstring& path, std::vector<std::wstring>& list)
{
    int mode = 0;
    if (!m_playlist || !Player::ReadValueNumber(GetOptionValue(kGeneral, kOpenSimilarFile), &mode))
        return false;
    if (mode != 0 && mode != 1)
        return false;
    if (m_playlist->LoadPlaylistFile(path))
        return true;
    list.push_back(path);
    // Mode 0 adds the similar files behind the chosen one; mode 1 leaves the chosen file alone in
    // the list.
    if (mode == 0)
        FindSimilarFiles(path, list);
    return false;
}

void PlayerHandler::FindSimilarFiles(const std::wstring& path, std::vector<std::wstring>& list)
{
    auto* general = dynamic_cast<Option::PageGeneral*>(GetDirector() ? GetDirector()->GetPage(kGeneral) : nullptr);
    if (!general)
        return;
    const std::wstring folder = FolderOf(path);
    const std::wstring name = WithoutExtension(FileNameOf(path));
    ForEachFileIn(folder, [&](const std::wstring& entry) {
        const std::wstring entryName = WithoutExtension(entry);
        // An entry with the same name apart from its extension is left out, because the chosen
        // path is already in the list. With "ep1.avi" chosen, "ep1.mkv" stays out as well, while
        // "ep2.avi" is put to IsSimilarFile.
        if (IsMediaFile(ExtensionOf(entry).c_str()) && entryName != name &&
            general->IsSimilarFile(name.c_str(), entryName.c_str()))
            list.push_back(folder + L"\\" + entry);
        return false;
    });
}

bool PlayerHandler::OpenFileList(const std::wstring& path, const std::vector<std::wstring>& list, bool sort, bool play)
{
    if (!m_playlist || !m_playlist->GetWindow())
        return false;
    // An empty list adds no rows. What the playlist already holds, such as the rows of a playlist
    // file, starts at row 0, whatever play says.
    if (list.empty())
        return m_playlist->PlayItem(0, true);
    std::vector<std::wstring> paths = list;
    // The sort works on a copy, so the caller's list keeps its order, and being stable it keeps
    // equal names in the order they came.
    if (sort && paths.size() >= 2)
        std::stable_sort(paths.begin(), paths.end(), [](const std::wstring& a, const std::wstring& b) {
            return CompareSimilarFileOrder(a.c_str(), b.c_str());
        });
    std::wstring joined;
    for (const std::wstring& p : paths)
        joined += p + L"|";
    // Drops the bar after the last path: "a|b|" becomes "a|b". The early return for an empty list
    // guarantees that there is a character to remove.
    joined.pop_back();
    m_playlist->AddEntries(joined);
    if (OptionOn(kGeneral, kOpenAllFile)) {
        m_playlist->AddPath(FolderOf(path));
        m_playlist->SortAscending();
    }
    // The row is looked up only now because the added folder and the sort can move it. A path that
    // is not found gives a negative row, and row 0 is used instead.
    const int row = m_playlist->FindItem(path);
    return m_playlist->PlayItem(row < 0 ? 0 : row, play);
}

std::wstring PlayerHandler::FindMediaForSubtitle(const std::wstring& subtitlePath)
{
    const std::wstring base = LowerText(WithoutExtension(FileNameOf(subtitlePath)));
    const std::wstring folder = FolderOf(subtitlePath);
    std::wstring media;
    // The media's own name decides: every file of a folder named like the
    // subtitle would match on its path.
    ForEachFileIn(folder, [&](const std::wstring& entry) {
        // The subtitle's name only has to occur somewhere in the media's name, ignoring case:
        // "Film.srt" gives "film", which also matches "My Film 2.mkv".
        if (IsSubtitleFile(entry.c_str()) || !IsMediaFile(ExtensionOf(entry).c_str()) ||
            LowerText(entry).find(base) == std::wstring::npos)
            return false;
        media = folder + L"\\" + entry;
        return true;
    });
    return media;
}

bool PlayerHandler::OpenDroppedFiles(const std::vector<std::wstring>& paths, bool sort)
{
    if (!m_playlist || !m_playlist->GetWindow() || paths.empty())
        return false;
    std::vector<std::wstring> kept;
    for (const std::wstring& path : paths) {
        // A subtitle is replaced by its media file, or left out if it has none. Any other path
        // must have a media extension and must not be a folder.
        if (IsSubtitleFile(path.c_str())) {
            const std::wstring media = FindMediaForSubtitle(path);
            if (!media.empty())
                kept.push_back(media);
        } else if (IsMediaFile(ExtensionOf(path).c_str()) && !IsFolderPath(path)) {
            kept.push_back(path);
        }
    }
    // Tested before Clear, so a drop with nothing playable leaves the present playlist as it is.
    if (kept.empty())
        return false;
    m_playlist->Clear();
    // The first kept file is the one that plays, even if sorting moves it to a later row, since
    // OpenFileList finds it by path.
    return OpenFileList(kept.front(), kept, sort, true);
}

void PlayerHandler::ShowOpenFileDialog()
{
    if (m_dialogs && m_playlist && m_playlist->GetWindow())
        OpenChosenFiles(m_dialogs->ShowFileDialog(0, nullptr));
}

bool PlayerHandler::OpenChosenFiles(const std::vector<std::wstring>& files)
{
    if (!m_playlist || !m_playlist->GetWindow() || files.empty())
        return false;
    const bool subtitlesOnly =
        std::all_of(files.begin(), files.end(), [](const std::wstring& f) { return IsSubtitleFile(f.c_str()); });
    // With subtitles alone, the first one that loads ends the work and the playlist is not
    // touched. If none loads, they go on like other files.
    if (subtitlesOnly)
        for (const std::wstring& file : files)
            if (LoadMatchingSubtitle(file, true))
                return true;
    m_playlist->Clear();
    std::vector<std::wstring> list;
    std::wstring play;
    bool found = false;
    for (const std::wstring& file : files)
        if (!CollectSimilarFiles(file, list) && !found) {
            play = file;
            found = true;
        }
    return OpenFileList(play, list, true, true);
}

void PlayerHandler::ShowOpenURLDialog()
{
    std::wstring address, title;
    if (m_dialogs && m_playlist && m_playlist->GetWindow() && m_dialogs->ShowUrlDialog(address, title))
        OpenAddress(address, title);
}

bool PlayerHandler::OpenAddress(const std::wstring& address, const std::wstring& title)
{
    if (!m_playlist || !m_playlist->GetWindow())
        return false;
    m_playlist->Clear();
    // An address shorter than four characters is compared whole, which keeps the start position of
    // substr from wrapping below zero.
    const std::wstring tail = address.size() >= 4 ? address.substr(address.size() - 4) : address;
    const bool http = StartsWithNoCase(address, L"http://");
    if (_wcsicmp(tail.c_str(), L".asx") == 0) {
        if (!http)
            return false;
        // On 0 the playlist reads the entries behind the address; on 2 the address itself becomes
        // a row with the given title. Any other result refuses it.
        switch (IsAsxPlaylistUrl(address.c_str())) {
        case 0: m_playlist->LoadAsx(address); return m_playlist->PlayItem(0, true);
        case 2: return m_playlist->PlayItem(m_playlist->AddFile(address, title), true);
        default: return false;
        }
    }
    if (_wcsicmp(tail.c_str(), L".pls") == 0) {
        std::wstring text;
        if (http)
            WebGetText(address.c_str(), text, kPlsTimeout);
        m_playlist->LoadPlsFromAddress(text, false);
        return m_playlist->PlayItem(0, true);
    }
    return m_playlist->PlayItem(m_playlist->AddFile(address, title), true);
}

void PlayerHandler::ShowSimpleOpen()
{
    if (m_playView)
        m_playView->ShowSimpleOpenDialog(1);
}

void PlayerHandler::OpenFolder()
{
    if (m_playlist && m_playlist->GetWindow())
        m_playlist->AddFolderInteractive();
}

bool PlayerHandler::OpenDVD()
{
    if (!m_playView)
        return false;
    int location = 0;
    std::wstring folder;
    // The user's folder is read only when the location option is readable and equals 1. In all
    // other cases the view gets an empty folder.
    if (Player::ReadOptionNumber(kPlay, kDvdLocation, &location) && location == 1)
        Player::ReadOptionText(kPlay, kDvdLocationUser, &folder);
    return m_playView->OpenDVD(folder.c_str());
}

void PlayerHandler::ShowOpenDVDDialog()
{
    if (!m_dialogs || !m_playView)
        return;
    const std::vector<std::wstring> chosen = m_dialogs->ShowFileDialog(0, L"IFO File(*.ifo)|*.ifo||");
    if (!chosen.empty())
        m_playView->OpenFile(chosen.front().c_str(), true);
}

bool PlayerHandler::OpenCD(const std::wstring& path)
{
    return m_playView && m_playView->OpenDisc(path.c_str());
}

namespace {

// Tries three sources in order and stops at the first that works: the active channel, a stored
// channel from the edge of the list, then the device itself. A failed tune moves on to the next.
// The view must not be null; both callers test it first.
bool OpenTv(HandlerView* view, bool digital)
{
    int mode = 1;
    const bool cable = Player::ReadOptionNumber(kDevice, kTvMode, &mode) && mode == 0;
    TVChannel channel;
    // The kind is compared before tuning, so an analogue channel is not tuned for a digital
    // request or the reverse.
    if (QueryActiveTVChannel(channel) && channel.is_digital == digital && view->TuneChannel(channel))
        return true;
    TVChannel first;
    if (QueryTVChannelEdge(cable, digital, first, false) && view->TuneChannel(first))
        return true;
    return digital ? view->OpenBDA(1) : view->OpenWDM(1);
}

}  // namespace

bool PlayerHandler::OpenBDA()
{
    return m_playView && OpenTv(m_playView, true);
}

bool PlayerHandler::OpenWDM()
{
    return m_playView && OpenTv(m_playView, false);
}

}  // namespace OvMMPlayer
