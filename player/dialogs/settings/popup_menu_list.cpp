#include "player/dialogs/settings/popup_menu_list.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/dshow/dvd_menu.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "player/dialogs/settings/menu_cust_res.h"
#include "player/graph/filter_director.h"
#include "player/ui/menus/menu_descriptor.h"
#include "player/ui/menus/menu_item_make.h"

using OvMMPlayer::MenuItemDesc;
using OvMMPlayer::MenuItemKind;

namespace {

constexpr int kMainMenu = OvMMPlayer::MenuId::kMain;
constexpr int kDvdMenu = OvMMPlayer::MenuId::kDvd;
constexpr int kSeparatorHeight = 4;
constexpr int kArrowColumn = 3;
constexpr int kOutside = 4;
// The commands that end the session after the playlist get no keys here.
constexpr int kShutDownAfterList = 0x2004;
constexpr int kCloseAfterList = 0x2006;
constexpr COLORREF kNoKeyColour = RGB(0xA0, 0xA0, 0xA0);

bool IsSeparatorKind(MenuItemKind kind)
{
    return kind == MenuItemKind::Separator || kind == MenuItemKind::PositionedSeparator;
}

MenuItemDesc NavigationRow(int id)
{
    return {static_cast<MenuItemKind>(CDlgPopupMenu::kNavigationKind), id, nullptr, -1, -1, 0};
}

const wchar_t* NavigationText(int id)
{
    switch (id) {
    case CDlgPopupMenu::kJumpDvd: return L"//option/general/shortcut/jump_dvd_menu";
    case CDlgPopupMenu::kJumpMain: return L"//option/general/shortcut/jump_main_menu";
    default: return L"//option/general/shortcut/jump_back";
    }
}

void FillRect(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

}  // namespace

CDlgPopupMenu::CDlgPopupMenu(OvMMPlayer::Option::Director* director)
    : CDialog(IDD_POPUP_MENU, nullptr), m_generator(director)
{}

CDlgPopupMenu::~CDlgPopupMenu() = default;

BOOL CDlgPopupMenu::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The DVD menus list the disc's titles and streams of the graph now.
    CComPtr<IDvdInfo2> info;
    if (CComPtr<IBaseFilter> source = Singleton<FilterDirector>::Instance()->GetSourceFilter())
        source->QueryInterface(IID_IDvdInfo2, reinterpret_cast<void**>(&info));
    Singleton<DvdMenuInfo>::Instance()->Update(info);
    m_shortcutEditor.Create(IDD_POPUP_SHORTCUT, this);
    ShowMenu(kMainMenu);
    return TRUE;
}

bool CDlgPopupMenu::LoadMenu(int menu)
{
    const MenuItemDesc* items = m_generator.GetDescriptor()->GetItems(menu);
    while (items && items->kind == MenuItemKind::Separator)
        ++items;
    if (!items || items->kind == MenuItemKind::End)
        return false;
    std::vector<MenuItemDesc> rows;
    rows.push_back(NavigationRow(menu == kMainMenu ? kJumpDvd : menu == kDvdMenu ? kJumpMain : kBack));
    rows.push_back(OvMMPlayer::MenuSeparator());
    for (; items->kind != MenuItemKind::End; ++items)
        rows.push_back(*items);
    rows.push_back(*items);

    std::vector<std::wstring> captions(rows.size()), shortcuts(rows.size());
    captions[0] = GetUiText(NavigationText(rows[0].id)).GetString();
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    int shortcutWidth = client.right / 5;
    for (size_t i = 2; i + 1 < rows.size(); ++i) {
        const int kind = static_cast<int>(rows[i].kind);
        if (kind < 1 || kind > 6)
            continue;
        captions[i] = m_generator.GetItemCaption(rows[i]);
        if (!m_generator.GetShortcutText(rows[i].id, shortcuts[i]))
            shortcuts[i] = L"NONE";
        SIZE size{};
        ::GetTextExtentPoint32W(dc, shortcuts[i].c_str(), static_cast<int>(shortcuts[i].size()), &size);
        shortcutWidth = std::max<int>(shortcutWidth, size.cx);
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);

    m_rows = std::move(rows);
    m_captions = std::move(captions);
    m_shortcuts = std::move(shortcuts);
    m_shortcutWidth = shortcutWidth;
    m_rowCount = static_cast<int>(m_rows.size()) - 1;
    Layout();
    return true;
}

void CDlgPopupMenu::Layout()
{
    LOGFONTW font{};
    if (HFONT handle = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        ::GetObjectW(handle, sizeof(font), &font);
    const int height = std::abs(static_cast<int>(font.lfHeight));
    m_lineHeight = height > 0 ? (height + 1) / 2 * 2 : 16;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    m_rects.assign(m_rows.size(), RECT{});
    int top = 0;
    m_visibleRows = 0;
    for (int row = 0; row < m_rowCount; ++row) {
        const int height = IsSeparatorKind(m_rows[row].kind) ? kSeparatorHeight : m_lineHeight + 10;
        m_rects[row] = {client.left, top, client.right, top + height};
        if (top < client.bottom)
            ++m_visibleRows;
        top += height;
    }
    m_totalHeight = top;
}

RECT CDlgPopupMenu::GetRowRect(int row) const
{
    RECT rect = m_rects[row];
    ::OffsetRect(&rect, 0, -GetScrollPixels());
    return rect;
}

bool CDlgPopupMenu::ShowMenu(int menu)
{
    if (!LoadMenu(menu))
        return false;
    m_currentMenu = menu;
    m_scrollPosition = 0;
    m_scrollLines = 0;
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    m_hot = RowAt(cursor);
    m_hotColumn = ColumnAt(m_hot, cursor);
    m_selected = -1;
    m_pressed = -1;
    UpdateScrollBar();
    Invalidate(FALSE);
    Notify(0, menu);
    return true;
}

void CDlgPopupMenu::GoBack()
{
    if (m_backStack.empty())
        return;
    const int menu = m_backStack.back();
    m_backStack.pop_back();
    ShowMenu(menu);
}

int CDlgPopupMenu::GetSelectedCommand() const
{
    return m_selected >= 0 && m_selected < m_rowCount ? m_rows[m_selected].id : -1;
}

void CDlgPopupMenu::Notify(int command, int menu)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(kChosen, static_cast<WPARAM>(command), menu);
}

void CDlgPopupMenu::UpdateScrollBar()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    SCROLLINFO info{sizeof(info)};
    if (m_totalHeight <= client.bottom - client.top) {
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
        ::EnableScrollBar(m_hWnd, SB_VERT, ESB_DISABLE_BOTH);
        return;
    }
    ::EnableScrollBar(m_hWnd, SB_VERT, ESB_ENABLE_BOTH);
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    info.nMax = m_totalHeight - client.top;
    info.nPage = static_cast<UINT>(client.bottom - client.top);
    info.nPos = m_scrollPosition;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CDlgPopupMenu::ScrollTo(int position)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int last = std::max(0, m_totalHeight - static_cast<int>(client.top) - static_cast<int>(client.bottom - client.top) + 1);
    m_scrollPosition = std::clamp(position, 0, last);
    m_scrollLines = static_cast<int>(std::lround(static_cast<double>(m_scrollPosition) / m_lineHeight));
    ::SetScrollPos(m_hWnd, SB_VERT, m_scrollPosition, TRUE);
    Invalidate(FALSE);
}

void CDlgPopupMenu::OnScroll(int code)
{
    SCROLLINFO info{sizeof(info), SIF_ALL};
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    int position = m_scrollPosition;
    switch (code) {
    case SB_LINEUP: position -= 2 * m_lineHeight; break;
    case SB_LINEDOWN: position += 2 * m_lineHeight; break;
    case SB_PAGEUP: position -= 4 * m_lineHeight; break;
    case SB_PAGEDOWN: position += 4 * m_lineHeight; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    default: return;
    }
    ScrollTo(position);
}

int CDlgPopupMenu::RowAt(POINT point) const
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, point))
        return -1;
    for (int row = 0; row < m_rowCount; ++row) {
        const RECT rect = GetRowRect(row);
        if (::PtInRect(&rect, point))
            return row;
    }
    return -1;
}

int CDlgPopupMenu::ColumnAt(int row, POINT point) const
{
    if (row < 0 || row >= m_rowCount)
        return kOutside;
    const RECT rect = GetRowRect(row);
    if (point.y < rect.top || point.y >= rect.bottom)
        return kOutside;
    const int left = rect.left, right = rect.right, x = point.x;
    if (x >= left + 1 && x <= left + 10)
        return 0;
    if (x >= left + 11 && x <= right - 23 - m_shortcutWidth - 1)
        return 1;
    if (x >= right - 23 - m_shortcutWidth && x <= right - 23)
        return 2;
    if (x >= right - 22 && x <= right - 5)
        return kArrowColumn;
    return kOutside;
}

bool CDlgPopupMenu::IsItem(int row) const
{
    return row >= 0 && row < m_rowCount && !IsSeparatorKind(m_rows[row].kind);
}

bool CDlgPopupMenu::IsSubmenu(int row) const
{
    return IsItem(row) &&
           (m_rows[row].kind == MenuItemKind::Submenu || m_rows[row].kind == MenuItemKind::BuiltSubmenu);
}

void CDlgPopupMenu::EnterSubmenu(int row)
{
    const int previous = m_currentMenu;
    if (ShowMenu(m_rows[row].id))
        m_backStack.push_back(previous);
}

void CDlgPopupMenu::Navigate(int id)
{
    // Jumps between the two top menus leave the way back as it is.
    if (id == kJumpDvd)
        ShowMenu(kDvdMenu);
    else if (id == kJumpMain)
        ShowMenu(kMainMenu);
    else
        GoBack();
}

void CDlgPopupMenu::OnMouseMove(POINT point)
{
    if (m_shortcutEditor.GetSafeHwnd() && m_shortcutEditor.IsWindowVisible())
        return;
    ::SetFocus(m_hWnd);
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    const int hot = RowAt(point);
    if (hot != m_hot) {
        const bool repaint = IsItem(hot) || IsItem(m_hot);
        m_hot = hot;
        if (repaint)
            Invalidate(FALSE);
    }
    const int column = (::GetKeyState(VK_LBUTTON) & 0x8000) && m_hotColumn == kArrowColumn ? kOutside
                                                                                             : ColumnAt(hot, point);
    if (column != m_hotColumn) {
        const bool repaint = column == kArrowColumn || m_hotColumn == kArrowColumn;
        m_hotColumn = column;
        if (repaint)
            Invalidate(FALSE);
    }
}

void CDlgPopupMenu::OnLeftUp(POINT point)
{
    const int row = RowAt(point);
    const int pressed = m_pressed;
    m_pressed = -1;
    if (row < 0 || row != pressed || !IsItem(row)) {
        Invalidate(FALSE);
        return;
    }
    m_hot = row;
    if (row == m_selected && IsSubmenu(row)) {
        EnterSubmenu(row);
        return;
    }
    const int id = m_rows[row].id;
    if (id == kShutDownAfterList || id == kCloseAfterList) {
        m_selected = -1;
        Notify(0, 0);
    } else {
        // A submenu's id is the command that pops it up, so it takes keys too.
        m_selected = row;
        Notify(static_cast<int>(m_rows[row].kind) == kNavigationKind ? 0 : id, 0);
    }
    Invalidate(FALSE);
    const int column = ColumnAt(m_selected, point);
    if (m_selected < 0 || column == kOutside)
        return;
    if (column == kArrowColumn && IsSubmenu(m_selected))
        EnterSubmenu(m_selected);
    else if (column != kArrowColumn && static_cast<int>(m_rows[m_selected].kind) == kNavigationKind)
        Navigate(m_rows[m_selected].id);
}

LRESULT CDlgPopupMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(m_hWnd, &paint);
        Paint(dc, paint.rcPaint);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: OnMouseMove(point); return 0;
    case WM_MOUSELEAVE:
        m_tracking = false;
        m_hot = -1;
        m_hotColumn = kOutside;
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        m_pressed = RowAt(point);
        Invalidate(FALSE);
        return 0;
    case WM_LBUTTONUP: OnLeftUp(point); return 0;
    case WM_LBUTTONDBLCLK:
        if (RowAt(point) == m_selected && IsSubmenu(m_selected))
            EnterSubmenu(m_selected);
        return 0;
    case WM_MOUSEWHEEL: {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        if (m_totalHeight <= client.bottom - client.top)
            return 0;
        UINT lines = 3;
        ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        ScrollTo(m_scrollPosition - delta / WHEEL_DELTA * static_cast<int>(lines) * m_lineHeight);
        return 0;
    }
    case WM_VSCROLL: OnScroll(LOWORD(wParam)); return 0;
    case WM_SIZE:
        if (!m_rows.empty())
            LoadMenu(m_currentMenu);
        m_scrollPosition = m_scrollLines = 0;
        UpdateScrollBar();
        break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_KEYDOWN, wParam, lParam);
            return 0;
        }
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgPopupMenu::Paint(HDC target, const RECT& area)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);
    FillRect(dc, client, ::GetSysColor(COLOR_MENU));
    for (int row = 0; row < m_rowCount; ++row) {
        RECT rect = GetRowRect(row);
        if (rect.bottom <= client.top)
            continue;
        if (IsSeparatorKind(m_rows[row].kind)) {
            const int y = (rect.top + rect.bottom) / 2;
            Line(dc, rect.left + 1, y, rect.right - 1, y, ::GetSysColor(COLOR_MENUBAR));
        } else {
            PaintRow(dc, row, rect);
        }
        if (rect.bottom > client.bottom)
            break;
    }
    ::BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left, area.top,
             SRCCOPY);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

void CDlgPopupMenu::PaintRow(HDC dc, int row, RECT rect)
{
    ::InflateRect(&rect, -1, -1);
    const bool navigation = static_cast<int>(m_rows[row].kind) == kNavigationKind;
    const bool marked = row == m_selected || row == m_hot;
    if (row == m_selected)
        FillRect(dc, rect, ::GetSysColor(COLOR_MENUHILIGHT));
    else if (row == m_hot)
        FillRect(dc, rect, ::GetSysColor(COLOR_INACTIVECAPTION));
    ::SetTextColor(dc, ::GetSysColor(navigation && !marked ? COLOR_HIGHLIGHT : marked ? COLOR_MENU : COLOR_MENUTEXT));
    RECT caption{rect.left + 11, rect.top, rect.right - 23 - m_shortcutWidth - 1, rect.bottom};
    ::DrawTextW(dc, m_captions[row].c_str(), -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (!m_shortcuts[row].empty()) {
        RECT keys{rect.right - 23 - m_shortcutWidth, rect.top, rect.right - 23, rect.bottom};
        ::SetTextColor(dc, m_shortcuts[row] == L"NONE" ? kNoKeyColour : RGB(0, 0, 0));
        ::DrawTextW(dc, m_shortcuts[row].c_str(), -1, &keys, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (!IsSubmenu(row))
        return;
    RECT arrow{rect.right - 22, rect.top, rect.right - 5, rect.bottom};
    const int x = (arrow.left + arrow.right) / 2, y = (arrow.top + arrow.bottom) / 2;
    const POINT triangle[3] = {{x - 1, y - 4}, {x + 3, y}, {x - 1, y + 4}};
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldBrush = ::SelectObject(dc, black);
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Polygon(dc, triangle, 3);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    if (row != m_hot || m_hotColumn != kArrowColumn)
        return;
    const bool down = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    const COLORREF light = down ? RGB(0x60, 0x60, 0x60) : RGB(0xDE, 0xDE, 0xDE);
    const COLORREF dark = down ? RGB(0xDE, 0xDE, 0xDE) : RGB(0x60, 0x60, 0x60);
    Line(dc, arrow.left, arrow.bottom - 1, arrow.left, arrow.top, light);
    Line(dc, arrow.left, arrow.top, arrow.right - 1, arrow.top, light);
    Line(dc, arrow.right - 1, arrow.top, arrow.right - 1, arrow.bottom - 1, dark);
    Line(dc, arrow.right - 1, arrow.bottom - 1, arrow.left, arrow.bottom - 1, dark);
}
