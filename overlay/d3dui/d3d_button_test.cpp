#include "overlay/d3dui/d3d_button.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/testing/fake_framework.h"
#include "overlay/d3dui/testing/script_calls_double.h"

#include <gtest/gtest.h>

namespace {

// Records commands with the check state its sender had at that moment.
class Panel : public D3DWindow {
public:
    Panel() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool bubble) override
    {
        commands.push_back(id);
        if (check)
            statesSeen.push_back(check->state);
        return 1;
    }
    std::vector<int> commands;
    std::vector<int> statesSeen;
    D3DCheckButton* check = nullptr;
};

class D3DButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        panel.CreateAt(nullptr, 0, 0, 400, 300, 1, nullptr);
        button.CreateAt(&panel, 10, 10, 80, 24, 3, L"Play");
        check.CreateAt(&panel, 10, 50, 120, 20, 4, L"Loop");
        panel.check = &check;
    }

    POINT inside = {5, 5}, outside = {200, 5};
    FakeFramework framework;
    RecordingScriptCalls script;
    Panel panel;
    D3DButton button;
    D3DCheckButton check;
};

TEST_F(D3DButtonTest, PushButtonStates)
{
    button.OnMouseEnter(inside);
    EXPECT_EQ(button.state, D3DButton::kHot);
    EXPECT_EQ(button.OnLButtonDown(0, inside), 1);
    EXPECT_EQ(button.state, D3DButton::kPressed);
    framework.SetFocus(&button);
    EXPECT_EQ(button.OnLButtonUp(0, inside), 1);
    EXPECT_EQ(button.state, D3DButton::kHot);  // still the focus window
    EXPECT_EQ(panel.commands, std::vector<int>{3});

    framework.SetFocus(&panel);
    button.OnLButtonDown(0, inside);
    button.OnLButtonUp(0, inside);
    EXPECT_EQ(button.state, D3DButton::kNormal);

    // Press, move out, release: nothing reported.
    panel.commands.clear();
    button.OnLButtonDown(0, inside);
    button.OnMouseLeave(outside);
    button.OnLButtonUp(0, outside);
    EXPECT_EQ(button.state, D3DButton::kNormal);
    EXPECT_TRUE(panel.commands.empty());

    // A hot button hidden and shown again is normal.
    button.OnMouseEnter(inside);
    panel.Hide();
    panel.Show();
    EXPECT_EQ(button.state, D3DButton::kNormal);
}

TEST_F(D3DButtonTest, ClicksGoToTheScriptHandlerOrTheParent)
{
    struct { const wchar_t* handler; int id; size_t commands; size_t calls; } cases[] = {
        {L"OnPlay", 3, 0, 1},   // the handler alone
        {nullptr, 3, 1, 0},
        {nullptr, -1, 0, 0},    // neither
    };
    for (const auto& c : cases) {
        D3DButton b;
        b.CreateAt(&panel, 200, 10, 40, 20, c.id, nullptr);
        b.SetHandlerName(c.handler);
        panel.commands.clear();
        RecordedScriptCalls().clear();
        b.OnLButtonDown(0, inside);
        b.OnLButtonUp(0, inside);
        EXPECT_EQ(panel.commands.size(), c.commands) << c.id;
        EXPECT_EQ(script.Calls().size(), c.calls) << c.id;
        if (c.calls) {
            EXPECT_EQ(script.Calls()[0], (RecordedScriptCall{L"OnPlay", -1}));
        }
        b.Destroy();
    }
    // A caption bar is not part of the client area.
    D3DButton captioned;
    captioned.SetStyle(captioned.Style() | kCaption);
    captioned.CreateAt(&panel, 200, 100, 60, 60, 9, nullptr);
    panel.commands.clear();
    POINT inCaption = {5, 10};
    captioned.OnLButtonUp(0, inCaption);
    EXPECT_TRUE(panel.commands.empty());
    captioned.Destroy();
}

TEST_F(D3DButtonTest, CheckBoxTogglesBeforeItReports)
{
    check.OnMouseEnter(inside);
    EXPECT_EQ(check.state, D3DCheckButton::kHot);
    check.OnLButtonDown(0, inside);
    EXPECT_EQ(check.state, D3DCheckButton::kPressed);
    check.OnLButtonUp(0, inside);
    EXPECT_EQ(check.state, D3DCheckButton::kChecked);

    // A checked box stays checked through enter, leave, press and a release outside.
    check.OnMouseLeave(outside);
    check.OnMouseEnter(inside);
    check.OnLButtonDown(0, inside);
    check.OnLButtonUp(0, outside);
    EXPECT_EQ(check.state, D3DCheckButton::kChecked);

    check.OnLButtonDown(0, inside);
    check.OnLButtonUp(0, inside);
    EXPECT_EQ(check.state, D3DCheckButton::kHot);
    EXPECT_EQ(panel.commands, (std::vector<int>{4, 4}));
    EXPECT_EQ(panel.statesSeen, (std::vector<int>{D3DCheckButton::kChecked, D3DCheckButton::kHot}));

    check.OnLButtonDown(0, inside);
    check.OnLButtonUp(0, outside);
    EXPECT_EQ(check.state, D3DCheckButton::kUnchecked);
    EXPECT_FALSE(check.HasStyle(kBorder));
}

TEST_F(D3DButtonTest, SkinPicturesShowTheSliceOfTheState)
{
    static ImageName strip{L"200x20"};
    D3DButton skinned;
    ASSERT_TRUE(skinned.CreateWithImage(&panel, ImageRefOf(strip), 11, L"ignored"));
    skinned.SetWindowPos(100, 100, 50, 20);
    RecordingRenderer& r = framework.Recorder();
    struct { int state; LONG from; } cases[] = {{0, 0}, {1, 50}, {2, 100}};
    for (const auto& c : cases) {
        r.calls.clear();
        skinned.state = c.state;
        ASSERT_EQ(skinned.DrawBackground(&r), S_OK);
        ASSERT_EQ(r.calls.size(), 1u);  // no text over a picture
        EXPECT_EQ(r.calls[0].what, "texture");
        EXPECT_EQ(r.calls[0].source.left, c.from);
        EXPECT_EQ(r.calls[0].source.right, c.from + 50);
        EXPECT_EQ(r.calls[0].source.bottom, 20);
        EXPECT_FALSE(r.calls[0].stretch);
        EXPECT_EQ(r.calls[0].rect.left, 100);
    }
    static ImageName missing{L"no such picture"};
    D3DButton broken;
    EXPECT_FALSE(broken.CreateWithImage(&panel, ImageRefOf(missing), 12, nullptr));
    EXPECT_EQ(broken.Parent(), nullptr);

    D3DCheckButton box;
    ASSERT_TRUE(box.CreateWithImage(&panel, 10, 200, L"x", 13, ImageRefOf(strip)));
    box.SetWindowPos(10, 200, 50, 20);
    box.state = D3DCheckButton::kPressed;
    r.calls.clear();
    box.DrawBackground(&r);
    EXPECT_EQ(r.lastSource.left, 150);
}

TEST_F(D3DButtonTest, FlatDrawing)
{
    RecordingRenderer& r = framework.Recorder();
    button.state = D3DButton::kHot;
    ASSERT_EQ(button.DrawBackground(&r), S_OK);
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].colour, 0xffdddddd);
    EXPECT_EQ(r.calls[1].what, "text");
    EXPECT_EQ(r.calls[1].format, 0x25u);
    EXPECT_EQ(r.calls[1].rect.left, 11);
    button.state = D3DButton::kPressed;  // looks like the normal one
    r.calls.clear();
    button.DrawBackground(&r);
    EXPECT_EQ(r.calls[0].colour, 0xffeeeeee);

    // Check box (10,50)-(130,70): a 10 x 10 box at (13,55), filled 6 x 6 when checked.
    check.state = D3DCheckButton::kChecked;
    r.calls.clear();
    ASSERT_EQ(check.DrawBackground(&r), S_OK);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 5u);  // four frame lines and the mark
    EXPECT_EQ(fills[0].rect.left, 13);
    EXPECT_EQ(fills[0].rect.top, 55);
    RECT mark = {15, 57, 21, 63};
    EXPECT_TRUE(EqualRect(&fills[4].rect, &mark));
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].format, 0x24u);
    EXPECT_EQ(texts[0].rect.left, 27);
    EXPECT_EQ(texts[0].rect.top, 54);

    check.state = D3DCheckButton::kHot;
    r.calls.clear();
    check.DrawBackground(&r);
    EXPECT_EQ(r.calls[0].colour, 0xffdddddd);
    EXPECT_EQ(r.CallsOf("fill").size(), 5u);  // hot fill and the frame, no mark
}

}  // namespace
