// Where the subtitle picture is drawn, and its timing.
#include "player/app/subtitle_picture.h"

#include <gtest/gtest.h>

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
