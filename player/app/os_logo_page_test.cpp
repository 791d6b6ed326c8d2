// The introduction page's text shell: what the cell's HTML shows as text.
#include "player/app/os_logo_page.h"

#include <gtest/gtest.h>

#include "framework/text/xml_escape.h"
#include "player/web/overlay/intro_html.h"

TEST(OSLogoPage, ShowsTheCellsTextWithoutItsMarkup)
{
    OvMMPlayer::Web::IntroPage page;
    page.text = L"Press ##_SHORTCUT_## in a game.\n##_SHOWCONFIG_START_##Settings##_SHOWCONFIG_STOP_## & more";
    page.keyName = L"Ctrl+<";
    EXPECT_EQ(L"Press Ctrl+< in a game.\r\nSettings & more",
              COSLogoPage::PlainText(OvMMPlayer::Web::BuildIntroHtml(page)));
    // Every entity the escaping writes comes back as its character, once.
    EXPECT_EQ(L"<>\"'&amp;", COSLogoPage::PlainText(XmlEscape(L"<>\"'&amp;").GetString()));
}
