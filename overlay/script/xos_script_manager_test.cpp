#include "overlay/script/xos_script_manager.h"

#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/testing/script_fixture.h"

#include <gtest/gtest.h>

std::vector<std::wstring>& ScriptBoxes()
{
    static std::vector<std::wstring> boxes;
    return boxes;
}

void CollectScriptBoxes()
{
    ScriptBoxes().clear();
    BindScriptBox([](const std::wstring& text) { ScriptBoxes().push_back(text); });
}

namespace {

class ScriptManager : public testing::Test {
protected:
    void SetUp() override
    {
        CollectScriptBoxes();
        client_.Scripts().SetTargets(&target_, &target_);
    }
    // Runs the text; the result of calling f() afterwards, as the script left it.
    bool Run(const std::wstring& text)
    {
        client_.Scripts().SetScriptText(text);
        return client_.Scripts().RunScript();
    }
    XOSScriptManager& Scripts() { return client_.Scripts(); }

    ScriptTestClient client_;
    RecordingTarget target_;
};

TEST_F(ScriptManager, PlayerMethodsSendTheirElementsAndReportAsSpecified)
{
    ASSERT_TRUE(Run(L"played <- Player.Play(); stopped <- Player.Stop(); sought <- Player.Seek(120);"
                    L"function Check() { if (played != false || stopped != true || sought != true) throw \"bad\"; }"))
        << Scripts().LastError();
    EXPECT_TRUE(Scripts().CallFunction(L"Check")) << Scripts().LastError();
    EXPECT_EQ(target_.sent, (std::vector<std::wstring>{L"<play/>", L"<stop/>", L"<seek value='120'/>"}));

    // Without a link: Stop reports the failed send.
    target_.linked = false;
    ASSERT_TRUE(Run(L"function Unsent() { if (Player.Stop() != false) throw \"sent\"; }"));
    EXPECT_TRUE(Scripts().CallFunction(L"Unsent")) << Scripts().LastError();
}

TEST_F(ScriptManager, WrongArgumentsRaiseTheirErrorsInsideTheManager)
{
    const struct {
        const wchar_t* call;
        const char* error;
    } kCases[] = {
        {L"Player.Seek(12.5)", "Player.Seek invalid parameter type"},
        {L"Application.ShowWindow(3)", "invalid type"},  // refused by the engine's check first
        {L"Application.FullScreen(1)", "invalid type"},
        {L"Player.SetVolume(\"x\")", "invalid type"},
        {L"alert(3)", "Incorrect function argument"},
    };
    for (const auto& c : kCases) {
        EXPECT_FALSE(Run(c.call)) << testing::PrintToString(std::wstring(c.call));
        EXPECT_NE(Scripts().LastError().find(c.error), std::string::npos) << Scripts().LastError();
    }
    EXPECT_TRUE(target_.sent.empty());
    EXPECT_TRUE(ScriptBoxes().empty());
}

TEST_F(ScriptManager, PlayStateAliasesAndAlert)
{
    target_.playState = 3;
    ASSERT_TRUE(Run(L"function Check() { if (!Player.IsPaused() || Player.IsPlaying() || Player.IsStoped() ||"
                    L" !Player.IsRavelo()) throw \"state\"; alert(\"hello\"); Player.Mute(); }"));
    EXPECT_TRUE(Scripts().CallFunction(L"Check")) << Scripts().LastError();
    EXPECT_EQ(ScriptBoxes(), std::vector<std::wstring>{L"hello"});
    EXPECT_EQ(target_.sent, std::vector<std::wstring>{L"<mute/>"});
}

TEST_F(ScriptManager, ShowWindowFindsOverlayItemsByName)
{
    FakeFramework framework;
    D3DWindow item(kPlainKind);
    RECT r = {0, 0, 10, 10};
    ASSERT_TRUE(item.Create(nullptr, &r, -1, nullptr));
    item.SetNames(L"", L"play_button");
    item.Hide();
    ASSERT_TRUE(Run(L"function Check() { if (Application.ShowWindow(\"nothing\")) throw \"found\";"
                    L" if (!Application.ShowWindow(\"play_button\")) throw \"missing\"; }"));
    EXPECT_TRUE(Scripts().CallFunction(L"Check")) << Scripts().LastError();
    EXPECT_TRUE(item.IsWindowVisible());
    item.Destroy();
}

TEST_F(ScriptManager, ABrokenScriptKeepsTheFunctionsAnEarlierOneDefined)
{
    ASSERT_TRUE(Run(L"count <- 0; function InitScript() { count += 1; } function Count() { return count; }"));
    Scripts().SetScriptText(L"function InitScript( {");
    Scripts().RunSkinScript();  // the compile error is swallowed; the old InitScript runs
    Scripts().SetScriptText(L"function Check() { if (count != 1) throw \"count\"; }");
    ASSERT_TRUE(Scripts().RunScript());
    EXPECT_TRUE(Scripts().CallFunction(L"Check")) << Scripts().LastError();
    EXPECT_FALSE(Scripts().CallFunction(L"Missing"));
    EXPECT_FALSE(Scripts().CallFunctionInt(L"Missing", 3));
}

TEST_F(ScriptManager, SkinScriptsHaveNoFileOrSystemAccess)
{
    EXPECT_TRUE(Run(L"local x = ::abs(-2); local s = ::format(\"%d\", x); local b = ::blob(4);"))
        << Scripts().LastError();
    for (const wchar_t* call : {L"system(\"cmd\")", L"file(\"a.txt\", \"w\")", L"dofile(\"a.nut\")"})
        EXPECT_FALSE(Run(call)) << testing::PrintToString(std::wstring(call));
}

TEST_F(ScriptManager, SliderHandlersGetTheirPosition)
{
    ASSERT_TRUE(Run(L"function OnSeek(p) { Player.Seek(p); }"));
    EXPECT_TRUE(Scripts().CallFunctionInt(L"OnSeek", 42));
    EXPECT_EQ(target_.sent, std::vector<std::wstring>{L"<seek value='42'/>"});
}

}  // namespace
