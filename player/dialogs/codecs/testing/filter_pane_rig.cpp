/*
 * Brings the shared filter pool to a known state and works panes by sending their combos the
 * messages that a user's actions would cause. Combos are addressed by control id, while entries
 * are identified by the key the pane holds for each item, so tests do not depend on captions. The
 * listener window stays registered with the pool for as long as its object lives.
 */
#include "player/dialogs/codecs/testing/filter_pane_rig.h"

#include <gtest/gtest.h>

#include "player/dialogs/codecs/filter_pane.h"
#include "player/graph/filter_codec_pool.h"

namespace FilterPaneTest {

FilterCodecPool* ResetPool()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    pool->RemoveComAndFileEntries();
    // The internal filters are registered only if this one is absent, so repeated resets do not
    // add them twice.
    if (!pool->FindEntryByDisplayName(L"##VAZ_VIDEO_FILTER##"))
        pool->RegisterInternalFilters();
    for (int i = 0; i < pool->GetEntryCount(); ++i)
        pool->GetEntryAt(i)->Disabled = false;
    for (int all : {0x10000, 0x20000, 0x30000})
        pool->ApplyOptionChoice(all);
    pool->GetTransformConf()->Reset();
    return pool;
}

FilterConf* Conf(int kind)
{
    return GetFilterCodecPool()->FindConf(kind);
}

Host::Host()
{
    // A failure is recorded but does not stop the constructor, which is why the destructor tests
    // for a window.
    EXPECT_TRUE(m_wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                               L"pane host", WS_POPUP | WS_VISIBLE, 0, 0, 720, 760, nullptr, nullptr));
}

Host::~Host()
{
    if (m_wnd.GetSafeHwnd())
        m_wnd.DestroyWindow();
}

Listener::Listener()
{
    // Registering again for a second listener fails harmlessly, because the class from the first
    // is still there.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // Not the pool dialog test's class name: the first registration of a name wins.
    wc.lpszClassName = L"VazPaneTestListener";
    ::RegisterClassW(&wc);
    m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Comes after the object pointer is stored in the window, so that Proc can find the object
    // from the first notice on. Messages sent during creation arrive without that pointer and are
    // not recorded.
    GetFilterCodecPool()->AddListener(m_hwnd);
}

Listener::~Listener()
{
    // Leaves the pool before the window goes, so the pool does not keep a dead handle.
    GetFilterCodecPool()->RemoveListener(m_hwnd);
    ::DestroyWindow(m_hwnd);
}

LRESULT CALLBACK Listener::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PoolChangedMessage)
        if (auto* self = reinterpret_cast<Listener*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            self->masks.push_back(wParam);
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<std::wstring> ListedKeys(CWnd* pane, int comboId)
{
    std::vector<std::wstring> keys;
    auto* filterPane = dynamic_cast<CDlgFilterPane*>(pane);
    const LRESULT count = pane->SendDlgItemMessage(comboId, CB_GETCOUNT);
    // Items without a key are skipped, and a window that is not a filter pane gives an empty list.
    for (LRESULT i = 0; i < count && filterPane; ++i)
        if (const std::wstring* key = filterPane->GetItemKey(comboId, static_cast<int>(i)))
            keys.push_back(*key);
    return keys;
}

std::wstring SelectedKey(CWnd* pane, int comboId)
{
    auto* filterPane = dynamic_cast<CDlgFilterPane*>(pane);
    // With nothing selected this is -1; a null key for it becomes an empty string.
    const LRESULT at = pane->SendDlgItemMessage(comboId, CB_GETCURSEL);
    const std::wstring* key = filterPane ? filterPane->GetItemKey(comboId, static_cast<int>(at)) : nullptr;
    return key ? *key : std::wstring();
}

bool ChooseKey(CWnd* pane, int comboId, const std::wstring& key)
{
    const std::vector<std::wstring> keys = ListedKeys(pane, comboId);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != key)
            continue;
        // Setting the selection by message does not notify the parent, so CBN_SELCHANGE is sent by
        // hand. The position in keys serves as the combo index, which requires that each item
        // before it has a key.
        pane->SendDlgItemMessage(comboId, CB_SETCURSEL, i);
        pane->SendMessage(WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(pane->m_hWnd, comboId)));
        return true;
    }
    return false;
}

CRect RectOf(CWnd* pane, int id)
{
    CRect at;
    if (HWND control = ::GetDlgItem(pane->m_hWnd, id)) {
        ::GetWindowRect(control, &at);
        // GetWindowRect answers in screen coordinates, hence the conversion.
        pane->ScreenToClient(&at);
    }
    return at;
}

CRect RectOf(CWnd* pane, CWnd* control)
{
    CRect at;
    control->GetWindowRect(&at);
    pane->ScreenToClient(&at);
    return at;
}

}  // namespace FilterPaneTest
