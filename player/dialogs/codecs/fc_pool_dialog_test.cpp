// The filter and codec pool dialog over the real store, Wine's registered
// filters and the capture fixture library; a listener window records what
// the store announces.
#include <gtest/gtest.h>

#include "framework/dshow/module_cache.h"
#include "framework/system/folders.h"
#include "platform/dshow/mtype.h"
#include "platform/mfcwin/afxdlgs.h"
#include "player/dialogs/codecs/add_sys_filter_dialog.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/fc_pool_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/capture_fixture/capture_fixture.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"

#include <commctrl.h>
#include <prsht.h>
#include <uuids.h>

#include <fstream>

namespace {

// The message by which the store tells a listener window of a change; wParam carries the mask of
// changed kinds.
constexpr UINT kPoolChanged = 0x8C61;
// Display names under which the system lists two registered filters. They are compared with the
// DisplayName of pooled entries, so they must match exactly.
const wchar_t kMp3Decoder[] =
    L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{38BE3000-DBF4-11D0-860E-00A024CFEF6D}";
const wchar_t kAviSplitter[] =
    L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{1B544C20-FD0B-11CE-8C63-00AA0044B51E}";

// Check box ids of some codecs.
constexpr int kXvidBox = 26696;
constexpr int kDivxBox = 26697;
// Audio boxes use their own offset: MP3 is 0x2003, or 8195, and 8195 + 18757 = 26952.
constexpr int kMp3Box = 26952;
constexpr int kAacBox = 26955;
constexpr int kAviBox = 28742;
constexpr int kXvidPlus = 21381;
constexpr int kMp3Plus = 21637;

// Builds a video subtype from a four-character code; the string must hold at least four
// characters.
GUID FourCC(const char* code)
{
    return FOURCCMap(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

// Builds an audio subtype from a wave format tag, which lands in the first field of the GUID. 0x55
// is the tag of MP3.
GUID Wave(unsigned short tag)
{
    return FOURCCMap(tag);
}

// Global because the window procedure has no access to the fixture. Masks are kept in order of
// arrival.
std::vector<WPARAM> g_masks;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPoolChanged)
        g_masks.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Makes an unpooled entry whose Types and Backup are equal. The "pool test " prefix of the display
// name is what TearDown looks for, so a test that replaces the name must use a type that
// RemoveComAndFileEntries clears.
FilterOverride Entry(const wchar_t* name, int type, std::vector<GUID> types)
{
    FilterOverride e;
    e.Type = type;
    e.Name = name;
    e.DisplayName = std::wstring(L"pool test ") + name;
    if (type == 1)  // library entries are told apart by their paths
        e.Path = std::wstring(L"C:\\pool test\\") + name + L".ax";
    // Copied first and moved second; the other way round Types would be empty.
    e.Types = types;
    e.Backup = std::move(types);
    e.Loading = 2;
    return e;
}

// Gives each test a pool without filter and library entries, plus a listener window. The pool
// outlives the single test, so it is emptied both before and after.
class PoolDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitProgramFolder();
        pool_ = GetFilterCodecPool();
        util_ = GetFilterCodecUtil();
        ASSERT_TRUE(pool_ && util_);
        // Done before the listener is added, so this clean-up is not recorded as an announcement
        // of the test.
        pool_->RemoveComAndFileEntries();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ListenerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VazPoolListener";
        // From the second test on the class already exists and this call fails; the result is
        // ignored because the existing class serves as well.
        RegisterClassW(&wc);
        // A message-only window: it is never shown and exists just to receive the store's
        // messages.
        listener_ = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                    nullptr);
        ASSERT_NE(listener_, nullptr);
        pool_->AddListener(listener_);
        g_masks.clear();
    }
    void TearDown() override
    {
        // The listener is withdrawn before its window is destroyed, so the removals below do not
        // address a dead window. The last loop runs from the highest index down, so that a removal
        // does not shift entries still to be visited.
        pool_->RemoveListener(listener_);
        DestroyWindow(listener_);
        pool_->RemoveComAndFileEntries();
        // Entries of other types that a test made.
        for (int i = pool_->GetEntryCount() - 1; i >= 0; --i)
            if (pool_->GetEntryAt(i)->DisplayName.rfind(L"pool test ", 0) == 0)
                pool_->RemoveEntry(pool_->GetEntryAt(i));
    }

    // The masks announced since the last call.
    std::vector<WPARAM> Masks()
    {
        // Announcements arrive as window messages and may still be queued, so they are dispatched
        // before the masks are taken. The swap leaves g_masks empty for the next call.
        DialogTest::Pump(30);
        std::vector<WPARAM> masks;
        masks.swap(g_masks);
        return masks;
    }
    // Returns the pool's own entry, found again by display name, and not the argument. Tests
    // change or inspect the stored entry through it.
    FilterOverride* Add(const FilterOverride& e)
    {
        EXPECT_TRUE(pool_->AddEntry(&e));
        return pool_->FindEntryByDisplayName(e.DisplayName);
    }
    // The dialog's window without a modal loop.
    void Open(CDlgFCPool& dialog)
    {
        ASSERT_TRUE(dialog.Create(IDD_FC_POOL, nullptr));
        // Discards whatever was announced up to now, so the next call to Masks reports the test's
        // own actions.
        Masks();
    }
    static void Select(CDlgFCPool& dialog, std::initializer_list<int> rows)
    {
        CListCtrl& list = dialog.PoolList();
        // Index -1 addresses every row, which clears the old selection. The rows are then selected
        // one at a time, so the dialog handles a notice after each step, just as with a user's
        // clicks.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    static std::vector<std::wstring> Rows(CDlgFCPool& dialog)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < dialog.PoolList().GetItemCount(); ++i)
            names.push_back(dialog.PoolList().GetItemText(i, 0).GetString());
        return names;
    }
    // Ids come out in the order video, audio, source and in table order within a kind; expected
    // vectors have to follow that order.
    static std::vector<int> CheckedCodecs(CDlgFCPool& dialog)
    {
        std::vector<int> ids;
        for (int kind : {1, 2, 4})
            for (const auto& row : dialog.Rows(kind))
                if (row.check->GetCheck() == BST_CHECKED)
                    ids.push_back(row.check->GetDlgCtrlID());
        return ids;
    }
    // With all rows made the highest result is 11 + 8 + 10 = 29.
    static int EnabledCodecs(CDlgFCPool& dialog)
    {
        int n = 0;
        for (int kind : {1, 2, 4})
            for (const auto& row : dialog.Rows(kind))
                n += row.check->IsWindowEnabled() ? 1 : 0;
        return n;
    }

    FilterCodecPool* pool_ = nullptr;
    FilterCodecUtil* util_ = nullptr;
    HWND listener_ = nullptr;
};

}  // namespace

// Checks ids, labels, style, font and position of the generated buttons against literal numbers,
// not the dialog's constants, so a changed offset or table order shows up. The first video box,
// for example, is 0x1001 + 22597 = 26694.
TEST_F(PoolDialogTest, CodecRowsAreMadeInTheirGroupBoxes)
{
    CDlgFCPool dialog;
    Open(dialog);
    struct Group {
        int kind;
        int box;
        size_t rows;
        int firstCheck, firstPlus, firstCodec;
        const wchar_t* firstLabel;
        const wchar_t* lastLabel;
    } groups[] = {
        {1, IDC_FCP_VIDEO_GROUP, 11, 26694, 21379, 0x1001, L"MPEG1", L"WMV3"},
        {2, IDC_FCP_AUDIO_GROUP, 8, 26950, 21635, 0x2001, L"MPEG1", L"Vorbis"},
        {4, IDC_FCP_SOURCE_GROUP, 10, 28742, 21891, 0x3001, L"AVI", L"Real Media"},
    };
    for (const Group& g : groups) {
        const auto& rows = dialog.Rows(g.kind);
        ASSERT_EQ(rows.size(), g.rows) << g.kind;
        CRect box;
        dialog.GetDlgItem(g.box)->GetWindowRect(&box);
        // Brings the box into dialog coordinates, the same ones the button rectangles are
        // converted to below.
        dialog.ScreenToClient(&box);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            EXPECT_EQ(row.kind, g.kind);
            EXPECT_EQ(row.codecId, g.firstCodec + static_cast<int>(i));
            EXPECT_EQ(row.check->GetDlgCtrlID(), g.firstCheck + static_cast<int>(i));
            EXPECT_EQ(row.plus->GetDlgCtrlID(), g.firstPlus + static_cast<int>(i));
            EXPECT_EQ(row.check->GetFont()->m_hObject, dialog.GetFont()->m_hObject);
            CString plus;
            row.plus->GetWindowText(plus);
            EXPECT_EQ(plus, CString(L"+"));
            EXPECT_TRUE((row.check->GetStyle() & WS_VISIBLE) && (row.plus->GetStyle() & WS_VISIBLE));
            // The low four bits of a button's style hold its type.
            EXPECT_EQ(row.check->GetStyle() & 0xF, static_cast<DWORD>(BS_AUTOCHECKBOX));
            // 17 pixels high, 2 apart, the "+" at the right, the box 2 before it.
            CRect check, button;
            row.check->GetWindowRect(&check);
            row.plus->GetWindowRect(&button);
            dialog.ScreenToClient(&check);
            dialog.ScreenToClient(&button);
            // The step of 19 is the row height of 17 plus the gap of 2, so the third row starts 54
            // below the top of the box.
            const int top = box.top + 16 + static_cast<int>(i) * 19;
            EXPECT_EQ(check, CRect(box.left + 5, top, box.right - 5 - 17 - 2, top + 17)) << g.kind << " " << i;
            EXPECT_EQ(button, CRect(box.right - 5 - 17, top, box.right - 5, top + 17)) << g.kind << " " << i;
        }
        CString first, last;
        rows.front().check->GetWindowText(first);
        rows.back().check->GetWindowText(last);
        EXPECT_EQ(first, CString(g.firstLabel));
        EXPECT_EQ(last, CString(g.lastLabel));
    }
    // The list: check boxes, full-row select, one column as wide as the list.
    CListCtrl& list = dialog.PoolList();
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
              static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(0), client.Width());
    // The buttons go with the window.
    HWND check = dialog.Rows(1).front().check->m_hWnd;
    // The handle had to be read beforehand, since this call empties the rows along with destroying
    // their windows.
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(check));
    EXPECT_TRUE(dialog.Rows(1).empty() && dialog.Rows(2).empty() && dialog.Rows(4).empty());
}

// The language scope must be in place before the dialog is created, because the texts are read in
// OnInitDialog. IDC_FCP_SOURCE_GROUP is not among the dialog's text rows and keeps the template's
// caption; so does a control whose path the document lacks.
TEST_F(PoolDialogTest, TextsComeFromTheLanguageDocument)
{
    DialogTest::LanguageScope language(
        L"<lang><common><close title='Shut'/></common><option><play><codecfilter>"
        L"<pool title='Pool Caption'><filters title='Pooled'/><video title='Pictures'/><audio title='Sound'/>"
        L"<search title='Look'/><delete_all title='Empty'/></pool></codecfilter></play></option></lang>");
    CDlgFCPool dialog;
    Open(dialog);
    struct Case {
        int id;
        const wchar_t* text;
    } cases[] = {
        {0, L"Pool Caption"}, {IDC_FCP_LIST_GROUP, L"Pooled"},         {IDC_FCP_VIDEO_GROUP, L"Pictures"},
        {IDC_FCP_AUDIO_GROUP, L"Sound"}, {IDC_FCP_SOURCE_GROUP, L"Source/Splitter"}, {IDC_FCP_SEARCH, L"Look"},
        {IDC_FCP_REMOVE_ALL, L"Empty"}, {IDOK, L"Shut"},
        {IDC_FCP_VERIFY, L"Verify Filter"},  // no text in the document: the template's stays
    };
    for (const Case& c : cases) {
        CString text;
        (c.id ? dialog.GetDlgItem(c.id) : &dialog)->GetWindowText(text);
        EXPECT_EQ(std::wstring(text.GetString()), c.text) << c.id;
    }
}

TEST_F(PoolDialogTest, ListShowsFilterAndLibraryEntriesWithTheirCodecs)
{
    FilterOverride* both = Add(Entry(L"Both", 0, {MEDIATYPE_Video, FourCC("XVID"), MEDIATYPE_Audio, Wave(0x55)}));
    FilterOverride off = Entry(L"Off", 1, {MEDIATYPE_Stream, MEDIASUBTYPE_Avi});
    off.Disabled = true;
    Add(off);
    FilterOverride builtin = Entry(L"Built-in", 2, {MEDIATYPE_Video, FourCC("DIVX")});
    Add(builtin);
    // Settles the mapping from subtype to codec id first, so that a failure further down points at
    // the dialog.
    ASSERT_EQ(util_->GetVideoCodecId(FourCC("XVID")), 0x1003);
    ASSERT_EQ(util_->GetAudioCodecId(Wave(0x55)), 0x2003);

    CDlgFCPool dialog;
    Open(dialog);
    // The type 2 entry is in the pool but gets no row.
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"Both", L"Off"}));
    CListCtrl& list = dialog.PoolList();
    EXPECT_TRUE(ListView_GetCheckState(list.m_hWnd, 0));
    EXPECT_FALSE(ListView_GetCheckState(list.m_hWnd, 1));
    // The row carries the address of the pooled entry itself.
    EXPECT_EQ(list.GetItemData(0), reinterpret_cast<DWORD_PTR>(both));
    // Nothing selected: all 29 unchecked and disabled.
    EXPECT_TRUE(CheckedCodecs(dialog).empty());
    EXPECT_EQ(EnabledCodecs(dialog), 0);

    Select(dialog, {0});
    // The first entry has a video and an audio pair, so one box is ticked in each of the two
    // groups.
    EXPECT_EQ(CheckedCodecs(dialog), (std::vector<int>{kXvidBox, kMp3Box}));
    EXPECT_EQ(EnabledCodecs(dialog), 29);
    Select(dialog, {1});
    EXPECT_EQ(CheckedCodecs(dialog), (std::vector<int>{kAviBox}));
    // Toggling another row's check box keeps the selected entry's codecs.
    ListView_SetCheckState(list.m_hWnd, 0, FALSE);
    EXPECT_EQ(CheckedCodecs(dialog), (std::vector<int>{kAviBox}));
    EXPECT_EQ(EnabledCodecs(dialog), 29);
    Select(dialog, {0, 1});
    // With two rows selected there is no single entry to show, so the boxes are cleared and
    // disabled.
    EXPECT_TRUE(CheckedCodecs(dialog).empty());
    EXPECT_EQ(EnabledCodecs(dialog), 0);
    Select(dialog, {});
    EXPECT_EQ(EnabledCodecs(dialog), 0);
    // Selecting rows and toggling their check boxes announces nothing; the ticks reach the pool
    // when the dialog closes with OK.
    EXPECT_TRUE(Masks().empty());
}

// Clicks on codec boxes must change the stored entry's type pairs at once and announce the kind
// concerned.
TEST_F(PoolDialogTest, CodecBoxesEditTheSelectedEntry)
{
    FilterOverride* entry = Add(Entry(L"Decoder", 0, {MEDIATYPE_Video, FourCC("XVID")}));
    Add(Entry(L"Other", 0, {}));
    CDlgFCPool dialog;
    Open(dialog);
    Select(dialog, {0});
    DialogTest::Click(&dialog, kAacBox);
    // The entry had one pair; the AAC box appends another, so the new major type sits at index 2
    // and its subtype at index 3.
    ASSERT_EQ(entry->Types.size(), 4u);
    EXPECT_EQ(entry->Types[2], MEDIATYPE_Audio);
    EXPECT_EQ(util_->GetAudioCodecId(entry->Types[3]), 0x2006);
    // Just the audio bit: a codec box announces its own kind and not the full 7.
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{2}));
    // Unchecking removes every pair of the codec.
    entry->Types.push_back(MEDIATYPE_Audio);
    entry->Types.push_back(entry->Types[3]);
    DialogTest::Click(&dialog, kAacBox);
    EXPECT_EQ(entry->Types, (std::vector<GUID>{MEDIATYPE_Video, FourCC("XVID")}));
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{2}));
    // Selecting the row ticked this box, so the click removes the codec.
    DialogTest::Click(&dialog, kXvidBox);  // checked before: now off
    EXPECT_TRUE(entry->Types.empty());
    DialogTest::Click(&dialog, kAviBox);
    EXPECT_EQ(entry->Types.size(), 2u);
    // Two clicks give two announcements, video for XVID and then source for AVI.
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{1, 4}));

    // With two rows selected the boxes do nothing.
    Select(dialog, {0, 1});
    const std::vector<GUID> before = entry->Types;
    DialogTest::Click(&dialog, kDivxBox);
    EXPECT_EQ(entry->Types, before);
    EXPECT_TRUE(Masks().empty());
}

// Types are cleared behind the dialog's back while Backup keeps the originals, which the reset
// button must copy back for the selected rows and no others.
TEST_F(PoolDialogTest, InitFilterRestoresTheTypesOfTheSelectedEntries)
{
    FilterOverride* a = Add(Entry(L"A", 0, {MEDIATYPE_Video, FourCC("XVID")}));
    FilterOverride* b = Add(Entry(L"B", 1, {MEDIATYPE_Audio, Wave(0x55)}));
    a->Types.clear();
    b->Types.clear();
    CDlgFCPool dialog;
    Open(dialog);
    DialogTest::Click(&dialog, IDC_FCP_RESET);  // none selected
    EXPECT_TRUE(a->Types.empty() && b->Types.empty());
    // Nothing was restored, yet the reset is announced with the full mask.
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));

    Select(dialog, {0});
    EXPECT_TRUE(CheckedCodecs(dialog).empty());
    DialogTest::Click(&dialog, IDC_FCP_RESET);
    EXPECT_EQ(a->Types, a->Backup);
    EXPECT_TRUE(b->Types.empty());
    // The box was unticked before the click, so the reset also refreshes the display for a single
    // selected row.
    EXPECT_EQ(CheckedCodecs(dialog), (std::vector<int>{kXvidBox}));
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));

    Select(dialog, {0, 1});
    DialogTest::Click(&dialog, IDC_FCP_RESET);
    EXPECT_EQ(b->Types, b->Backup);
    // Both entries are restored, but two selected rows never show codecs.
    EXPECT_TRUE(CheckedCodecs(dialog).empty());
}

TEST_F(PoolDialogTest, RemoveAndRemoveAll)
{
    Add(Entry(L"A", 0, {}));
    Add(Entry(L"B", 1, {}));
    Add(Entry(L"C", 0, {}));
    FilterOverride builtin = Entry(L"Built-in", 3, {});
    Add(builtin);
    // Counts the four entries above plus whatever else the pool holds, so the checks below are
    // relative to it.
    const int total = pool_->GetEntryCount();
    CDlgFCPool dialog;
    Open(dialog);
    DialogTest::Click(&dialog, IDC_FCP_REMOVE);  // nothing selected
    EXPECT_EQ(pool_->GetEntryCount(), total);
    EXPECT_TRUE(Masks().empty());

    Select(dialog, {0, 2});
    DialogTest::Click(&dialog, IDC_FCP_REMOVE);
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"B"}));
    // Rows 0 and 2 are A and C, which leaves B in the list and total - 2 in the pool.
    EXPECT_EQ(pool_->GetEntryCount(), total - 2);
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));

    Add(Entry(L"D", 0, {}));
    // D was added directly to the pool and has no row yet, but is removed too, since this button
    // empties the pool and not just the list. The count went from total - 2 to total - 1 with D,
    // and losing B and D makes it total - 3.
    DialogTest::Click(&dialog, IDC_FCP_REMOVE_ALL);
    EXPECT_TRUE(Rows(dialog).empty());
    EXPECT_EQ(pool_->GetEntryCount(), total - 3);
    // Entries of other types survive Remove All.
    EXPECT_TRUE(pool_->ContainsDisplayName(builtin.DisplayName));
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
}

// Uses one real system filter and one real library as entries that can be created, then adds two
// that cannot.
TEST_F(PoolDialogTest, VerifyRemovesWhatCannotBeMade)
{
    const std::wstring library = GetProgramFilePath(kCaptureFixtureLibrary);
    FilterOverride mp3 = Entry(L"MP3", 0, {});
    // Replaces the made-up name by a registered one, so that the filter can be created.
    mp3.DisplayName = kMp3Decoder;
    Add(mp3);
    FilterOverride fixture = Entry(L"Fixture", 1, {});
    fixture.Path = library;
    fixture.CLSID = CLSID_CaptureFixtureDecoder;
    fixture.DisplayName = MakeExternalFilterName(fixture);
    Add(fixture);
    CDlgFCPool dialog;
    Open(dialog);
    DialogTest::Click(&dialog, IDC_FCP_VERIFY);
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"MP3", L"Fixture"}));
    // When every entry passes, the list is not rebuilt and listeners hear nothing.
    EXPECT_TRUE(Masks().empty());
    EXPECT_GT(GetFilterModuleCount(), 0u);  // the fixture's library stays loaded

    // A moniker name that does not parse and a library that is not there.
    FilterOverride noName = Entry(L"No Filter", 0, {});
    noName.DisplayName = L"not a moniker";
    noName.CLSID = {0x7c31d2a0, 0x4e5b, 0x4f3a, {0x8d, 0x12, 0x6b, 0x90, 0x21, 0x44, 0xa1, 0x7f}};
    Add(noName);
    FilterOverride noFile = Entry(L"No File", 1, {});
    noFile.Path = GetProgramFilePath(L"no_such_filter.ax");
    noFile.CLSID = CLSID_CaptureFixtureDecoder;
    noFile.DisplayName = MakeExternalFilterName(noFile);
    Add(noFile);
    DialogTest::Click(&dialog, IDC_FCP_VERIFY);  // its list still shows the first two
    EXPECT_TRUE(pool_->ContainsDisplayName(noName.DisplayName));
    EXPECT_TRUE(Masks().empty());

    // A second dialog fills its list afresh and so sees all four entries.
    CDlgFCPool again;
    Open(again);
    ASSERT_EQ(Rows(again).size(), 4u);
    const size_t modulesBefore = GetFilterModuleCount();
    // Row 3 is selected to show that Verify tests all rows whatever the selection, and copes with
    // removing a selected one.
    again.PoolList().SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    DialogTest::Click(&again, IDC_FCP_VERIFY);
    EXPECT_EQ(Rows(again), (std::vector<std::wstring>{L"MP3", L"Fixture"}));
    EXPECT_FALSE(pool_->ContainsDisplayName(noName.DisplayName));
    EXPECT_FALSE(pool_->ContainsPath(noFile.Path));
    // Two entries were removed, but the dialog announces once, after the last removal.
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
    // A library entry went: the kept libraries that may go are freed; one
    // whose DllCanUnloadNow says no, or whose filters live, stays.
    EXPECT_LE(GetFilterModuleCount(), modulesBefore);
}

// Runs against the filters registered on the system, so the results depend on what the environment
// provides.
TEST_F(PoolDialogTest, SearchAndPlusAddRegisteredFilters)
{
    CDlgFCPool dialog;
    Open(dialog);
    // No registered video decoder in the prefix: nothing, no announcement.
    DialogTest::Click(&dialog, kXvidPlus);
    EXPECT_TRUE(Rows(dialog).empty());
    EXPECT_TRUE(Masks().empty());

    DialogTest::Click(&dialog, kMp3Plus);
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"MPEG Layer-3 Decoder"}));
    EXPECT_TRUE(pool_->ContainsDisplayName(kMp3Decoder));
    // The search covered one audio codec, but a change in the number of entries is announced with
    // the full mask.
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
    DialogTest::Click(&dialog, kMp3Plus);  // already pooled
    EXPECT_TRUE(Masks().empty());

    Select(dialog, {0});
    ASSERT_FALSE(CheckedCodecs(dialog).empty());
    DialogTest::Click(&dialog, IDC_FCP_SEARCH);
    // A full search clears the codec boxes, and the rebuilt list has no selection that would tick
    // them again.
    EXPECT_TRUE(CheckedCodecs(dialog).empty());
    // A lower bound, because the number of registered filters varies with the installation.
    EXPECT_GE(Rows(dialog).size(), 3u);
    EXPECT_TRUE(pool_->ContainsDisplayName(kAviSplitter));
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
    DialogTest::Click(&dialog, IDC_FCP_SEARCH);
    // The second search finds nothing new to add, so there is no announcement.
    EXPECT_TRUE(Masks().empty());
}

// Replaces runModal to drive the real picker: the first round cancels, the later ones choose two
// filters by name.
TEST_F(PoolDialogTest, AddSystemFilterTakesThePickersChoice)
{
    CDlgFCPool dialog;
    Open(dialog);
    int shown = 0;
    bool cancel = false;
    dialog.runModal = [&](CDialog& modal) -> INT_PTR {
        auto* picker = dynamic_cast<CDlgAddSysFilter*>(&modal);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void; the check below
        // therefore returns by hand.
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return IDCANCEL;
        ++shown;
        // The driver must exist before DoModal, which does not return until the picker closes. The
        // step selects the rows and then posts the closing command, so that it is handled after
        // the step itself has finished.
        DialogTest::ModalDriver driver({[&](HWND) {
            CListCtrl& list = picker->FilterList();
            for (int i = 0; i < list.GetItemCount(); ++i) {
                const CString name = list.GetItemText(i, 0);
                if (name == L"AVI Splitter" || name == L"MPEG Layer-3 Decoder")
                    list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
            }
            picker->PostMessage(WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
        }});
        return picker->DoModal();
    };
    // The lambda captured this flag by reference, so changing it between clicks changes the
    // answer.
    cancel = true;
    DialogTest::Click(&dialog, IDC_FCP_ADD_SYSTEM);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Rows(dialog).empty());
    EXPECT_TRUE(Masks().empty());

    cancel = false;
    DialogTest::Click(&dialog, IDC_FCP_ADD_SYSTEM);
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{L"AVI Splitter", L"MPEG Layer-3 Decoder"}));
    const FilterOverride* mp3 = pool_->FindEntryByDisplayName(kMp3Decoder);
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->Type, 0);
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
    DialogTest::Click(&dialog, IDC_FCP_ADD_SYSTEM);  // both pooled already
    EXPECT_EQ(Rows(dialog).size(), 2u);
    EXPECT_TRUE(Masks().empty());
}

// Replaces the file dialog by canned answers: cancelled, a file that is no library, a real filter
// library, and the same library again.
TEST_F(PoolDialogTest, AddFileFilterCapturesTheLibrarysRegistration)
{
    const std::wstring library = GetProgramFilePath(kCaptureFixtureLibrary);
    const std::wstring notLibrary = GetProgramFilePath(L"pool_test_not_a_filter.ax");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the dialog opens it.
    std::ofstream(notLibrary.c_str()) << "not a library";
    CDlgFCPool dialog;
    Open(dialog);
    std::wstring answer;
    DWORD flags = 0;
    std::wstring filter;
    dialog.runModal = [&](CDialog& modal) -> INT_PTR {
        auto* files = dynamic_cast<CFileDialog*>(&modal);
        EXPECT_NE(files, nullptr);
        // An empty answer stands for the user cancelling.
        if (!files || answer.empty())
            return IDCANCEL;
        flags = files->m_ofn.Flags;
        // The filter is a run of null-terminated strings closed by an empty one. Joining them with
        // a bar gives the readable form compared below.
        for (const wchar_t* p = files->m_ofn.lpstrFilter; p && *p; p += wcslen(p) + 1)
            filter += std::wstring(p) + L"|";
        // The path goes into the file dialog's own buffer, from which GetPathName takes it after
        // IDOK.
        wcscpy_s(files->m_ofn.lpstrFile, files->m_ofn.nMaxFile, answer.c_str());
        return IDOK;
    };
    DialogTest::Click(&dialog, IDC_FCP_ADD_FILE);  // cancelled
    answer = notLibrary;
    DialogTest::Click(&dialog, IDC_FCP_ADD_FILE);
    EXPECT_TRUE(Rows(dialog).empty());
    EXPECT_TRUE(Masks().empty());
    // 0x800006 is OFN_ENABLESIZING, OFN_HIDEREADONLY and OFN_OVERWRITEPROMPT together.
    EXPECT_EQ(flags & 0x800006u, 0x800006u);
    // Compared while a single answered dialog has run, because the lambda appends to the string on
    // each answered call.
    EXPECT_EQ(filter, L"DirectShow Filters(*.dll,*.ax)|*.dll;*.ax|");

    answer = library;
    DialogTest::Click(&dialog, IDC_FCP_ADD_FILE);
    // The store keeps one entry per library file: the first filter it registered.
    EXPECT_EQ(Rows(dialog), (std::vector<std::wstring>{kCaptureFixtureDecoderName}));
    EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
    const auto* decoder = reinterpret_cast<const FilterOverride*>(dialog.PoolList().GetItemData(0));
    EXPECT_EQ(decoder->Type, 1);
    EXPECT_EQ(decoder->Path, library);
    EXPECT_EQ(decoder->CLSID, CLSID_CaptureFixtureDecoder);
    EXPECT_EQ(decoder->Merit, 0x600001u);
    EXPECT_EQ(decoder->Loading, 2);
    EXPECT_EQ(decoder->DisplayName, MakeExternalFilterName(*decoder));
    EXPECT_EQ(decoder->DisplayName.rfind(L"@ext:", 0), 0u);
    // A freshly captured entry starts with Backup equal to Types, so a reset would change nothing.
    EXPECT_EQ(decoder->Types, decoder->Backup);
    ASSERT_GE(decoder->Types.size(), 2u);
    EXPECT_EQ(decoder->Types[1], FourCC("XVID"));
    // The same library again adds nothing.
    DialogTest::Click(&dialog, IDC_FCP_ADD_FILE);
    EXPECT_EQ(Rows(dialog).size(), 1u);
    EXPECT_TRUE(Masks().empty());
    DeleteFileW(notLibrary.c_str());
}

// Property pages must open for exactly one selected row, or for the row that was double-clicked.
TEST_F(PoolDialogTest, PropertyPagesOfTheSelectedOrDoubleClickedEntry)
{
    FilterOverride fixture = Entry(L"Fixture Decoder Pages", 1, {});
    fixture.Path = GetProgramFilePath(kCaptureFixtureLibrary);
    fixture.CLSID = CLSID_CaptureFixtureDecoder;
    fixture.DisplayName = MakeExternalFilterName(fixture);
    Add(fixture);
    Add(Entry(L"Second", 0, {}));
    CDlgFCPool dialog;
    Open(dialog);
    std::vector<std::wstring> sheets;
    // Closes whatever sheet comes up, as often as one does.
    auto closeSheet = [&](HWND sheet) {
        wchar_t title[200] = {};
        GetWindowTextW(sheet, title, 200);
        sheets.push_back(title);
        // Posted, so the sheet handles the cancel in its own message loop once this step has
        // returned.
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    };
    // Two sheets are expected; the third step would close an unexpected one and let the test go on
    // to its count checks.
    DialogTest::ModalDriver driver({closeSheet, closeSheet, closeSheet});
    DialogTest::Click(&dialog, IDC_FCP_PROPERTIES);  // nothing selected
    Select(dialog, {0, 1});
    DialogTest::Click(&dialog, IDC_FCP_PROPERTIES);  // two selected
    EXPECT_TRUE(sheets.empty());
    Select(dialog, {0});
    DialogTest::Click(&dialog, IDC_FCP_PROPERTIES);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NE(sheets[0].find(fixture.Name), std::wstring::npos);

    Select(dialog, {1});
    // Sends the notice the list would send, which allows any item number, including the -1 of a
    // click beside the rows.
    auto doubleClick = [&](int item) {
        NMITEMACTIVATE click = {};
        click.hdr.hwndFrom = dialog.PoolList().m_hWnd;
        click.hdr.idFrom = IDC_FCP_LIST;
        click.hdr.code = NM_DBLCLK;
        click.iItem = item;
        dialog.SendMessage(WM_NOTIFY, IDC_FCP_LIST, reinterpret_cast<LPARAM>(&click));
    };
    doubleClick(-1);
    EXPECT_EQ(sheets.size(), 1u);
    doubleClick(0);  // the clicked row, whatever is selected
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(sheets[1].find(fixture.Name), std::wstring::npos);
}

// The first entry starts enabled and the second disabled; both ticks are flipped in each round,
// and only closing with OK may store them.
TEST_F(PoolDialogTest, CloseWritesTheCheckBoxesBackAndEscapeDoesNot)
{
    FilterOverride* a = Add(Entry(L"A", 0, {}));
    FilterOverride off = Entry(L"B", 0, {});
    off.Disabled = true;
    FilterOverride* b = Add(off);
    // The cancelling round comes first because it must leave the entries unchanged, which is also
    // the starting state the OK round needs.
    for (const int key : {IDCANCEL, IDOK}) {
        CDlgFCPool dialog;
        DialogTest::ModalDriver driver({[&](HWND window) {
            EXPECT_EQ(window, dialog.m_hWnd);
            CListCtrl& list = dialog.PoolList();
            ListView_SetCheckState(list.m_hWnd, 0, FALSE);
            ListView_SetCheckState(list.m_hWnd, 1, TRUE);
            if (key == IDCANCEL)
                PostMessageW(::GetDlgItem(window, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                PostMessageW(window, WM_COMMAND, IDOK, 0);
        }});
        // Blocks until the driver's step has closed the dialog, and returns the id it was closed
        // with.
        EXPECT_EQ(dialog.DoModal(), key);
        if (key == IDCANCEL) {
            EXPECT_FALSE(a->Disabled);
            EXPECT_TRUE(b->Disabled);
            EXPECT_TRUE(Masks().empty());
        } else {
            EXPECT_TRUE(a->Disabled);
            EXPECT_FALSE(b->Disabled);
            EXPECT_EQ(Masks(), (std::vector<WPARAM>{7}));
        }
        // The codec rows are freed whichever way the modal dialog ends.
        EXPECT_TRUE(dialog.Rows(1).empty());
    }
}
