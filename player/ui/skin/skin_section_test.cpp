// Skin sections: their registry, layout, input forwarding and dragging.
#include "player/ui/skin/skin_section_window.h"

#include <gtest/gtest.h>

#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/testing/skin_rig.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;

namespace {

class SkinSectionTest : public ::testing::Test {
protected:
    // Runs before the rig member is destroyed, so the sections go while their host window still
    // exists. Sections put on another host are not covered.
    void TearDown() override { DestroySkinSections(rig.View()); }
    CSkinWnd* Add(const wchar_t* name, const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
    {
        return CreateSkinSection(x, y, w, h, rig.View(), name);
    }
    // A message as the message loop hands it to the section first.
    void Pretranslate(CSkinWnd* section, UINT message, int x, int y)
    {
        // The real cursor is moved because ForwardInput reads the cursor position and not the
        // message's lParam.
        POINT screen{x, y};
        ::ClientToScreen(section->m_hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        MSG msg{section->m_hWnd, message, MK_LBUTTON, MAKELPARAM(x, y), 0, screen};
        // Only the pretranslate step runs; the message is not dispatched, so the section's own
        // handlers stay out of it.
        section->PreTranslateMessage(&msg);
    }

    UiTest::SkinRig rig;
};

}  // namespace

TEST_F(SkinSectionTest, RegistryFindsLaysOutAndDestroysSections)
{
    CSkinWnd* top = Add(L"top", L"0", L"0", L"#", L"20");
    CSkinWnd* control = Add(L"control", L"10", L"#-40", L"#-20", L"#/2-110");
    ASSERT_NE(nullptr, top);
    ASSERT_NE(nullptr, control);
    // This expression has 12 characters and the limit is 10. The refused section is not
    // registered, which is why the count below is 2.
    EXPECT_EQ(nullptr, Add(L"long", L"(#-100)/2+40", L"0", L"1", L"1"));
    EXPECT_EQ(top, FindSkinSection(rig.View(), L"Top"));
    EXPECT_EQ(nullptr, FindSkinSection(rig.View(), L"none"));
    EXPECT_EQ(2, CountSkinSections(rig.View()));

    LayoutSkinSections(rig.View());
    RECT r{};
    ::GetWindowRect(control->m_hWnd, &r);
    ::MapWindowPoints(nullptr, rig.View()->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The view's client area is 400 by 300: the top is 300-40=260, the width 400-20=380 gives
    // right 390, and the height 300/2-110=40 gives bottom 300.
    EXPECT_EQ(CRect(10, 260, 390, 300), CRect(r));

    // Without a parent the section is placed on the screen over the view.
    ReparentSkinSections(rig.View(), nullptr);
    LayoutSkinSections(rig.View());
    // The same 10, 260 as before, now taken from the view's client area to the screen.
    POINT origin{10, 260};
    ::ClientToScreen(rig.View()->m_hWnd, &origin);
    ::GetWindowRect(control->m_hWnd, &r);
    EXPECT_EQ(origin.x, r.left);
    EXPECT_EQ(origin.y, r.top);
    // Puts the sections back on the view before visibility is checked, as IsWindowVisible also
    // looks at the parents.
    ReparentSkinSections(rig.View(), rig.View());

    EXPECT_EQ(top, ShowSkinSection(rig.View(), L"TOP", false));
    EXPECT_FALSE(::IsWindowVisible(top->m_hWnd));
    ShowSkinSections(rig.View(), true);
    EXPECT_TRUE(::IsWindowVisible(top->m_hWnd));

    XButton* play = control->AddButton(L"0", L"0", L"10", L"10", L"", L"play", L"", 0x0C89, 0, 0xFF00FF, nullptr);
    ASSERT_NE(nullptr, play);
    // The id is taken within this section, so MakeWidget refuses the second widget even though its
    // type differs.
    EXPECT_EQ(nullptr, control->AddStatic(L"0", L"0", L"1", L"1", L"", L"play", L"", 0xFF00FF, nullptr));
    EXPECT_EQ(play, FindSkinWidgetInHost(rig.View(), L"play"));
    EXPECT_EQ(nullptr, FindSkinWidgetInHost(rig.View(), L"Play"));
    EXPECT_EQ(nullptr, FindSkinWidgetInHost(rig.View(), L""));
    EXPECT_TRUE(control->RemoveWidgetById(L"play"));
    // The button is already deleted here. RemoveWidget only compares the pointer with those it
    // holds, so a stale one gives false.
    EXPECT_FALSE(control->RemoveWidget(play));
    EXPECT_EQ(nullptr, control->FindWidget(L"play"));

    // The handle is copied because the section object is deleted by the next call.
    HWND window = top->m_hWnd;
    DestroySkinSections(rig.View());
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(0, CountSkinSections(rig.View()));
    EXPECT_EQ(nullptr, FindSkinSection(rig.View(), L"top"));
}

TEST_F(SkinSectionTest, MainSkinInputReachesTheViewInItsCoordinates)
{
    CSkinWnd* main = Add(L"control", L"20", L"100", L"100", L"50");
    CSkinWnd* box = Add(L"box", L"200", L"100", L"100", L"50");
    box->SetForwardInput(false);
    LayoutSkinSections(rig.View());
    // Drops whatever mouse input the view got while the sections were being set up.
    rig.View()->mouse.clear();

    Pretranslate(main, WM_MOUSEMOVE, 5, 6);
    Pretranslate(box, WM_MOUSEMOVE, 5, 6);
    Pretranslate(main, WM_LBUTTONDBLCLK, 5, 6);  // double clicks stay with the section
    // Of the three messages only the first gets through: the box does not forward, and a double
    // click is left out.
    ASSERT_EQ(1u, rig.View()->mouse.size());
    EXPECT_EQ(static_cast<UINT>(WM_MOUSEMOVE), rig.View()->mouse[0].first);
    // The section sits at 20, 100 in the view, so its point 5, 6 becomes 25, 106.
    EXPECT_EQ(25, rig.View()->mouse[0].second.x);
    EXPECT_EQ(106, rig.View()->mouse[0].second.y);

    MSG key{main->m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    main->PreTranslateMessage(&key);
    MSG boxKey{box->m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    box->PreTranslateMessage(&boxKey);
    // One entry: the box's key is held back, and the main section's goes to the filter once, not
    // again as a message to the parent, because the parent is the view.
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN}), rig.View()->filtered);
}

TEST_F(SkinSectionTest, APressOnTheBackgroundDragsThePopupButNotOnAButton)
{
    // A section straight on a popup (a dialog's) drags that popup.
    CSkinWnd* section = CreateSkinSection(L"0", L"0", L"#", L"#", rig.Frame(), L"control");
    ASSERT_NE(nullptr, section);
    XButton* play = section->AddButton(L"50", L"50", L"20", L"20", L"", L"play", L"", 0x0C89, 0, 0xFF00FF, nullptr);
    ASSERT_NE(nullptr, play);
    section->AddStatic(L"0", L"0", L"#", L"#", L"", L"", L"", 0xFF00FF, nullptr);  // a plain back
    LayoutSkinSections(rig.Frame());
    HWND frame = rig.Frame()->m_hWnd;
    MSG msg;
    // Empties the frame's queue of earlier caption presses, so the one found below comes from this
    // test.
    while (::PeekMessageW(&msg, frame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {}

    // This point lies on the plain back alone, which is not clickable and so counts as background.
    section->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(::PeekMessageW(&msg, frame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), msg.wParam);
    EXPECT_EQ(MAKELPARAM(5, 5), msg.lParam);
    // Now the point is inside the button, which spans 50 to 70 both ways. The back lies there too,
    // but one active widget is enough to prevent the drag.
    section->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 55));
    EXPECT_FALSE(::PeekMessageW(&msg, frame, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    section->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(55, 55));
    // TearDown clears only the view's sections, and these belong to the frame.
    DestroySkinSections(rig.Frame());
}

TEST_F(SkinSectionTest, AutomaticIdsCountAcrossSections)
{
    CSkinWnd* a = Add(L"a", L"0", L"0", L"1", L"1");
    CSkinWnd* b = Add(L"b", L"0", L"0", L"1", L"1");
    // Asking for an id uses it up. If the call returns 7, next is 8: the two statics get 8 and 9,
    // the failed one takes 10, and the last call returns 11, which is next + 3.
    const int next = std::stoi(CSkinWnd::NextAutomaticId()) + 1;
    ASSERT_NE(nullptr, a->AddStatic(L"0", L"0", L"1", L"1", L"", L"", L"", 0xFF00FF, nullptr));
    // A null id is treated like an empty one and gets a number too.
    ASSERT_NE(nullptr, b->AddStatic(L"0", L"0", L"1", L"1", L"", nullptr, L"", 0xFF00FF, nullptr));
    EXPECT_NE(nullptr, a->FindWidget(std::to_wstring(next).c_str()));
    EXPECT_NE(nullptr, b->FindWidget(std::to_wstring(next + 1).c_str()));
    // A widget whose expression is too long is not made, and takes an id all the same.
    EXPECT_EQ(nullptr, a->AddStatic(L"1234567890123456789012345678901", L"0", L"1", L"1", L"", L"", L"", 0, nullptr));
    EXPECT_EQ(std::to_wstring(next + 3), CSkinWnd::NextAutomaticId());
}
