#pragma once
// Playback behaviour: window size, process priority, screen saver, pitch,
// cursor, recent files, DVD location and languages, playlist and bookmarks.
#include "player/settings/page.h"
#include "player/settings/pages/locale_names.h"

namespace OvMMPlayer::Option {

class PagePlay : public PageTables<Page, 18, 0x2100, 0x2120> {
public:
    PagePlay(Director* director, PageHandler* handler) : PageTables(L"Play", director, handler) {}

    enum : int {
        kScreenSize,
        kPriority,
        kProhibitScreenSaver,
        kCorrectTempo,
        kHideCursor,
        kHistoryNum,
        kDVDLocation,
        kDVDLocationUser,
        kLangMenu,
        kLangAudio,
        kLangSubtitle,
        kPlaylistSortFolder,
        kPlaylistAutoSave,
        kPlaylistLastFolder,
        kBookMarkAddSilent,
        kShowBookmarkThumbnail,
        kFullScreenMonitor,
        kMultiThreadDecodMethod,
    };
    static constexpr int kMaxHistoryNum = 16;
    // Below normal, normal, high; the real-time class is never offered.
    static constexpr int kMaxPriority = 2;

    bool CreateValues() override;
    void LoadRegistry() override;
    void LoadValues(DataStream* stream) override;
    bool ResetValue(int index) override;
    void RefreshValue(Value* value) override;

    LocaleNames& GetLocaleNames();

protected:
    void FillValueTable() override;
    void FillControlTable() override;

private:
    void ClampLoadedValues();
    void RefreshLanguageCombo(Value* value);

    LocaleNames m_locales;
};

// The process priority class of a Priority option value; 0 (change nothing)
// for any value outside the offered ones.
DWORD ProcessPriorityClassOf(int option);

}  // namespace OvMMPlayer::Option
