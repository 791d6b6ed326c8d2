/*
 * Compares the evaluator's results with tables of text, parent size and expected value. Bad input
 * is expected to give 0 and not an error. The script manager takes part only to prove that text
 * which would be valid script leaves the VM unchanged.
 */
#include "player/ui/skin/skin_expression.h"

#include <gtest/gtest.h>

#include <string>

#include "player/ui/script/script_manager.h"

TEST(SkinExpression, EvaluatesAgainstTheParentSize)
{
    // size is what "#" stands for. With 300, "(#-80)/2" is 220/2 = 110; with 4, "-(#+1)*2" negates
    // 5 before multiplying and gives -10.
    struct Case {
        const wchar_t* text;
        int size;
        int value;
    } cases[] = {
        {L"", 300, 0},          {L"#", 300, 300},       {L"#*#", 300, 90000},   {L"#+", 300, 0},
        {L"#/2.0", 101, 50},    {L"#/3", 100, 33},      {L"#-20", 300, 280},    {L"(#-80)/2", 300, 110},
        {L"42", 0, 42},         {L" -#/2 ", 101, -50},  {L"-(#+1)*2", 4, -10},  {L"#%7", 100, 2},
        {L"-7/2", 0, -3},       {L"-7.9", 0, -7},       {L"2.5*2", 0, 5},       {L"#/0", 10, 0},
        {L"#%0", 10, 0},        {L"1/0.0", 0, 0},       {L"(#", 10, 0},         {L"#)", 10, 0},
        {L"a", 10, 0},          {L"\"5\"", 10, 0},      {L"#;x", 10, 0},        {L"f()", 10, 0},
        {L".", 10, 0},          {L"#--1", 10, 11},      {L"3 4", 10, 0},        {L"#-1-1", 10, 8},
        // Beyond 64 bits: INT64_MIN / -1 traps the processor; the rest wrap.
        {L"(-9223372036854775807-1)/-1", 0, 0}, {L"(-9223372036854775807-1)%-1", 0, 0},
        {L"9223372036854775807+1", 0, 0},       {L"-9223372036854775807-2", 0, 0},
        {L"4294967296*4294967296", 0, 0},       {L"99999999999999999999", 0, 0},
        {L"-(-9223372036854775807-1)", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, EvaluateSkinExpression(c.text, c.size)) << c.text << " @" << c.size;
}

TEST(SkinExpression, NeverRunsScriptCode)
{
    // The function has to exist in the VM, or the zeros below would prove nothing; running it
    // would set touched to 1.
    Singleton<ScriptManager>::Instance()->RunScriptText(L"touched <- 0; function Touch() { touched = 1; return 5; }",
                                                        false);
    EXPECT_EQ(0, EvaluateSkinExpression(L"Touch()", 10));
    EXPECT_EQ(0, EvaluateSkinExpression(L"0;} Touch(); {", 10));
    EXPECT_EQ(0, EvaluateScriptExpression(L"touched"));
}

TEST(SkinExpression, RectanglesTakeWidthAndHeightApart)
{
    // Right is 180 + 200/4 = 230. The empty height counts as 0, so bottom equals top.
    const RECT r = ComputeSkinRect(L"#-20", L"#/2", L"#/4", L"", 200, 100);
    EXPECT_EQ(180, r.left);
    EXPECT_EQ(50, r.top);
    EXPECT_EQ(230, r.right);
    EXPECT_EQ(50, r.bottom);
}

// Each "(" and "-" is a frame of the caller's stack: deep nesting gives no value, shallow still counts.
TEST(SkinExpression, DeepNestingGivesNoValue)
{
    // Puts depth openings before a "#" and as many closings after it; a null close leaves those
    // out.
    auto nested = [](const wchar_t* open, size_t depth, const wchar_t* close) {
        std::wstring text;
        for (size_t i = 0; i < depth; ++i)
            text += open;
        text += L"#";
        for (size_t i = 0; close && i < depth; ++i)
            text += close;
        return text;
    };
    // Thirty levels stay within the parser's limit of 32.
    EXPECT_EQ(7, EvaluateSkinExpression(nested(L"(", 30, L")").c_str(), 7));
    // Fifteen pairs are thirty minus signs, an even number, so the 7 keeps its sign.
    EXPECT_EQ(7, EvaluateSkinExpression(nested(L"--", 15, nullptr).c_str(), 7));
    // At 121 characters the text passes the length limit, so it is the depth limit that refuses
    // it.
    EXPECT_EQ(0, EvaluateSkinExpression(nested(L"(", 60, L")").c_str(), 7));
    EXPECT_EQ(0, EvaluateSkinExpression(nested(L"-", 100, nullptr).c_str(), 7));
    // Here the length limit answers before the parser starts.
    EXPECT_EQ(0, EvaluateSkinExpression(nested(L"(", 100000, nullptr).c_str(), 7));
    EXPECT_EQ(0, EvaluateSkinExpression(nested(L"-", 100000, nullptr).c_str(), 7));
}
