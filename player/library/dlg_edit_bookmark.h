// The bookmark manager: every media file that has bookmarks, and the
// bookmarks of the chosen one, to add, rename, remove and play.
#pragma once

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"
#include "platform/mfcwin/stdctrl.h"
#include "player/library/library_dialogs_res.h"

namespace OvMMPlayer {
class PlayerHandler;
class BookmarkFile;
}  // namespace OvMMPlayer

class CDlgEditBookmark : public CDialog {
public:
    enum { IDD = IDD_EDIT_BOOKMARK };
    explicit CDlgEditBookmark(OvMMPlayer::PlayerHandler* handler, CWnd* parent = nullptr);

    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
    CComboBox& Files() { return m_files; }
    CListCtrl& List() { return m_list; }

    // Shows the edit dialog for a mark; true with the new name on OK. Tests
    // put their own.
    using RenameAsker = bool (*)(CDlgEditBookmark* owner, void* mark, CString& name);
    static void SetRenameAsker(RenameAsker asker);

    void SelectFile(int index);
    void FillList();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnFileChanged();
    afx_msg void OnClose();
    afx_msg void OnDelete();
    afx_msg void OnEdit();
    afx_msg void OnAdd();
    afx_msg void OnListDblClk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTexts();
    void InitList();
    OvMMPlayer::BookmarkFile* SelectedFile() const;
    int SelectedRow() const;

    OvMMPlayer::PlayerHandler* m_handler;
    CComboBox m_files;
    CListCtrl m_list;
};
