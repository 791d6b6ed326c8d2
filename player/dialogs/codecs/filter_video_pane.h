#pragma once
// Tab 1 of the codec and filter window: the decoder of each video format,
// then the options of the built-in video transform filter and the decoding
// method of the built-in H.264 decoder.
#include "player/dialogs/codecs/filter_pane.h"

class CDlgFilterVideoCodecPane : public CDlgFilterPane {
public:
    static constexpr int kTransformGroup = 38428;
    static constexpr int kUseInternal = 38429;
    static constexpr int kUnuseButDxva = 38430;
    static constexpr int kFirstFormat = 38431;  // seven, MPEG1 .. WMV3
    static constexpr int kDecodeLabel = 38439;
    static constexpr int kDecodeMethod = 38440;

    explicit CDlgFilterVideoCodecPane(CWnd* parent);

    void LayoutControls() override;
    int GetChoiceId(int comboId) override { return comboId + 0x16B00; }
    int GetGroupBoxId() override;
    bool OnRowCreated(CComboBox* combo) override;
    void ResetToDefaults() override { ResetRowChoices(0x20000); }

    void RefreshTransformControls();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateTransformControls();
    void EnableCodecChecks(bool enable);
    void OnDecodeMethodChange();

    CButton m_transformGroup;
    CButton m_useInternal;
    CButton m_unuseButDxva;
    CButton m_formats[7];
    CStatic m_decodeLabel;
    CComboBox m_decodeMethod;
};
