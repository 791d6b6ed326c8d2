// The filter information dialog over a real graph (our test source beside
// Wine's video renderer, in the director's graph) and with no medium.
#include <gtest/gtest.h>

#include "platform/dshow/testkit/video_source.h"
#include "platform/mfcwin/afxwin.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "player/dialogs/codecs/filter_info_dialog.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"

#include <uuids.h>

#include <vector>

using OvMMPlayer::Player::Director;

namespace {

// Records the keys that reach it.
class KeyParent : public CWnd {
public:
    std::vector<WPARAM> keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The dialog passes on key up and character messages too; counting key down alone gives
        // one record per press.
        if (message == WM_KEYDOWN)
            keys.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FilterInfoDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                    nullptr, nullptr));
    }
    void TearDown() override
    {
        // The director outlives the test, so its graph is dropped here and cannot reach the next
        // one.
        Director()->Reset();
        parent.DestroyWindow();
    }
    CString Text(CFilterInfoDialog& d, int id)
    {
        CString s;
        d.GetDlgItemText(id, s);
        return s;
    }
    KeyParent parent;
};

}  // namespace

TEST_F(FilterInfoDialogTest, ShowsTheRunningGraph)
{
    ASSERT_HRESULT_SUCCEEDED(Director()->CreateGraph());
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    ASSERT_TRUE(graph);
    vaz::dshow::testkit::VideoSource::Config config;
    config.width = 64;
    config.height = 48;
    config.frames = 1000;
    CComPtr<IBaseFilter> source;
    // Attach takes over the reference that Create returns; a plain assignment would add a second
    // one that nobody releases.
    source.Attach(static_cast<IBaseFilter*>(vaz::dshow::testkit::VideoSource::Create(config)));
    CComPtr<IBaseFilter> renderer;
    ASSERT_HRESULT_SUCCEEDED(renderer.CoCreateInstance(CLSID_VideoRenderer));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source, L"Quadrant source"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer, L"Wine renderer"));
    CComPtr<IEnumPins> pins;
    CComPtr<IPin> out, in;
    source->EnumPins(&pins);
    pins->Next(1, &out, nullptr);
    // The pointer must be empty before its address is taken again, or the first enumerator would
    // leak.
    pins.Release();
    renderer->EnumPins(&pins);
    pins->Next(1, &in, nullptr);
    // A direct connection puts no helper filter in between, so the list must have exactly two
    // rows.
    ASSERT_HRESULT_SUCCEEDED(graph->ConnectDirect(out, in, nullptr));
    Director()->FindVideoRenderer();

    CFilterInfoDialog dialog(&parent);
    // Creation runs OnInitDialog, which fills the list and the format fields. The graph must be
    // complete by now, and the checks below need no pumping.
    ASSERT_TRUE(dialog.Create(IDD_FILTER_INFO, &parent));
    dialog.ShowWindow(SW_SHOW);
    CListCtrl& list = dialog.FilterList();
    ASSERT_EQ(list.GetItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const CString name = list.GetItemText(row, 0);
        CComPtr<IBaseFilter> filter;
        // Each row is checked against the filter of the same name, so the order in which the graph
        // lists its filters does not matter.
        ASSERT_HRESULT_SUCCEEDED(graph->FindFilterByName(name, &filter)) << name.GetString();
        CComQIPtr<ISpecifyPropertyPages> pages(filter);
        EXPECT_EQ(list.GetItemText(row, 1), CString(pages ? L"Enable" : L"")) << name.GetString();
    }
    EXPECT_EQ(Text(dialog, IDC_FI_VIDEO_IN_TYPE), CString(L"RGB32"));
    EXPECT_EQ(Text(dialog, IDC_FI_VIDEO_IN_SIZE), CString(L"64 X 48"));
    // The config sets no rate, so this is the source's default.
    EXPECT_EQ(Text(dialog, IDC_FI_IN_FRAME), CString(L"25.0 FPS"));
    EXPECT_EQ(Text(dialog, IDC_FI_VIDEO_OUT_SIZE), CString(L"64 X 48"));
    // No audio transform in this graph.
    EXPECT_EQ(Text(dialog, IDC_FI_AUDIO_TYPE), CString(L"--"));

    // The processor figures arrive with the first second.
    DialogTest::Pump(1300);
    const CString cpu = Text(dialog, IDC_FI_CPU);
    // Index 2 means a two-digit own share, as in "07% / 12%".
    EXPECT_EQ(cpu.Find(L"% / "), 2) << cpu.GetString();

    // Keys go to the view; Enter presses nothing.
    dialog.FilterList().SetFocus();
    // Posted and not sent, because PreTranslateMessage sees only messages taken from the queue.
    dialog.FilterList().PostMessage(WM_KEYDOWN, 'P', 0);
    dialog.FilterList().PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    DialogTest::Pump(200);
    ASSERT_EQ(parent.keys.size(), 2u);
    EXPECT_EQ(parent.keys[0], static_cast<WPARAM>('P'));
    // Enter reached the parent, but the dialog swallowed it afterwards, so no default button
    // closed the window.
    EXPECT_TRUE(dialog.IsWindowVisible());

    // A closed medium empties the list at once.
    Director()->Reset();
    // The dialog is not told about the reset; without this call the old rows would stay.
    dialog.RefreshAll();
    EXPECT_EQ(list.GetItemCount(), 0);
    dialog.SendMessage(WM_CLOSE);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(FilterInfoDialogTest, NoMediumShowsDashes)
{
    Director()->Reset();
    CFilterInfoDialog dialog(&parent);
    ASSERT_TRUE(dialog.Create(IDD_FILTER_INFO, &parent));
    // A marker: the parent here is a plain window without a player, so the dynamic update must
    // return before it writes the time.
    dialog.SetDlgItemText(IDC_FI_TIME, L"untouched");
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(dialog.FilterList().GetItemCount(), 0);
    for (int id : {IDC_FI_VIDEO_IN_TYPE, IDC_FI_VIDEO_OUT_TYPE, IDC_FI_VIDEO_IN_SIZE, IDC_FI_VIDEO_OUT_SIZE,
                   IDC_FI_IN_FRAME, IDC_FI_CUR_FRAME, IDC_FI_AUDIO_TYPE, IDC_FI_SAMPLE_RATE, IDC_FI_BITS,
                   IDC_FI_CHANNELS})
        EXPECT_EQ(Text(dialog, id), CString(L"--")) << id;
    // Long enough for the one-second tick, but short of the two-second one.
    DialogTest::Pump(1300);
    EXPECT_EQ(Text(dialog, IDC_FI_TIME), CString(L"untouched"));
    // Escape hides it; the object stays.
    dialog.FilterList().SetFocus();
    dialog.FilterList().PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    DialogTest::Pump(200);
    EXPECT_FALSE(dialog.IsWindowVisible());
    // Escape is the one key that is not passed on.
    EXPECT_TRUE(parent.keys.empty());
}
