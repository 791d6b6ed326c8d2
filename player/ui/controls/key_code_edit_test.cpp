// The key code edit in a dialog: key presses as the keyboard sends them
// (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN with the keyboard state set), the
// clearing keys, Escape twice, and application commands.
#include "player/ui/controls/key_code_edit.h"

#include <gtest/gtest.h>

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "framework/ui/dialog_template.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/commands/key_codes.h"
#include "player/ui/testing/control_rig.h"

using namespace OvMMPlayer;

namespace {

constexpr WORD kEditId = 1573;

class EscapeDialog : public CDialog {
public:
    int cancels = 0;

protected:
    void OnCancel() override { ++cancels; }
};

class KeyCodeEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_.CreateInstance(__uuidof(MSXML2::DOMDocument));
        doc_->Putasync(VARIANT_FALSE);
        ASSERT_EQ(VARIANT_TRUE, doc_->loadXML(L"<lang><common><none title=\"(none)\"/></common></lang>"));
        Singleton<LanguageText>::Instance()->SetDocument(static_cast<::IXMLDOMDocument*>(doc_.GetInterfacePtr()));
        DialogTemplate form(WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 160, 40, L"key");
        form.AddItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 10, 140, 14, kEditId, 0x0081, L"");
        ASSERT_TRUE(dialog.CreateIndirect(form.Get()));
        ASSERT_TRUE(edit.SubclassDlgItem(kEditId, &dialog));
        ::SetForegroundWindow(dialog.m_hWnd);
        edit.SetFocus();
        UiTest::PumpFor(20);
    }
    void TearDown() override
    {
        UiTest::HoldKeys({{VK_SHIFT, false}, {VK_CONTROL, false}, {VK_MENU, false}});
        dialog.DestroyWindow();
        Singleton<LanguageText>::Instance()->SetDocument(nullptr);
    }
    // A key as the keyboard delivers it: the state first, then the message
    // through the dialog's message loop.
    void Key(UINT message, BYTE key)
    {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
            UiTest::HoldKeys({{key, down}});
        ::PostMessageW(edit.m_hWnd, message, key, down ? 1 : 0xC0000001);
        UiTest::PumpFor(5);
    }
    std::wstring Text()
    {
        CString text;
        edit.GetWindowText(text);
        return text.GetString();
    }
    static std::wstring Name(DWORD code)
    {
        std::wstring text;
        KeyCodeToText(code, text, true);
        return text;
    }

    MSXML2::IXMLDOMDocumentPtr doc_;
    EscapeDialog dialog;
    CKeyCodeEdit edit;
};

TEST_F(KeyCodeEditTest, CombinationsAreCapturedAsKeyCodes)
{
    Key(WM_KEYDOWN, VK_CONTROL);
    EXPECT_EQ(kKeyCtrl, edit.m_dwKeyCode);
    EXPECT_EQ(Name(kKeyCtrl) + L"+", Text());
    Key(WM_KEYDOWN, VK_SHIFT);
    Key(WM_KEYDOWN, 'A');
    const DWORD code = kKeyCtrl | kKeyShift | 'A';
    EXPECT_EQ(code, edit.m_dwKeyCode);
    EXPECT_EQ(Name(code), Text());
    Key(WM_KEYUP, 'A');
    Key(WM_KEYUP, VK_SHIFT);
    Key(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(code, edit.m_dwKeyCode);  // releasing keeps it
    EXPECT_EQ(Name(code), Text());

    // Typed characters never reach the text.
    edit.SendMessage(WM_CHAR, 'x');
    EXPECT_EQ(Name(code), Text());
}

TEST_F(KeyCodeEditTest, AModifierAloneAndItsRelease)
{
    Key(WM_KEYDOWN, VK_CONTROL);
    EXPECT_EQ(L"Ctrl+", Text());
    Key(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(0u, edit.m_dwKeyCode);
    EXPECT_EQ(L"(none)", Text());

    // Alt comes as a system key; its release is not handled.
    Key(WM_SYSKEYDOWN, VK_MENU);
    EXPECT_EQ(kKeyAlt, edit.m_dwKeyCode);
    Key(WM_SYSKEYUP, VK_MENU);
    EXPECT_EQ(kKeyAlt, edit.m_dwKeyCode);
    EXPECT_EQ(Name(kKeyAlt) + L"+", Text());
}

TEST_F(KeyCodeEditTest, ClearingKeysEmptyTheFieldOnRelease)
{
    for (BYTE clearing : {BYTE(VK_BACK), BYTE(VK_DELETE), BYTE(VK_RETURN), BYTE(VK_TAB)}) {
        Key(WM_KEYDOWN, VK_F5);
        ASSERT_EQ(DWORD(VK_F5), edit.m_dwKeyCode);
        Key(WM_KEYUP, VK_F5);
        edit.SendMessage(WM_KEYDOWN, clearing, 1);  // past the dialog's own keys
        EXPECT_EQ(0u, edit.m_dwKeyCode) << int(clearing);
        EXPECT_EQ(Name(VK_F5), Text()) << int(clearing);  // while held
        edit.SendMessage(WM_KEYUP, clearing, 0xC0000001);
        EXPECT_EQ(L"(none)", Text()) << int(clearing);
    }
}

TEST_F(KeyCodeEditTest, EscapeClearsFirstThenClosesTheDialog)
{
    Key(WM_KEYDOWN, VK_F7);
    Key(WM_KEYUP, VK_F7);
    ASSERT_NE(0u, edit.m_dwKeyCode);
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(0u, edit.m_dwKeyCode);
    EXPECT_EQ(L"(none)", Text());
    EXPECT_EQ(0, dialog.cancels);
    Key(WM_KEYUP, VK_ESCAPE);
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(1, dialog.cancels);
}

TEST_F(KeyCodeEditTest, ApplicationCommandsHaveNoEffect)
{
    edit.SetKeyCode(kKeyCtrl | 'Q');
    edit.UpdateText();
    EXPECT_EQ(Name(kKeyCtrl | 'Q'), Text());
    for (int command : {APPCOMMAND_BROWSER_BACKWARD, APPCOMMAND_VOLUME_UP, APPCOMMAND_MEDIA_PLAY_PAUSE,
                        APPCOMMAND_LAUNCH_APP2}) {
        EXPECT_EQ(0, edit.SendMessage(WM_APPCOMMAND, WPARAM(edit.m_hWnd), MAKELPARAM(0, command)));
        EXPECT_EQ(kKeyCtrl | 'Q', edit.m_dwKeyCode);
    }
    // The media key's own press is captured like any other key.
    Key(WM_KEYDOWN, VK_MEDIA_PLAY_PAUSE);
    EXPECT_EQ(DWORD(VK_MEDIA_PLAY_PAUSE), edit.m_dwKeyCode);
    // SetKeyCode leaves the text; UpdateText shows it.
    edit.SetKeyCode(0);
    EXPECT_NE(L"(none)", Text());
    edit.UpdateText();
    EXPECT_EQ(L"(none)", Text());
}

}  // namespace
