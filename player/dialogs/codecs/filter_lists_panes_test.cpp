// The filter priority and blocked filter panes on a plain parent, over the
// process's filter configuration store: their lists against the store,
// check boxes stored when the list loses the focus, the merit field, the
// loading modes, moving, removing and adding filters (installed ones through
// the real picker, a library file's through the registration capture), and
// the notices the store posts to a listener window.
#include <gtest/gtest.h>

#include "framework/system/folders.h"
#include "player/dialogs/codecs/add_sys_filter_dialog.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_block_pane.h"
#include "player/dialogs/codecs/filter_lists_res.h"
#include "player/dialogs/codecs/filter_priority_pane.h"
#include "player/dialogs/codecs/testing/filter_pane_rig.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/capture_fixture/capture_fixture.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "platform/mfcwin/afxdlgs.h"

#include <memory>
#include <string>
#include <vector>

using DialogTest::Checked;
using DialogTest::Click;
using DialogTest::Enabled;
using DialogTest::Pump;

namespace {

// Makes an entry with no installed filter behind it. The display name is built from the name, so
// entries with different names differ in both.
FilterOverride Entry(const wchar_t* name, int loading, DWORD merit, bool disabled = false)
{
    FilterOverride e;
    e.Name = name;
    e.DisplayName = std::wstring(L"@test:") + name;
    e.Loading = loading;
    e.Merit = merit;
    e.Disabled = disabled;
    return e;
}

// A visible top-level parent with one pane in it.
template <class Pane>
class PaneHost {
public:
    // The host comes to the front so that the focus changes these tests rely on really happen.
    PaneHost() { ::SetForegroundWindow(host.Get()->m_hWnd); }
    ~PaneHost()
    {
        // The handle is null when Open was not called or failed. Otherwise the pane's window goes
        // first, while its parent still exists.
        if (pane.GetSafeHwnd())
            pane.DestroyWindow();
    }
    // Separate from the constructor so that a test can fill the store first; the pane shows what
    // the store holds when it is created.
    bool Open()
    {
        if (!pane.Create(TemplateId(), host.Get()))
            return false;
        pane.MoveWindow(0, 0, 620, 500);
        pane.ShowWindow(SW_SHOW);
        return true;
    }
    // Has no general body. Each pane type needs its own specialisation, as below, or the test does
    // not link.
    static UINT TemplateId();
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < pane.List().GetItemCount(); ++i)
            rows.push_back(pane.List().GetItemText(i, 0).GetString());
        return rows;
    }
    std::vector<bool> Checks()
    {
        std::vector<bool> checks;
        for (int i = 0; i < pane.List().GetItemCount(); ++i)
            checks.push_back(ListView_GetCheckState(pane.List().m_hWnd, i) != FALSE);
        return checks;
    }
    void Select(std::initializer_list<int> rows)
    {
        CListCtrl& list = pane.List();
        // Clears every row before selecting, so choosing the row that is already selected still
        // counts as a change and the pane updates its controls.
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        // The search starts after the given index, so -1 takes in row 0.
        for (int i = pane.List().GetNextItem(-1, LVNI_SELECTED); i >= 0; i = pane.List().GetNextItem(i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }
    // The user moves from the list to a button and clicks it.
    void ClickLeavingList(int button)
    {
        // Both focus steps matter: the list must have the focus before it can lose it, and losing
        // it is what stores the check boxes.
        pane.List().SetFocus();
        ::SetFocus(::GetDlgItem(pane.m_hWnd, button));
        Click(&pane, button);
    }
    // Must stay above the pane, which is built from host.Get(). Members are destroyed in reverse
    // order, so the host also outlasts the pane.
    FilterPaneTest::Host host;
    Pane pane{host.Get()};
};

template <>
UINT PaneHost<CDlgFilterPriorityPane>::TemplateId()
{
    return IDD_FILTER_PRIORITY_PANE;
}
template <>
UINT PaneHost<CDlgFilterBlockPane>::TemplateId()
{
    return IDD_FILTER_BLOCK_PANE;
}

// The names of a store list's items in list order.
template <class List>
std::vector<std::wstring> NamesOf(const List& list)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->Name);
    return names;
}

std::wstring Text(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.GetString();
}

class PriorityPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store belongs to the whole process. It is emptied before and after each test so that
        // entries from one do not show up in another.
        priority = GetFilterCodecPool()->GetPriority();
        priority->Clear();
    }
    void TearDown() override { priority->Clear(); }
    void Add(std::initializer_list<FilterOverride> entries)
    {
        for (const FilterOverride& e : entries)
            priority->Add(&e);
    }
    std::vector<std::wstring> StoreNames() { return NamesOf(*priority); }
    FilterPriority* priority = nullptr;
    PaneHost<CDlgFilterPriorityPane> rig;
};

using Names = std::vector<std::wstring>;

}  // namespace

TEST(FilterPriorityMerit, TextParseTable)
{
    struct Case {
        const wchar_t* text;
        DWORD merit;
    };
    // The text is read as hexadecimal up to the first character that does not fit, so "12G4" gives
    // 0x12 and text without digits gives 0. Values above 0x7FFFFFFF are held to it. "-1" is read
    // as a signed number and keeps its bits as a DWORD, which is how 0xFFFFFFFF can still come
    // out.
    const Case cases[] = {
        {L"", 0},
        {L"zz", 0},
        {L"00600000", 0x600000},
        {L"600001", 0x600001},
        {L"ffffffff", 0x7FFFFFFF},
        {L"FFFFFFFF", 0x7FFFFFFF},
        {L"7FFFFFFF", 0x7FFFFFFF},
        {L"80000000", 0x7FFFFFFF},
        {L"  1A", 0x1A},
        {L"+10", 0x10},
        {L"-1", 0xFFFFFFFF},
        {L"12G4", 0x12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMeritText(c.text), c.merit) << c.text;
}

TEST_F(PriorityPaneTest, ListMeritFieldAndLoadingModes)
{
    // One entry for each loading mode: the radio buttons below show 0 as always, 1 as never and 2
    // as by merit. Only Beta is disabled, so only its box starts empty.
    Add({Entry(L"Alpha", 0, 0x200000), Entry(L"Beta", 2, 0x600000, true), Entry(L"Gamma", 1, 0x1234)});
    ASSERT_TRUE(rig.Open());
    CDlgFilterPriorityPane& pane = rig.pane;
    EXPECT_EQ(rig.Rows(), (Names{L"Alpha", L"Beta", L"Gamma"}));
    EXPECT_EQ(rig.Checks(), (std::vector<bool>{true, false, true}));
    // The template's pool button takes the place of the pane's own; the reset button is hidden.
    EXPECT_EQ(pane.GetPoolButton(), nullptr);
    ASSERT_NE(pane.GetResetButton(), nullptr);
    EXPECT_FALSE(pane.GetResetButton()->IsWindowVisible());
    // Nothing is selected after opening, so there is no entry for these controls to act on.
    for (int id : {IDC_FP_MODE_GROUP, IDC_FP_MERIT, IDC_FP_NEVER, IDC_FP_ALWAYS, IDC_FP_BY_MERIT})
        EXPECT_FALSE(Enabled(&pane, id)) << id;

    // Showing a row's merit leaves the merit as it was.
    rig.Select({1});
    EXPECT_EQ(Text(pane, IDC_FP_MERIT), L"00600000");
    // Filling the field changes its text just as typing does, so this guards against the shown
    // value being written back altered.
    EXPECT_EQ(priority->GetAt(1)->Merit, 0x600000u);
    EXPECT_TRUE(Enabled(&pane, IDC_FP_MERIT));
    EXPECT_TRUE(Checked(&pane, IDC_FP_BY_MERIT));
    EXPECT_FALSE(Checked(&pane, IDC_FP_NEVER));
    EXPECT_FALSE(Checked(&pane, IDC_FP_ALWAYS));

    // Typed merits: eight F digits keep to the largest signed value.
    pane.SetDlgItemText(IDC_FP_MERIT, L"FFFFFFFF");
    // A typed merit reaches the store at once, unlike the check boxes, which wait for the list to
    // lose the focus.
    EXPECT_EQ(priority->GetAt(1)->Merit, 0x7FFFFFFFu);
    pane.SetDlgItemText(IDC_FP_MERIT, L"");
    EXPECT_EQ(priority->GetAt(1)->Merit, 0u);
    HWND field = ::GetDlgItem(pane.m_hWnd, IDC_FP_MERIT);
    // Sent as characters because an edit field's length limit holds for typing but not for text
    // set by a program. Ten keys leave eight digits, and the merit follows as 0x11111111.
    for (int i = 0; i < 10; ++i)
        ::SendMessageW(field, WM_CHAR, L'1', 1);
    EXPECT_EQ(Text(pane, IDC_FP_MERIT), L"11111111");
    EXPECT_EQ(priority->GetAt(1)->Merit, 0x11111111u);

    // A mode-0 row: the field is off; a radio sets the mode only.
    rig.Select({0});
    EXPECT_EQ(Text(pane, IDC_FP_MERIT), L"00200000");
    EXPECT_FALSE(Enabled(&pane, IDC_FP_MERIT));
    EXPECT_TRUE(Checked(&pane, IDC_FP_ALWAYS));
    Click(&pane, IDC_FP_NEVER);
    EXPECT_EQ(priority->GetAt(0)->Loading, 1);
    Click(&pane, IDC_FP_BY_MERIT);
    EXPECT_EQ(priority->GetAt(0)->Loading, 2);
    // The click stores mode 2 but does not refresh the controls; the field comes on only when the
    // row is selected again below.
    EXPECT_FALSE(Enabled(&pane, IDC_FP_MERIT));
    rig.Select({0});
    EXPECT_TRUE(Enabled(&pane, IDC_FP_MERIT));

    // Two rows: the controls go off and empty, and a radio changes nothing.
    rig.Select({0, 2});
    EXPECT_EQ(Text(pane, IDC_FP_MERIT), L"");
    for (int id : {IDC_FP_MODE_GROUP, IDC_FP_MERIT, IDC_FP_NEVER, IDC_FP_ALWAYS, IDC_FP_BY_MERIT}) {
        EXPECT_FALSE(Enabled(&pane, id)) << id;
        EXPECT_FALSE(Checked(&pane, id)) << id;
    }
    // A disabled button ignores clicks, so the command goes straight to the pane to show that the
    // handler itself refuses two rows.
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FP_ALWAYS, BN_CLICKED));
    EXPECT_EQ(priority->GetAt(0)->Loading, 2);
    EXPECT_EQ(priority->GetAt(2)->Loading, 1);
}

TEST_F(PriorityPaneTest, CheckBoxesReachTheStoreWhenTheListLosesTheFocus)
{
    Add({Entry(L"Alpha", 0, 1), Entry(L"Beta", 0, 2, true), Entry(L"Gamma", 0, 3)});
    ASSERT_TRUE(rig.Open());
    CListCtrl& list = rig.pane.List();
    list.SetFocus();
    ListView_SetCheckState(list.m_hWnd, 0, FALSE);
    ListView_SetCheckState(list.m_hWnd, 1, TRUE);
    // So far only the list has changed; the store still has Alpha enabled and Beta disabled.
    EXPECT_FALSE(priority->GetAt(0)->Disabled);  // not yet
    // Down acts after the list gave the focus to it: the moved entry keeps its new state.
    rig.Select({0});
    rig.ClickLeavingList(IDC_FP_DOWN);
    EXPECT_EQ(StoreNames(), (Names{L"Beta", L"Alpha", L"Gamma"}));
    EXPECT_FALSE(priority->GetAt(0)->Disabled);
    EXPECT_TRUE(priority->GetAt(1)->Disabled);
    // With the new states stored before the move, the swapped rows read true, false, true. Had the
    // store kept the old flags, they would read false, true, true.
    EXPECT_EQ(rig.Checks(), (std::vector<bool>{true, false, true}));
    // The selection follows the moved entry from row 0 to row 1, so another press would move the
    // same entry on.
    EXPECT_EQ(rig.Selected(), (std::vector<int>{1}));
}

TEST_F(PriorityPaneTest, MovesStopAtTheEndsAndRemoveTakesEverySelectedRow)
{
    Add({Entry(L"A", 0, 1), Entry(L"B", 0, 2), Entry(L"C", 0, 3), Entry(L"D", 0, 4)});
    ASSERT_TRUE(rig.Open());
    rig.Select({0});
    // The first row has nowhere to go: the order does not wrap round, and the row stays selected.
    Click(&rig.pane, IDC_FP_UP);
    EXPECT_EQ(StoreNames(), (Names{L"A", L"B", L"C", L"D"}));
    EXPECT_EQ(rig.Selected(), (std::vector<int>{0}));
    rig.Select({3});
    Click(&rig.pane, IDC_FP_DOWN);
    EXPECT_EQ(StoreNames(), (Names{L"A", L"B", L"C", L"D"}));
    EXPECT_EQ(rig.Selected(), (std::vector<int>{3}));
    // D goes from row 3 to row 2 and C takes its place.
    Click(&rig.pane, IDC_FP_UP);
    EXPECT_EQ(StoreNames(), (Names{L"A", L"B", L"D", L"C"}));
    EXPECT_EQ(rig.Rows(), (Names{L"A", L"B", L"D", L"C"}));
    EXPECT_EQ(rig.Selected(), (std::vector<int>{2}));
    // Two selected rows move nowhere.
    rig.Select({1, 2});
    Click(&rig.pane, IDC_FP_UP);
    EXPECT_EQ(StoreNames(), (Names{L"A", L"B", L"D", L"C"}));

    // The rows are chosen with a gap to catch shifting indexes. Removing 0, 2 and 3 in that order
    // from A, B, D, C, without allowing for the shift, would take A and C and leave D behind.
    rig.Select({0, 2, 3});
    Click(&rig.pane, IDC_FP_REMOVE);
    EXPECT_EQ(StoreNames(), (Names{L"B"}));
    EXPECT_EQ(rig.Rows(), (Names{L"B"}));
}

TEST_F(PriorityPaneTest, AddingTheSameInstalledFilterTwiceKeepsOneEntry)
{
    ASSERT_TRUE(rig.Open());
    std::wstring chosen;
    for (int round = 0; round < 2; ++round) {
        // Must exist before the click, which does not return until the picker closes; the driver's
        // step runs while the picker is open.
        DialogTest::ModalDriver driver({[&](HWND picker) {
            // FromHandlePermanent finds only windows that already have a lasting object, so the
            // cast shows that the pane opened this very dialog.
            auto* dialog = dynamic_cast<CDlgAddSysFilter*>(CWnd::FromHandlePermanent(picker));
            ASSERT_NE(dialog, nullptr);
            dialog->FilterList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            chosen = dialog->FilterList().GetItemText(0, 0).GetString();
            ::PostMessageW(picker, WM_COMMAND, IDOK, 0);
        }});
        Click(&rig.pane, IDC_FP_ADD_SYSTEM);
        EXPECT_TRUE(driver.Finished());
    }
    // Both rounds picked row 0, so one entry means that the second was recognised as the same
    // filter.
    ASSERT_EQ(priority->GetCount(), 1);
    EXPECT_EQ(priority->GetAt(0)->Name, chosen);
    // Installed filters carry type 0; those from a library file carry 1, as the next test expects.
    EXPECT_EQ(priority->GetAt(0)->Type, 0);
    EXPECT_EQ(rig.Rows(), (Names{chosen}));

    // Cancel adds nothing.
    DialogTest::ModalDriver cancel({[&](HWND picker) { ::PostMessageW(picker, WM_COMMAND, IDCANCEL, 0); }});
    Click(&rig.pane, IDC_FP_ADD_SYSTEM);
    EXPECT_EQ(priority->GetCount(), 1);
}

TEST_F(PriorityPaneTest, AddingAFilterLibraryAddsItsFiltersAndNotifiesAll)
{
    InitProgramFolder();
    const std::wstring library = GetProgramFilePath(kCaptureFixtureLibrary);
    // A missing library stops the test here, where the cause is plain, and not later as an empty
    // list.
    ASSERT_NE(GetFileAttributesW(library.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(rig.Open());
    INT_PTR answer = IDOK;
    std::wstring filter;
    // Answers the file dialog without showing it, and runs any other dialog as usual. The answer
    // is captured by reference, so the test can switch it to Cancel later.
    rig.pane.runModal = [&](CDialog& dialog) -> INT_PTR {
        auto* files = dynamic_cast<CFileDialog*>(&dialog);
        if (!files)
            return dialog.DoModal();
        filter = files->m_ofn.lpstrFilter ? files->m_ofn.lpstrFilter : L"";
        // Copies at most nMaxFile - 1 characters, which keeps the buffer's last place for the
        // terminator.
        wcsncpy(files->m_ofn.lpstrFile, library.c_str(), files->m_ofn.nMaxFile - 1);
        return answer;
    };
    FilterPaneTest::Listener listener;
    Click(&rig.pane, IDC_FP_ADD_FILE);
    EXPECT_EQ(filter, L"DirectShow Filters(*.dll,*.ax)");  // the first of the NUL-separated pairs
    // Notices are posted to the listener, so they arrive only while messages are pumped.
    Pump(100);
    // One notice for the whole library, not one for each of its two filters. The mask 7 joins the
    // kinds 1, 2 and 4.
    EXPECT_EQ(listener.masks, (std::vector<WPARAM>{7}));
    ASSERT_EQ(priority->GetCount(), 2);
    EXPECT_EQ(rig.Rows(), (Names{kCaptureFixtureDecoderName, kCaptureFixtureSourceName}));
    for (int i = 0; i < 2; ++i) {
        const FilterOverride* e = priority->GetAt(i);
        EXPECT_EQ(e->DisplayName, MakeExternalFilterName(*e));
        // Searching backwards from position 0 can match only there, so this tests that the name
        // starts with the quoted library path.
        EXPECT_EQ(e->DisplayName.rfind(L"@ext:\"" + library + L"\":", 0), 0u) << e->DisplayName;
        EXPECT_EQ(e->Type, 1);
    }

    // The same library again adds nothing and tells no one; neither does Cancel.
    listener.masks.clear();
    Click(&rig.pane, IDC_FP_ADD_FILE);
    answer = IDCANCEL;
    Click(&rig.pane, IDC_FP_ADD_FILE);
    Pump(100);
    EXPECT_EQ(priority->GetCount(), 2);
    EXPECT_TRUE(listener.masks.empty());
}

TEST_F(PriorityPaneTest, PoolDialogNotifiesAllAfterCloseOnly)
{
    ASSERT_TRUE(rig.Open());
    FilterPaneTest::Listener listener;
    for (UINT command : {IDCANCEL, IDOK}) {
        bool pool = false;
        DialogTest::ModalDriver driver({[&](HWND popup) {
            // Only recorded here and checked after the click, once the dialog has closed.
            pool = dynamic_cast<CDlgFCPool*>(CWnd::FromHandlePermanent(popup)) != nullptr;
            ::PostMessageW(popup, WM_COMMAND, command, 0);
        }});
        Click(&rig.pane, IDC_FP_POOL);
        Pump(100);
        EXPECT_TRUE(driver.Finished());
        EXPECT_TRUE(pool);
    }
    // Escape (IDCANCEL) tells no one; after Close (IDOK) the dialog's own
    // notice is followed by the pane's, both for every kind.
    EXPECT_EQ(listener.masks, (std::vector<WPARAM>{7, 7}));
}

namespace {

class BlockPaneTest : public ::testing::Test {
protected:
    void SetUp() override { block = GetFilterCodecPool()->GetBlock(); }
    // Puts the default list back instead of emptying the store, so later code in the process finds
    // the usual entries.
    void TearDown() override { block->ResetToDefaults(); }
    std::vector<std::wstring> StoreNames() { return NamesOf(*block); }
    FilterBlock* block = nullptr;
    PaneHost<CDlgFilterBlockPane> rig;
};

}  // namespace

TEST_F(BlockPaneTest, EveryPoolNoticeRebuildsTheRows)
{
    block->ResetToDefaults();
    ASSERT_TRUE(rig.Open());
    // Stops the test on another count, because the loop below reads entries 0 to 8.
    ASSERT_EQ(block->GetCount(), 9);
    EXPECT_EQ(rig.Rows(), StoreNames());
    std::vector<bool> checks;
    for (int i = 0; i < 9; ++i)
        checks.push_back(block->GetAt(i)->Checked);
    EXPECT_EQ(rig.Checks(), checks);
    EXPECT_EQ(rig.pane.GetPoolButton(), nullptr);

    // Each round puts one differently named entry in the store, so rows left from the round before
    // cannot pass. Masks 2 and 4 give a ticked box, 1 and 7 an empty one.
    for (int mask : {1, 2, 4, 7}) {
        block->Clear();
        FilterBlockItem* item = block->Append(L"@test:" + std::to_wstring(mask));
        item->Name = L"Blocked " + std::to_wstring(mask);
        item->Checked = mask % 2 == 0;
        // Changing the store directly tells the pane nothing; this notice is what makes it read
        // the rows again, whichever kind the mask names.
        GetFilterCodecPool()->NotifyListeners(mask);
        Pump(100);
        EXPECT_EQ(rig.Rows(), (Names{item->Name})) << mask;
        EXPECT_EQ(rig.Checks(), (std::vector<bool>{item->Checked})) << mask;
    }
}

TEST_F(BlockPaneTest, ResetGivesTheNineDefaultsWithoutANotice)
{
    // Starts empty, so the rows seen after the click can come only from the reset.
    block->Clear();
    ASSERT_TRUE(rig.Open());
    EXPECT_TRUE(rig.Rows().empty());
    // The reset button sits inside the group box, 30 pixels above its bottom.
    CButton* reset = rig.pane.GetResetButton();
    ASSERT_NE(reset, nullptr);
    CRect box, button;
    rig.pane.GetDlgItem(IDC_FB_GROUP)->GetWindowRect(&box);
    reset->GetWindowRect(&button);
    // Both rectangles are in screen coordinates, so the differences hold wherever the host stands:
    // a box ending at 400 puts the button's top at 370.
    EXPECT_EQ(button.left, box.left + 5);
    EXPECT_EQ(button.top, box.bottom - 30);
    EXPECT_EQ(button.Width(), 100);

    FilterPaneTest::Listener listener;
    Click(&rig.pane, CDlgFilterPane::kResetButtonId);
    Pump(100);
    EXPECT_TRUE(listener.masks.empty());
    EXPECT_EQ(block->GetCount(), 9);
    // No notice went out, so the pane must have refilled its own rows. Other windows that show
    // this list are not told.
    EXPECT_EQ(rig.Rows(), StoreNames());
}

TEST_F(BlockPaneTest, CheckBoxesReachTheStoreWhenTheListLosesTheFocus)
{
    block->ResetToDefaults();
    ASSERT_TRUE(rig.Open());
    // The test flips whatever the first default is, so it does not depend on that entry's setting.
    const bool first = block->GetAt(0)->Checked;
    CListCtrl& list = rig.pane.List();
    list.SetFocus();
    ListView_SetCheckState(list.m_hWnd, 0, !first);
    EXPECT_EQ(block->GetAt(0)->Checked, first);
    ::SetFocus(rig.pane.GetDlgItem(IDC_FB_POOL)->m_hWnd);
    // Moving the focus takes effect before SetFocus returns, so the store is already up to date
    // without pumping.
    EXPECT_EQ(block->GetAt(0)->Checked, !first);
    // The rows come back from the store on the next notice.
    GetFilterCodecPool()->NotifyListeners(2);
    Pump(100);
    // The rebuild reads the store, so a state that had stayed only in the list would have gone
    // back to its old value here.
    EXPECT_EQ(ListView_GetCheckState(list.m_hWnd, 0) != FALSE, !first);
}
