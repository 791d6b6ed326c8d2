#include "player/library/dlg_add_bookmark.h"

#include <algorithm>

#include "platform/mfcwin/ddx.h"
#include "player/library/bookmarks.h"
#include "player/library/dialog_texts.h"
#include "player/playback/player_neighbours.h"

namespace {

constexpr int kPlayPage = 4;
constexpr int kBookMarkAddSilent = 14;
constexpr int kPictureSide = 128;


}  // namespace

CDlgAddBookmark::CDlgAddBookmark(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgAddBookmark::SetThumbnail(const BYTE* dib, long size)
{
    m_dib = dib;
    m_dibSize = size;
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
    if (HWND picture = ::GetDlgItem(m_hWnd, IDC_AB_PICTURE)) {
        RECT r;
        ::GetWindowRect(picture, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::MoveWindow(picture, r.left, r.top, kPictureSide, kPictureSide, TRUE);
    }
    ShowPicture();
    int silent = 0;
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
    HWND control = ::GetDlgItem(m_hWnd, IDC_AB_PICTURE);
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(m_dib);
    if (!control || !m_dib || m_dibSize <= static_cast<long>(sizeof(BITMAPINFOHEADER)) || header->biWidth <= 0 ||
        header->biHeight == 0)
        return;
    // The largest size of the picture's aspect ratio within the control, centred.
    const int w = header->biWidth;
    const int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const double scale = std::min(double(kPictureSide) / w, double(kPictureSide) / h);
    const int fw = std::max(1, int(w * scale)), fh = std::max(1, int(h * scale));
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kPictureSide, kPictureSide);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all = {0, 0, kPictureSide, kPictureSide};
    ::FillRect(memory, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetStretchBltMode(memory, HALFTONE);
    ::StretchDIBits(memory, (kPictureSide - fw) / 2, (kPictureSide - fh) / 2, fw, fh, 0, 0, w, h,
                    m_dib + sizeof(BITMAPINFOHEADER), reinterpret_cast<const BITMAPINFO*>(m_dib), DIB_RGB_COLORS,
                    SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    m_picture.DeleteObject();
    m_picture.Attach(bitmap);
    ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}
