// Process-wide objects reached without holding them: the play view, the
// option Director inside it and the TV channel database.
#pragma once

// Only the handle types: whoever includes this decides where windows.h and
// Winsock come in.
#include <windef.h>

class CPlayView;
class CppSQLite3DB;
namespace OvMMPlayer::Option {
class Director;
}
namespace KW::System::Net {
class SocketProcessor;
}

// What this layer needs of the play view, which lives above it.
class PlayViewHooks {
public:
    virtual ~PlayViewHooks() = default;
    virtual HWND GetViewWindow() const = 0;
    virtual void SetCaptionText(const wchar_t* text) = 0;
    virtual bool IsOverlayRunning() const = 0;
    virtual KW::System::Net::SocketProcessor* GetOverlayServer() const = 0;
    // PlayerHandler::ShowOSD with the finished text (shown literally).
    virtual void ShowOSD(const wchar_t* text) = 0;
};

// The one registration of the play view: it passes itself, the address of
// its Director member and its hooks (which this layer cannot see) on
// construction and null on destruction. All three are reachable only while a
// view is registered.
void SetPlayView(CPlayView* view, OvMMPlayer::Option::Director* director = nullptr, PlayViewHooks* hooks = nullptr);
CPlayView* GetPlayView();
// Null outside the play view's lifetime.
OvMMPlayer::Option::Director* GetOptionDirector();
PlayViewHooks* GetPlayViewHooks();

// The TV channel database, opened (and its table created) on first use; a
// failed opening is tried again by the next call and leaves it closed.
CppSQLite3DB& GetTvChannelDb();
