#include "overlay/d3dui/grouped_number.h"

#include <gtest/gtest.h>

#include <climits>

TEST(FormatGroupedNumberTest, CommasBetweenGroupsOfThreeFromTheRight)
{
    struct { int64_t value; const wchar_t* text; } cases[] = {
        {0, L"0"}, {999, L"999"}, {1000, L"1,000"}, {1024, L"1,024"}, {-1234567, L"-1,234,567"},
        {INT64_MIN, L"-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGroupedNumber(c.value), c.text) << c.value;
}

TEST(FormatGroupedNumberTest, SignsAndGroupBoundaries)
{
    const struct {
        int64_t value;
        const wchar_t* text;
    } kCases[] = {{0, L"0"},
                  {999, L"999"},
                  {1000, L"1,000"},
                  {-1000, L"-1,000"},
                  {-999, L"-999"},
                  {1234567, L"1,234,567"},
                  {INT64_MIN, L"-9,223,372,036,854,775,808"}};
    for (const auto& c : kCases)
        EXPECT_EQ(FormatGroupedNumber(c.value), c.text) << c.value;
}
