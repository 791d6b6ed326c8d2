#pragma once
// The General page: behaviour flags, stacking and similar-file choices, the
// skin and language lists, the update interval, and the buttons of the
// shortcut, overlay-key, OSD and clock-format dialogs.
#include <memory>
#include <string>
#include <vector>

#include "player/dialogs/settings/page_dialog.h"
#include "player/dialogs/settings/shortcut_dialogs.h"
#include "player/dialogs/settings/small_dialogs.h"

class CDlgSettingGeneral : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingGeneral();
    ~CDlgSettingGeneral() override;

    void FillSkinCombo();
    void FillLanguageCombo();
    const std::vector<std::wstring>& GetLanguageNames() const { return m_languages; }

    PageHandler* GetSubHandler(int pageIndex) override;
    void OnRefresh() override { FillSkinCombo(); }

    // The modal sub-dialogs; tests answer them without a window.
    std::function<INT_PTR(CDialog&)> runModal;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnCheck(int id);
    void OnSkinChanged();
    void OnLanguageChanged();
    void OnClockFormat();
    void OnSimilarFile();

    std::vector<std::wstring> m_languages;
    CDlgSetShortcut m_shortcut;
    CDlgSetShortcutRV m_shortcutRV;
    CDlgSetOSD m_osd;
    CButton m_overlayButton;
};
