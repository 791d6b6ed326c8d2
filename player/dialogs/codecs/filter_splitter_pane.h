#pragma once
// Tab 0 of the codec and filter window: which source or splitter opens each
// container, with separate rows for damaged AVI and ASF files. Our own
// sources are listed under readable captions.
#include "player/dialogs/codecs/filter_pane.h"

class CDlgFilterSplitterPane : public CDlgFilterPane {
public:
    explicit CDlgFilterSplitterPane(CWnd* parent);

    int GetChoiceId(int comboId) override { return comboId + 0x6E00; }
    bool AcceptEntry(int comboId, const std::wstring& key) override;
    bool HasEntryCaption(const FilterOverride* entry) override;
    std::wstring GetEntryCaption(const FilterOverride* entry) override;
    int GetGroupBoxId() override;
    bool OnRowCreated(CComboBox* combo) override { return FillRowCombo(combo); }
    void ResetToDefaults() override;

    bool HasWindowsMediaSource() const { return m_windowsMediaSource; }

protected:
    BOOL OnInitDialog() override;

private:
    // Probed once, when the pane object is made.
    bool m_windowsMediaSource = false;
};
