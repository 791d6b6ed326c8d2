/*
 * Fills the video area with a centred logo, a black page, a loading text or an introduction child
 * page, chosen by the mode. Painting happens in background erasure, where OnEraseBkgnd draws the
 * page and then the OSD message over it, so a mode change only has to invalidate the window.
 * Layout fits the child page and the OSD scale to the client area after a resize and after either
 * of them is created. The OSD slot belongs to a shared host and is touched under its lock.
 */
#include "player/app/logo_window.h"

#include "framework/language/language_document.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/widgets/widget_draw.h"
#include "player/video/osd_host.h"
#include "player/video/window_osd.h"

namespace {

OverlayIntroFactory g_introFactory = nullptr;

// The position is the index in m_bitmaps. Painting uses the first; the second is handed out by
// GetLogoBitmap.
constexpr const wchar_t* kLogoNames[2] = {L"logo.bmp", L"logo_os.bmp"};

// The icon-title font, else the stock default; selected for the object's life.
class TitleFont {
public:
    explicit TitleFont(HDC dc) : m_dc(dc), m_font(CreateIconTitleFont())
    {
        m_old = ::SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : ::GetStockObject(DEVICE_DEFAULT_FONT));
    }
    // The old object goes back first, since a font must not be deleted while it is selected. A
    // stock font leaves m_font null and is not deleted.
    ~TitleFont()
    {
        ::SelectObject(m_dc, m_old);
        if (m_font)
            ::DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

void FillBlack(HDC dc, const RECT& rect)
{
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void DrawWhiteText(HDC dc, const std::wstring& text, RECT rect, UINT format)
{
    TitleFont font(dc);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace

void SetOverlayIntroFactory(OverlayIntroFactory factory)
{
    g_introFactory = factory;
}

BEGIN_MESSAGE_MAP(CLogoWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CLogoWindow::CLogoWindow(const wchar_t* folder, CUnzipper* archive)
{
    const std::wstring base = folder ? folder : L"";
    for (int i = 0; i < 2; ++i) {
        // A folder "skin" gives skin\logo.bmp, an empty one plain logo.bmp. Each picture falls
        // back to the program folder by itself, so a skin may supply just one.
        const std::wstring inSkin = base.empty() ? std::wstring(kLogoNames[i]) : base + L"\\" + kLogoNames[i];
        if (!LoadSkinBitmap(m_bitmaps[i], inSkin.c_str(), kLogoKeyColour, archive))
            LoadSkinBitmap(m_bitmaps[i], GetProgramFilePath(kLogoNames[i]).c_str(), kLogoKeyColour, nullptr);
    }
}

CLogoWindow::~CLogoWindow()
{
    for (HBITMAP& bitmap : m_bitmaps) {
        if (bitmap)
            ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    // The window OSD of slot 0 draws into this window.
    if (OsdHost* host = GetOsdHost()) {
        OsdLock lock(host);
        host->SetOsd(0, nullptr);
    }
    // The page's window goes before its object, and both go before this window, whose destruction
    // would take the child window along.
    if (m_intro && m_intro->GetHandle())
        ::DestroyWindow(m_intro->GetHandle());
    m_intro.reset();
    // Done here while the object is still a CLogoWindow; in the base destructor its overrides
    // would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CLogoWindow::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps background erasure from painting over the introduction page.
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CLogoWindow::OnCreate(LPCREATESTRUCT cs)
{
    return CWnd::OnCreate(cs) == -1 ? -1 : 0;
}

void CLogoWindow::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Layout();
}

void CLogoWindow::SetMode(int mode)
{
    m_mode = mode;
    if (m_hWnd)
        InvalidateRect(nullptr, TRUE);
    // The page is made when this mode is first asked for, then kept and hidden in the other modes.
    if (mode == kLogoOverlayIntro)
        EnsureOverlayIntro();
    if (m_intro && m_intro->GetHandle()) {
        if (mode == kLogoOverlayIntro)
            m_intro->FillIntroHtml();
        ::ShowWindow(m_intro->GetHandle(), mode == kLogoOverlayIntro ? SW_SHOW : SW_HIDE);
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
            ::SetFocus(main->m_hWnd);
    }
}

void CLogoWindow::RefreshOverlayIntro()
{
    if (m_intro)
        m_intro->FillIntroHtml();
}

bool CLogoWindow::EnsureOverlayIntro()
{
    if (m_intro)
        return true;
    if (!g_introFactory || !m_hWnd)
        return false;
    // The page is stored only once its window exists, so after a failure m_intro stays null and a
    // later call tries again.
    std::unique_ptr<OverlayIntroPage> page = g_introFactory();
    if (!page || !page->Create(this))
        return false;
    m_intro = std::move(page);
    ::ShowWindow(m_intro->GetHandle(), SW_HIDE);
    Layout();
    return true;
}

void CLogoWindow::Layout()
{
    if (!m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    if (m_intro && ::IsWindow(m_intro->GetHandle()))
        ::MoveWindow(m_intro->GetHandle(), 0, 0, client.right, client.bottom, TRUE);
    if (OsdHost* host = GetOsdHost()) {
        OsdLock lock(host);
        // The scale is 1 at a width of 800 pixels, so 1200 gives 1.5. An OSD of another type in
        // the slot is left alone.
        if (auto* osd = dynamic_cast<OvMMPlayer::WindowOSD*>(host->GetOsd(0)))
            osd->SetScale(static_cast<float>(client.right) / 800.0f);
    }
}

BOOL CLogoWindow::OnEraseBkgnd(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    PaintPage(dc->GetSafeHdc(), client);
    if (IsWindowVisible())
        PaintOsdMessage();
    return TRUE;
}

void CLogoWindow::PaintPage(HDC dc, const RECT& client)
{
    switch (m_mode) {
    case kLogoOverlayIntro:
        return;
    case kLogoBlack:
        FillBlack(dc, client);
        return;
    case kLogoLoading: {
        FillBlack(dc, client);
        const std::wstring text = Singleton<LanguageText>::Instance()->GetText(L"//common/loading_media");
        if (!text.empty())
            DrawWhiteText(dc, text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORDBREAK);
        return;
    }
    default:
        break;
    }
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (!m_bitmaps[0]) {
        FillBlack(dc, client);
        RECT band = client;
        band.left += 5;
        band.right -= 5;
        // The text gets a band 70 pixels high in the middle: a height of 470 loses 200 at the top
        // and at the bottom. Lower windows use their full height.
        if (height > 70) {
            band.top += (height - 70) / 2;
            band.bottom -= (height - 70) / 2;
        }
        DrawWhiteText(dc, L"VazPlayer", band, DT_CENTER | DT_WORDBREAK);
        return;
    }
    // Drawn off screen first, so the page never flickers.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP page = ::CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
    if (!memory || !page) {
        if (page)
            ::DeleteObject(page);
        if (memory)
            ::DeleteDC(memory);
        return;
    }
    HGDIOBJ oldPage = ::SelectObject(memory, page);
    COLORREF background = RGB(0, 0, 0);
    // The logo's top left pixel colours the area around it; black remains if this context cannot
    // be made. The bitmap is deselected again before the drawing below, as it can be in only one
    // device context at a time.
    if (HDC source = ::CreateCompatibleDC(dc)) {
        HGDIOBJ old = ::SelectObject(source, m_bitmaps[0]);
        background = ::GetPixel(source, 0, 0);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    const RECT all{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    const SIZE size = BitmapSize(m_bitmaps[0]);
    // A 300 pixel logo in a width of 800 starts at 250. In a width of 200 it starts at -50 and is
    // cropped on both sides.
    const int x = (width - size.cx) / 2, y = (height - size.cy) / 2;
    const RECT at{x, y, x + size.cx, y + size.cy};
    KW::Window::UI::DrawBitmapTransparent(memory, at, m_bitmaps[0], KW::Window::UI::kBlitKeyed, kLogoKeyColour);
    ::BitBlt(dc, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldPage);
    ::DeleteObject(page);
    ::DeleteDC(memory);
}

void CLogoWindow::PaintOsdMessage()
{
    OsdHost* host = GetOsdHost();
    if (!host)
        return;
    OsdLock lock(host);
    if (!host->GetOsd(0)) {
        auto* osd = new OvMMPlayer::WindowOSD(m_hWnd);
        // Stored in the slot before Layout runs, because Layout finds the OSD there to scale it.
        // Layout also takes the host's lock a second time on this thread, so that lock has to be
        // re-entrant.
        host->SetOsd(0, osd);
        osd->LoadSettings();
        Layout();
    }
    const std::wstring message = host->GetOsdMessage();
    if (!message.empty())
        if (OvMMPlayer::OSD* osd = host->GetOsd(0))
            osd->DrawText(10, 10, message.c_str());
}

LRESULT CLogoWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Clicks, double clicks and wheel turns on the logo act as on the video,
    // whichever message loop delivers them.
    if (message >= WM_MOUSEMOVE && message <= 0x20D)
        if (CWnd* parent = GetParent(); parent && parent->m_hWnd) {
            // The position is read afresh because lParam is relative to this window for clicks but
            // to the screen for wheel turns, while the parent gets its own client coordinates for
            // both.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(parent->m_hWnd, &cursor);
            ::SendMessageW(parent->m_hWnd, message, wParam, MAKELPARAM(cursor.x, cursor.y));
        }
    return CWnd::WindowProc(message, wParam, lParam);
}
