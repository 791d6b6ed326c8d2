/*
 * Shows the introduction page as plain text, centred in white on black. Create makes a child
 * dialog from a template in memory, and OnInitDialog fills it while it is being made.
 * SetElementHtml strips the HTML and stores the result as the window text, which Paint reads back,
 * so that text is all the two share. Mouse messages go on to the parent window.
 */
#include "player/app/os_logo_page.h"

#include <windowsx.h>

#include <cwchar>

#include "player/web/overlay/intro_html.h"

namespace {

// A borderless child without controls; the logo window sizes it.
struct alignas(DWORD) PageTemplate {
    DLGTEMPLATE dialog;
    // These words must follow the DLGTEMPLATE directly; zeros mean no menu, the standard dialog
    // class and no title.
    WORD menu, windowClass, title;
};
const PageTemplate kPageTemplate = {{WS_CHILD | DS_CONTROL, 0, 0, 0, 0, 0, 0}, 0, 0, 0};

// The markup characters' entities, as XmlEscape writes them.
constexpr struct {
    const wchar_t* name;
    wchar_t character;
} kEntities[] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}, {L"&amp;", L'&'}};

}  // namespace

bool COSLogoPage::Create(CWnd* parent)
{
    // OnInitDialog runs inside CreateIndirect, so the page already has its text when this returns
    // true.
    return parent && CreateIndirect(&kPageTemplate.dialog, parent) && m_hWnd;
}

BOOL COSLogoPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The page's first fill, as after its document loads.
    FillIntroHtml();
    // FALSE tells the dialog code not to set the focus to a control.
    return FALSE;
}

// Walks the HTML once, either copying text or skipping to the end of a tag.
std::wstring COSLogoPage::PlainText(const std::wstring& html)
{
    std::wstring text;
    bool inTag = false;
    for (size_t i = 0; i < html.size(); ++i) {
        const wchar_t c = html[i];
        if (c == L'<') {
            inTag = true;
            // The prefix covers "<br>", "<br/>" and "<br />" alike.
            if (html.compare(i, 3, L"<br") == 0)
                text += L"\r\n";
            continue;
        }
        if (inTag) {
            inTag = c != L'>';
            continue;
        }
        bool entity = false;
        if (c == L'&')
            for (const auto& known : kEntities)
                if (html.compare(i, wcslen(known.name), known.name) == 0) {
                    text += known.character;
                    // Moves to the entity's last character; the loop steps past it. In "&amp;lt;"
                    // the first five characters become "&" and "lt;" is copied, so nothing is
                    // turned back twice.
                    i += wcslen(known.name) - 1;
                    entity = true;
                    break;
                }
        // A "&" that starts no known entity is copied as it is.
        if (!entity)
            text += c;
    }
    return text;
}

void COSLogoPage::SetElementHtml(const wchar_t*, const std::wstring& html)
{
    // Before the window exists there is nowhere to put the text; OnInitDialog fills the page
    // again.
    if (!m_hWnd)
        return;
    SetWindowText(PlainText(html).c_str());
    InvalidateRect(nullptr, FALSE);
}

void COSLogoPage::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    CString text;
    GetWindowText(text);
    // A negative height asks for the character height without internal leading: 12 points at 96
    // dpi would give -16.
    const int height = -::MulDiv(OvMMPlayer::Web::kIntroFontPoints, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    // Centred both ways: measure the wrapped block, then draw it in the middle.
    RECT block = client;
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &block, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    // A block 100 high in a client area of 400 starts at 150. One taller than the area gives a
    // negative offset and starts at the top.
    const int offset = ((client.bottom - client.top) - (block.bottom - block.top)) / 2;
    RECT at{client.left, client.top + (offset > 0 ? offset : 0), client.right, client.bottom};
    ::DrawTextW(dc, text.GetString(), text.GetLength(), &at, DT_CENTER | DT_WORDBREAK);
    ::SelectObject(dc, old);
    // Only a font made here is deleted, and only after the old one is selected back.
    if (font)
        ::DeleteObject(font);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT COSLogoPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return TRUE;  // painted whole, no flicker
    case WM_PAINT: Paint(); return 0;
    default: break;
    }
    // No links in the text shell: clicks and drags act on the window below.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK)
        if (HWND parent = ::GetParent(m_hWnd)) {
            // The position is relative to this child, so it is mapped: (5, 5) in a child placed at
            // (20, 10) reaches the parent as (25, 15). The signed macros keep negative positions,
            // which occur during a captured drag.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::MapWindowPoints(m_hWnd, parent, &at, 1);
            ::PostMessageW(parent, message, wParam, MAKELPARAM(at.x, at.y));
            return 0;
        }
    return CDialog::WindowProc(message, wParam, lParam);
}
