// The filter and codec pool: the pooled filters with their enabled check
// boxes, which codecs each may decode, and the ways to fill, verify and empty
// the pool. Every change goes to the store at once and is announced to its
// listeners; Close also writes the check boxes back.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"
#include "platform/mfcwin/stdctrl.h"

#include <functional>
#include <memory>
#include <vector>

class FilterCodecPool;
struct FilterOverride;

class CDlgFCPool : public CDialog {
public:
    explicit CDlgFCPool(CWnd* parent = nullptr);
    ~CDlgFCPool() override;

    // One codec: its check box and the "+" button that searches the system
    // for filters of it.
    struct CodecRow {
        int kind = 0;  // 1 video, 2 audio, 4 source/splitter
        int codecId = 0;
        std::unique_ptr<CButton> check;
        std::unique_ptr<CButton> plus;
    };

    // The file dialog and the system filter picker run through here; tests
    // answer them.
    std::function<INT_PTR(CDialog&)> runModal;

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    CListCtrl& PoolList() { return m_list; }
    const std::vector<CodecRow>& Rows(int kind) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void CreateCodecRows();
    void LayoutCodecRows();
    void FreeCodecRows();
    void RefreshList();
    // After the pool gained or lost entries: the list again, and everyone told.
    void ListChanged(const FilterCodecPool& pool);
    void ShowEntryCodecs(const FilterOverride* entry);
    void UncheckCodecs();
    void EnableCodecs(bool enable);
    FilterOverride* EntryOfRow(int row) const;
    FilterOverride* SingleSelectedEntry() const;
    std::vector<CodecRow>* RowsOfKind(int kind);

    void OnItemChanged(const NMLISTVIEW* change);
    void OnCodecCheck(const CodecRow& row);
    void OnSearchCodec(const CodecRow& row);
    void OnSearch();
    void OnAddSystemFilter();
    void OnAddFileFilter();
    void OnProperties();
    void OnResetTypes();
    void OnVerify();
    void OnRemove();
    void OnRemoveAll();

    CListCtrl m_list;
    std::vector<CodecRow> m_video, m_audio, m_source;
};
