// The skinned dialog base and the list of live dialogs.
#include "player/ui/skin/cfg_skin_dlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/threading/singleton.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"

namespace {

// Records each path it is skinned with and counts its cancels before the base handles them.
class Dialog : public OvMMPlayer::CfgSkinDlg {
public:
    Dialog() : CfgSkinDlg(L"confirmbox", 180, nullptr) {}
    bool ApplySkin(const wchar_t* path) override
    {
        applied.push_back(path);
        return true;
    }
    void OnCancel() override
    {
        ++cancels;
        CfgSkinDlg::OnCancel();
    }
    std::vector<std::wstring> applied;
    int cancels = 0;
};

SkinDialogRegistry* Registry()
{
    return Singleton<SkinDialogRegistry>::Instance();
}

}  // namespace

TEST(SkinDialogs, LiveDialogsAreListedAndOnlyThoseWithAWindowAreSkinned)
{
    // Both are listed from construction; a window is created for the first one alone.
    auto shown = std::make_unique<Dialog>();
    auto hidden = std::make_unique<Dialog>();
    EXPECT_EQ(L"confirmbox", shown->GetSkinSection());
    EXPECT_TRUE(Registry()->Contains(shown.get()));
    EXPECT_TRUE(Registry()->Contains(hidden.get()));
    ASSERT_TRUE(shown->Create(180, nullptr));

    Registry()->SetSkin(L"skins\\Blue\\cfg\\skin.xml", false);  // stored only
    EXPECT_TRUE(shown->applied.empty());
    Registry()->SetSkin(L"skins\\Blue\\cfg\\skin.xml", true);  // same path, applied again
    // A single entry shows that the call with false reached no dialog, while the unchanged path
    // did not stop the second call.
    EXPECT_EQ((std::vector<std::wstring>{L"skins\\Blue\\cfg\\skin.xml"}), shown->applied);
    EXPECT_TRUE(hidden->applied.empty());
    EXPECT_FALSE(OvMMPlayer::CfgSkinDlg(L"x", 180, nullptr).ApplySkin(L"any"));

    // Kept for comparison only: reset() deletes the dialog, and the registry never dereferences
    // the pointer in Contains.
    Dialog* gone = hidden.get();
    hidden.reset();
    EXPECT_FALSE(Registry()->Contains(gone));
    shown->DestroyWindow();
    // The registry outlives the case, so its path is emptied for those that follow.
    Registry()->SetSkin(L"", false);
}

TEST(SkinDialogs, CloseWidgetCancelsAndSectionsGoWithTheDialog)
{
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(180, nullptr));
    // The section covers the whole client area, as "#" stands for the parent's width and height.
    CSkinWnd* section = CreateSkinSection(L"0", L"0", L"#", L"#", &dialog, L"confirmbox");
    ASSERT_NE(nullptr, section);
    // The buttons are given the same message number that the case sends by hand below.
    auto* close = section->AddButton(L"0", L"0", L"10", L"10", L"", L"BTN_CLOSE", L"", 0x0C89, 0, 0xFF00FF, nullptr);
    auto* other = section->AddButton(L"0", L"0", L"10", L"10", L"", L"other", L"", 0x0C89, 0, 0xFF00FF, nullptr);
    // Capitals here check that the handler compares ids without regard to case.
    close->SetId(L"BTN_CLOSE");
    other->SetId(L"other");
    // Neither a zero nor a widget with another id may cancel the dialog.
    EXPECT_EQ(0, dialog.SendMessage(0x0C89, 0, 0));
    EXPECT_EQ(0, dialog.SendMessage(0x0C89, 0, reinterpret_cast<LPARAM>(other)));
    EXPECT_EQ(0, dialog.cancels);
    EXPECT_EQ(0, dialog.SendMessage(0x0C89, 0, reinterpret_cast<LPARAM>(close)));
    EXPECT_EQ(1, dialog.cancels);
    // Destroying the dialog takes its sections.
    EXPECT_EQ(1, CountSkinSections(&dialog));
    // The cancel left the window alive, which is why its section still counted; OnDestroy runs
    // here and removes it.
    dialog.DestroyWindow();
    EXPECT_EQ(0, CountSkinSections(&dialog));
}

TEST(SkinDialogs, APressOnTheBackgroundDragsTheDialog)
{
    Dialog dialog;
    ASSERT_TRUE(dialog.Create(180, nullptr));
    MSG msg;
    // Drains presses posted earlier, so that the one found below comes from this case.
    while (::PeekMessageW(&msg, dialog.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {}
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
    // The handler posts the message, so it waits in the queue after SendMessage returns. It is
    // taken out and not dispatched, which keeps the move loop from starting.
    ASSERT_TRUE(::PeekMessageW(&msg, dialog.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(HTCAPTION), msg.wParam);
    EXPECT_EQ(MAKELPARAM(7, 9), msg.lParam);
    dialog.DestroyWindow();
}
