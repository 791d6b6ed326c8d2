// Window objects: message-map dispatch, reflection, subclassing and handle maps.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/mfcwin_testutil.h"

namespace {

constexpr UINT ID_CMD_A = 40001;
constexpr UINT ID_CMD_B = 40002;
constexpr UINT ID_RANGE_FIRST = 40010;
constexpr UINT ID_RANGE_LAST = 40019;
constexpr UINT IDC_BTN_REFLECT_EX = 500;
constexpr UINT IDC_LIST_REFLECT = 501;
constexpr UINT IDC_STATIC_COLOR = 502;
constexpr UINT IDC_PLAIN = 503;
constexpr UINT WM_PRIVATE = WM_APP + 40;

std::vector<std::string> g_log;

// Child that sees its own click first and lets the parent have it too.
class ReflectExButton : public CButton {
protected:
    afx_msg BOOL OnClickedReflect()
    {
        g_log.push_back("child:clicked");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectExButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClickedReflect)
END_MESSAGE_MAP()

// Child that consumes its own NM_CLICK.
class ReflectList : public CListCtrl {
protected:
    afx_msg void OnClickReflect(NMHDR*, LRESULT* pResult)
    {
        g_log.push_back("child:nmclick");
        *pResult = 17;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectList, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickReflect)
END_MESSAGE_MAP()

// Child that picks its own colours.
class ColorStatic : public CStatic {
public:
    CBrush brush{RGB(1, 2, 3)};

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        g_log.push_back("child:ctlcolor" + std::to_string(nCtlColor));
        pDC->SetTextColor(RGB(9, 9, 9));
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class BaseWnd : public CWnd {
protected:
    afx_msg void OnCmdB() { g_log.push_back("base:B"); }
    afx_msg void OnCmdA() { g_log.push_back("base:A"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_COMMAND(ID_CMD_A, OnCmdA)
    ON_COMMAND(ID_CMD_B, OnCmdB)
END_MESSAGE_MAP()

class HostWnd : public BaseWnd {
public:
    ReflectExButton button;
    ReflectList list;
    ColorStatic colored;
    CStatic plain;
    int createCount = 0;
    CSize lastSize;
    bool updateEnabled = true;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        ++createCount;
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        CRect rc(0, 0, 50, 20);
        button.Create(L"b", WS_VISIBLE | BS_PUSHBUTTON, rc, this, IDC_BTN_REFLECT_EX);
        list.Create(WS_VISIBLE | LVS_REPORT, rc, this, IDC_LIST_REFLECT);
        colored.Create(L"c", WS_VISIBLE, rc, this, IDC_STATIC_COLOR);
        plain.Create(L"p", WS_VISIBLE, rc, this, IDC_PLAIN);
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        lastSize = CSize(cx, cy);
        CWnd::OnSize(nType, cx, cy);
    }
    afx_msg void OnCmdA() { g_log.push_back("host:A"); }  // hides the base's entry
    afx_msg void OnRange(UINT nID) { g_log.push_back("host:range" + std::to_string(nID - ID_RANGE_FIRST)); }
    afx_msg void OnButton() { g_log.push_back("host:clicked"); }
    afx_msg void OnListClick(NMHDR*, LRESULT*) { g_log.push_back("host:nmclick"); }
    afx_msg void OnPlainNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_log.push_back("host:notify" + std::to_string(pNMHDR->idFrom));
        *pResult = 5;
    }
    afx_msg void OnUpdateA(CCmdUI* pCmdUI) { pCmdUI->Enable(updateEnabled); }
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam * 10 + lParam); }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        g_log.push_back("host:ctlcolor");
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);  // reflects to the child first
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HostWnd, BaseWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_COMMAND(ID_CMD_A, OnCmdA)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_BN_CLICKED(IDC_BTN_REFLECT_EX, OnButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST_REFLECT, OnListClick)
    ON_NOTIFY(NM_DBLCLK, IDC_PLAIN, OnPlainNotify)
    ON_UPDATE_COMMAND_UI(ID_CMD_A, OnUpdateA)
    ON_MESSAGE(WM_PRIVATE, OnPrivate)
END_MESSAGE_MAP()

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        AfxDeleteTempMaps();
    }
    LRESULT Notify(HWND from, UINT id, UINT code)
    {
        NMHDR hdr{from, id, code};
        return host.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&hdr));
    }
    HostWnd host;
};

TEST_F(HostFixture, CreationRunsOnCreateAndMapsTheObject)
{
    EXPECT_EQ(1, host.createCount);
    EXPECT_EQ(&host, CWnd::FromHandlePermanent(host.m_hWnd));
    EXPECT_EQ(&host.button, CWnd::FromHandle(host.button.m_hWnd));
    EXPECT_EQ(&host.button, host.GetDlgItem(IDC_BTN_REFLECT_EX));
    host.MoveWindow(0, 0, 200, 150);
    CRect client;
    host.GetClientRect(&client);
    EXPECT_EQ(client.Size(), host.lastSize);
    EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CButton, &host.button));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CButton, &host.list));
}

TEST_F(HostFixture, CommandsRouteByIdAndRangeThroughTheClassChain)
{
    struct Case {
        UINT id;
        const char* expected;
    } cases[] = {
        {ID_CMD_A, "host:A"}, {ID_CMD_B, "base:B"}, {ID_RANGE_FIRST, "host:range0"}, {ID_RANGE_LAST, "host:range9"}};
    for (const Case& c : cases) {
        g_log.clear();
        host.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        ASSERT_EQ(1u, g_log.size()) << c.id;
        EXPECT_EQ(c.expected, g_log[0]);
    }
    g_log.clear();
    host.SendMessage(WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST + 1, 0), 0);  // nobody handles it
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(73, host.SendMessage(WM_PRIVATE, 7, 3));
}

TEST_F(HostFixture, ReflectedControlNotificationsReachChildThenParent)
{
    // Real click on the button: BN_CLICKED goes to the child (EX, declines) and then the parent.
    host.button.SendMessage(BM_CLICK);
    EXPECT_EQ((std::vector<std::string>{"child:clicked", "host:clicked"}), g_log);

    // NM_CLICK: the child's plain reflect handler takes it; the parent never sees it.
    g_log.clear();
    EXPECT_EQ(17, Notify(host.list.m_hWnd, IDC_LIST_REFLECT, NM_CLICK));
    EXPECT_EQ((std::vector<std::string>{"child:nmclick"}), g_log);

    // A notification from a child without reflection goes to the parent's ON_NOTIFY.
    g_log.clear();
    EXPECT_EQ(5, Notify(host.plain.m_hWnd, IDC_PLAIN, NM_DBLCLK));
    EXPECT_EQ((std::vector<std::string>{"host:notify503"}), g_log);
}

TEST_F(HostFixture, ColourMessagesAreOfferedToTheChildFirst)
{
    HDC hdc = ::GetDC(host.m_hWnd);
    LRESULT brush = host.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                     reinterpret_cast<LPARAM>(host.colored.m_hWnd));
    EXPECT_EQ(reinterpret_cast<LRESULT>(static_cast<HBRUSH>(host.colored.brush)), brush);
    EXPECT_EQ(RGB(9, 9, 9), ::GetTextColor(hdc));
    EXPECT_EQ((std::vector<std::string>{"host:ctlcolor", "child:ctlcolor" + std::to_string(CTLCOLOR_STATIC)}), g_log);
    // A child without its own colours gets the default.
    g_log.clear();
    LRESULT other =
        host.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(host.plain.m_hWnd));
    EXPECT_NE(brush, other);
    ::ReleaseDC(host.m_hWnd, hdc);
}

TEST_F(HostFixture, UpdateCommandUiEnablesAndDisables)
{
    CButton target;
    ASSERT_TRUE(target.Create(L"t", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 600));
    CCmdUI ui;
    ui.m_nID = ID_CMD_A;
    ui.m_pOther = &target;
    host.updateEnabled = false;
    EXPECT_TRUE(ui.DoUpdate(&host, TRUE));
    EXPECT_FALSE(target.IsWindowEnabled());
    host.updateEnabled = true;
    ui.DoUpdate(&host, TRUE);
    EXPECT_TRUE(target.IsWindowEnabled());
    // No update handler but a command handler: stays enabled; no handler at all: disabled.
    ui.m_nID = ID_CMD_B;
    EXPECT_FALSE(ui.DoUpdate(&host, TRUE));
    EXPECT_TRUE(target.IsWindowEnabled());
    ui.m_nID = 49999;
    ui.DoUpdate(&host, TRUE);
    EXPECT_FALSE(target.IsWindowEnabled());
    target.DestroyWindow();
}

class FailingWnd : public CWnd {
public:
    bool postNcDestroy = false;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override { postNcDestroy = true; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FailingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WndTest, FailedOnCreateFailsCreationAndDetaches)
{
    FailingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"f", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_TRUE(wnd.postNcDestroy);
}

TEST(WndTest, TemporaryObjectsWrapForeignHandlesUntilIdle)
{
    HWND raw = ::CreateWindowExW(0, L"STATIC", L"raw", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, raw);
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(temp, CWnd::FromHandle(raw));  // same object while it lives
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
    CString text;
    temp->GetWindowText(text);
    EXPECT_EQ(L"raw", text);
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsWindow(raw));  // freeing the wrapper leaves the window alone
    CWnd* missing = nullptr;
    EXPECT_EQ(nullptr, missing->GetSafeHwnd());
    ::DestroyWindow(raw);
}

std::vector<HWND> g_reached;

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PRIVATE)
        g_reached.push_back(h);
    return ::DefWindowProcW(h, m, w, l);
}

TEST(WndTest, MessagesToDescendantsReachEachWindowBeforeItsChildren)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VazRecordingWnd";
    ::RegisterClassW(&wc);
    auto make = [](HWND parent) {
        return ::CreateWindowExW(0, L"VazRecordingWnd", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                                 nullptr, nullptr, nullptr);
    };
    HWND root = make(nullptr);
    HWND a = make(root);
    HWND a1 = make(a);
    HWND a1x = make(a1);
    HWND a2 = make(a);
    HWND b = make(root);
    ASSERT_TRUE(root && a && a1 && a1x && a2 && b);
    CWnd* wnd = CWnd::FromHandle(root);
    g_reached.clear();
    wnd->SendMessageToDescendants(WM_PRIVATE, 0, 0, TRUE);
    EXPECT_EQ((std::vector<HWND>{a, a1, a1x, a2, b}), g_reached);
    g_reached.clear();
    wnd->SendMessageToDescendants(WM_PRIVATE, 0, 0, FALSE);
    EXPECT_EQ((std::vector<HWND>{a, b}), g_reached);

    // Only to our own objects of this thread, each after its parent: a and
    // a1x have one here; b's child has one on a thread that never answers, so
    // a send to it would never return.
    CWnd own, ownParent;
    ASSERT_TRUE(own.SubclassWindow(a1x));
    ASSERT_TRUE(ownParent.SubclassWindow(a));
    HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr), release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND foreign = nullptr;
    std::thread other([&] {
        // No notice to the parent: its thread waits below without answering.
        foreign = ::CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"VazRecordingWnd", L"", WS_CHILD, 0, 0, 10, 10, b,
                                    nullptr, nullptr, nullptr);
        CWnd theirs;
        theirs.SubclassWindow(foreign);
        ::SetEvent(made);
        ::WaitForSingleObject(release, INFINITE);
        theirs.UnsubclassWindow();
        ::DestroyWindow(foreign);
    });
    ::WaitForSingleObject(made, INFINITE);
    ASSERT_NE(foreign, nullptr);
    g_reached.clear();
    wnd->SendMessageToDescendants(WM_PRIVATE, 0, 0, TRUE, TRUE);
    EXPECT_EQ((std::vector<HWND>{a, a1x}), g_reached);
    g_reached.clear();
    wnd->SendMessageToDescendants(WM_PRIVATE, 0, 0, FALSE, TRUE);
    EXPECT_EQ((std::vector<HWND>{a}), g_reached);
    ::SetEvent(release);
    other.join();
    ::CloseHandle(made);
    ::CloseHandle(release);
    own.UnsubclassWindow();
    ownParent.UnsubclassWindow();
    AfxDeleteTempMaps();
    ::DestroyWindow(root);
}

// ---- subclassing
struct RawLog {
    int ownMessages = 0;
    int ncDestroy = 0;
    WNDPROC next = nullptr;
};
RawLog g_original;  // the window's own procedure
RawLog g_onTop;     // a raw procedure subclassed over the layer

LRESULT CALLBACK OriginalProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PRIVATE)
        ++g_original.ownMessages;
    if (m == WM_NCDESTROY)
        ++g_original.ncDestroy;
    if (m == WM_PRIVATE + 1)
        return 99;
    return ::DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK OnTopProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_PRIVATE)
        ++g_onTop.ownMessages;
    if (m == WM_NCDESTROY) {
        ++g_onTop.ncDestroy;
        ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_onTop.next));
    }
    return ::CallWindowProcW(g_onTop.next, h, m, w, l);
}

class CountingWnd : public CWnd {
public:
    int privateCount = 0;
    int ncDestroyed = 0;
    bool* deleted = nullptr;
    ~CountingWnd() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        ++privateCount;
        return Default();  // the original procedure still runs
    }
    void PostNcDestroy() override
    {
        ++ncDestroyed;
        if (deleted)
            delete this;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CountingWnd, CWnd)
    ON_MESSAGE(WM_PRIVATE, OnPrivate)
END_MESSAGE_MAP()

HWND MakeRawWindow()
{
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OriginalProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VazMfcWinRawTest";
        return ::RegisterClassW(&wc);
    }();
    (void)atom;
    g_original = RawLog{};
    g_onTop = RawLog{};
    return ::CreateWindowExW(0, L"VazMfcWinRawTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

void SubclassOnTop(HWND h)
{
    g_onTop.next =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OnTopProc)));
}

TEST(SubclassTest, SubclassAndUnsubclassRestoreTheOriginalProcedure)
{
    HWND h = MakeRawWindow();
    ASSERT_NE(nullptr, h);
    CountingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&AfxWndProc), ::GetWindowLongPtrW(h, GWLP_WNDPROC));
    ::SendMessageW(h, WM_PRIVATE, 0, 0);
    EXPECT_EQ(1, wnd.privateCount);
    EXPECT_EQ(1, g_original.ownMessages);
    EXPECT_EQ(99, ::SendMessageW(h, WM_PRIVATE + 1, 0, 0));  // unhandled messages reach the original
    EXPECT_FALSE(wnd.SubclassWindow(h));                     // already attached
    EXPECT_EQ(h, wnd.UnsubclassWindow());
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OriginalProc), ::GetWindowLongPtrW(h, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    ::SendMessageW(h, WM_PRIVATE, 0, 0);
    EXPECT_EQ(1, wnd.privateCount);
    EXPECT_EQ(2, g_original.ownMessages);
    ::DestroyWindow(h);
    EXPECT_EQ(0, wnd.ncDestroyed);
}

TEST(SubclassTest, RawSubclassOnTopStillReachesTheLayerAndItsDestruction)
{
    HWND h = MakeRawWindow();
    bool deleted = false;
    auto* wnd = new CountingWnd;
    wnd->deleted = &deleted;
    ASSERT_TRUE(wnd->SubclassWindow(h));
    SubclassOnTop(h);
    ::SendMessageW(h, WM_PRIVATE, 0, 0);
    EXPECT_EQ(1, g_onTop.ownMessages);
    EXPECT_EQ(1, wnd->privateCount);
    EXPECT_EQ(1, g_original.ownMessages);
    ::DestroyWindow(h);
    EXPECT_EQ(1, g_onTop.ncDestroy);
    EXPECT_EQ(1, g_original.ncDestroy);
    EXPECT_TRUE(deleted);  // PostNcDestroy ran and deleted the object
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(SubclassTest, UnsubclassUnderARawSubclassKeepsTheChainWorking)
{
    HWND h = MakeRawWindow();
    CountingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(h));
    SubclassOnTop(h);
    EXPECT_EQ(h, wnd.UnsubclassWindow());
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OnTopProc), ::GetWindowLongPtrW(h, GWLP_WNDPROC));  // left in place
    ::SendMessageW(h, WM_PRIVATE, 0, 0);
    EXPECT_EQ(0, wnd.privateCount);
    EXPECT_EQ(1, g_onTop.ownMessages);
    EXPECT_EQ(1, g_original.ownMessages);
    EXPECT_EQ(99, ::SendMessageW(h, WM_PRIVATE + 1, 0, 0));
    // Destruction still passes through every procedure of the chain.
    ::DestroyWindow(h);
    EXPECT_EQ(0, wnd.ncDestroyed);
    EXPECT_EQ(1, g_onTop.ncDestroy);
    EXPECT_EQ(1, g_original.ncDestroy);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(SubclassTest, SubclassDlgItemAndDestructorDestroyTheWindow)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND child = ::CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(77), nullptr, nullptr);
    {
        CountingWnd wnd;
        ASSERT_TRUE(wnd.SubclassDlgItem(77, &parent));
        EXPECT_EQ(child, wnd.m_hWnd);
        ::SendMessageW(child, WM_PRIVATE, 0, 0);
        EXPECT_EQ(1, wnd.privateCount);
    }
    EXPECT_FALSE(::IsWindow(child));
    parent.DestroyWindow();
    EXPECT_EQ(nullptr, parent.m_hWnd);
}

TEST(GdiTest, WrappersOwnWhatTheyCreateAndSelectReturnsThePrevious)
{
    CClientDC screen(nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 8, 4));
    BITMAP info{};
    bmp.GetBitmap(&info);
    EXPECT_EQ(8, info.bmWidth);
    CBitmap* old = mem.SelectObject(&bmp);
    ASSERT_NE(nullptr, old);
    mem.FillSolidRect(CRect(0, 0, 8, 4), RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), mem.GetPixel(3, 2));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma", &screen));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_LT(lf.lfHeight, 0);
    CFont* oldFont = mem.SelectObject(&font);
    EXPECT_GT(mem.GetTextExtent(CString(L"abc")).cx, 0);
    mem.SelectObject(oldFont);
    mem.SelectObject(old);
    CRgn a, b, c;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 20, 20);
    c.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, c.CombineRgn(&a, &b, RGN_OR));
    CRect box;
    c.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 20, 20), box);
    c.OffsetRgn(CPoint(1, 1));
    EXPECT_TRUE(c.PtInRegion(20, 20));
    EXPECT_FALSE(c.PtInRegion(0, 0));
    HGDIOBJ detached = bmp.Detach();
    EXPECT_EQ(nullptr, bmp.m_hObject);
    EXPECT_TRUE(::DeleteObject(detached));
}

TEST(GeometryTest, RectanglePointAndSizeArithmetic)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    r.OffsetRect(CPoint(-10, -20));
    EXPECT_EQ(CRect(0, 0, 100, 50), r);
    r.DeflateRect(10, 5);
    EXPECT_EQ(CRect(10, 5, 90, 45), r);
    EXPECT_EQ(CRect(10, 5, 50, 45), r & CRect(0, 0, 50, 100));
    EXPECT_EQ(CSize(3, 4), CPoint(5, 6) - CPoint(2, 2));
    EXPECT_EQ(CPoint(-1, -2), CPoint(MAKELPARAM(-1, -2)));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(90, 45)));
}

TEST(MenuTest, PopupMenuItemsAndTemporaryWrappers)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, L"&Open");
    menu.AppendMenu(MF_SEPARATOR);
    menu.InsertMenu(0, MF_BYPOSITION | MF_STRING, 101, L"First");
    EXPECT_EQ(3u, menu.GetMenuItemCount());
    EXPECT_EQ(101u, menu.GetMenuItemID(0));
    menu.CheckMenuItem(100, MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED);
    CString text;
    menu.GetMenuString(100, text, MF_BYCOMMAND);
    EXPECT_EQ(L"&Open", text);
    EXPECT_EQ(&menu == CMenu::FromHandle(menu.m_hMenu), false);  // a different, temporary object
    EXPECT_EQ(menu.m_hMenu, CMenu::FromHandle(menu.m_hMenu)->m_hMenu);
    menu.DeleteMenu(0, MF_BYPOSITION);
    EXPECT_EQ(2u, menu.GetMenuItemCount());
    AfxDeleteTempMaps();
    HMENU h = menu.Detach();
    EXPECT_TRUE(::IsMenu(h));
    ::DestroyMenu(h);
}

}  // namespace

namespace {

// Records what each handler received, to check the cracking of parameters.
class CrackWnd : public CWnd {
public:
    std::vector<std::string> seen;
    int timers = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { Log("ldown", nFlags, point); }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { Log("rup", nFlags, point); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) { Log("move", nFlags, point); }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
    {
        Log("wheel" + std::to_string(zDelta), nFlags, pt);
        return TRUE;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        seen.push_back("key" + std::to_string(nChar) + "," + std::to_string(nRepCnt) + "," + std::to_string(nFlags));
    }
    afx_msg void OnMove(int x, int y) { seen.push_back("movewnd" + std::to_string(x) + "," + std::to_string(y)); }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
    {
        seen.push_back("show" + std::to_string(bShow) + "," + std::to_string(nStatus));
    }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
    {
        seen.push_back("activate" + std::to_string(nState) + "," + std::to_string(pWndOther == this) + "," +
                       std::to_string(bMinimized));
    }
    afx_msg LRESULT OnNcHitTest(CPoint point)
    {
        Log("hit", 0, point);
        return HTCAPTION;
    }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        seen.push_back("cursor" + std::to_string(pWnd == this) + "," + std::to_string(nHitTest) + "," +
                       std::to_string(message));
        return TRUE;
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) { lpMMI->ptMinTrackSize.x = 123; }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == 7 && ++timers == 2)
            KillTimer(7);
    }
    afx_msg void OnClose() { seen.push_back("close"); }  // keeps the window
    void Log(const std::string& what, UINT flags, CPoint pt)
    {
        seen.push_back(what + ":" + std::to_string(flags) + ":" + std::to_string(pt.x) + "," + std::to_string(pt.y));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CrackWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_MOVE()
    ON_WM_SHOWWINDOW()
    ON_WM_ACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_GETMINMAXINFO()
    ON_WM_TIMER()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(MessageCrackingTest, HandlersGetSignedCoordinatesAndSplitParameters)
{
    CrackWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), L"crack", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    wnd.seen.clear();
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* expected;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), 0, "ldown:5:-5,7"},
        {WM_RBUTTONUP, 0, MAKELPARAM(30, -2), 0, "rup:0:30,-2"},
        {WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(1, 2), 0, "move:8:1,2"},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(-100, 200), 1,
         "wheel-120:8:-100,200"},
        {WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x4001), 0, "key116,3,16385"},
        {WM_MOVE, 0, MAKELPARAM(-20, 40), 0, "movewnd-20,40"},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, 0, "show1,3"},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, 0, "activate2,0,1"},
        {WM_NCHITTEST, 0, MAKELPARAM(-1, -1), HTCAPTION, "hit:0:-1,-1"},
        {WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), 1, "cursor0,1,512"},
        {WM_CLOSE, 0, 0, 0, "close"},
    };
    for (const Case& c : cases) {
        wnd.seen.clear();
        LRESULT r = wnd.SendMessage(c.msg, c.wParam, c.lParam);
        ASSERT_EQ(1u, wnd.seen.size()) << c.expected;
        EXPECT_EQ(c.expected, wnd.seen[0]);
        EXPECT_EQ(c.result, r) << c.expected;
    }
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));  // OnClose without the base keeps it
    MINMAXINFO mmi{};
    wnd.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(123, mmi.ptMinTrackSize.x);
    wnd.SetTimer(7, 10);
    EXPECT_TRUE(PumpUntil([&] { return wnd.timers >= 2; }));
    ::Sleep(50);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(2, wnd.timers);  // killed from its own handler
    wnd.DestroyWindow();
}

}  // namespace

namespace {

TEST(SubclassTest, DestroyingTheObjectOnAnotherThreadLeavesTheWindowWorking)
{
    HWND h = MakeRawWindow();
    std::thread other([h] {
        CountingWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(h));
        // wnd goes away here; the window belongs to the test's thread and stays.
    });
    other.join();
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(99, ::SendMessageW(h, WM_PRIVATE + 1, 0, 0));  // the original procedure still answers
    ::DestroyWindow(h);
    EXPECT_EQ(1, g_original.ncDestroy);
}

}  // namespace

namespace {

TEST(GdiTest, TemporaryWrappersNeverDeleteBorrowedHandlesEvenAtThreadExit)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, L"Tahoma"));
    HFONT hFont = font;
    HDC screen = ::GetDC(nullptr);
    std::thread([hFont, screen] {
        CFont* temp = CFont::FromHandle(hFont);
        EXPECT_EQ(hFont, static_cast<HFONT>(*temp));
        CDC* dc = CDC::FromHandle(screen);
        EXPECT_EQ(screen, dc->GetSafeHdc());
        // No idle time and no AfxDeleteTempMaps: the thread just ends.
    }).join();
    LOGFONT lf{};
    EXPECT_EQ(static_cast<int>(sizeof(lf)), ::GetObjectW(hFont, sizeof(lf), &lf));  // still alive
    EXPECT_NE(0, ::GetDeviceCaps(screen, LOGPIXELSY));
    ::ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {

class OwnerDrawButton : public CButton {
public:
    int draws = 0;
    UINT lastAction = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++draws;
        lastAction = lpDrawItemStruct->itemAction;
    }
};

TEST(ReflectionTest, OwnerDrawMessagesReachTheControlsDrawItem)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    OwnerDrawButton button;
    ASSERT_TRUE(button.Create(L"o", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, 33));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 33;
    dis.hwndItem = button.m_hWnd;
    dis.itemAction = ODA_DRAWENTIRE;
    EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, 33, reinterpret_cast<LPARAM>(&dis)));
    EXPECT_EQ(1, button.draws);
    EXPECT_EQ(static_cast<UINT>(ODA_DRAWENTIRE), button.lastAction);
    parent.DestroyWindow();
}

}  // namespace
