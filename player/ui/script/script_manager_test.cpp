/*
 * Drives the script manager through its public calls: skin text goes in through SetScriptText and
 * RunSkinScript, then calls and expressions read the effects back. A recording function stands in
 * for the message box, so a case can count the errors shown and compare their text. The manager is
 * a singleton shared by the cases, so the fixture loads an empty skin before each one to drop what
 * the previous case defined.
 */
#include "player/ui/script/script_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sqplus/sqplus.h"

namespace {

// Texts of the boxes shown so far, oldest first; shared by the cases and emptied in SetUp.
std::vector<std::wstring> g_boxes;

void RecordBox(const wchar_t* text)
{
    g_boxes.push_back(text);
}

class ScriptManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before Initialize, so that a box raised while the manager starts is recorded as
        // well.
        SetScriptMessageBox(RecordBox);
        g_boxes.clear();
        manager = Singleton<ScriptManager>::Instance();
        ASSERT_TRUE(manager->Initialize());
        // Each case starts from a fresh VM without a skin script.
        Skin(L"");
        // Emptied again, so that a box from the empty skin does not count against the case.
        g_boxes.clear();
    }
    void TearDown() override { SetScriptMessageBox(nullptr); }

    void Skin(const wchar_t* text)
    {
        manager->SetScriptText(text);
        manager->RunSkinScript();
    }

    ScriptManager* manager = nullptr;
};

}  // namespace

TEST_F(ScriptManagerTest, SecondGetterCallGivesTheSameManager)
{
    EXPECT_EQ(manager, Singleton<ScriptManager>::Instance());
}

TEST_F(ScriptManagerTest, CallsBeforeAnyScriptFailSilently)
{
    EXPECT_FALSE(manager->CallFunction(L"ResetButtons"));
    EXPECT_FALSE(manager->CallFunctionInt(L"ResetButtons", 1));
    EXPECT_EQ(L"", manager->CallFunctionString(L"ResetButtons"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ScriptManagerTest, SkinScriptRunsAndItsInitScriptIsCalled)
{
    // RunSkinScript calls InitScript after the text itself has run, which takes started from 0 to
    // 1.
    Skin(L"started <- 0; got <- 0; function InitScript() { started = 1; }"
         L"function Take(n) { got = n; } function Fail() { throw \"x\"; }");
    EXPECT_EQ(1, EvaluateScriptExpression(L"started"));
    EXPECT_TRUE(manager->CallFunctionInt(L"Take", 42));
    EXPECT_EQ(42, EvaluateScriptExpression(L"got"));
    EXPECT_FALSE(manager->CallFunction(L"Fail"));
    // The VM is usable after a failed call.
    EXPECT_TRUE(manager->CallFunctionInt(L"Take", 7));
    EXPECT_EQ(7, EvaluateScriptExpression(L"got"));
    // Take returns nothing, so the string result is empty, and this shows no box either.
    EXPECT_EQ(L"", manager->CallFunctionString(L"Take"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ScriptManagerTest, ScriptErrorShowsOneBoxAndInitScriptIsStillTried)
{
    Skin(L"function InitScript() { ran <- 1; }");
    Skin(L"function InitScript( {");
    // The syntax error gives the one box; the InitScript call that then finds no function adds
    // none.
    ASSERT_EQ(1u, g_boxes.size());
    // Position 0 means the box begins with the prefix; the next check wants a message after it.
    EXPECT_EQ(0u, g_boxes[0].find(L"Script Error: ")) << g_boxes[0];
    EXPECT_GT(g_boxes[0].size(), std::wstring(L"Script Error: ").size());
    // A fresh VM: the earlier skin's definitions are gone.
    EXPECT_FALSE(manager->CallFunction(L"InitScript"));
    // The first skin's InitScript had set ran to 1; in the new VM the name is unknown and
    // evaluates to 0.
    EXPECT_EQ(0, EvaluateScriptExpression(L"ran"));
    EXPECT_EQ(1u, g_boxes.size());
}

TEST_F(ScriptManagerTest, EveryNewMainSkinStartsFresh)
{
    Skin(L"function Maximize() {} old <- 3;");
    EXPECT_TRUE(manager->CallFunction(L"Maximize"));
    Skin(L"function ResetButtons() {}");
    EXPECT_FALSE(manager->CallFunction(L"Maximize"));
    EXPECT_TRUE(manager->CallFunction(L"ResetButtons"));
    EXPECT_EQ(0, EvaluateScriptExpression(L"old"));
    // The built-in objects and alert must be there in a rebuilt VM too, not just in the first.
    EXPECT_TRUE(manager->RunScriptText(L"assert(Application != null && Player != null && alert != null);", true));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ScriptManagerTest, ScriptsHaveNoFileAccess)
{
    // The second argument decides whether a failure shows a box: of these two failures the first
    // alone does, hence the count of 1.
    EXPECT_FALSE(manager->RunScriptText(L"local f = file(\"x.txt\", \"w\");", true));
    EXPECT_FALSE(manager->RunScriptText(L"dofile(\"x.nut\");", false));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_TRUE(manager->RunScriptText(L"local b = blob(4); local s = format(\"%d\", sqrt(16).tointeger());", true));
}

TEST_F(ScriptManagerTest, AlertShowsItsFirstStringArgument)
{
    EXPECT_TRUE(manager->RunScriptText(L"alert(\"a\", \"b\");", true));
    EXPECT_FALSE(manager->RunScriptText(L"alert(5);", true));
    ASSERT_EQ(2u, g_boxes.size());
    // The second argument "b" appears nowhere; the other box is the error for the integer.
    EXPECT_EQ(L"a", g_boxes[0]);
    EXPECT_EQ(L"Script Error: Incorrect function argument", g_boxes[1]);
    EXPECT_FALSE(manager->RunScriptText(L"alert();", false));
    EXPECT_EQ(2u, g_boxes.size());
}

TEST_F(ScriptManagerTest, ExpressionsGiveIntegers)
{
    // Fractions are cut toward zero, so -3.5 gives -3 and not -4. Strings, null, unknown names and
    // broken or empty text give 0 without a box.
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {{L"10*3+2", 32}, {L"7/2", 3}, {L"7/2.0", 3}, {L"-7/2.0", -3}, {L"\"s\"", 0},
                 {L"", 0},        {L"1+", 0},  {L"null", 0}, {L"nothing", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.value, EvaluateScriptExpression(c.text)) << c.text;
    Skin(L"function Half(n) { return n / 2; }");
    EXPECT_EQ(21, EvaluateScriptExpression(L"Half(42)"));
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ScriptManagerTest, CallsFromAnotherThreadRunOnTheUiThread)
{
    Skin(L"calls <- 0; last <- 0; function ResetButtons() { calls++; } function Take(n) { last = n; }");
    bool posted = false, postedInt = false;
    std::thread loader([&] {
        posted = manager->CallFunction(L"ResetButtons");
        postedInt = manager->CallFunctionInt(L"Take", 9);
    });
    // The loader ends before this thread pumps a message, so its calls cannot have waited for the
    // UI thread: true means queued, not run.
    loader.join();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(postedInt);
    EXPECT_EQ(0, EvaluateScriptExpression(L"calls"));
    MSG msg;
    // Pumping this thread's queue is what runs the two calls; until then the counter stays 0.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(1, EvaluateScriptExpression(L"calls"));
    EXPECT_EQ(9, EvaluateScriptExpression(L"last"));
}
