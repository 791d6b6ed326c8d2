#pragma once
// The playback controller as the option model uses it: the receiver of apply
// callbacks and the source of state notifications.
#include <windows.h>

#include <memory>

#include "player/settings/neighbours/media_option_callbacks.h"

class CPlayView;

namespace OvMMPlayer {

class CommandHandler;
namespace Option {
class UiThreadPoster;
}

class PlayerHandler : public MediaOptionCallbacks {
public:
    // Constructed on the user-interface thread, where notifications are applied.
    explicit PlayerHandler(CPlayView* view = nullptr, CommandHandler* commands = nullptr);
    PlayerHandler(const PlayerHandler&) = delete;
    PlayerHandler& operator=(const PlayerHandler&) = delete;
    ~PlayerHandler() override;

    CPlayView* GetPlayView() const { return m_playView; }
    CommandHandler* GetCommandHandler() const { return m_commandHandler; }
    virtual void ShowOSD(const wchar_t* text);

    // Re-applies every option whose phase mask holds the bits. From another
    // thread (a video presenter's) the call is handed to the user-interface
    // thread and returns at once.
    void NotifyState(unsigned mask);
    // The mask of the notification in progress; 0 outside NotifyState.
    unsigned GetNotification() const { return m_notification; }

protected:
    unsigned CurrentPhase() const override { return m_notification; }
    CPlayView* m_playView;
    CommandHandler* m_commandHandler;

private:
    unsigned m_notification = 0;
    std::unique_ptr<Option::UiThreadPoster> m_poster;
};

}  // namespace OvMMPlayer
