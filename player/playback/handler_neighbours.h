// The parts the player handler reaches that live in subsystems not built
// yet: the playlist window, the media history database and the overlay
// link. Each plugs in at one registration point of the handler; what is not
// plugged in counts as absent.
#pragma once

#include <windows.h>

#include <string>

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
    // Plays the entry after the current one as the play mode says; false
    // when it plays nothing.
    virtual bool PlayNext() { return false; }
};

// The media history database ("VazPlayerFavorite.stg").
class MediaHistoryPeer {
public:
    virtual ~MediaHistoryPeer() = default;
    virtual bool Open() = 0;
    virtual void SetCurrentMedia(const std::wstring& path, const std::wstring& hash) = 0;
    virtual void ForgetCurrentMedia() = 0;
    virtual void TouchHistory(const std::wstring& path, int historyNum) = 0;
    virtual void ClearHistory() = 0;
    // The bookmarks of the current media: their media hash and the path the
    // file list stores for it; false when there are none.
    virtual bool GetCurrentBookmarks(std::wstring& hash, std::wstring& storedPath) = 0;
    virtual void SeekToBookmark(int index) = 0;
};

// Sends one XML element to every in-game overlay client.
class OverlaySender {
public:
    virtual ~OverlaySender() = default;
    virtual void Send(const CString& element) = 0;
};

}  // namespace OvMMPlayer
