// The source, video and audio panes of the codec and filter window over the
// real filter configuration store: layout as relations between controls
// (the dialog font under Wine is not the system's), refills by kind mask,
// fallback of a stored choice, the damaged-file rows, storing a choice,
// resetting by notification, the transform options and the decoding method.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "framework/system/current_objects.h"
#include "platform/dshow/extra_interfaces.h"
#include "player/dialogs/codecs/filter_audio_pane.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/dialogs/codecs/filter_splitter_pane.h"
#include "player/dialogs/codecs/filter_video_pane.h"
#include "player/dialogs/codecs/testing/filter_pane_rig.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/filter_codec_pool.h"
#include "player/settings/pages/page_play.h"

#include <uuids.h>

using namespace FilterPaneTest;
using DialogTest::Pump;

namespace {

// Combo ids of rows in the source pane; the tests use them both to read a list and to pick from
// it.
constexpr int kNormalAvi = 37377, kDamagedAvi = 37378, kNormalAsf = 37379, kDamagedAsf = 37380, kMatroska = 37381;
constexpr wchar_t kWms[] = L"##WINDOW_MEDIA_SOURCE##";

// Opens a pane at a known size; the move sends WM_SIZE and so runs the layout. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value. The caller owns the
// pane, and letting it go destroys the window too.
template <class Pane>
std::unique_ptr<Pane> OpenPane(Host& host, UINT templateId, int width = 600, int height = 700)
{
    auto pane = std::make_unique<Pane>(host.Get());
    EXPECT_TRUE(pane->Create(templateId, host.Get()));
    pane->MoveWindow(0, 0, width, height);
    pane->ShowWindow(SW_SHOW);
    return pane;
}

// The store is global, so it is reset on both sides of a test and no stored choice leaks into the
// next. Panes are locals of the test body, so their windows are gone before TearDown resets the
// store they listen to.
class FilterPanesTest : public ::testing::Test {
protected:
    void SetUp() override { pool = ResetPool(); }
    void TearDown() override { ResetPool(); }
    FilterCodecPool* pool = nullptr;
    Host host;
};

// The rows, the reset and pool buttons and the group box as the base lays
// them out, whatever the pane's size.
void ExpectBaseLayout(CDlgFilterPane& pane, int groupId)
{
    // The row count tells the panes apart in a failure message: 9 is the source pane, 11 video and
    // 8 audio.
    SCOPED_TRACE(pane.GetRowCount());
    CRect client;
    pane.GetClientRect(&client);
    const CRect group = RectOf(&pane, groupId);
    EXPECT_EQ(group.left, client.left + 5);
    EXPECT_EQ(group.top, client.top + 5);
    EXPECT_EQ(group.right, client.right - 5);
    int lastTop = 0;
    for (int i = 0; i < pane.GetRowCount(); ++i) {
        const CRect label = RectOf(&pane, pane.GetRowLabel(i));
        const CRect combo = RectOf(&pane, pane.GetRowCombo(i));
        const CRect details = RectOf(&pane, pane.GetRowDetails(i));
        // The first row starts 20 below the top of the group box, the others 28 below the one
        // before. With the box at 5 the combos are at 25, 53, 81 and so on.
        EXPECT_EQ(combo.top, i == 0 ? group.top + 20 : lastTop + 28) << i;
        EXPECT_EQ(label.left, group.left + 5) << i;
        EXPECT_EQ(label.Width(), 100) << i;
        EXPECT_EQ(label.Height(), 13) << i;
        // A label 13 high centred in a row of 20 starts (20 - 13) / 2 = 3 below the row's top, by
        // integer division.
        EXPECT_EQ(label.top, combo.top + 3) << i;
        EXPECT_EQ(combo.left, label.right + 3) << i;
        EXPECT_EQ(details.left, combo.right + 3) << i;
        // 5 is the inset of the rows inside the group box and 1 the shrinking of the button, which
        // also turns the row height of 20 into a square of 18.
        EXPECT_EQ(details.right, group.right - 5 - 1) << i;
        EXPECT_EQ(details.top, combo.top + 1) << i;
        EXPECT_EQ(details.Width(), 18) << i;
        EXPECT_EQ(details.Height(), 18) << i;
        lastTop = combo.top;
    }
    const CRect reset = RectOf(&pane, pane.GetResetButton());
    const CRect poolButton = RectOf(&pane, pane.GetPoolButton());
    // The buttons sit where a next row would begin, the group box around them.
    EXPECT_EQ(reset.top, lastTop + 28);
    EXPECT_EQ(poolButton.top, reset.top);
    EXPECT_EQ(reset.left, group.left + 5);
    EXPECT_EQ(poolButton.right, group.right - 5);
    EXPECT_EQ(reset.Size(), CSize(100, 23));
    EXPECT_EQ(poolButton.Size(), CSize(100, 23));
    // The box closes 7 below the buttons. It is computed from the pool button, so this relation
    // holds only for a pane that still has one.
    EXPECT_EQ(group.bottom, poolButton.bottom + 7);
}

}  // namespace

// Compares controls with each other and not with fixed positions, so the test does not depend on
// the font. The one absolute anchor is the margin of 5 between the group box and the client area.
TEST_F(FilterPanesTest, RowsButtonsAndGroupBoxesKeepTheirRelationsAtAnySize)
{
    // The two widths that follow the texts.
    DialogTest::LanguageScope texts(
        L"<lang><option><play><codecfilter><video><multi_thread_decode title='Decoding method:'/></video>"
        L"</codecfilter></play><audio><misc><embedded title='Output settings'/></misc></audio></option></lang>");
    auto splitter = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
    auto video = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    auto audio = OpenPane<CDlgFilterAudioCodecPane>(host, IDD_FILTER_AUDIO_PANE);
    EXPECT_EQ(splitter->GetRowCount(), 9);
    EXPECT_EQ(video->GetRowCount(), 11);
    EXPECT_EQ(audio->GetRowCount(), 8);
    // The second pass shrinks panes that are already laid out, which shows that positions are
    // computed afresh and do not add up from one layout to the next. The checks after the loop see
    // the width of 480.
    for (int width : {600, 480}) {
        splitter->MoveWindow(0, 0, width, 700);
        video->MoveWindow(0, 0, width, 700);
        audio->MoveWindow(0, 0, width, 700);
        ExpectBaseLayout(*splitter, IDC_FF_GROUP);
        ExpectBaseLayout(*video, IDC_FF_VIDEO_GROUP);
        ExpectBaseLayout(*audio, IDC_FF_GROUP);
    }

    // Below the video rows: the transform box with two option lines, the
    // format boxes four and three to a line, then the decoding method.
    CWnd* v = video.get();
    const CRect rows = RectOf(v, IDC_FF_VIDEO_GROUP);
    const CRect use = RectOf(v, CDlgFilterVideoCodecPane::kUseInternal);
    const CRect leave = RectOf(v, CDlgFilterVideoCodecPane::kUnuseButDxva);
    const CRect box = RectOf(v, CDlgFilterVideoCodecPane::kTransformGroup);
    EXPECT_EQ(box.top, rows.bottom + 10);
    EXPECT_EQ(box.left, rows.left);
    EXPECT_EQ(box.right, rows.right);
    EXPECT_EQ(use.top, box.top + 20);
    // The option lines step to the right by 17: the first box at 15, the second at 32 and the
    // formats at 49 from the left edge of the rows' box.
    EXPECT_EQ(use.left, rows.left + 15);
    EXPECT_EQ(leave.top, use.top + 18);
    EXPECT_EQ(leave.left, use.left + 17);
    std::vector<CRect> formats;
    for (int i = 0; i < 7; ++i)
        formats.push_back(RectOf(v, CDlgFilterVideoCodecPane::kFirstFormat + i));
    EXPECT_EQ(formats[0].top, leave.top + 18);
    EXPECT_EQ(formats[0].left, rows.left + 49);
    // Each index here has a left neighbour on its own line. 4 is missing because it starts the
    // second line and is checked against format 0 below.
    for (int i : {1, 2, 3, 5, 6}) {
        EXPECT_EQ(formats[i].top, formats[i - 1].top) << i;
        EXPECT_EQ(formats[i].left, formats[i - 1].left + 80) << i;
    }
    EXPECT_EQ(formats[4].top, formats[0].top + 17);
    EXPECT_EQ(formats[4].left, formats[0].left);
    const CRect label = RectOf(v, CDlgFilterVideoCodecPane::kDecodeLabel);
    const CRect method = RectOf(v, CDlgFilterVideoCodecPane::kDecodeMethod);
    EXPECT_EQ(label.top, formats[4].top + 31);
    EXPECT_EQ(label.left, rows.left + 5);
    // The label is as wide as its text in the dialog font, so only a lower bound can be given; the
    // combo beside it is then checked relative to the label's real edge.
    EXPECT_GT(label.Width(), 40);
    EXPECT_EQ(method.left, label.right + 2);
    EXPECT_EQ(method.top, label.top - 1);
    EXPECT_EQ(method.right, rows.right - 20);
    EXPECT_EQ(box.bottom, label.top + 26);

    // The audio settings button left of the pool button, as tall, as high.
    const CRect settings = RectOf(audio.get(), CDlgFilterAudioCodecPane::kSettingsButton);
    const CRect poolButton = RectOf(audio.get(), audio->GetPoolButton());
    EXPECT_EQ(settings.right, poolButton.left - 5);
    EXPECT_EQ(settings.top, poolButton.top);
    EXPECT_EQ(settings.Height(), poolButton.Height());
    // The pool button is 23 high, so this asks that the settings button is wider than it is tall,
    // as it must be to hold the title given above.
    EXPECT_GT(settings.Width(), 23);
}

// Shows that the repair of a stored choice happens while a combo is refilled, so it waits for a
// notice that carries the pane's kind. Until then both the list and the store keep the old state.
TEST_F(FilterPanesTest, RefillsFollowTheKindMaskAndAStoredChoiceFallsBackToItsDefault)
{
    // Created before the first notice, so that its record of masks is complete.
    Listener listener;
    auto splitter = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
    auto video = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    EXPECT_EQ(ListedKeys(splitter.get(), kNormalAvi),
              (std::vector<std::wstring>{L"##MS_AVI_SPLITTER##", L"##VAZ_AVI_SOURCE_SPLITTER##"}));
    ASSERT_TRUE(ChooseKey(splitter.get(), kNormalAvi, L"##VAZ_AVI_SOURCE_SPLITTER##"));
    // A missing stored choice too.
    Conf(4)->SetValue(0x10005, L"##NOT_POOLED##");
    // Written straight into the entry, which tells nobody; the panes learn of it only from the
    // notices sent below.
    pool->FindEntryByDisplayName(L"##VAZ_AVI_SOURCE_SPLITTER##")->Disabled = true;

    // A video notice leaves the source pane as it was.
    pool->NotifyListeners(1);
    // Notices are posted, so messages have to be pumped before a pane can react, and also before
    // the lack of a reaction proves anything.
    Pump(100);
    EXPECT_EQ(ListedKeys(splitter.get(), kNormalAvi).size(), 2u);
    EXPECT_EQ(SelectedKey(splitter.get(), kNormalAvi), L"##VAZ_AVI_SOURCE_SPLITTER##");
    // The unknown key is still stored: sending a notice does not repair it, only the refill of the
    // row does.
    EXPECT_EQ(Conf(4)->GetValue(0x10005), L"##NOT_POOLED##");

    pool->NotifyListeners(4);
    Pump(100);
    // The listener gets both masks, although the source pane acted only on the second. The
    // filtering is done by the pane, not by the store.
    EXPECT_EQ(listener.masks, (std::vector<WPARAM>{1, 4}));
    EXPECT_EQ(ListedKeys(splitter.get(), kNormalAvi), std::vector<std::wstring>{L"##MS_AVI_SPLITTER##"});
    EXPECT_EQ(SelectedKey(splitter.get(), kNormalAvi), L"##MS_AVI_SPLITTER##");
    // The fallback is written back and not merely displayed, so later readers of the store get the
    // usable filter as well.
    EXPECT_EQ(Conf(4)->GetValue(0x10001), L"##MS_AVI_SPLITTER##");
    EXPECT_EQ(Conf(4)->GetValue(0x10005), L"##VAZ_MKV_SOURCE_SPLITTER##");
    EXPECT_EQ(SelectedKey(splitter.get(), kMatroska), L"##VAZ_MKV_SOURCE_SPLITTER##");
    // The damaged-AVI row's only filter is gone: an empty row, no selection.
    EXPECT_TRUE(ListedKeys(splitter.get(), kDamagedAvi).empty());
    EXPECT_EQ(splitter->SendDlgItemMessage(kDamagedAvi, CB_GETCURSEL), CB_ERR);

    // The same for a video row: the stored decoder disabled falls back.
    pool->FindEntryByDisplayName(L"##VAZ_AVI_SOURCE_SPLITTER##")->Disabled = false;
    const std::vector<std::wstring> mpeg2 = ListedKeys(video.get(), 38146);
    ASSERT_GE(mpeg2.size(), 2u);
    // Takes whichever of the first two keys is not the default, so the test does not rely on the
    // order of the list and the fallback is a visible change.
    const std::wstring other = mpeg2[0] == L"##VAZ_VIDEO_FILTER##" ? mpeg2[1] : mpeg2[0];
    ASSERT_TRUE(ChooseKey(video.get(), 38146, other));
    EXPECT_EQ(Conf(1)->GetValue(0x20002), other);
    pool->FindEntryByDisplayName(other)->Disabled = true;
    // 7 is 1 + 2 + 4, so this one notice refills the video pane and the source pane together.
    pool->NotifyListeners(7);
    Pump(100);
    EXPECT_EQ(SelectedKey(video.get(), 38146), L"##VAZ_VIDEO_FILTER##");
    EXPECT_EQ(Conf(1)->GetValue(0x20002), L"##VAZ_VIDEO_FILTER##");
    const std::vector<std::wstring> after = ListedKeys(video.get(), 38146);
    // Counted over the whole list, because a disabled entry has to disappear from it and not just
    // lose the selection.
    EXPECT_EQ(std::count(after.begin(), after.end(), other), 0);
    // The disabled entry was a source again.
    EXPECT_EQ(ListedKeys(splitter.get(), kNormalAvi).size(), 2u);
}

namespace {

// A class object that stands for the system's Windows Media source filter:
// it hands out a filter of Wine's own.
class StandInSourceFactory : public IClassFactory {
public:
    // Hands out the object without counting the reference, since its lifetime does not depend on
    // counts. The out pointer is nulled on refusal, as COM requires.
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the factory is a member of StandInRegistration and must not delete itself when
    // a caller releases it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Any working COM object will do here, because the tests ask only whether the source can be
    // created. The null renderer is used since it needs no media file.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override
    {
        return CoCreateInstance(CLSID_NullRenderer, outer, CLSCTX_INPROC_SERVER, riid, out);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// Makes the class available for as long as this object lives. The destructor body revokes it
// before the members are destroyed, so COM holds no pointer to a dead factory.
struct StandInRegistration {
    StandInRegistration()
    {
        static const GUID kClass = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
        EXPECT_HRESULT_SUCCEEDED(
            CoRegisterClassObject(kClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    }
    ~StandInRegistration() { CoRevokeClassObject(cookie); }
    StandInSourceFactory factory;
    DWORD cookie = 0;
};

// A set makes the comparison independent of the list's order. It would also hide a key that is
// listed twice.
std::set<std::wstring> KeySet(CWnd* pane, int comboId)
{
    const std::vector<std::wstring> keys = ListedKeys(pane, comboId);
    return {keys.begin(), keys.end()};
}

}  // namespace

// Runs the same rows with and without the system source. The rows for normal files offer what the
// store lists for the type, while those for damaged files keep to a narrow choice that leaves out
// the foreign filter.
TEST_F(FilterPanesTest, DamagedFileRowsOfferOnlyTheFiltersThatCopeAndTheSystemSourceOnlyWhenPresent)
{
    // A filter of our own from outside that takes ASF files.
    FilterOverride foreign;
    // Its media types put it among the ASF filters, so it must appear in the normal row and be
    // absent from the damaged one. That separates the row's own restriction from a mere lack of
    // candidates.
    foreign.Type = 0;
    foreign.DisplayName = L"@device:test:asf";
    foreign.Name = L"Outside ASF";
    foreign.Types = {MEDIATYPE_Stream, MEDIASUBTYPE_Asf};
    ASSERT_TRUE(pool->AddEntry(&foreign));
    const std::set<std::wstring> asfFilters = {L"##WM_PARSER_FILTER##", L"##VAZ_ASF_SOURCE_SPLITTER##",
                                               L"##WM_ASF_READER##", L"@device:test:asf"};
    struct Case {
        bool present;
        int combo;
        std::set<std::wstring> keys;
    };
    std::set<std::wstring> asfWithSource = asfFilters;
    asfWithSource.insert(kWms);
    const Case cases[] = {
        {false, kNormalAvi, {L"##MS_AVI_SPLITTER##", L"##VAZ_AVI_SOURCE_SPLITTER##"}},
        {false, kDamagedAvi, {L"##VAZ_AVI_SOURCE_SPLITTER##"}},
        {false, kNormalAsf, asfFilters},
        {false, kDamagedAsf, {L"##VAZ_ASF_SOURCE_SPLITTER##"}},
        {true, kNormalAvi, {L"##MS_AVI_SPLITTER##", L"##VAZ_AVI_SOURCE_SPLITTER##"}},
        {true, kDamagedAvi, {L"##VAZ_AVI_SOURCE_SPLITTER##"}},
        {true, kNormalAsf, asfWithSource},
        {true, kDamagedAsf, {L"##VAZ_ASF_SOURCE_SPLITTER##", kWms}},
    };
    for (bool present : {false, true}) {
        std::unique_ptr<StandInRegistration> registration;
        // The registration has to come before OpenPane, because the pane looks for the source
        // while it is being made.
        if (present)
            registration = std::make_unique<StandInRegistration>();
        auto pane = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
        // Probed once, with the pane object.
        registration.reset();
        // The class is already revoked at this point, so a true answer comes from the remembered
        // result and not from a new probe.
        EXPECT_EQ(pane->HasWindowsMediaSource(), present);
        for (const Case& c : cases) {
            // The table holds the cases of both passes; those that belong to the other pass are
            // skipped.
            if (c.present != present)
                continue;
            EXPECT_EQ(KeySet(pane.get(), c.combo), c.keys) << present << " " << c.combo;
        }
        // Keys are compared exactly.
        EXPECT_FALSE(pane->AcceptEntry(kDamagedAvi, L"##vaz_avi_source_splitter##"));
        // The key is accepted in the damaged row exactly when the probe found the source, in line
        // with the two expected lists for that row.
        EXPECT_EQ(pane->AcceptEntry(kDamagedAsf, kWms), present);
    }

    // A stored choice of the absent source is kept: only missing or disabled
    // entries are reset.
    Conf(4)->SetValue(0x10003, kWms);
    auto pane = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
    // The choice is left out of the list, so no item matches and the combo has no selection. Its
    // entry is neither missing nor disabled, so filling the combo does not replace it.
    EXPECT_EQ(pane->SendDlgItemMessage(kNormalAsf, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Conf(4)->GetValue(0x10003), kWms);
}

TEST_F(FilterPanesTest, OwnSourcesAreListedUnderTheirCaptionsOthersUnderTheirNames)
{
    DialogTest::LanguageScope texts(
        L"<lang><option><play><codecfilter><stream title='Containers'><internal><avi title='Own AVI'/>"
        L"<mkv title='Own Matroska'/></internal></stream></codecfilter></play></option></lang>");
    auto pane = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
    // Reads the text the user sees, whereas ListedKeys gives the stored names. The buffer starts
    // zeroed, so a failed read yields an empty string.
    auto text = [&](int combo, int item) {
        wchar_t buffer[128] = {};
        pane->SendDlgItemMessage(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(buffer));
        return std::wstring(buffer);
    };
    // Fixes which item is which before the texts are compared: item 1 is the own splitter, which
    // leaves item 0 for the system's.
    ASSERT_EQ(ListedKeys(pane.get(), kNormalAvi)[1], L"##VAZ_AVI_SOURCE_SPLITTER##");
    // No caption applies to this entry, so the combo falls back to the entry's Name.
    EXPECT_EQ(text(kNormalAvi, 0), pool->FindEntryByDisplayName(L"##MS_AVI_SPLITTER##")->Name);
    EXPECT_EQ(text(kNormalAvi, 1), L"Own AVI");
    EXPECT_EQ(text(kMatroska, 0), L"Own Matroska");
    CString group;
    pane->GetDlgItem(IDC_FF_GROUP)->GetWindowText(group);
    EXPECT_EQ(group, CString(L"Containers"));
}

// Separates the two ways a value changes: a selection is written at once and sends no notice,
// while a reset is written at once and reaches the combos only through its notice.
TEST_F(FilterPanesTest, AChoiceStoresItsKeyAloneAndResetRestoresDefaultsByNotice)
{
    Listener listener;
    auto splitter = OpenPane<CDlgFilterSplitterPane>(host, IDD_FILTER_SPLITTER_PANE);
    auto video = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    auto audio = OpenPane<CDlgFilterAudioCodecPane>(host, IDD_FILTER_AUDIO_PANE);
    struct Case {
        CDlgFilterPane* pane;
        int combo;
        int choice;
        const wchar_t* fallback;
        // Serves two purposes, as the kind bit that selects the configuration and as the mask
        // expected in the notice.
        WPARAM mask;
    };
    const Case cases[] = {
        {splitter.get(), kNormalAsf, 0x10003, L"##WM_PARSER_FILTER##", 4},
        {video.get(), 38150, 0x20006, L"##VAZ_VIDEO_FILTER##", 1},  // H264 row
        {audio.get(), 38919, 0x30007, L"##VAZ_AUDIO_FILTER##", 2},  // AAC row
    };
    // Gives the transform option a known value before the resets, for the checks at the end. The
    // write goes past the pane, so its boxes have to be refreshed by hand.
    pool->GetTransformConf()->UseInternal = false;
    video->RefreshTransformControls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        const std::vector<std::wstring> keys = ListedKeys(c.pane, c.combo);
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(SelectedKey(c.pane, c.combo), c.fallback);
        const std::wstring other = keys[0] == c.fallback ? keys[1] : keys[0];
        ASSERT_TRUE(ChooseKey(c.pane, c.combo, other));
        EXPECT_EQ(Conf(static_cast<int>(c.mask))->GetValue(c.choice), other);
        // Gives a posted notice time to arrive; without the wait the empty record would prove
        // nothing.
        Pump(60);
        EXPECT_TRUE(listener.masks.empty());

        // SendMessage returns only after the handler has run, so the store can be checked right
        // away. The notice is still waiting in the queue, which is why the combo shows the old
        // choice until the next pump.
        c.pane->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFilterPane::kResetButtonId, BN_CLICKED),
                            reinterpret_cast<LPARAM>(c.pane->GetResetButton()->m_hWnd));
        EXPECT_EQ(Conf(static_cast<int>(c.mask))->GetValue(c.choice), c.fallback);
        // The combo follows only when the notice arrives.
        EXPECT_EQ(SelectedKey(c.pane, c.combo), other);
        Pump(100);
        EXPECT_EQ(SelectedKey(c.pane, c.combo), c.fallback);
        EXPECT_EQ(listener.masks, std::vector<WPARAM>{c.mask});
        // Cleared so that the next case again expects exactly one mask.
        listener.masks.clear();
    }
    // The video reset leaves the transform options.
    EXPECT_FALSE(pool->GetTransformConf()->UseInternal);
    EXPECT_FALSE(DialogTest::Checked(video.get(), CDlgFilterVideoCodecPane::kUseInternal));
}

TEST_F(FilterPanesTest, TransformOptionsEnableTheirBoxesAndToggleTheStore)
{
    auto pane = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    TransformFilterConf& conf = *pool->GetTransformConf();
    // Formats 0, 2, 4 and 6 are on, 1, 3 and 5 off. The alternation shows a box that is wired to
    // its neighbour's flag, which equal values would hide.
    for (int i = 0; i < 7; ++i)
        conf.DxvaFormats[i] = i % 2 == 0;
    struct Case {
        bool useInternal, useButDxva;
        bool leaveOutEnabled, formatsEnabled;
    };
    // The second option is enabled when the internal filter is off. The formats also need the
    // second option on, so only false with true enables everything.
    const Case cases[] = {
        {true, true, false, false},
        {true, false, false, false},
        {false, true, true, true},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useInternal << c.useButDxva);
        conf.UseInternal = c.useInternal;
        conf.UseButDXVA = c.useButDxva;
        // The flags are changed directly in the store, so the boxes follow only after this call.
        pane->RefreshTransformControls();
        EXPECT_TRUE(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kUseInternal));
        EXPECT_EQ(DialogTest::Checked(pane.get(), CDlgFilterVideoCodecPane::kUseInternal), c.useInternal);
        EXPECT_EQ(DialogTest::Checked(pane.get(), CDlgFilterVideoCodecPane::kUnuseButDxva), c.useButDxva);
        EXPECT_EQ(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kUnuseButDxva), c.leaveOutEnabled);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat + i), c.formatsEnabled);
            // Disabled boxes still show what is stored.
            EXPECT_EQ(DialogTest::Checked(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat + i), i % 2 == 0);
        }
    }

    // A click toggles the store's flag and refreshes the boxes.
    conf.UseInternal = true;
    conf.UseButDXVA = true;
    pane->RefreshTransformControls();
    // The flag goes from true to false. As UseButDXVA is already true, the second option and the
    // formats become available in one step.
    DialogTest::Click(pane.get(), CDlgFilterVideoCodecPane::kUseInternal);
    EXPECT_FALSE(conf.UseInternal);
    EXPECT_TRUE(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kUnuseButDxva));
    EXPECT_TRUE(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat));
    // Format 1 starts off in the pattern above, so one click has to turn it on.
    DialogTest::Click(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat + 1);
    EXPECT_TRUE(conf.DxvaFormats[1]);
    EXPECT_TRUE(DialogTest::Checked(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat + 1));
    // Turns the second option off, which must disable the formats again although the internal
    // filter stays unused.
    DialogTest::Click(pane.get(), CDlgFilterVideoCodecPane::kUnuseButDxva);
    EXPECT_FALSE(conf.UseButDXVA);
    EXPECT_FALSE(DialogTest::Enabled(pane.get(), CDlgFilterVideoCodecPane::kFirstFormat));
}

// The handler records the calls made to it, so the test can tell a value that was stored and
// applied from one that was chosen again without a change.
TEST_F(FilterPanesTest, TheDecodingMethodIsAppliedOnlyWhenItChanges)
{
    using OvMMPlayer::Option::PagePlay;
    using OvMMPlayer::Option::ValueInt;
    DialogTest::FrameFixture options;
    struct Recording : OptionTest::RecordingHandler {
        using RecordingHandler::RecordingHandler;
        int ApplyMultiThreadDecode(OvMMPlayer::Option::Value* v) override { return Record(v); }
    } recording;
    options.director.SetPlayerHandler(&recording);
    // The view pointer is just the fixture's address and no CPlayView object, so code that runs in
    // this test must not use it as a view.
    SetPlayView(reinterpret_cast<CPlayView*>(&options), &options.director);
    ValueInt* method = options.Value<ValueInt>(4, PagePlay::kMultiThreadDecodMethod);
    ASSERT_NE(method, nullptr);
    // Set before the pane opens, because the pane shows the stored value as its first selection.
    method->Set(0);

    auto pane = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    EXPECT_EQ(pane->SendDlgItemMessage(CDlgFilterVideoCodecPane::kDecodeMethod, CB_GETCOUNT), 2);
    EXPECT_EQ(pane->SendDlgItemMessage(CDlgFilterVideoCodecPane::kDecodeMethod, CB_GETCURSEL), 0);
    DialogTest::Choose(pane.get(), CDlgFilterVideoCodecPane::kDecodeMethod, 1);
    EXPECT_EQ(method->Get(), 1);
    EXPECT_EQ(recording.calls, std::vector<std::wstring>{L"Play/MultiThreadDecodMethod_v4"});
    // Item 1 is selected already. The combo still reports a selection, but the stored value is
    // equal and the handler must not be called a second time.
    DialogTest::Choose(pane.get(), CDlgFilterVideoCodecPane::kDecodeMethod, 1);
    EXPECT_EQ(recording.calls.size(), 1u);
    DialogTest::Choose(pane.get(), CDlgFilterVideoCodecPane::kDecodeMethod, 0);
    EXPECT_EQ(method->Get(), 0);
    EXPECT_EQ(recording.calls.size(), 2u);

    // The order matters: the pane goes first, while the play view is still set. The fixture's own
    // handler is then put back, because recording is destroyed before options and would leave the
    // director with a dangling pointer.
    pane.reset();
    SetPlayView(nullptr);
    options.director.SetPlayerHandler(&options.handler);
}

// Covers the case that the store has replaced its entries while a combo still shows the old list.
// The choice has to go by the remembered name, since the entries it was filled from no longer
// exist.
TEST_F(FilterPanesTest, AChoiceMadeAfterASettingsImportStoresTheKeyOfTheListedEntry)
{
    auto video = OpenPane<CDlgFilterVideoCodecPane>(host, IDD_FILTER_VIDEO_PANE);
    const int combo = 38150;  // H264 row
    const std::vector<std::wstring> keys = ListedKeys(video.get(), combo);
    ASSERT_GE(keys.size(), 2u);
    const std::wstring chosen = SelectedKey(video.get(), combo);
    // An index into keys that also serves as the combo's item number: 1 when the first key is
    // selected now, otherwise 0.
    const int other = keys[0] == chosen ? 1 : 0;
    // An import loads the store again: every entry the list was filled from goes.
    pool->Load(false);
    // CB_SETCURSEL from code sends no CBN_SELCHANGE, so the command follows by hand. No messages
    // are pumped after the load, so a posted notice cannot refill the combo before the choice is
    // made.
    video->SendDlgItemMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(other));
    video->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(video->m_hWnd, combo)));
    EXPECT_EQ(Conf(1)->GetValue(0x20006), keys[other]);
}
