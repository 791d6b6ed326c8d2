#include "player/ui/controls/key_code_edit.h"

#include <string>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/commands/key_codes.h"

IMPLEMENT_DYNAMIC(CKeyCodeEdit, CEdit)

BEGIN_MESSAGE_MAP(CKeyCodeEdit, CEdit)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

namespace {

// Keys that clear the field instead of being captured.
bool IsClearingKey(UINT key)
{
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_CAPITAL:
    case 25:  // VK_HANJA
    case VK_DELETE:
    case VK_PROCESSKEY:
    case 255: return true;
    default: return false;
    }
}

}  // namespace

void CKeyCodeEdit::UpdateText()
{
    std::wstring text;
    if (m_dwKeyCode != 0)
        OvMMPlayer::KeyCodeToText(m_dwKeyCode, text, false);
    else
        text = Singleton<LanguageText>::Instance()->GetText(L"//common/none");
    SetWindowText(text.c_str());
}

void CKeyCodeEdit::Capture(UINT key)
{
    m_dwKeyCode = 0;
    if (IsClearingKey(key))
        return;  // the release shows the empty state
    DWORD code = 0;
    if (::GetKeyState(VK_SHIFT) < 0)
        code |= OvMMPlayer::kKeyShift;
    if (::GetKeyState(VK_CONTROL) < 0)
        code |= OvMMPlayer::kKeyCtrl;
    if (::GetKeyState(VK_MENU) < 0)
        code |= OvMMPlayer::kKeyAlt;
    const bool modifier = key >= VK_SHIFT && key <= VK_MENU;
    if (!modifier)
        code |= key & 0xFFFF;
    m_dwKeyCode = code;
    std::wstring text;
    OvMMPlayer::KeyCodeToText(code, text, true);
    if (modifier)
        text += L"+";
    SetWindowText(text.c_str());
}

LRESULT CKeyCodeEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_APPCOMMAND: {
        const int command = GET_APPCOMMAND_LPARAM(lParam);
        if (command >= 1 && command <= 18)
            return 0;  // browser, volume, media and launch keys
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Capture(static_cast<UINT>(wParam)); return 1;
    case WM_KEYUP:
        if ((m_dwKeyCode & 0xFFFF) == 0) {
            m_dwKeyCode = 0;
            UpdateText();
        }
        break;
    case WM_CHAR: return 0;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void CKeyCodeEdit::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    ::HideCaret(m_hWnd);
}

BOOL CKeyCodeEdit::PreTranslateMessage(MSG* pMsg)
{
    // Escape clears a captured combination instead of closing the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_dwKeyCode != 0) {
        m_dwKeyCode = 0;
        UpdateText();
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}
