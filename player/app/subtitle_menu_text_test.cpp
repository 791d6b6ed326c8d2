// The subtitle list the overlay is sent, read from the subtitle menu.
#include "player/app/subtitle_menu_text.h"

#include <gtest/gtest.h>

TEST(SubtitleMenuText, ItemsSeparatorsChecksAndEscapes)
{
    HMENU menu = CreatePopupMenu();
    EXPECT_EQ(SubtitleMenuText(menu), L"");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    EXPECT_EQ(SubtitleMenuText(menu), L"$$separator$$");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 1, L"Korean");
    AppendMenuW(menu, MF_STRING, 2, L"Tom's <b>&amp;\"x\"");
    AppendMenuW(menu, MF_STRING, 3, L"");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    EXPECT_EQ(SubtitleMenuText(menu),
              L"$$separator$$\r\nKorean|selected\r\nTom&apos;s &lt;b&gt;&amp;amp;&quot;x&quot;|\r\n"
              L"$$separator$$");
    DestroyMenu(menu);
    EXPECT_EQ(SubtitleMenuText(nullptr), L"");
}
