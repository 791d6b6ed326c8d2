#include "overlay/d3dui/d3d_dialog.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

namespace {

// What the parent sees when a dialog reports, and what the dialog looked like then.
struct Report {
    int id, result;
    bool bubble, dialogVisible, dialogStillModal;
};

class Owner : public D3DWindow {
public:
    Owner() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool bubble) override
    {
        D3DFramework* framework = GetD3DFramework();
        reports.push_back({id, code, bubble, watched && watched->HasStyle(kVisible),
                           watched && framework->ModalDialog() == watched});
        return 1;
    }
    std::vector<Report> reports;
    D3DWindow* watched = nullptr;
};

class DraggableDialog : public D3DDialog {
public:
    int OnMouseMove(WPARAM keys, POINT& point) override { return DragOnMouseMove(keys, point); }
    bool OnInitDialog() override { return ok.CreateAt(this, 20, 40, 60, 20, 5, L"OK"); }
    bool initResult = true;
    bool LayoutControls() override { return initResult; }
    D3DButton ok;
};

class D3DDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateAt(nullptr, 0, 0, 800, 600, 1, nullptr);
        ASSERT_TRUE(dialog.Create(7, &owner));
        dialog.SetWindowPos(100, 100, 300, 200);
        owner.watched = &dialog;
    }
    int Key(UINT key) { return framework.SendInputMessage(nullptr, WM_KEYDOWN, key, 0); }
    int Send(UINT message, int x, int y, WPARAM keys = 0)
    {
        return framework.SendInputMessage(nullptr, message, keys, MAKELPARAM(x, y));
    }

    FakeFramework framework;
    Owner owner;
    DraggableDialog dialog;
};

TEST_F(D3DDialogTest, EnterAndEscapeEndTheModalDialogAndTellTheParentBeforeItLeavesTheStack)
{
    struct { UINT key; int result; } cases[] = {{VK_RETURN, kDialogOk}, {VK_ESCAPE, kDialogCancel}};
    for (const auto& c : cases) {
        owner.reports.clear();
        dialog.Hide();
        ASSERT_TRUE(dialog.DoModal(&framework.ModalStack()));  // returns at once
        EXPECT_TRUE(dialog.HasStyle(kVisible));
        EXPECT_EQ(framework.ModalDialog(), &dialog);
        EXPECT_EQ(framework.FocusWindow(), &dialog);
        EXPECT_EQ(Key(c.key), 1);
        ASSERT_EQ(owner.reports.size(), 1u) << c.key;
        const Report& r = owner.reports[0];
        EXPECT_EQ(r.id, 7);
        EXPECT_EQ(r.result, c.result);
        EXPECT_TRUE(r.bubble);
        EXPECT_FALSE(r.dialogVisible);     // hidden first
        EXPECT_TRUE(r.dialogStillModal);   // then off the stack
        EXPECT_EQ(framework.ModalDialog(), nullptr);
        EXPECT_EQ(framework.ModalStack().result, c.result);
        EXPECT_FALSE(dialog.HasStyle(kVisible));
    }
}

TEST_F(D3DDialogTest, ADialogOnlyShownIsHiddenByEnterAndTellsNobody)
{
    dialog.Show();
    framework.SetFocus(&dialog);
    EXPECT_EQ(Key(VK_RETURN), 1);
    EXPECT_FALSE(dialog.HasStyle(kVisible));
    EXPECT_TRUE(owner.reports.empty());
    EXPECT_EQ(dialog.OnKeyDown('A', 0, 0), 0);  // other keys go on to the owner window
}

TEST_F(D3DDialogTest, DoModalOnADetachedDialogChangesNothing)
{
    D3DDialog loose;
    EXPECT_FALSE(loose.DoModal(&framework.ModalStack()));
    EXPECT_FALSE(dialog.DoModal(nullptr));
    EXPECT_EQ(framework.ModalDialog(), nullptr);
    EXPECT_EQ(framework.FocusWindow(), nullptr);
    loose.EndModal(&framework.ModalStack(), 0);
    EXPECT_TRUE(owner.reports.empty());
}

TEST_F(D3DDialogTest, OnlyTheOldestModalDialogTakesKeysAndEndsItself)
{
    D3DDialog second;
    ASSERT_TRUE(second.Create(8, &owner));
    second.SetWindowPos(400, 100, 250, 200);
    ASSERT_TRUE(dialog.DoModal(&framework.ModalStack()));
    ASSERT_TRUE(second.DoModal(&framework.ModalStack()));
    EXPECT_EQ(framework.ModalDialog(), &dialog);

    second.OnOK();  // a later entry is only hidden
    EXPECT_FALSE(second.HasStyle(kVisible));
    EXPECT_TRUE(owner.reports.empty());

    Key(VK_ESCAPE);  // reaches the oldest, whatever holds the focus
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].id, 7);
    EXPECT_EQ(framework.ModalDialog(), &second);
    framework.ModalStack().Remove(&second);
}

TEST_F(D3DDialogTest, CommandsZeroAndOneAreOkAndCancelOthersBubble)
{
    ASSERT_TRUE(dialog.DoModal(&framework.ModalStack()));
    EXPECT_EQ(dialog.OnCommand(42, 3, true), 1);   // the owner's answer
    EXPECT_EQ(dialog.OnCommand(42, 3, false), 0);
    ASSERT_EQ(owner.reports.size(), 1u);
    EXPECT_EQ(owner.reports[0].id, 42);
    POINT inside = {5, 5};  // the OK button's id 5 is not the OK command
    dialog.ok.OnLButtonDown(0, inside);
    dialog.ok.OnLButtonUp(0, inside);
    EXPECT_EQ(owner.reports.back().id, 5);
    EXPECT_EQ(dialog.OnCommand(kDialogCancel, 0, false), 1);
    EXPECT_EQ(owner.reports.back().id, 7);
    EXPECT_EQ(owner.reports.back().result, kDialogCancel);
}

TEST_F(D3DDialogTest, KeepsItsMinimumSize)
{
    dialog.SetWindowRect(RECT{100, 100, 150, 120});
    EXPECT_EQ(dialog.Width(), 200);
    EXPECT_EQ(dialog.Height(), 150);
    dialog.SetWindowPos(100, 100, 320, 90);
    EXPECT_EQ(dialog.Width(), 320);
    EXPECT_EQ(dialog.Height(), 150);
}

TEST_F(D3DDialogTest, AFailingInitialisationFailsCreate)
{
    DraggableDialog failing;
    failing.initResult = false;
    EXPECT_FALSE(failing.Create(9, &owner));
}

TEST_F(D3DDialogTest, DragsOnAnEmptySpotMoveTheDialogButNotOnAControl)
{
    ASSERT_TRUE(dialog.DoModal(&framework.ModalStack()));
    Send(WM_MOUSEMOVE, 250, 200);
    Send(WM_LBUTTONDOWN, 250, 200);  // empty spot below the caption
    Send(WM_MOUSEMOVE, 255, 203, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 275, 213, MK_LBUTTON);
    Send(WM_LBUTTONUP, 275, 213);
    EXPECT_EQ(dialog.Rect().left, 120);
    EXPECT_EQ(dialog.Rect().top, 110);
    EXPECT_EQ(dialog.ok.Rect().left, 140);

    Send(WM_LBUTTONDOWN, 150, 155);  // on the button
    EXPECT_EQ(framework.FocusWindow(), &dialog.ok);
    Send(WM_MOUSEMOVE, 170, 175, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 190, 195, MK_LBUTTON);
    Send(WM_LBUTTONUP, 190, 195);
    EXPECT_EQ(dialog.Rect().left, 120);
    framework.ModalStack().Remove(&dialog);
}

TEST_F(D3DDialogTest, CaptionAndFrameDrawing)
{
    RecordingRenderer& r = framework.Recorder();
    dialog.SetText(L"Options");
    ASSERT_EQ(dialog.DrawCaption(&r, true), S_OK);
    ASSERT_EQ(r.calls.size(), 4u);
    EXPECT_EQ(r.calls[0].what, "fill");
    RECT bar = {105, 102, 395, 122};
    EXPECT_TRUE(EqualRect(&r.calls[0].rect, &bar));
    EXPECT_EQ(r.calls[1].what, "text");
    EXPECT_EQ(r.calls[1].format, 0x25u);
    EXPECT_EQ(r.calls[1].colour, 0xff000000);
    EXPECT_EQ(r.calls[2].rect.top, 122);
    EXPECT_EQ(r.calls[2].rect.left, 107);
    EXPECT_EQ(r.calls[2].rect.right, 393);
    EXPECT_EQ(r.calls[2].colour, 0xffc0c0c0);
    EXPECT_EQ(r.calls[3].rect.top, 123);
    EXPECT_EQ(r.calls[3].colour, 0xffeeeeee);
    r.calls.clear();
    dialog.DrawCaption(&r, false);
    EXPECT_EQ(r.calls[1].colour, 0xff909090);

    r.calls.clear();
    dialog.SetText(L"");
    EXPECT_EQ(dialog.DrawCaption(&r, true), S_OK);
    EXPECT_TRUE(r.calls.empty());

    // A top-level dialog gets a white frame inside its border; a child-flagged one does not.
    struct { bool child; size_t fills; } cases[] = {{false, 2}, {true, 1}};
    for (const auto& c : cases) {
        r.calls.clear();
        dialog.SetStyle(c.child ? dialog.Style() | kChild : dialog.Style() & ~kChild);
        ASSERT_EQ(dialog.DrawBackground(&r), S_OK);
        ASSERT_EQ(r.calls.size(), c.fills);
        EXPECT_EQ(r.calls.back().colour, 0xffebebed);
        RECT inner = dialog.Rect();
        if (!c.child) {
            EXPECT_EQ(r.calls[0].colour, 0xffffffff);
            InflateRect(&inner, -1, -1);
        }
        EXPECT_TRUE(EqualRect(&r.calls.back().rect, &inner)) << c.child;
    }
    r.calls.clear();
    r.failAfter = 0;
    dialog.SetStyle(dialog.Style() & ~kChild);
    EXPECT_EQ(dialog.DrawBackground(&r), E_FAIL);
    EXPECT_EQ(r.calls.size(), 1u);
}

}  // namespace
