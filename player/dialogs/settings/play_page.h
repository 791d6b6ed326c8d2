#pragma once
// The Play page: window size, priority, screen saver, tempo and cursor,
// recent-file count, DVD folder and languages, full-screen monitor, and the
// seek-step, skip and codec buttons.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/dialogs/codecs/codec_page_handlers.h"
#include "player/dialogs/codecs/filter_frame.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/dialogs/settings/skip_dialog.h"
#include "player/dialogs/settings/small_dialogs.h"

class CDlgSettingPlay : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    static constexpr UINT kMsgRefreshMonitors = 0x8C5B;
    CDlgSettingPlay();
    ~CDlgSettingPlay() override;

    PageHandler* GetSubHandler(int pageIndex) override;
    // The codec and filter window, made the first time.
    void ShowCodecFilterFrame();
    CDlgFilterFrame& GetCodecFilterFrame() { return m_codecFilterFrame; }

    // The device names of the system's monitors in enumeration order.
    static std::vector<std::wstring> MonitorNames();
    // Modal sub-dialogs and the folder chooser; tests answer them.
    std::function<INT_PTR(CDialog&)> runModal;
    std::function<bool(std::wstring&)> chooseFolder;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillLanguageLists();
    void RefreshMonitorList();
    void OnScreenSize();
    void OnPriority();
    void OnFlag(int id);
    void OnHistorySpin();
    void OnDvdLocation(int member);
    void OnChooseFolder();
    void OnLanguage(int id);
    void OnMonitor();

    CDlgSetCodecFilter m_codecFilter;
    CDlgSetSeekTime m_seekTime;
    CDlgSettingSkip m_skip;
    CDlgFilterFrame m_codecFilterFrame{this};
};
