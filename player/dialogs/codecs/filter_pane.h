#pragma once
// The base of every pane of the codec and filter window: rows of label,
// filter combo and "?" button over one kind of stored choice, the pane's
// group box, and the reset and pool buttons made at run time. The panes
// write straight into the filter configuration store; there is no OK step.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfcwin/afxwin.h"

struct FilterOverride;
class FilterConf;

// One row as a pane's table gives it.
struct FilterRowSpec {
    const wchar_t* label;
    int comboId;
    int buttonId;
    int labelId;
    int codecId;  // FilterCodecId
};

class CDlgFilterPane : public CDialog {
public:
    static constexpr int kPoolButtonId = 39680;
    static constexpr int kResetButtonId = 39681;

    CDlgFilterPane(UINT templateId, CWnd* parent);
    ~CDlgFilterPane() override;

    virtual void SetGroupTitle(const wchar_t* text);
    virtual void LayoutControls();
    // True when the row was made; a failed row leaves nothing behind.
    virtual bool AddFilterRow(const wchar_t* label, int comboId, int buttonId, int labelId);
    virtual int GetChoiceId(int comboId);
    virtual void FillFilterCombo(int comboId, int codecId);
    virtual bool AcceptEntry(int comboId, const std::wstring& key);
    virtual bool HasEntryCaption(const FilterOverride* entry);
    virtual std::wstring GetEntryCaption(const FilterOverride* entry);
    virtual int GetGroupBoxId() = 0;
    // A pane with rows overrides it; the base refuses every row.
    virtual bool OnRowCreated(CComboBox* combo);
    // May move the rectangle's bottom up to below the last row.
    virtual void LayoutRows(CRect& area);
    virtual void ResetToDefaults() {}

    // The label, combo and button rectangles inside a row.
    static void ComputeRowRects(const CRect& row, CRect& label, CRect& combo, CRect& button);

    // Null until the pane's window made them; a pane may destroy one.
    CButton* GetPoolButton() { return m_poolButton.GetSafeHwnd() ? &m_poolButton : nullptr; }
    CButton* GetResetButton() { return m_resetButton.GetSafeHwnd() ? &m_resetButton : nullptr; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CStatic* GetRowLabel(int index);
    CComboBox* GetRowCombo(int index);
    CButton* GetRowDetails(int index);
    // The display name of the store entry a combo item stands for.
    const std::wstring* GetItemKey(int comboId, int item) const;

    // Modal windows the pane opens; tests answer them.
    std::function<INT_PTR(CDialog&)> runModal;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    virtual void OnPoolButton();
    virtual void OnResetButton() { ResetToDefaults(); }
    // PoolChangedMessage; a row pane refills its combos when the mask holds its kind.
    virtual LRESULT OnPoolChanged(WPARAM kindMask);

    // A row pane names its kind (1 video, 2 audio, 4 source/splitter) and
    // its rows; the base then adds, fills, stores and refills them.
    void UseRows(int kind, const FilterRowSpec* rows, int count);
    void AddTableRows();
    // Fills the combo of a table row; false for a combo that is no row's.
    bool FillRowCombo(CComboBox* combo);
    const FilterRowSpec* FindRowByCombo(int comboId) const;
    FilterConf* RowConf() const;
    // Every choice of the rows' kind back to its default, then the notice
    // that refills the panes.
    void ResetRowChoices(int allChoiceIds);
    // Width of a text in the control's font, or the fallback without a device context.
    static int MeasureText(CWnd* control, const wchar_t* text, int fallback);
    // Gives a control made at run time the dialog's font.
    void UseDialogFont(CWnd& control);

private:
    struct FilterRow;
    void OnRowSelChange(int comboId);
    void OnRowDetails(int buttonId);
    const std::wstring* SelectedKey(int comboId) const;

    std::vector<std::unique_ptr<FilterRow>> m_rows;
    std::map<int, std::vector<std::wstring>> m_rowKeys;  // per combo, by item data
    CButton m_poolButton;
    CButton m_resetButton;
    int m_rowKind = 0;
    const FilterRowSpec* m_rowTable = nullptr;
    int m_rowTableCount = 0;
};
