// Keys, the wheel, multimedia keys and clicks: the message filter of the
// main window and the skin sections, and the dispatch of input codes to the
// key maps; beside them the hand-over queue's reader and the menu request.
#include "player/app/play_view.h"

#include <shellapi.h>

#include "player/app/command_record.h"
#include "player/app/hand_over.h"
#include "player/app/input_codes.h"
#include "player/app/ov_player_app.h"
#include "player/app/view_options.h"
#include "player/commands/command_handler.h"
#include "player/commands/key_mapper.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xwindow.h"
#include "platform/xqueue/xqueue.h"

using OvMMPlayer::Option::GetOptionValue;
using OvMMPlayer::Option::PagePlay;
using OvMMPlayer::Option::PageShortcut;

namespace {

using OvMMPlayer::Option::kPlayPage;
using OvMMPlayer::Option::kShortcutPage;

bool HasKnownScheme(const wchar_t* text)
{
    const wchar_t* mark = wcsstr(text, L"://");
    if (!mark)
        return false;
    const std::wstring scheme(text, mark);
    for (const wchar_t* known : {L"http", L"ftp", L"mms", L"rtsp"})
        if (_wcsicmp(scheme.c_str(), known) == 0)
            return true;
    return false;
}

}  // namespace

DWORD MapAppCommandToKey(int command)
{
    return command >= 1 && command <= 18 ? static_cast<DWORD>(165 + command) : 0;
}

bool CPlayView::IsScreenSaverBlocked() const
{
    return OptionOn(kPlayPage, PagePlay::kProhibitScreenSaver) && IsPlaying();
}

bool CPlayView::IsInputOnVideo(DWORD code) const
{
    if (!(code & OvMMPlayer::kKeyMouse) || code == kInputWheelForward || code == kInputWheelBackward ||
        code == kInputMiddleClick)
        return true;
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(m_hWnd, &at);
    if (at.x != m_pressPoint.x || at.y != m_pressPoint.y)
        return false;
    const RECT area = GetVideoArea();
    return ::PtInRect(&area, at) != FALSE;
}

bool CPlayView::DispatchInput(bool checkPointer)
{
    if (m_inputCode == 0)
        return false;
    if (checkPointer && !IsInputOnVideo(m_inputCode))
        return false;
    DWORD code = m_inputCode;
    if (::GetKeyState(VK_SHIFT) & 0x8000)
        code |= OvMMPlayer::kKeyShift;
    if (::GetKeyState(VK_CONTROL) & 0x8000)
        code |= OvMMPlayer::kKeyCtrl;
    if (::GetKeyState(VK_MENU) & 0x8000)
        code |= OvMMPlayer::kKeyAlt;
    m_inputCode = 0;
    m_inputKeyData = 0;
    if (code == kInputPaste && PasteFromClipboard())
        return false;
    if (IsDVDPlayer() && m_playerHandler.GetDvdKeyMap().ExecuteKey(code))
        return true;
    return m_playerHandler.GetKeyMap().ExecuteKey(code);
}

bool CPlayView::PasteFromClipboard()
{
    if (!::OpenClipboard(m_hWnd))
        return false;
    bool handled = false;
    std::wstring address;
    if (HANDLE drop = ::GetClipboardData(CF_HDROP)) {
        std::vector<std::wstring> files;
        std::wstring first;
        if (CollectDroppedFiles(files, static_cast<HDROP>(drop), first))
            m_playerHandler.OpenFileList(first, files, true, true);
        handled = true;
    } else if (HANDLE text = ::GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(text))) {
            // The block need not end in a terminator: read no further than its size.
            const std::wstring copy(chars, wcsnlen(chars, ::GlobalSize(text) / sizeof(wchar_t)));
            ::GlobalUnlock(text);
            if (HasKnownScheme(copy.c_str()))
                address = copy;
        }
        handled = true;
    }
    ::CloseClipboard();
    if (!address.empty())
        OpenURL(address.c_str());
    return handled;
}

void CPlayView::ReadHandOverRecord()
{
    CXQueue* queue = COvPlayerApp::GetQueueOf(AfxGetApp());
    CommandRecord record;
    if (queue && TakeHandOverRecord(*queue, record))
        record.Execute(this);
}

LRESULT CPlayView::FilterMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT dvdResult)
{
    switch (message) {
    case WM_ENTERIDLE: ShowMouseCursor(true); return 1;
    case WM_EXITSIZEMOVE: {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(m_hWnd, &at);
        SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return 1;
    }
    case WM_MOVE:
        LayoutSkinSections(this);
        RefreshPausedVideo(true);
        return 1;
    case WM_KILLFOCUS: BroadcastToSkinSections(KW::Window::UI::kMsgEndCapture, wParam, lParam); return 1;
    case kMsgHandOver: ReadHandOverRecord(); return 0;
    case WM_MOUSEWHEEL:
        m_inputCode = GET_WHEEL_DELTA_WPARAM(wParam) >= 0 ? kInputWheelForward : kInputWheelBackward;
        return DispatchInput(true) ? 0 : 1;
    case WM_SYSKEYDOWN:
        if (wParam == 0xFF)
            return 1;
        m_inputKeyData = static_cast<DWORD>(lParam);
        m_inputCode = static_cast<DWORD>(wParam);
        return DispatchInput(true) ? 0 : 1;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR: return 0;
    case OvMMPlayer::CommandHandler::kMenuMessage: {
        const POINT at{static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
        TrackViewMenu(static_cast<int>(wParam), lParam ? &at : nullptr);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_SNAPSHOT) {
            m_inputKeyData = static_cast<DWORD>(lParam);
            m_inputCode = VK_SNAPSHOT;
            DispatchInput(true);
        }
        return 0;
    case WM_APPCOMMAND: {
        m_inputKeyData = static_cast<DWORD>(lParam);
        if (!OptionOn(kShortcutPage, PageShortcut::kUseMultimediaKey))
            return 1;
        const DWORD key = MapAppCommandToKey(static_cast<short>(HIWORD(lParam) & 0x0FFF));
        const bool volume = key == VK_VOLUME_MUTE || key == VK_VOLUME_DOWN || key == VK_VOLUME_UP;
        if (key == 0 || (volume && !OptionOn(kShortcutPage, PageShortcut::kUseMultimeidaVolumeKey)))
            return 1;
        m_inputCode = key;
        return DispatchInput(true) ? 0 : 1;
    }
    case WM_KEYDOWN: {
        if (wParam == 0xFF || wParam == VK_SNAPSHOT)
            return 1;
        m_inputKeyData = static_cast<DWORD>(lParam);
        if (HandleDvdMenuInput(static_cast<UINT>(wParam)))
            return dvdResult;
        if (wParam == VK_APPS) {
            ShowContextMenu();
            return 0;
        }
        if (wParam >= 0xA6 && wParam <= 0xB7)
            return 1;
        if (wParam >= VK_NUMPAD0 && wParam <= VK_DIVIDE)
            m_inputCode = static_cast<DWORD>(wParam);
        else
            m_inputCode = ::MapVirtualKeyW((static_cast<UINT>(lParam) >> 16) & 0xFF, MAPVK_VSC_TO_VK);
        DispatchInput(true);
        return 0;
    }
    default: return 1;
    }
}
