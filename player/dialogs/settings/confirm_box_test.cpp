// The skinned message box: sized to its message so the message static
// holds all of it, one or two buttons, the close button and Escape answer
// Cancel.
#include "player/dialogs/settings/confirm_box.h"

#include <gtest/gtest.h>
#include <msxml2.h>

#include <algorithm>
#include <string>

#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"

using namespace DialogTest;

namespace {

RECT ChildRect(HWND box, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(box, id), &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE WindowSize(HWND box)
{
    RECT r;
    GetWindowRect(box, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The language document built into the program, as the player loads it.
class ProgramLanguage {
public:
    ProgramLanguage()
    {
        const std::wstring file = OptionTest::TempFolder() + L"\\confirm_box_language.xml";
        EXPECT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", file.c_str()));
        CLSID clsid;
        EXPECT_EQ(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid), S_OK);
        CComPtr<IXMLDOMDocument> document;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                   reinterpret_cast<void**>(&document)),
                  S_OK);
        if (!document)
            return;
        document->put_async(VARIANT_FALSE);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        document->load(CComVariant(file.c_str()), &loaded);
        EXPECT_EQ(loaded, VARIANT_TRUE);
        Singleton<LanguageText>::Instance()->SetDocument(document);
    }
    ~ProgramLanguage() { Singleton<LanguageText>::Instance()->SetDocument(nullptr); }
};

// The height the text takes in the static's font at the given width.
int TextHeight(HWND control, const std::wstring& text, int width)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return r.bottom;
}

}  // namespace

TEST(ConfirmBox, TheMessageStaticHoldsEveryLineOfTheText)
{
    ProgramLanguage language;
    LanguageText* texts = Singleton<LanguageText>::Instance();
    const std::wstring standalone = texts->GetText(L"//defcodes/confirm/ext_associate_standalone");
    ASSERT_EQ(std::count(standalone.begin(), standalone.end(), L'\n'), 2);  // three lines
    // The settings-import question ends with the file it asks about.
    const std::wstring import = texts->GetText(L"//defcodes/confirm/restore") +
                                L"\r\n\r\nC:\\Users\\someone\\Saved settings & more\\VazPlayer.xfg";
    for (const std::wstring& message : {standalone, import}) {
        for (int kind : {0, 2}) {
            CDlgConfirmBox box(kind);
            box.SetMessage(message.c_str());
            ASSERT_TRUE(box.Create(IDD_CONFIRM_BOX, nullptr));
            HWND control = GetDlgItem(box.m_hWnd, IDC_BOX_MESSAGE);
            RECT area;
            GetClientRect(control, &area);
            // Every line fits unbroken and the last one is not cut.
            const int unbroken = TextHeight(control, message, GetSystemMetrics(SM_CXSCREEN));
            EXPECT_EQ(TextHeight(control, message, area.right), unbroken) << message;
            EXPECT_LE(unbroken, area.bottom) << message;
            box.DestroyWindow();
        }
    }
}

TEST(ConfirmBox, SizeFollowsTheMessageWithinItsLimits)
{
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const struct {
        const wchar_t* message;
        bool minimum;
        bool screenWide;
    } cases[] = {
        {L"", true, false},
        {L"Short", true, false},
        {nullptr, false, true},  // one line wider than the screen
        {L"Line one\r\nLine two\r\nLine three\r\nLine four\r\nLine five\r\nLine six\r\nLine seven\r\nLine eight", false,
         false},
    };
    const std::wstring wide(400, L'W');
    for (const auto& c : cases) {
        CDlgConfirmBox box(0);
        box.SetMessage(c.message ? c.message : wide.c_str());
        ASSERT_TRUE(box.Create(IDD_CONFIRM_BOX, nullptr));
        const SIZE size = WindowSize(box.m_hWnd);
        if (c.minimum) {
            EXPECT_EQ(size.cx, 200);
            EXPECT_EQ(size.cy, 140);
        } else if (c.screenWide) {
            EXPECT_EQ(size.cx, screen);
        } else {
            EXPECT_GT(size.cy, 140);  // eight lines need more height
        }
        // The message static holds its text inside the group.
        const RECT group = ChildRect(box.m_hWnd, IDC_BOX_GROUP);
        const RECT message = ChildRect(box.m_hWnd, IDC_BOX_MESSAGE);
        EXPECT_GE(message.left, group.left);
        EXPECT_LE(message.right, group.right);
        EXPECT_LE(message.bottom, group.bottom);
        box.DestroyWindow();
    }
}

TEST(ConfirmBox, ButtonsSitAroundTheCentreAboveTheBottomEdge)
{
    for (int kind : {0, 1, 2}) {
        CDlgConfirmBox box(kind);
        box.SetCaption(L"Title");
        box.SetMessage(L"Delete the entry?");
        ASSERT_TRUE(box.Create(IDD_CONFIRM_BOX, nullptr));
        RECT client;
        GetClientRect(box.m_hWnd, &client);
        const int centre = client.right / 2;
        const RECT ok = ChildRect(box.m_hWnd, IDOK);
        const RECT cancel = ChildRect(box.m_hWnd, IDCANCEL);
        EXPECT_EQ(ok.bottom, client.bottom - 8 - 13);
        if (kind == 2) {
            EXPECT_EQ(ok.right, centre - 5);
            EXPECT_EQ(cancel.left, centre + 5);
            EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(box.m_hWnd, IDCANCEL), GWL_STYLE) & WS_VISIBLE);
        } else {
            EXPECT_NEAR((ok.left + ok.right) / 2, centre, 1);
            EXPECT_FALSE(GetWindowLongPtrW(GetDlgItem(box.m_hWnd, IDCANCEL), GWL_STYLE) & WS_VISIBLE);
        }
        const RECT close = ChildRect(box.m_hWnd, IDC_BOX_CLOSE);
        EXPECT_EQ(close.left, client.right - 20);
        EXPECT_EQ(close.right - close.left, 13);
        const RECT title = ChildRect(box.m_hWnd, IDC_BOX_TITLE);
        EXPECT_EQ(title.right - title.left, client.right - 15);
        // The title bar is the caption static over its picture.
        auto* bar = dynamic_cast<CMyStatic*>(CWnd::FromHandlePermanent(GetDlgItem(box.m_hWnd, IDC_BOX_TITLE)));
        ASSERT_NE(bar, nullptr);
        EXPECT_STREQ(bar->m_strCaption, L"Title");
        EXPECT_NE(SendDlgItemMessageW(box.m_hWnd, IDC_BOX_TITLE, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        box.DestroyWindow();
    }
}

TEST(ConfirmBox, ModalAnswersOkOrCancelByButtonCloseButtonAndEscape)
{
    const struct {
        int button;
        int expected;
    } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_BOX_CLOSE, IDCANCEL}};
    for (const auto& c : cases) {
        ModalDriver driver({[&](HWND box) {
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), (LPARAM)GetDlgItem(box, c.button));
        }});
        EXPECT_EQ(ShowConfirmBox(2, L"Confirm", L"Go on?"), c.expected) << c.button;
    }
    ModalDriver escape({[](HWND box) {
        PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    }});
    EXPECT_EQ(ShowConfirmBox(2, L"Confirm", L"Go on?"), IDCANCEL);
}

TEST(WarnBox, ShowsItsCaptionAndMessage)
{
    CDlgWarnBox box;
    box.SetCaption(L"Careful");
    box.SetMessage(L"Something happened");
    ASSERT_TRUE(box.Create(IDD_WARN_BOX, nullptr));
    wchar_t text[64];
    GetDlgItemTextW(box.m_hWnd, IDC_BOX_WARN_CAPTION, text, 64);
    EXPECT_STREQ(text, L"Careful");
    GetDlgItemTextW(box.m_hWnd, IDC_BOX_WARN_MESSAGE, text, 64);
    EXPECT_STREQ(text, L"Something happened");
    box.DestroyWindow();
}
