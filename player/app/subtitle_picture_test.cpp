// Where the subtitle picture is drawn, its timing, the subtitle list the
// overlay is sent, and the modulation a TV channel tunes with.
#include "player/app/subtitle_picture.h"

#include <gtest/gtest.h>

#include "player/app/subtitle_menu_text.h"
#include "player/app/tv_modulation.h"

using Way = SubtitlePictureWay;

TEST(SubtitlePicture, DecisionTable)
{
    struct Case {
        bool burning, presenter;
        int kind, device;
        Way way;
    } cases[] = {
        {false, true, 7, 0, Way::kPresenter},  {false, true, 7, 1, Way::kPresenter},
        {false, false, 7, 0, Way::kBitmap},    {false, false, 2, 1, Way::kBitmap},
        {true, false, 7, 0, Way::kClearBitmap}, {true, true, 7, 0, Way::kClearBitmap},
        {true, false, 7, 1, Way::kBitmap},     {true, false, 3, 0, Way::kClearBitmap},
        {true, false, 5, 1, Way::kBitmap},     {true, false, 9, 0, Way::kBitmap},
        {true, false, 9, 1, Way::kBitmap},     {true, true, 6, 1, Way::kNothing},
        {true, false, 0, 0, Way::kNothing},    {true, false, 8, 1, Way::kNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSubtitlePictureWay(c.burning, c.presenter, c.kind, c.device), c.way)
            << c.burning << c.presenter << " kind " << c.kind << " device " << c.device;
}

TEST(SubtitlePicture, TimeAndFrameRate)
{
    EXPECT_EQ(SubtitlePictureTime(12.3456), 123450000LL - 100000);
    EXPECT_EQ(SubtitlePictureTime(0), -100000);
    EXPECT_DOUBLE_EQ(SubtitleFrameRate(400000), 25.0);
    EXPECT_NEAR(SubtitleFrameRate(333667), 29.97, 0.001);
    EXPECT_DOUBLE_EQ(SubtitleFrameRate(0), 25.0);
    EXPECT_DOUBLE_EQ(SubtitleFrameRate(-5), 25.0);
}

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
    EXPECT_EQ(SubtitleMenuText(menu), L"$$separator$$\r\nKorean|selected\r\nTom&apos;s &lt;b&gt;&amp;amp;&quot;x&quot;|\r\n"
                                      L"$$separator$$");
    DestroyMenu(menu);
    EXPECT_EQ(SubtitleMenuText(nullptr), L"");
}

TEST(TvModulation, ByChannelType)
{
    const std::pair<int, long> cases[] = {{0, 0}, {1, 0}, {2, 3}, {3, 11}, {4, 23}, {5, 24}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [type, modulation] : cases)
        EXPECT_EQ(TvModulationOfType(type), modulation) << type;
}
