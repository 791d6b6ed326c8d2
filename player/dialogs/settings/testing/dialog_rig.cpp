/*
 * Drives real dialogs from the test's own thread by pumping its messages, sending control
 * notifications by hand and swapping the program's language document. A modal loop blocks the
 * test's code but still dispatches timer messages, so ModalDriver does its work in a timer
 * callback. That callback takes no context and finds the driver through g_driver, which leaves
 * room for one live driver at a time. LanguageScope and FrameFixture set up in the constructor and
 * undo it in the destructor.
 */
#include "player/dialogs/settings/testing/dialog_rig.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/mfcwin/afxwin.h"
#include "platform/msxml/msxml2ptr.h"

namespace DialogTest {

void Pump(DWORD ms)
{
    // The signed difference in the loop condition survives the tick counter's wrap: end 0x10 minus
    // now 0xFFFFFFF0 is 32, still positive. Pump(0) drains the queue once.
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A nonzero result means the message was consumed; dispatching it as well would handle
            // a key twice.
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

namespace {
ModalDriver* g_driver = nullptr;

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM context)
{
    // The context carries the wanted class name in and the window found out; returning FALSE ends
    // the enumeration at the first match.
    auto* found = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(context);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && wcscmp(name, found->first) == 0) {
        found->second = hwnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND FindThreadWindow(const wchar_t* className)
{
    std::pair<const wchar_t*, HWND> found{className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

ModalDriver::ModalDriver(std::vector<std::function<void(HWND)>> steps, UINT interval) : m_steps(std::move(steps))
{
    // Set before the timer starts, so the first tick finds its driver.
    g_driver = this;
    m_timer = SetTimer(nullptr, 0, interval, OnTimer);
}

ModalDriver::~ModalDriver()
{
    KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalDriver* driver = g_driver;
    if (!driver || driver->Finished())
        return;
    // #32770 is the system's dialog class. A tick that finds no dialog uses up no step, so the
    // step waits for the next tick.
    HWND popup = FindThreadWindow(L"#32770");
    if (!popup)
        return;
    // The index moves on before the step runs, so a step that opens another modal loop is not run
    // again by the ticks inside it.
    driver->m_steps[driver->m_next++](popup);
}

void Click(CWnd* dialog, int id)
{
    HWND button = ::GetDlgItem(dialog->m_hWnd, id);
    if (!button)
        return;
    // The low four style bits hold the button type. Push buttons have no check to flip, and an
    // indeterminate box is left as it is.
    if (::SendMessageW(button, BM_GETCHECK, 0, 0) != BST_INDETERMINATE &&
        (::GetWindowLongW(button, GWL_STYLE) & 0xF) != BS_PUSHBUTTON &&
        (::GetWindowLongW(button, GWL_STYLE) & 0xF) != BS_DEFPUSHBUTTON)
        ::SendMessageW(button, BM_SETCHECK, ::SendMessageW(button, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Choose(CWnd* dialog, int id, int item)
{
    while (dialog->SendDlgItemMessage(id, CB_GETCOUNT) <= item)
        dialog->SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"item"));
    // Setting the selection from code sends no CBN_SELCHANGE, so the notification follows by hand.
    dialog->SendDlgItemMessage(id, CB_SETCURSEL, item);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
}

void Slide(CWnd* dialog, int id, int position, UINT message)
{
    dialog->SendDlgItemMessage(id, TBM_SETPOS, TRUE, position);
    dialog->SendMessage(message, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
}

bool Shown(CWnd* dialog, int id)
{
    // Reads the control's own style bit, so a control counts as shown even while its parent is
    // hidden.
    return (::GetWindowLongW(::GetDlgItem(dialog->m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Enabled(CWnd* dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != FALSE;
}

bool Checked(CWnd* dialog, int id)
{
    return dialog->IsDlgButtonChecked(id) == BST_CHECKED;
}

void SetModifiers(bool ctrl, bool shift)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit marks a key as down; the other keys keep their state.
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

LanguageScope::LanguageScope(const wchar_t* xml)
{
    MSXML2::IXMLDOMDocument2Ptr document;
    EXPECT_TRUE(SUCCEEDED(document.CreateInstance(__uuidof(MSXML2::DOMDocument))));
    document->Putasync(VARIANT_FALSE);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->loadXML(CComBSTR(xml), &loaded);
    EXPECT_EQ(loaded, VARIANT_TRUE);
    Singleton<LanguageText>::Instance()->SetDocument(static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr()));
}

LanguageScope::~LanguageScope()
{
    Singleton<LanguageText>::Instance()->SetDocument(nullptr);
}

FrameFixture::FrameFixture()
{
    OptionTest::ClearOptionKeys();
    director.SetPlayerHandler(&handler);
    EXPECT_TRUE(director.BuildPages());
}

FrameFixture::~FrameFixture()
{
    // Members die in reverse order, director and handler before the frame, so the window is closed
    // here while both still exist.
    if (frame.GetSafeHwnd())
        frame.DestroyWindow();
}

}  // namespace DialogTest
