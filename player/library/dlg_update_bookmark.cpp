/*
 * Shows one mark's name, time and thumbnail, and returns the edited name through GetName. The mark
 * is only read here: storing a new name is up to the caller, which compares it and renames after
 * DoModal returns IDOK.
 */
#include "player/library/dlg_update_bookmark.h"

#include "platform/mfcwin/ddx.h"
#include "player/library/bookmarks.h"
#include "player/library/dialog_texts.h"

CDlgUpdateBookmark::CDlgUpdateBookmark(OvMMPlayer::Mark* mark, CWnd* parent) : CDialog(IDD, parent), m_mark(mark) {}

void CDlgUpdateBookmark::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_UB_NAME, m_name);
    DDX_Text(pDX, IDC_UB_TIME, m_time);
}

void CDlgUpdateBookmark::ApplyTexts()
{
    OvMMPlayer::ApplyDialogTexts(m_hWnd, {{0, L"//option/play/bookmark/edit"},
                                          {IDC_UB_GROUP, L"//option/play/bookmark/edit/info"},
                                          {IDC_UB_NAME_LABEL, L"//common/name"},
                                          {IDC_UB_TIME_LABEL, L"//common/time"},
                                          {IDOK, L"//common/ok"},
                                          {IDCANCEL, L"//common/cancel"}});
}

BOOL CDlgUpdateBookmark::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyTexts();
    // Without a mark the dialog still opens, with name, time and picture empty.
    if (!m_mark)
        return TRUE;
    m_name = m_mark->name.c_str();
    m_time = OvMMPlayer::FormatBookmarkTime(m_mark->position).c_str();
    // STM_SETIMAGE does not hand the bitmap over, so it stays in a member that lives as long as
    // the dialog.
    if (OvMMPlayer::RenderBookmarkThumbnail(m_mark->thumbnail.get(), m_picture, L""))
        ::SendDlgItemMessageW(m_hWnd, IDC_UB_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                              reinterpret_cast<LPARAM>(m_picture.GetSafeHandle()));
    // The base call exchanged data before the members were set, so they must be sent to the
    // controls again.
    UpdateData(FALSE);
    return TRUE;
}
