// Loading the subtitle file that belongs to the opened media into the
// subtitle transform, and picking the language the user prefers.
#include <algorithm>

#include "framework/dshow/media_queries.h"
#include "framework/text/file_types.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/dshow/mtype.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "framework/files/path_parts.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/ui_thread_poster.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/subtitle_language.h"
#include "player/commands/command_handler.h"
#include "player/commands/menu_item_ids.h"

namespace OvMMPlayer {

namespace {

using OvMMPlayer::Option::kSubtitleFolderPage;
// Items of the subtitle folder page: kFolder is a text, a list of folders parted by "|", and the
// other three are switches or numbers.
constexpr int kFolder = 0;
constexpr int kSearchFirst = 1;
constexpr int kUseLang = 2;
constexpr int kSelLang = 3;
using OvMMPlayer::Option::kPlayPage;
constexpr int kScreenSize = 0;
// The subtitle stream commands select stream 0..32 of the graph.
constexpr int kSubtitleStreamCommands = ItemId::kLastSubtitleStreamCommand - ItemId::kFirstSubtitleStream + 1;

// Takes out the space character alone, so "Movie 01" becomes "Movie01"; tabs and other blanks
// stay.
std::wstring WithoutSpaces(std::wstring text)
{
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
    return text;
}

bool HasSubtitleExtension(const std::wstring& name)
{
    // The last dot decides, so "show.e01.srt" is judged by "srt". A name without a dot has no
    // extension and is refused.
    const size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return false;
    const std::wstring ext = name.substr(dot + 1);
    // The + 1 skips the first character of the table's entry, because ext was cut after its dot.
    // Case does not matter.
    for (int i = 0; i < GetSubtitleExtensionCount(); ++i)
        if (_wcsicmp(ext.c_str(), GetSubtitleExtension(i).GetString() + 1) == 0)
            return true;
    return false;
}

bool ScreenSizeFit()
{
    int size = 0;
    Player::ReadOptionNumber(kPlayPage, kScreenSize, &size);
    return size != 0;
}

}  // namespace

// Searches the media's own folder first and falls back to the extra folders; with kSearchFirst
// set, the extra folders are tried before it. The first file that loads ends the search. If the
// kSearchFirst option cannot be read, nothing is searched and the result is false.
bool PlayerHandler::AutoLoadSubtitle(const std::wstring& mediaPath)
{
    int searchFirst = 0;
    if (!Player::ReadOptionNumber(kSubtitleFolderPage, kSearchFirst, &searchFirst))
        return false;
    const std::wstring name = WithoutExtension(FileNameOf(mediaPath));
    const bool fit = ScreenSizeFit();
    bool loaded = searchFirst && LoadSubtitleFromExtraFolders(name);
    if (!loaded)
        loaded = LoadMatchingSubtitle(mediaPath, fit) || LoadSubtitleFromExtraFolders(name);
    return loaded;
}

// Tries the listed folders from left to right until one yields a subtitle. The folder is joined
// with the media's name only to form a path for LoadMatchingSubtitle; no media file has to exist
// there.
bool PlayerHandler::LoadSubtitleFromExtraFolders(const std::wstring& name)
{
    std::wstring folders;
    if (!Player::ReadOptionText(kSubtitleFolderPage, kFolder, &folders) || folders.empty())
        return false;
    const bool fit = ScreenSizeFit();
    size_t start = 0;
    while (start <= folders.size()) {
        size_t bar = folders.find(L'|', start);
        // The last piece has no bar after it, so the text's length stands in. start then becomes
        // length + 1, which ends the loop.
        if (bar == std::wstring::npos)
            bar = folders.size();
        const std::wstring folder = folders.substr(start, bar - start);
        // Empty pieces, as in "A||B", are skipped. A folder that already ends in a backslash gets
        // a second one here, which LoadMatchingSubtitle trims off again.
        if (!folder.empty() && LoadMatchingSubtitle(folder + L"\\" + name, fit))
            return true;
        start = bar + 1;
    }
    return false;
}

// Compares names without extension, spaces or case, so "Movie 01.avi" finds "movie01.SRT". The
// path supplies just a folder and a name. The result is true only when the transform has accepted
// a file; until then neither the message, the timing nor the view is touched.
bool PlayerHandler::LoadMatchingSubtitle(const std::wstring& path, bool fit)
{
    CComPtr<ovavf::ISubtitleControl> subtitles = SubtitleControl();
    if (!subtitles)
        return false;
    const std::wstring base = WithoutSpaces(WithoutExtension(FileNameOf(path)));
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    while (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();

    std::wstring loaded;
    // Returning false from the callback moves on to the next file, returning true ends the walk.
    ForEachFileIn(folder, [&](const std::wstring& name) {
        if (!HasSubtitleExtension(name) || _wcsicmp(WithoutSpaces(WithoutExtension(name)).c_str(), base.c_str()) != 0)
            return false;
        CComBSTR full((folder + L"\\" + name).c_str());
        // The test is for S_OK itself, so other success codes such as S_FALSE also count as not
        // loaded.
        if (subtitles->LoadSubtitleFile(full) != S_OK)
            return false;  // the next match may load
        loaded = name;
        return true;
    });
    if (loaded.empty())
        return false;

    SelectPreferredSubtitleLanguage();
    ShowOSD(L"%s%s : %s", GetUiText(L"//contextmenu/general/open/subtitle").GetString(),
            GetUiText(L"//contextmenu/general/open").GetString(), loaded.c_str());
    // A file found by name starts without the delay of the one before.
    int delay = 0, mul = 0, div = 0;
    // The timing is read first so that mul and div can be written back unchanged; only the delay
    // becomes 0. If reading fails, nothing is written.
    if (SUCCEEDED(subtitles->GetSubtitleTiming(&delay, &mul, &div)))
        subtitles->PutSubtitleTiming(0, mul, div);
    if (m_playView)
        m_playView->SendSubtitleLanguages(subtitles, fit);
    return true;
}

// The one test of a name against the user's choice, shared by the language pass and the stream
// pass below. With kUseLang off or no readable kSelLang, no name is preferred.
bool PlayerHandler::IsPreferredSubtitleLanguage(const wchar_t* name) const
{
    int language = 0;
    if (!OptionOn(kSubtitleFolderPage, kUseLang) || !Player::ReadOptionNumber(kSubtitleFolderPage, kSelLang, &language))
        return false;
    return NameHasLanguageMarker(name, language);
}

void PlayerHandler::SelectPreferredSubtitleLanguage()
{
    if (!OptionOn(kSubtitleFolderPage, kUseLang))
        return;
    CComPtr<ovavf::ISubtitleControl> subtitles = SubtitleControl();
    if (!subtitles)
        return;
    // The helper gets two callbacks: one judges a name, the other picks among the graph's own
    // subtitle streams. When it reports that it did not run, the video position is left alone.
    const bool ran = OvMMPlayer::SelectSubtitleLanguage(
        subtitles, [this](const wchar_t* name) { return IsPreferredSubtitleLanguage(name); },
        [this] { SelectPreferredSubtitleStream(); });
    if (!ran)
        return;
    // The layout reaches the renderer's window, which the view thread owns.
    // From the loading thread it would wait for that thread inside the
    // graph's lock, while the view thread may be waiting for the graph.
    if (!m_poster->IsOwnThread()) {
        // The player is looked up when the posted call runs, not captured now, since it may have
        // changed or gone by then.
        m_poster->Post([this] {
            if (Player::Player* player = CurrentPlayer())
                player->RefreshVideoPosition(1);
        });
        return;
    }
    if (Player::Player* player = CurrentPlayer())
        player->RefreshVideoPosition(1);
}

// Picks the first subtitle stream whose name fits the preferred language and runs the menu command
// for it. Without a graph or a stream select filter it does nothing.
void PlayerHandler::SelectPreferredSubtitleStream()
{
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    IBaseFilter* filter = graph ? FindStreamSelectFilter(graph) : nullptr;
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select(filter);
    DWORD count = 0;
    if (!select || FAILED(select->Count(&count)))
        return;
    // Counts subtitle streams only, because the commands are numbered that way. With video, audio
    // and two subtitle streams, the second subtitle has index 3 in the filter but 1 here.
    int subtitle = 0;
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        WCHAR* name = nullptr;
        if (FAILED(select->Info(static_cast<long>(i), &type, nullptr, nullptr, nullptr, &name, nullptr, nullptr)))
            continue;
        const bool isSubtitle = IsSubtitleMediaType(type);
        // The name has to be judged before it is freed below; Info hands both type and name over
        // to the caller.
        const bool wanted = isSubtitle && IsPreferredSubtitleLanguage(name);
        if (type)
            DeleteMediaType(type);
        CoTaskMemFree(name);
        if (!isSubtitle)
            continue;
        if (wanted) {
            // A preferred stream beyond the last command is not selected, and the search still
            // ends there.
            if (subtitle < kSubtitleStreamCommands)
                m_commandHandler.Execute(ItemId::kFirstSubtitleStream + subtitle);
            return;
        }
        ++subtitle;
    }
}

bool PlayerHandler::IsSubtitleShown()
{
    CComPtr<ovavf::ISubtitleControl> subtitles = SubtitleControl();
    BOOL hidden = FALSE;
    if (!subtitles || FAILED(subtitles->GetHideSubtitles(&hidden)) || hidden)
        return false;
    int count = 0;
    // A transform that cannot tell its language count is taken as showing subtitles; a count of 0
    // means there is nothing to show.
    if (FAILED(subtitles->GetLanguageCount(&count)))
        return true;
    return count > 0;
}

// Loads the first file the user chose, with no matching of its name to the media. A cancelled
// dialog or a file that does not load changes nothing here.
void PlayerHandler::ShowOpenSubtitleDialog()
{
    CComPtr<ovavf::ISubtitleControl> subtitles = SubtitleControl();
    if (!subtitles || !m_dialogs)
        return;
    const std::vector<std::wstring> chosen = m_dialogs->ShowFileDialog(1, nullptr);
    if (chosen.empty())
        return;
    CComBSTR path(chosen.front().c_str());
    if (subtitles->LoadSubtitleFile(path) != S_OK)
        return;
    // The timing stays as it was: the user picked this file for this media.
    SelectPreferredSubtitleLanguage();
    ShowOSD(L"%s%s : %s", GetUiText(L"//contextmenu/general/open/subtitle").GetString(),
            GetUiText(L"//contextmenu/general/open").GetString(), FileNameOf(chosen.front()).c_str());
    // The fit is asked for whatever the screen size option says, unlike in the automatic search.
    if (m_playView)
        m_playView->SendSubtitleLanguages(subtitles, true);
}

void PlayerHandler::ShowSimpleOpenSubtitle()
{
    if (m_playView)
        m_playView->ShowSimpleOpenSubtitleDialog(1);
}

}  // namespace OvMMPlayer
