/*
 * Shows the program's skinned message boxes, sized to their text. ShowConfirmBox stores caption
 * and message before DoModal, because OnInitDialog copies them into the controls and Layout
 * measures the message to size the window and place the frame pieces, icon, text and buttons.
 * OnDrawItem then paints the close button from bitmaps that the box owns until it is destroyed.
 * The warning box shares the skin section but keeps its template's layout.
 */
#include "player/dialogs/settings/confirm_box.h"

#include <algorithm>

#include "player/dialogs/settings/settings_dialogs_res.h"

namespace {

// Pixels of this colour in the close button's bitmaps are left out when it is drawn.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
// How the message static draws: a left-aligned static without prefixes.
constexpr UINT kMessageFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

// The caller owns the bitmap and has to delete it; null means that it could not be loaded.
HBITMAP LoadPiece(int id)
{
    return static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
}

// A missing bitmap counts as 0 by 0, so callers need no check of their own.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgConfirmBox, OvMMPlayer::CfgSkinDlg)
    ON_BN_CLICKED(IDC_BOX_CLOSE, OnCloseButton)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgConfirmBox::CDlgConfirmBox(int kind, CWnd* owner)
    : CfgSkinDlg(L"confirmbox", IDD_CONFIRM_BOX, owner), m_kind(kind)
{}

CDlgConfirmBox::~CDlgConfirmBox()
{
    // STM_SETIMAGE does not pass ownership to the title static, so its picture is deleted here
    // with the others, and pieces that failed to load are skipped.
    for (HBITMAP bitmap : {m_title, m_close[0], m_close[1], m_close[2]})
        if (bitmap)
            ::DeleteObject(bitmap);
}

BOOL CDlgConfirmBox::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    m_close[0] = LoadPiece(IDB_BOX_CLOSE);
    m_close[1] = LoadPiece(IDB_BOX_CLOSE_HOVER);
    m_close[2] = LoadPiece(IDB_BOX_CLOSE_DOWN);
    m_title = LoadPiece(IDB_BOX_TITLE);
    // The title bar is the caption static over its stretched picture.
    m_titleBar.SubclassDlgItem(IDC_BOX_TITLE, this);
    m_titleBar.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_title));
    m_titleBar.m_strCaption = m_caption.c_str();
    SetWindowText(m_caption.c_str());
    SetDlgItemText(IDC_BOX_MESSAGE, m_message.c_str());
    // Without the program's icon the box shows the system's information icon.
    if (HWND icon = ::GetDlgItem(m_hWnd, IDC_BOX_ICON); icon && !::SendMessageW(icon, STM_GETICON, 0, 0))
        ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_INFORMATION)), 0);
    // Comes last, since it measures the message in the dialog's font and reads the sizes of the
    // icon and the buttons.
    Layout();
    return TRUE;
}

void CDlgConfirmBox::Place(int id, int x, int y, int cx, int cy)
{
    // A control that the template lacks is skipped, and a negative size from a small window
    // becomes 0.
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::SetWindowPos(control, nullptr, x, y, std::max(cx, 0), std::max(cy, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgConfirmBox::Layout()
{
    // The message's size, measured in the dialog's font inside the screen.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    // DT_CALCRECT wraps lines at this rectangle's width and then shrinks or extends it to the
    // text, so the screen's width is the longest line allowed.
    RECT text = {0, 0, screenWidth, ::GetSystemMetrics(SM_CYSCREEN)};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    if (!m_message.empty())
        ::DrawTextW(dc, m_message.c_str(), -1, &text, kMessageFormat | DT_CALCRECT);
    else
        text.right = text.bottom = 0;
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    const int w = text.right - text.left;
    const int h = text.bottom - text.top;

    RECT ok;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &ok);
    const int bw = ok.right - ok.left;
    const int bh = ok.bottom - ok.top;
    RECT icon;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_BOX_ICON), &icon);
    const int iconWidth = std::max<int>(icon.right - icon.left, 32);
    const int iconLeft = 12 + 10;
    const int messageLeft = iconLeft + iconWidth + 10;

    // w + 87 by h + 96 is too small for the layout below when the icon is
    // wider than 32 pixels or the buttons taller than 8: the box grows until
    // the message static holds the whole text.
    RECT window;
    RECT client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // SetWindowPos takes the outer size while the layout counts client pixels, so the border is
    // measured and added.
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    const int fitWidth = messageLeft + w + 10 + 13 + frameWidth;
    const int fitHeight = 29 + 10 + h + 10 + 18 + bh + 13 + 8 + frameHeight;
    // For a 32-pixel icon messageLeft is 64, so a text 300 wide needs 64 + 300 + 23 = 387 plus the
    // frame. The screen caps the width, but never below 200.
    const int width = std::min(std::max({w + 87, fitWidth, 200}), std::max(screenWidth, 200));
    // For a text 40 high and buttons 23 high, fitHeight is 151 plus the frame, more than 40 + 96 =
    // 136, so the larger one is used.
    const int height = std::max({h + 96, fitHeight, 140});
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Read again because the resize changed it; the placing below counts from the new right and
    // bottom edges.
    GetClientRect(&client);
    const int cw = client.right;
    const int ch = client.bottom;
    Place(IDC_BOX_CLOSE, cw - 20, 6, 13, 13);
    Place(IDC_BOX_TITLE_LEFT, 0, 0, 7, 27);
    Place(IDC_BOX_TITLE_RIGHT, cw - 8, 0, 8, 27);
    Place(IDC_BOX_TITLE, 7, 0, cw - 15, 27);
    Place(IDC_BOX_LEFT, 0, 27, 7, ch - 35);
    Place(IDC_BOX_RIGHT, cw - 8, 27, 8, ch - 35);
    Place(IDC_BOX_BOTTOM_LEFT, 0, ch - 8, 8, 8);
    Place(IDC_BOX_BOTTOM_RIGHT, cw - 8, ch - 8, 8, 8);
    Place(IDC_BOX_BOTTOM, 7, ch - 8, cw - 8, 8);

    // Works upwards from the bottom edge. With a client height of 151 and buttons of 23 the
    // buttons start at 107 and the group ends at 89, which leaves 89 - 10 - 39 = 40 for the
    // message, just the height measured.
    const int buttonTop = ch - 8 - 13 - bh;
    const int groupBottom = buttonTop - 18;
    Place(IDC_BOX_GROUP, 12, 29, cw - 13 - 12, groupBottom - 29);
    Place(IDC_BOX_ICON, iconLeft, 29 + 13, iconWidth, std::max<int>(icon.bottom - icon.top, 32));
    Place(IDC_BOX_MESSAGE, messageLeft, 29 + 10, cw - 13 - 10 - messageLeft, groupBottom - 10 - (29 + 10));

    const int centre = cw / 2;
    // Kinds 0 and 1 have a single centred OK button; other kinds show OK and Cancel with 10 pixels
    // between them.
    if (m_kind == 0 || m_kind == 1) {
        Place(IDOK, centre - bw / 2, buttonTop, bw, bh);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    } else {
        Place(IDOK, centre - 5 - bw, buttonTop, bw, bh);
        Place(IDCANCEL, centre + 5, buttonTop, bw, bh);
    }
}

void CDlgConfirmBox::OnCloseButton()
{
    EndDialog(IDCANCEL);
}

void CDlgConfirmBox::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    const RECT& r = item->rcItem;
    HDC memory = ::CreateCompatibleDC(item->hDC);
    if (id == IDC_BOX_CLOSE) {
        // Index 2 is the pressed picture and 0 the normal one. TransparentBlt stretches it to the
        // button's rectangle.
        HBITMAP bitmap = m_close[(item->itemState & ODS_SELECTED) ? 2 : 0];
        const SIZE size = BitmapSize(bitmap);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::TransparentBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, size.cx, size.cy,
                         kTransparent);
        ::SelectObject(memory, old);
    }
    ::DeleteDC(memory);
}

CDlgWarnBox::CDlgWarnBox(CWnd* owner) : CfgSkinDlg(L"confirmbox", IDD_WARN_BOX, owner) {}

BOOL CDlgWarnBox::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    SetDlgItemText(IDC_BOX_WARN_CAPTION, m_caption.c_str());
    SetDlgItemText(IDC_BOX_WARN_MESSAGE, m_message.c_str());
    ApplySkin(nullptr);
    return TRUE;
}

int ShowConfirmBox(int kind, const wchar_t* caption, const wchar_t* message)
{
    CDlgConfirmBox box(kind);
    box.SetCaption(caption);
    box.SetMessage(message);
    // Closing by the corner button, or a dialog that fails to open, counts as IDCANCEL, even for
    // the kinds with only an OK button.
    return box.DoModal() == IDOK ? IDOK : IDCANCEL;
}
