#pragma once
// Turns a command identifier into an action: the identifier's handler, else
// the action of the identifier range it lies in (command_ranges.cpp), and
// then always the command's on-screen feedback. Embedded in the player
// handler, which fills its maps and the key maps once, at construction.
//
// The two maps (handlers, feedback texts) are the registration points of the
// command families.
#include <windows.h>

#include <functional>
#include <string>
#include <unordered_map>

class CDialog;
struct IDvdControl2;

namespace OvMMPlayer {

class PlayerHandler;
class HandlerView;
namespace Option {
class Director;
class Page;
}  // namespace Option

class CommandHandler {
public:
    using Handler = std::function<void()>;
    // Replaces text with a non-empty line and returns true, or leaves it.
    using TextFunction = std::function<bool(int command, std::wstring& text)>;

    // The message that pops a menu up.
    static constexpr UINT kMenuMessage = 0x9402;

    explicit CommandHandler(PlayerHandler* owner);
    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;
    virtual ~CommandHandler();

    // Default keys and names into the owner's key maps, and the minimise handler.
    void RegisterCommands();
    void RegisterOSDTexts();
    void RegisterHandlers();

    // An identifier that has a handler keeps its first one.
    void RegisterHandler(int command, Handler handler);
    void RegisterOSDText(int command, TextFunction text);
    bool HasHandler(int command) const { return m_handlers.count(command) != 0; }
    bool HasOSDText(int command) const { return m_texts.count(command) != 0; }

    // True when a handler ran or a range took the identifier.
    bool Execute(int command);
    bool ExecuteRange(int command);
    // Posts the menu to the main window, to pop up at the mouse cursor.
    bool PostMenuCommand(int menu);
    // The command's feedback line on the on-screen display, unless a state
    // notification is being applied.
    void ShowCommandOSD(int command);

    // Range actions; those with a result report whether the range took the
    // identifier.
    bool OpenMenu(int menu);
    bool SelectSubtitleLanguage(int language);
    bool SelectSubtitleGroup(int group);
    bool SelectEqualizerPreset(int preset);
    void PlayDvdChapter(int title, int chapter);
    void SelectDvdSubtitleStream(int stream);
    void SelectDvdAudioStream(int stream);
    void SelectMonitor(int monitor);
    void ApplyAudioOutputPreset(int preset);
    void ShowFilterProperties(int filter);
    void GoToChapter(int chapter);
    void OpenDiscDrive(int drive);
    void OpenRecentFile(int index);

    // Handlers of the main window and open commands.
    void MinimizeWindow();
    void OpenByMode();
    void VisitHomepage();
    void SetOpenMode(int mode);


    // Audio, audio output and equaliser preset commands.
    void StepVolume(int direction);
    void StepSpeakerVolume(int direction);
    void StepWaveOutVolume(int direction);
    void SelectAudioDevice(int index);
    void ImportEqPresets();
    void ExportEqPresets();
    void AddEqPreset();
    void RenameEqPreset();
    void SaveEqPreset();
    void DeleteEqPreset();
    void RestoreEqPresets();

    // Subtitle commands.
    void SelectSubtitleCharset(int index);
    void ResetSubtitlePosition();

    // Window, finish-action, overlay, skin and settings commands.
    void SwitchTopMost(int mode);
    void RunFinishCommand(int mode, int next);
    void SetFinishModeIfEnabled(int mode);
    void ToggleOverlay();
    void SelectSkin(int index);
    void RestoreSelectedPage();
    void RestoreAllPages();

    // Bookmark commands.
    void AddBookmark();
    void EditBookmarks();
    void DeleteBookmarks();
    void DeleteAllBookmarks();
    void SeekBookmark(bool next);
    void MoveToBookmark(int index);
    void OpenBookmark(int index);

    // Feedback texts of the audio and subtitle commands.
    bool VolumeText(int command, std::wstring& text);
    bool MasterVolumeText(int command, std::wstring& text);
    bool WaveVolumeText(int command, std::wstring& text);
    bool AudioText(int command, std::wstring& text);
    bool SubtitleText(int command, std::wstring& text);

    PlayerHandler* GetOwner() const { return m_owner; }
    // The option tree of the owner's play view; null before it exists.
    Option::Director* GetDirector() const;
    HandlerView* GetView() const;

    // Runs the choice after the checked one among the cyclable items of a
    // menu (item data bit 0), as the bound menu builder fills it; nothing
    // without a checked one.
    void CycleMenuItem(int menu);

    // Handlers of the screen, playback, video, pan-and-scan and DVD commands.
    // Runs the apply callback of Play.ScreenSize once with size; the stored
    // value stays.
    void ApplyScreenSizeOnce(int size);
    // Step 1 to 4 of SeekTime, back or forward; step 1 switches TV channels.
    void SeekByStep(int step, bool forward, int command);
    void SetRepeatPoint(bool end);
    void ShowSkipDialog();
    void CopyFrameToClipboard();
    void ShowSnapShotSheet();
    // Runs the dialog modally: DoModal, or the bound modal runner.
    static INT_PTR RunModal(CDialog& dialog);

    // Feedback texts of those families and of the open-mode and "etc" commands.
    bool OpenModeText(int command, std::wstring& text);
    bool PlaySpeedText(int command, std::wstring& text);
    bool PlaybackStateText(int command, std::wstring& text);
    bool RepeatPointSetText(int command, std::wstring& text);
    bool RepeatPointClearText(int command, std::wstring& text);
    bool SeekText(int command, std::wstring& text);
    bool EtcText(int command, std::wstring& text);
    bool ScreenRatioText(int command, std::wstring& text);
    bool ScreenSizeText(int command, std::wstring& text);
    bool VideoEffectText(int command, std::wstring& text);
    bool PanScanText(int command, std::wstring& text);

private:
    void RegisterMainWindowHandlers();
    void RegisterOpenHandlers();
    void RegisterAudioHandlers();
    void RegisterEqPresetHandlers();
    void RegisterSubtitleHandlers();
    void RegisterWindowHandlers();
    void RegisterOverlayHandlers();
    void RegisterBookmarkHandlers();
    void RegisterAudioTexts();
    void RegisterSubtitleTexts();
    // The options page of the index; null without the tree or the page.
    Option::Page* PageOf(int index) const;
    void ShowBookmarkText(const wchar_t* action, int seconds);
    void RegisterScreenHandlers();
    void RegisterPlaybackHandlers();
    void RegisterVideoHandlers();
    void RegisterPanScanHandlers();
    void RegisterDvdHandlers();
    void RegisterPlaybackTexts();
    void RegisterScreenTexts();
    // The previous or next channel of a TV player, else the playlist's entry.
    void StepPlaylistOrChannel(bool forward);
    // A text function of this handler for every identifier first..last.
    void RegisterOSDTexts(int first, int last, bool (CommandHandler::*text)(int, std::wstring&));
    bool GoToBookmarkOfFile(int file, int mark);

    PlayerHandler* m_owner;
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, TextFunction> m_texts;
};

}  // namespace OvMMPlayer
