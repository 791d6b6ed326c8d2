#pragma once
// The playback controller as the option model uses it: the receiver of apply
// callbacks and the source of state notifications.
#include <windows.h>

#include <memory>

#include "player/commands/key_mapper.h"
#include "player/settings/neighbours/media_option_callbacks.h"

class CPlayView;

namespace OvMMPlayer {

class CommandHandler;
namespace Option {
class UiThreadPoster;
class Value;
}  // namespace Option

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

    // The general key map and the DVD key map.
    KeyMapper& GetKeyMap() { return m_keyMap; }
    KeyMapper& GetDvdKeyMap() { return m_dvdKeyMap; }
    KeyMapper& KeyMapOf(int command) { return IsDvdKeyMapCommand(command) ? m_dvdKeyMap : m_keyMap; }

    // Apply callbacks of the General, Play, SeekTime, SetOSD, Shortcut and
    // Skip pages. The playback side that acts on them is not here yet, so
    // they only report success.
    virtual int UpdateTopmost(Option::Value* value);
    virtual int Minimize(Option::Value* value);
    virtual int UpdateFolderWatch(Option::Value* value);
    virtual int UpdateResumePosition(Option::Value* value);
    virtual int ApplyFinishMode(Option::Value* value);
    virtual int ApplyScreenSize(Option::Value* value);
    virtual int ApplyProcessPriority(Option::Value* value);
    virtual int UpdateScreenSaver(Option::Value* value);
    virtual int ApplyCorrectTempo(Option::Value* value);
    virtual int ApplyDvdMenuLanguage(Option::Value* value);
    virtual int ApplyDvdAudioLanguage(Option::Value* value);
    virtual int ApplyDvdSubtitleLanguage(Option::Value* value);
    virtual int ApplyMultiThreadDecode(Option::Value* value);
    virtual int ApplyMoveKeyFrameUnit(Option::Value* value);
    virtual int ApplyOsdAutoSize(Option::Value* value);
    virtual int ApplyOsdTextColor(Option::Value* value);
    virtual int ApplyOsdOutlineColor(Option::Value* value);
    virtual int ApplyOsdBold(Option::Value* value);
    virtual int ApplyOsdItalic(Option::Value* value);
    virtual int ApplyOsdUnderline(Option::Value* value);
    virtual int ApplyOsdStrike(Option::Value* value);
    virtual int ApplyOsdSize(Option::Value* value);
    virtual int ApplyOsdFont(Option::Value* value);
    virtual int ApplyUseMultimediaKey(Option::Value* value);
    virtual int ApplyRecognizeMultimediaKeyAnywhere(Option::Value* value);
    virtual int ApplyUseMultimeidaVolumeKey(Option::Value* value);
    virtual int ApplyToogleKeyCode(Option::Value* value);
    virtual int ApplyUseSkip(Option::Value* value);
    virtual int ApplyUseSkipOpening(Option::Value* value);
    virtual int ApplySkipOpeningSec(Option::Value* value);
    virtual int ApplyUseSkipClose(Option::Value* value);
    virtual int ApplySkipCloseSec(Option::Value* value);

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
    KeyMapper m_keyMap;
    KeyMapper m_dvdKeyMap;
    std::unique_ptr<Option::UiThreadPoster> m_poster;
};

}  // namespace OvMMPlayer
