// The parts the player handler reaches that live in subsystems not built
// yet: the playlist window, the open dialogs and the overlay link. Each
// plugs in at one registration point of the handler; what is not plugged in
// counts as absent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"

namespace OvMMPlayer {

// The playlist window as the playback controller uses it.
class PlaylistPeer {
public:
    virtual ~PlaylistPeer() = default;
    virtual HWND GetWindow() const = 0;
    virtual int GetCurrentRow() const = 0;
    virtual int GetRowCount() const = 0;
    virtual bool IsCurrentItemLocal() const = 0;
    // Set while the playlist steps between similar local files or while the
    // view is full screen, so that the window keeps its size.
    virtual bool GetContinuation() const = 0;
    virtual void ClearContinuation() = 0;
    // Stored under the playlist's lock; read when message 0x3601 arrives.
    virtual void SetNotifiedPath(const std::wstring& path) = 0;

    // Filling and playing. Rows count from 0; -1 is no row.
    virtual void Clear() {}
    // Paths joined by "|"; folders expand into their media files.
    virtual void AddEntries(const std::wstring& /*joined*/) {}
    virtual int AddFile(const std::wstring& /*path*/, const std::wstring& /*title*/) { return -1; }
    virtual void AddPath(const std::wstring& /*path*/) {}
    virtual void AddFolderInteractive() {}
    virtual void SortAscending() {}
    virtual int FindItem(const std::wstring& /*path*/) const { return -1; }  // ignoring case
    virtual std::wstring GetItemPath(int /*row*/) const { return {}; }
    // Makes the row current and, with play, opens it in the play view.
    virtual bool PlayItem(int /*row*/, bool /*play*/) { return false; }
    // The row after the current one; past the last row the file finish
    // action runs and nothing plays.
    virtual bool PlayNext() { return false; }
    // The row before the current one.
    virtual bool PlayPrevious() { return false; }
    // A playlist file (".asx", ".xpl", ".pls"); false when path is none.
    virtual bool LoadPlaylistFile(const std::wstring& /*path*/) { return false; }
    // A remote playlist (an ASX address, a PLS text from a server): entries
    // that are no address ("://") are refused.
    virtual bool LoadAsx(const std::wstring& /*address*/) { return false; }
    // A PLS text fetched from an address: only its network addresses.
    virtual void LoadPlsFromAddress(const std::wstring& /*text*/, bool /*clear*/) {}
};

// The open dialogs of the application shell: the chosen paths (empty on
// cancel). Mode 0 media files, 1 subtitle files; filter null for the
// mode's own.
class OpenDialogsPeer {
public:
    virtual ~OpenDialogsPeer() = default;
    virtual std::vector<std::wstring> ShowFileDialog(int mode, const wchar_t* filter) = 0;
    // false on cancel.
    virtual bool ShowUrlDialog(std::wstring& address, std::wstring& title) = 0;
};

// Sends one XML element to every in-game overlay client.
class OverlaySender {
public:
    virtual ~OverlaySender() = default;
    virtual void Send(const CString& element) = 0;
};

}  // namespace OvMMPlayer
