// The agreement's INI memory and line breaks, and the introduction page's HTML.
#include "player/web/overlay/intro_html.h"
#include "player/web/overlay/rv_agreement_dialog.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/system/folders.h"

namespace {

using OvMMPlayer::Web::CRVAgreementDialog;

std::wstring IniText()
{
    wchar_t value[16] = {};
    GetPrivateProfileStringW(L"ravelo", L"checked_agreement", L"", value, 16, GetDataFilePath(L"VazPlayer.ini").c_str());
    return value;
}

// Runs the dialog and, once it shows, ticks the box or not and presses the button.
INT_PTR RunDialog(bool tick, int button, bool* shown)
{
    *shown = false;
    std::thread clicker([&] {
        for (int i = 0; i < 300; ++i, Sleep(10)) {
            HWND dialog = FindWindowW(L"#32770", nullptr);
            if (dialog && IsWindowVisible(dialog) && GetDlgItem(dialog, OvMMPlayer::Web::kAgreementDontRemind)) {
                *shown = true;
                if (tick)
                    SendDlgItemMessageW(dialog, OvMMPlayer::Web::kAgreementDontRemind, BM_SETCHECK, BST_CHECKED, 0);
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return;
            }
        }
    });
    CRVAgreementDialog dialog;
    const INT_PTR result = dialog.DoModal(nullptr);
    clicker.join();
    return result;
}

}  // namespace

TEST(OverlayAgreement, OnlyAgreeingWithTheBoxTickedStopsTheReminder)
{
    WritePrivateProfileStringW(L"ravelo", L"checked_agreement", nullptr, GetDataFilePath(L"VazPlayer.ini").c_str());
    bool shown = false;
    EXPECT_EQ(RunDialog(true, IDCANCEL, &shown), IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_EQ(IniText(), L"");
    EXPECT_EQ(RunDialog(false, IDOK, &shown), IDOK);
    EXPECT_EQ(IniText(), L"");
    EXPECT_FALSE(CRVAgreementDialog::IsAgreementChecked());
    EXPECT_EQ(RunDialog(true, IDOK, &shown), IDOK);
    EXPECT_EQ(IniText(), L"1");
    EXPECT_TRUE(CRVAgreementDialog::IsAgreementChecked());
    // Agreed for good: no window at all.
    EXPECT_EQ(RunDialog(false, IDCANCEL, &shown), IDOK);
    EXPECT_FALSE(shown);
    // Deleting the key brings it back.
    WritePrivateProfileStringW(L"ravelo", L"checked_agreement", nullptr, GetDataFilePath(L"VazPlayer.ini").c_str());
    EXPECT_FALSE(CRVAgreementDialog::IsAgreementChecked());
}

TEST(OverlayAgreement, EveryLineBreakBecomesCrLf)
{
    EXPECT_EQ(CRVAgreementDialog::NormalizeLineBreaks(L"a\nb\r\nc\n\nd\r"), L"a\r\nb\r\nc\r\n\r\nd\r");
    EXPECT_EQ(CRVAgreementDialog::NormalizeLineBreaks(L""), L"");
}

TEST(OverlayIntroPage, MarkersBecomeTheKeyAndTheLinksInsideTheStyledSpan)
{
    OvMMPlayer::Web::IntroPage page;
    page.text = L"Press ##_SHORTCUT_##\n##_SHOWCONFIG_START_##Settings##_SHOWCONFIG_STOP_## "
                L"##_TEST_SAMPLE_START_##Test##_TEST_SAMPLE_STOP_## ##_HELP_START_##Help##_HELP_STOP_##";
    page.keyName = L"Ctrl+<F10>";
    page.helpPage = L"https://127.0.0.1:8443/ravelo/help.html?mode=ravelologo";
    EXPECT_EQ(OvMMPlayer::Web::BuildIntroHtml(page),
              L"<span style=\"font-family:Arial; font-size:9pt; color:white;\">"
              L"Press <font color=\"red\">Ctrl+&lt;F10&gt;</font><br/>"
              L"<a onfocus=\"this.blur()\" href=\"#\" id=\"ShowOSConfig\">Settings</a> "
              L"<a onfocus=\"this.blur()\" href=\"#\" id=\"LaunchTest\">Test</a> "
              L"<a onfocus=\"this.blur()\" href=\"https://127.0.0.1:8443/ravelo/help.html?mode=ravelologo\" "
              L"target=\"_blank\">Help</a></span>");
    page.text = L"##_SHORTCUT_## ##_SHORTCUT_##";
    page.keyName = L"F10";
    page.fontFace = L"Gulim";
    EXPECT_EQ(OvMMPlayer::Web::BuildIntroHtml(page),
              L"<span style=\"font-family:Gulim; font-size:9pt; color:white;\"><font color=\"red\">F10</font> "
              L"<font color=\"red\">F10</font></span>");
}
