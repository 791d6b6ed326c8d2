/*
 * Shows a bookmark's name, its time and a captured picture, and gives back the edited name. The
 * caller sets position, name and picture before opening; OnInitDialog turns them into control
 * contents, and OnOK copies the edited name back for GetName. An option can confirm the dialog
 * from within its own initialisation.
 */
#include "player/library/dlg_add_bookmark.h"

#include "platform/mfcwin/ddx.h"
#include "player/library/bookmarks.h"
#include "player/library/dialog_texts.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/page_index.h"

namespace {

using OvMMPlayer::Option::kPlayPage;
constexpr int kBookMarkAddSilent = 14;
constexpr int kPictureSide = 128;

}  // namespace

CDlgAddBookmark::CDlgAddBookmark(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgAddBookmark::SetThumbnail(const BYTE* dib, long size)
{
    m_dib = dib;
    m_dibSize = size;
    // Before the window exists the pointer is just kept; OnInitDialog shows it later.
    if (m_hWnd)
        ShowPicture();
}

void CDlgAddBookmark::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AB_NAME, m_name);
    DDX_Text(pDX, IDC_AB_POS, m_time);
}

BOOL CDlgAddBookmark::OnInitDialog()
{
    m_time = OvMMPlayer::FormatBookmarkTime(m_position).c_str();
    CDialog::OnInitDialog();
    OvMMPlayer::ApplyDialogTexts(m_hWnd, {{0, L"//option/play/bookmark"},
                                          {IDC_AB_DESC_LABEL, L"//option/play/bookmark/add/desc"},
                                          {IDC_AB_POS_LABEL, L"//option/play/bookmark/add/pos"},
                                          {IDC_AB_GROUP, L"//option/play/bookmark/add"}});
    UpdateData(FALSE);
    if (m_pictureStatic.SubclassDlgItem(IDC_AB_PICTURE, this)) {
        RECT r;
        m_pictureStatic.GetWindowRect(&r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // The rectangle was mapped from screen to dialog coordinates, which MoveWindow expects for
        // a child; only its top left corner is kept.
        m_pictureStatic.MoveWindow(r.left, r.top, kPictureSide, kPictureSide, TRUE);
    }
    ShowPicture();
    int silent = 0;
    // Has to come last: OnOK reads the name back from its control, which must be filled by then.
    if (OvMMPlayer::Player::ReadOptionNumber(kPlayPage, kBookMarkAddSilent, &silent) && silent)
        OnOK();
    return TRUE;
}

void CDlgAddBookmark::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CDialog::OnOK();
}

void CDlgAddBookmark::ShowPicture()
{
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(m_dib);
    // The size test comes before the header fields are read. A negative height is a valid top-down
    // DIB, so only zero is refused.
    if (!m_pictureStatic.GetSafeHwnd() || !m_dib || m_dibSize <= static_cast<long>(sizeof(BITMAPINFOHEADER)) ||
        header->biWidth <= 0 || header->biHeight == 0)
        return;
    m_pictureStatic.SetImage(header);
    m_pictureStatic.Invalidate();
}
