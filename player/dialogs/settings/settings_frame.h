#pragma once
// The options window: seven page buttons over the page dialogs of the
// top-level option pages, made on first use at the placeholder, with the
// restore menu, Close, settings file export and import and the set-up wizard.
// It is the handler of the option tree's root page.
#include <memory>

#include "platform/mfcwin/afxwin.h"
#include "player/ui/skin/cfg_skin_dlg.h"
#include "player/settings/page_handler.h"

class CPlayView;
namespace OvMMPlayer::Option {
class Director;
}

class CDlgSettingFrame : public OvMMPlayer::CfgSkinDlg, public OvMMPlayer::Option::PageHandler {
public:
    static constexpr int kTreeItemCount = 7;
    // Restore commands of the "To default" menu.
    static constexpr int kRestorePage = 0x4101;
    static constexpr int kRestoreAll = 0x4102;

    explicit CDlgSettingFrame(CPlayView* view = nullptr);
    ~CDlgSettingFrame() override;

    // Tree item 0..6 to page 0, 4, 12, 14, 16, 19, 20; 21 for any other item.
    static int PageTypeOfTreeItem(int item);
    // Handler of the dialog of top-level page 0, 4, 12, 14, 16, 19 or 20.
    virtual OvMMPlayer::Option::PageHandler* GetPageHandler(int pageIndex);
    int GetCurrentTreeItem() const { return m_currentTreeItem; }

    // Creates the window hidden, owned by the parent.
    BOOL Create(CWnd* parent);
    bool EnsurePageWindow(int item);
    CDialog* GetPageDialog(int item);
    // 0 when the page window cannot be made.
    int SelectPage(int item);
    void SelectRelativePage(int delta);
    void ShowCurrentPage();
    void ApplyTexts();
    bool SetSkin(const wchar_t* skinPath);
    bool ApplySkin(const wchar_t* skinPath) override;

    // Whole-tree settings file of the Director whose root page this window serves.
    bool ImportSettings(const wchar_t* path);
    bool ExportSettings(const wchar_t* path);
    // What the restore menu's commands do.
    void RunRestoreCommand(int command);

    // The root page's handler.
    void OnTextsApplied() override;
    CWnd* AsWnd() override { return this; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;
    void OnOK() override {}

    afx_msg void OnPageButton(UINT id);
    afx_msg void OnToDefault();
    afx_msg void OnClose();
    afx_msg void OnExport();
    afx_msg void OnImport();
    afx_msg void OnRunWizard();
    DECLARE_MESSAGE_MAP()

    int m_currentTreeItem = 0;

private:
    struct PageSlot;
    void SetButtonCheck(int item, bool checked);
    OvMMPlayer::Option::Director* GetDirector() const;

    CPlayView* m_view;
    std::unique_ptr<PageSlot[]> m_slots;
};
