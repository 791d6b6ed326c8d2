// The smallest playlist the player handler needs until the playlist window
// exists: rows of paths or addresses with titles, filled from paths, folders
// and ASX and PLS playlists, and played through the play view. It has no
// window of its own beyond a message-only one that takes the watcher's
// notifications (and ignores them).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "player/playback/handler_neighbours.h"

namespace OvMMPlayer {

class PlayerHandler;

// The ref addresses of an ASX document, in order.
std::vector<std::wstring> ParseAsxEntries(const std::wstring& text);
// The FileN entries of a PLS document by N, with their TitleN.
std::vector<std::pair<std::wstring, std::wstring>> ParsePlsEntries(const std::wstring& text);

class StandInPlaylist : public PlaylistPeer {
public:
    explicit StandInPlaylist(PlayerHandler& handler);
    StandInPlaylist(const StandInPlaylist&) = delete;
    StandInPlaylist& operator=(const StandInPlaylist&) = delete;
    ~StandInPlaylist() override;

    HWND GetWindow() const override { return m_window; }
    int GetCurrentRow() const override { return m_current; }
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    bool IsCurrentItemLocal() const override;
    bool GetContinuation() const override { return m_continuation; }
    void ClearContinuation() override { m_continuation = false; }
    void SetNotifiedPath(const std::wstring& path) override;

    void Clear() override;
    void AddEntries(const std::wstring& joined) override;
    int AddFile(const std::wstring& path, const std::wstring& title) override;
    void AddPath(const std::wstring& path) override;
    void AddFolderInteractive() override;
    void SortAscending() override;
    int FindItem(const std::wstring& path) const override;
    std::wstring GetItemPath(int row) const override;
    bool PlayItem(int row, bool play) override;
    bool PlayNext() override;
    bool LoadPlaylistFile(const std::wstring& path) override;
    bool LoadAsx(const std::wstring& address) override;
    void LoadPls(const std::wstring& text, bool clear) override;

private:
    struct Row {
        std::wstring path;
        std::wstring title;
    };
    void AddExpanded(const std::wstring& path, bool skipListed);

    PlayerHandler& m_handler;
    HWND m_window = nullptr;
    std::vector<Row> m_rows;
    int m_current = -1;
    bool m_continuation = false;
    std::mutex m_lock;
    std::wstring m_notified;
};

}  // namespace OvMMPlayer
