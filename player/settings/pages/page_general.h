#pragma once
// General behaviour: window stacking, similar files, messages, repeat and
// shuffle, what is remembered, skin and language, updates, the clock, the
// action after playback and the saved web login. Owns the resume positions.
#include <string>

#include "player/settings/history_pos_store.h"
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageGeneral : public PageTables<Page, 36, 0x1100, 0x1124> {
public:
    PageGeneral(Director* director, PageHandler* handler) : PageTables(L"General", director, handler) {}

    enum : int {
        kTopMost,
        kTopMostFullscreen,
        kOpenSimilarFile,
        kOpenFileAccuracy,
        kUseSpaceForAccuracy,
        kExactLetterForAccuracy,
        kShowMessage,
        kPlayRepeat,
        kPlayRandom,
        kStartLatestPos,
        kRemeberLatestPlayList,
        kShowTooltip,
        kShowTrayIcon,
        kAllowMultiInstance,
        kPauseWhenMinimize,
        kShowLogoDuringPause,
        kSkin,
        kOpenMode,
        kSxi,
        kSxp,
        kSxs,
        kLangFile,
        kAutoUpdate,
        kAutoUpdateLastCheckTime,
        kWatchFolder,
        kRemberPosition,
        kOpenAllFile,
        kShowClock,
        kShowClockTimeFormat,
        kRemeberWindowPosition,
        kUseRunPlayComplete,
        kTypeRunPlayComplete,
        kLoadWorkThread,
        kUnnamed,
        kRestoreWindowOnPlayEnd,
        kRestoreWindowOnCloseMedia,
    };

    bool CreateValues() override;
    void RefreshValue(Value* value) override;
    void ResetAll() override;
    void SaveRegistry() override;
    // The saved login never goes into a settings file, nor is it taken from one.
    void SaveValues(DataStream* stream) override;
    void LoadValues(DataStream* stream) override;

    // Resume positions by media hash.
    bool GetHistoryPosition(const wchar_t* key, double& seconds);
    void SetHistoryPosition(int milliseconds, const wchar_t* key);
    void DeleteHistoryPosition(const wchar_t* key);
    void ClearHistoryPositions();
    HistoryPosStore& GetHistoryStore() { return *m_history; }
    // Tests keep the positions elsewhere.
    void SetHistoryStore(std::unique_ptr<HistoryPosStore> store) { m_history = std::move(store); }

    // The similar-name test with this page's accuracy values.
    bool IsSimilarFile(const CString& name, const CString& other) const;

    // The web login: the id scrambled, the password protected for this user
    // on this machine. False when no login is remembered.
    void SetSavedLogin(const std::wstring& id, const std::wstring& password, bool remember);
    bool GetSavedLogin(std::wstring& id, std::wstring& password);

protected:
    void FillValueTable() override;
    void FillControlTable() override;

private:
    std::unique_ptr<HistoryPosStore> m_history = std::make_unique<HistoryPosStore>();
};

// The General page of the current option Director; null when there is none.
PageGeneral* GetCurrentGeneralPage();

}  // namespace OvMMPlayer::Option
