#include "overlay/d3dui/layout_expression.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const wchar_t* text;
    bool evaluated;  // a value was written
    int value;
    bool single;     // exactly one value was left
};

TEST(LayoutExpression, EvaluatesTheSkinsFormulas)
{
    const Case cases[] = {
        {L"10+20*3", true, 70, true},
        {L"(10+20)*3", true, 90, true},
        {L"100/3", true, 33, true},
        {L"100%7", true, 2, true},
        {L"-7/2", true, 3, true},       // the leading minus is ignored
        {L"640-20-20", true, 600, true},
        {L"8-3+2", true, 7, true},      // equal priorities group from the left
        {L"-5", true, 5, true},
        {L"5-", true, 5, true},
        {L"(5+2", true, 7, true},
        {L"10 + 20", true, 20, false},  // each space is a 0 operand
        {L"10 20", true, 0, false},
        {L"x", true, 0, true},
        {L"5)", false, 0, false},
        {L"", false, 0, false},
        {L"+", false, 0, false},
        {L"2147483647+1", true, INT32_MIN, true},
        {L"65536*65536", true, 0, true},
    };
    for (const Case& c : cases) {
        LayoutExpression::Tokens postfix{L"stale"};
        int value = 0;
        bool single = LayoutExpression::Evaluate(postfix, c.text, &value);
        EXPECT_EQ(single, c.single) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(value, c.evaluated ? c.value : 0) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(LayoutExpression, DivisionByZeroGoesOnWithAnInteger)
{
    for (const wchar_t* text : {L"5/0", L"5%0", L"2147483648/0", L"(3-3)%(2-2)+4"}) {
        LayoutExpression::Tokens postfix;
        int value = -99;
        LayoutExpression::Evaluate(postfix, text, &value);
        EXPECT_NE(value, -99) << testing::PrintToString(std::wstring(text));
    }
}

TEST(LayoutExpression, ConvertsToPostfixByPriority)
{
    LayoutExpression::Tokens postfix;
    ASSERT_TRUE(LayoutExpression::ToPostfix(postfix, L"1+2*(3-4)%5"));
    LayoutExpression::Tokens expected{L"1", L"2", L"3", L"4", L"-", L"*", L"5", L"%", L"+"};
    EXPECT_EQ(postfix, expected);
    EXPECT_EQ(LayoutExpression::Priority(L'a'), 0);
    EXPECT_TRUE(LayoutExpression::IsOperator(L"%"));
    EXPECT_FALSE(LayoutExpression::IsOperator(L"12"));
}

}  // namespace
