#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/dshow/filter_create.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/media_queries.h"
#include "framework/language/language_document.h"
#include "framework/system/folders.h"
#include "framework/testutil/program_copy.h"
#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "framework/ui/monitor.h"
#include "player/app/graph_binding.h"
#include "player/app/player_binding.h"
#include "player/app/loading_thread.h"
#include "player/app/main_frame.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/filters/video/dxva_decoder_filter.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/playback/player.h"
#include "player/settings/page.h"
#include "player/settings/values.h"
#include "player/subtitles/subtitle_interfaces.h"
#include "player/video/image_osd.h"
#include "player/video/osd_host.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/testing/video_rig.h"
#include "player/library/media_history.h"
#include "platform/ovavf/ovavf_interfaces.h"

using AppTest::ClassOf;
using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;
using AppTest::TextOf;

namespace {

double GraphPosition()
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaSeeking, &IID_IMediaSeeking> seeking = graph.p;
    LONGLONG now = -1;
    if (seeking)
        seeking->GetCurrentPosition(&now);
    return now / 1e7;
}

// The main frame with its play view, shown, as the program makes it.
class PlayViewTest : public AppTest::ViewFrameTest {
protected:
    void TearDown() override
    {
        AppTest::ViewFrameTest::TearDown();
        EXPECT_EQ(GetPlayView(), nullptr);
    }
    bool WaitForState(OAFilterState state, DWORD ms = 30000)
    {
        return PumpUntil([&] { return GraphState() == state; }, ms);
    }
};

}  // namespace

TEST_F(PlayViewTest, FrameAndViewHaveTheirClassesTextsAndTheirOneRegistration)
{
    EXPECT_EQ(ClassOf(hwnd), kMainWindowClass);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x900B0000u, 0x900B0000u);
    HWND viewWnd = GetDlgItem(hwnd, kPlayViewId);
    ASSERT_EQ(viewWnd, view->m_hWnd);
    EXPECT_EQ(ClassOf(viewWnd), kPlayViewClass);
    EXPECT_EQ(TextOf(viewWnd), kPlayViewText);
    EXPECT_TRUE(GetWindowLongW(viewWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    HWND render = GetDlgItem(viewWnd, kRenderWindowId);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(TextOf(render), kRenderWindowText);
    EXPECT_FALSE(IsWindowVisible(render));

    // The frame's client area is the view's.
    RECT client, viewRect;
    GetClientRect(hwnd, &client);
    GetClientRect(viewWnd, &viewRect);
    EXPECT_EQ(client.right, viewRect.right);
    EXPECT_EQ(client.bottom, viewRect.bottom);

    EXPECT_EQ(GetPlayView(), view);
    EXPECT_EQ(GetOptionDirector(), view->GetDirector());
    EXPECT_EQ(view->GetDirector()->GetPlayView(), view);
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);  // no start-up command
    EXPECT_NE(view->GetLoadingThread(), nullptr);

    // The title: the held text, else the default. The message only wakes the
    // frame; an address in it (from any process) is never read.
    SetFrameCaption(hwnd, L"clip.avi");
    EXPECT_EQ(TextOf(hwnd), L"clip.avi");
    frame->SendMessage(kMsgSetTitle, WPARAM(0xDEADBEEF), LPARAM(0xDEADBEEF));
    EXPECT_EQ(TextOf(hwnd), L"clip.avi");
    SetFrameCaption(hwnd, L"");
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
    // The update check's answer waits in the frame; its message carries nothing.
    frame->SendMessage(kMsgUpdateChecked, WPARAM(1), LPARAM(0xDEADBEEF));
    // An answer of no newer build asks nothing of the user (a newer one opens
    // the update dialogs, which the update flow's own tests answer).
    frame->PostUpdateCheckAnswer({0, L""});
    PumpUntil([] { return false; }, 100);
}

TEST_F(PlayViewTest, OpenedFileRunsPausesSeeksAndStopsThroughTheView)
{
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_FALSE(clip.empty());
    OvMMPlayer::PlayerHandler* handler = view->GetPlayerHandler();
    handler->SetAudioDelay(40);
    ASSERT_TRUE(view->OpenFile(clip.c_str(), true));
    ASSERT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(view->IsPlaying());
    // Graph ready gave the handler the transform's picture controls; the
    // open reset the audio delay.
    EXPECT_NE(handler->GetVideoEffect(), nullptr);
    EXPECT_EQ(handler->GetAudioDelay(), 0);
    EXPECT_EQ(view->GetOpenType(), 1);
    EXPECT_STREQ(view->GetOpenTypeName(), L"file");
    EXPECT_EQ(view->GetMediaPath(), clip);
    EXPECT_EQ(view->GetDisplayState(), kDisplayVideo)
        << GetGraphFilterNames(Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph()).GetString();
    EXPECT_EQ(TextOf(hwnd), L"app_clip.avi");  // the caption reaches the frame

    ASSERT_TRUE(view->Pause());
    EXPECT_TRUE(WaitForState(State_Paused));
    EXPECT_TRUE(view->IsPaused());
    // Seeks travel through the seek thread and come back to the view.
    ASSERT_TRUE(view->Seek(1.0));
    EXPECT_TRUE(PumpUntil([] { return std::fabs(GraphPosition() - 1.0) < 0.2; }, 3000)) << GraphPosition();
    EXPECT_TRUE(view->Seek(60.0));  // taken at once, refused later: past the stop time
    PumpUntil([] { return false; }, 300);
    EXPECT_NEAR(GraphPosition(), 1.0, 0.2);
    EXPECT_FALSE(view->SeekTo(60.0));
    ASSERT_TRUE(view->Resume());
    EXPECT_TRUE(WaitForState(State_Running));

    EXPECT_TRUE(view->Stop());
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(handler->GetVideoEffect(), nullptr);  // released with the stop
    EXPECT_TRUE(view->IsStopped());
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_EQ(view->GetOpenType(), 0);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
    EXPECT_FALSE(view->Stop());   // nothing left to close
    EXPECT_FALSE(view->Pause());  // no player
    EXPECT_FALSE(view->Seek(0.5));

    // Play reopens the media that Stop kept.
    ASSERT_TRUE(view->Play(false));
    EXPECT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(view->IsPlaying());
}

TEST_F(PlayViewTest, EndOfTheMediaClosesItAndTheViewShowsItsIdleState)
{
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() == nullptr; }, 15000));
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_TRUE(view->GetCaptionText().IsEmpty() || view->GetCaptionText() == CMainFrame::DefaultTitle());
    EXPECT_EQ(view->GetMediaPath(), clip);  // kept, so Play can reopen it
}

// A subtitle file beside the media is loaded with it, and the caption says so.
TEST_F(PlayViewTest, TheCaptionMarksASubtitleFileLoadedWithTheMedia)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::filesystem::path folder = ProgramCopy::FreshTempFolder(L"caption");
    std::error_code ec;
    std::filesystem::copy_file(Clip(L"app_clip.avi"), folder / L"movie.avi", ec);
    ASSERT_FALSE(ec);
    std::ofstream(folder / L"movie.srt", std::ios::binary) << "1\r\n00:00:00,100 --> 00:00:02,000\r\nhello\r\n";
    ASSERT_TRUE(view->OpenFile((folder / L"movie.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    const std::wstring mark = Singleton<LanguageText>::Instance()->GetText(L"//common/has_subtitle");
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(TextOf(hwnd), L"movie.avi [" + mark + L"]");
    EXPECT_TRUE(view->Stop());
    std::filesystem::remove_all(folder, ec);
}

// Our presenter hooks the renderer's input pin; the close gives it back
// before the pins go, so no later pin at the same place is caught.
TEST_F(PlayViewTest, AHookedRendererPinIsGivenBackWhenTheMediaCloses)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = dynamic_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(14, 8));
    ASSERT_NE(output, nullptr);
    const int kept = output->Get();
    output->Set(6);  // VMR-9 renderless with our presenter
    ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
    EXPECT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(IsRendererInputPinHooked());
    EXPECT_TRUE(view->Stop());
    EXPECT_FALSE(IsRendererInputPinHooked());
    output->Set(kept);
}

// A resume position still waiting when its media closes never lands on the
// media opened next.
TEST_F(PlayViewTest, ADelayedSeekGoesWithItsMedia)
{
    const std::wstring clip = Clip(L"long_mpeg4_pcm.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    view->DelayedSeek(12.0);
    EXPECT_TRUE(view->Stop());
    ASSERT_TRUE(view->Play(false));
    ASSERT_TRUE(WaitForState(State_Running));
    // Three periods of the delayed seek's timer.
    EXPECT_FALSE(PumpUntil([] { return GraphPosition() >= 10.0; }, 1500)) << GraphPosition();
    EXPECT_TRUE(view->Stop());
}

TEST_F(PlayViewTest, AFileThatCannotBeOpenedLeavesAnErrorCaptionAndNoPlayer)
{
    const std::wstring bad = Clip(L"") + L"\\no_such_clip.avi";
    EXPECT_FALSE(view->OpenFile(bad.c_str(), false));
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_EQ(TextOf(hwnd), L"Error: no_such_clip.avi");
    EXPECT_FALSE(view->IsLoading());
}

namespace {

// One Matroska element: its id's bytes, an eight-byte size, the payload.
std::string MkvElement(uint32_t id, const std::string& payload)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if (id >> shift)
            out += char(id >> shift & 0xFF);
    out += '\x01';
    for (int shift = 48; shift >= 0; shift -= 8)
        out += char(uint64_t(payload.size()) >> shift & 0xFF);
    return out + payload;
}

std::string MkvUInt(uint32_t id, uint8_t value)
{
    return MkvElement(id, std::string(1, char(value)));
}

// A header, the stream's info and one PCM track, then no cluster at all.
std::string MatroskaWithoutClusters()
{
    const std::string ebml =
        MkvElement(0x1A45DFA3, MkvUInt(0x4286, 1) + MkvUInt(0x42F7, 1) + MkvUInt(0x42F2, 4) + MkvUInt(0x42F3, 8) +
                                   MkvElement(0x4282, "matroska") + MkvUInt(0x4287, 4) + MkvUInt(0x4285, 2));
    const std::string info = MkvElement(0x1549A966, MkvElement(0x2AD7B1, std::string("\x0F\x42\x40", 3)) +
                                                         MkvElement(0x4489, std::string("\x42\x9C\0\0", 4)));
    const std::string audio = MkvElement(0xE1, MkvElement(0xB5, std::string("\x45\xFA\0\0", 4)) +
                                                   MkvUInt(0x9F, 1) + MkvUInt(0x6264, 8));
    const std::string track = MkvElement(0xAE, MkvUInt(0xD7, 1) + MkvUInt(0x73C5, 1) + MkvUInt(0x83, 2) +
                                                   MkvElement(0x86, "A_PCM/INT/LIT") + audio);
    return ebml + MkvElement(0x18538067, info + MkvElement(0x1654AE6B, track));
}

}  // namespace

// A source that cannot start aborts the run: the media ends as at its end, and the
// error is on screen.
TEST_F(PlayViewTest, AnErrorAbortEndsTheMediaAndShowsTheError)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"vaz_noclusters_" + std::to_wstring(::GetCurrentProcessId()) + L".mkv";
    const std::string bytes = MatroskaWithoutClusters();
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    // Written an hour ago: no one is writing it any more.
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 36000000000ull;
    const FILETIME old{t.LowPart, t.HighPart};
    ::SetFileTime(file, &old, &old, &old);
    ::CloseHandle(file);

    ASSERT_TRUE(view->OpenFile(path.c_str(), false));
    ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() == nullptr; }, 15000));
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    CString expected = GetDirectShowErrorText(VFW_E_INVALID_FILE_FORMAT);
    if (expected.IsEmpty())
        expected.Format(L"0x%08X", static_cast<unsigned>(VFW_E_INVALID_FILE_FORMAT));
    EXPECT_EQ(view->GetOsdSlots().GetOsdMessage(), std::wstring(expected.GetString()));
    ::DeleteFileW(path.c_str());
}

TEST_F(PlayViewTest, LanguageDocumentBuildsTheOptionTreeOnce)
{
    EXPECT_FALSE(view->LoadLanguageDocument(L"no_such_language.xml"));
    EXPECT_EQ(OvMMPlayer::Option::GetOptionValue(0, 21), nullptr);
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    EXPECT_EQ(view->GetLanguageFileName(), L"korean.xml");
    EXPECT_NE(OvMMPlayer::Option::GetOptionValue(0, 21), nullptr);
    EXPECT_EQ(view->GetDirector()->GetPageCount(), OvMMPlayer::Option::kPageCount);
}

namespace {

// What the handler's neighbours hear, in order, from any thread.
class EventLog {
public:
    void Add(const std::wstring& event)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(event);
    }
    std::vector<std::wstring> Events()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_events;
};

// A playlist of files played one after the other through the view.
class RecordingPlaylist : public OvMMPlayer::PlaylistPeer {
public:
    RecordingPlaylist(EventLog* log, CPlayView* view, std::vector<std::wstring> rows)
        : m_log(log), m_view(view), m_rows(std::move(rows))
    {}
    HWND GetWindow() const override { return m_view->m_hWnd; }
    int GetCurrentRow() const override { return m_row; }
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    bool IsCurrentItemLocal() const override { return true; }
    bool GetContinuation() const override { return false; }
    void ClearContinuation() override {}
    void SetNotifiedPath(const std::wstring&) override {}
    bool PlayNext() override
    {
        if (m_row + 1 >= GetRowCount()) {
            m_log->Add(L"no next entry");
            return false;
        }
        m_log->Add(L"next entry");
        return m_view->OpenFile(m_rows[++m_row].c_str(), false);
    }
    bool Start() { return m_view->OpenFile(m_rows[m_row].c_str(), false); }

private:
    EventLog* m_log;
    CPlayView* m_view;
    std::vector<std::wstring> m_rows;
    int m_row = 0;
};

template <class T>
T* OptionAt(int page, int value)
{
    return dynamic_cast<T*>(OvMMPlayer::Option::GetOptionValue(page, value));
}

}  // namespace

TEST_F(PlayViewTest, EachEndGoesOnToTheNextEntryAndTheHandlerHearsItInOrder)
{
    EventLog log;
    OvMMPlayer::PlayerHandler* handler = view->GetPlayerHandler();
    handler->SetApplicationCloser([&] { log.Add(L"finish action"); });
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    // Start-up opened the media database of the data folder.
    ASSERT_TRUE(PumpUntil([&] { return handler->GetMediaHistory() != nullptr; }, 5000));
    OvMMPlayer::MediaHistoryManager* history = handler->GetMediaHistory();
    EXPECT_EQ(history->GetPath(), GetDataFilePath(OvMMPlayer::MediaHistoryManager::kFileName));

    // Close after the list: only the end of the last entry closes.
    // (Choosing the active mode again switches it off.)
    OptionAt<OvMMPlayer::Option::ValueBool>(0, 30)->Set(true);
    if (handler->GetFinishMode() != OvMMPlayer::PlayerHandler::kCloseAfterList)
        handler->SetFinishMode(OvMMPlayer::PlayerHandler::kCloseAfterList);
    RecordingPlaylist playlist(&log, view, {Clip(L"app_clip.avi"), Clip(L"app_quadrants.avi")});
    handler->SetPlaylist(&playlist);
    ASSERT_TRUE(playlist.Start());
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto events = log.Events();
            return !events.empty() && events.back() == L"no next entry";
        },
        30000))
        << ::testing::PrintToString(log.Events());
    handler->SetPlaylist(nullptr);

    const std::vector<std::wstring> expected = {
        L"next entry",
        L"finish action",  // the last row ended
        L"no next entry",
    };
    EXPECT_EQ(log.Events(), expected);
    EXPECT_TRUE(history->GetCurrentPath().empty());  // the end closed it
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    // The saved options keep no finish action.
    handler->SetFinishMode(OvMMPlayer::PlayerHandler::kFinishNone);
    OptionAt<OvMMPlayer::Option::ValueBool>(0, 30)->Set(false);
}

TEST_F(PlayViewTest, PresenterKindPlaysThroughTheVideoTransformIntoOurPresenter)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = OptionAt<OvMMPlayer::Option::ValueInt>(14, 8);
    ASSERT_NE(output, nullptr);
    output->Set(6);  // VMR-9 renderless with our presenter
    ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));

    OvMMPlayer::Util::FilterDirector* director = Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
    EXPECT_EQ(director->GetRendererKind(), 6);
    CComPtr<IBaseFilter> renderer = director->GetVideoRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(QueryFilterName(FindUpstreamFilter(renderer)), ovavf::kVideoTransformName);
    ASSERT_TRUE(view->GetPlayer()->HasAllocatorPresenter());
    // The presenter draws into the view: no render window covers it.
    EXPECT_FALSE(IsWindowVisible(view->GetRenderWindow()->m_hWnd));

    CComPtr<IUnknown> unknown = director->GetAllocatorPresenter();
    CComPtr<ISubtitlePresenter> presenter;
    ASSERT_EQ(unknown->QueryInterface(IID_ISubtitlePresenter, reinterpret_cast<void**>(&presenter)), S_OK);
    // The shown picture, once a frame arrived: a 32-bit DIB, bottom row
    // first, of the native size.
    std::vector<BYTE> dib;
    const DWORD* pixels = nullptr;
    EXPECT_TRUE(PumpUntil(
        [&] {
            DWORD size = 0;
            if (presenter->GetDIB(nullptr, &size) != S_OK || size != 40 + 160 * 128 * 4)
                return false;
            dib.resize(size);
            if (presenter->GetDIB(dib.data(), &size) != S_OK)
                return false;
            pixels = reinterpret_cast<const DWORD*>(dib.data() + 40);
            return (pixels[(127 - 32) * 160 + 40] & 0xFFFFFF) != 0;
        },
        5000));
    ASSERT_NE(pixels, nullptr);
    const DWORD quadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // top-left, top-right, ...
    for (int q = 0; q < 4; ++q) {
        const int x = 40 + (q % 2) * 80, y = 32 + (q / 2) * 64;
        const DWORD got = pixels[(127 - y) * 160 + x];
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((quadrants[q] >> shift) & 0xFF), 24)
                << "quadrant " << q << " " << std::hex << got;
    }
    // The back buffer holds the frame where the view laid the video out
    // (paused, so that no frame is being drawn while it is read).
    ASSERT_TRUE(view->Pause());
    ASSERT_TRUE(WaitForState(State_Paused));
    auto* d3d = static_cast<VMR9RenderlessPresenter*>(static_cast<D3D9AllocatorPresenter*>(presenter.p));
    RECT source{}, video{};
    ASSERT_EQ(d3d->GetVideoPosition(&source, &video), S_OK);
    int stride = 0;
    const std::vector<DWORD> back = video_testing::ReadBackBuffer(d3d->Device(), &stride);
    ASSERT_FALSE(back.empty());
    const int vw = video.right - video.left, vh = video.bottom - video.top;
    ASSERT_GT(vw, 0);
    for (int q = 0; q < 4; ++q) {
        const int x = video.left + vw / 4 + (q % 2) * vw / 2, y = video.top + vh / 4 + (q / 2) * vh / 2;
        const DWORD got = back[size_t(y) * stride + x];
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((quadrants[q] >> shift) & 0xFF), 24)
                << "back buffer quadrant " << q << " " << std::hex << got;
    }
    ASSERT_TRUE(view->Resume());
    // With its sound beside it the clip plays to its end, which closes it.
    EXPECT_TRUE(PumpUntil([&] { return view->GetPlayer() == nullptr; }, 15000));
    output->Set(8);
}

TEST_F(PlayViewTest, OsdSlotsAndMessageFollowTheMedia)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = OptionAt<OvMMPlayer::Option::ValueInt>(14, 8);
    ASSERT_NE(output, nullptr);
    output->Set(6);  // VMR-9 renderless with our presenter
    OsdSlotTable& slots = view->GetOsdSlots();
    EXPECT_EQ(GetOsdHost(), &slots);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    // The presenter's OSD in slot 1, the video transform's features as the
    // image OSD of slot 2, and the file's name on screen.
    EXPECT_TRUE(PumpUntil([&] { return slots.GetOsd(1) != nullptr; }, 20000));
    EXPECT_NE(dynamic_cast<OvMMPlayer::ImageOSD*>(slots.GetOsd(2)), nullptr);
    // The open writes its message on the view thread, after the graph runs
    // and the presenter's first frame is up (seconds under Wine's software
    // GL on loaded cores).
    EXPECT_TRUE(PumpUntil([&] { return slots.GetOsdMessage() == L"[ app_quadrants.avi ]"; }, 20000))
        << ::testing::PrintToString(slots.GetOsdMessage());

    ASSERT_TRUE(view->Stop());
    EXPECT_EQ(slots.GetOsd(1), nullptr);
    EXPECT_EQ(slots.GetOsd(2), nullptr);
    EXPECT_EQ(slots.GetOsdMessage(), L" ");
    output->Set(8);
}

TEST_F(PlayViewTest, Mpeg2WithDxvaOnPlaysThroughTheBuiltInDecoderWayIn)
{
    // The built-in decoder the program binds, watched: with "UseDXVA" on it
    // is offered every MPEG-2 connection, finds no DXVA device here, and the
    // video still plays through another decoder.
    GraphNeighbours& neighbours = GetGraphNeighbours();
    ASSERT_TRUE(neighbours.createVideoDecoder);
    const auto bound = neighbours.createVideoDecoder;
    static std::atomic<int> made;
    made = 0;
    neighbours.createVideoDecoder = [bound](IBaseFilter** out) {
        const HRESULT hr = bound(out);
        if (SUCCEEDED(hr) && IsEqualGUID(GetFilterClsid(*out), CLSID_DXVADecoderFilter))
            ++made;
        return hr;
    };
    // The option tree, as a language document builds it.
    if (!OptionAt<OvMMPlayer::Option::ValueBool>(14, 35))
        ASSERT_TRUE(view->GetDirector()->BuildPages());
    if (GetFilterCodecPool()->GetEntryCount() == 0)
        GetFilterCodecPool()->Load(false);
    auto* dxva = OptionAt<OvMMPlayer::Option::ValueBool>(14, 35);
    ASSERT_NE(dxva, nullptr);
    const bool was = dxva->Get();
    dxva->Set(true);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip_mpeg2.mpg").c_str(), false));
    EXPECT_TRUE(WaitForState(State_Running));
    EXPECT_GT(made.load(), 0);
    EXPECT_EQ(view->GetDisplayState(), kDisplayVideo)
        << GetGraphFilterNames(Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph()).GetString();
    EXPECT_TRUE(PumpUntil([] { return GraphPosition() > 1.0; }, 10000));
    EXPECT_TRUE(view->Stop());
    dxva->Set(was);
    neighbours.createVideoDecoder = bound;
}

// "LoadWorkThread" is on by default, so with the option tree loaded opens go
// to the loading thread. Its thread message carries nothing: anyone may post
// one, with any address.
TEST_F(PlayViewTest, TheLoadingThreadOpensFromItsOwnQueueAndTakesItsMessageOnlyAsAWakeUp)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    CLoadingThread* thread = view->GetLoadingThread();
    ASSERT_NE(thread, nullptr);
    for (WPARAM bogus : {WPARAM(1), WPARAM(0xDEADBEEF)})
        ASSERT_TRUE(PostThreadMessageW(thread->m_nThreadID, kMsgLoadRequest, bogus, LPARAM(bogus)));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_FALSE(view->IsLoading());

    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), true));
    ASSERT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_EQ(TextOf(hwnd), L"app_clip.avi");
    // The next open replaces the player on this thread while the old one plays.
    ASSERT_TRUE(view->OpenFile(clip.c_str(), true));
    ASSERT_TRUE(PumpUntil([&] { return !view->IsLoading() && GraphState() == State_Running; }, 20000));
    EXPECT_NE(view->GetPlayer(), nullptr);
}

// Closing the program while an open runs on the loading thread ends that
// thread by cancelling the open, never by killing it.
TEST_F(PlayViewTest, ClosingDuringAThreadedOpenCancelsItAndEnds)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), true));
    HANDLE thread = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), view->GetLoadingThread()->m_hThread, GetCurrentProcess(), &thread,
                                0, FALSE, DUPLICATE_SAME_ACCESS));
    frame->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, 20000));
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_NE(code, 0xDEADu);  // not terminated
    CloseHandle(thread);
}

// What the program binds for the players at start-up, seen through the view:
// the Volume option reaches the graph's renderer, and the OSD objects get the
// scale of the video's width when the window is resized.
TEST_F(PlayViewTest, TheVolumeReachesTheRendererAndTheOsdScaleFollowsTheWindow)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = OptionAt<OvMMPlayer::Option::ValueInt>(14, 8);
    ASSERT_NE(output, nullptr);
    output->Set(6);  // our presenter, whose OSD takes slot 1
    ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    OsdSlotTable& slots = view->GetOsdSlots();
    ASSERT_TRUE(PumpUntil([&] { return slots.GetOsd(1) != nullptr && slots.GetOsd(2) != nullptr; }, 5000));

    auto* volume = OptionAt<OvMMPlayer::Option::ValuePercent>(16, 23);
    ASSERT_NE(volume, nullptr);
    CComQIPtr<IBasicAudio, &IID_IBasicAudio> audio =
        Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph().p;
    ASSERT_TRUE(audio);
    for (int percent : {50, 10, 100}) {
        volume->Set(percent);
        view->GetDirector()->GetPage(16)->ApplyValue(volume);
        long level = 1;
        ASSERT_EQ(audio->get_Volume(&level), S_OK);
        EXPECT_NEAR(level, (std::log10(double(percent)) - 2.0) * 5000.0, 2.0) << percent;
    }

    for (int width : {1000, 500}) {
        frame->SetWindowPos(nullptr, 0, 0, width, width * 3 / 4, SWP_NOMOVE | SWP_NOZORDER);
        PumpUntil([] { return false; }, 100);
        RECT video = view->GetPlayer()->GetFittedVideoRect();
        RECT client;
        view->GetClientRect(&client);
        const float expected = static_cast<float>(client.right / 800.0);
        OsdLock lock(&slots);
        for (int slot : {1, 2})
            EXPECT_FLOAT_EQ(slots.GetOsd(slot)->Scale(), expected) << width << " slot " << slot << " video "
                                                                     << video.right - video.left;
    }
    ASSERT_TRUE(view->Stop());
    output->Set(8);
}

namespace {

// Raises a graph event as a filter of the graph would.
bool RaiseGraphEvent(long code, LONG_PTR first, LONG_PTR second)
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaEventSink, &IID_IMediaEventSink> sink = graph.p;
    return sink && SUCCEEDED(sink->Notify(code, first, second));
}

constexpr wchar_t kWaveOutMoniker[] = L"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default WaveOut Device";
constexpr wchar_t kDirectSoundMoniker[] =
    L"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default DirectSound Device";

CLSID AudioRendererClass()
{
    CLSID id = GUID_NULL;
    if (CComPtr<IBaseFilter> renderer = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->FindAudioRenderer())
        renderer->GetClassID(&id);
    return id;
}

}  // namespace

// The audio transform's output switch (0x8200) swaps the audio renderer for
// the pass-through device stored for its format code, and only while an
// S/PDIF option is on (the director reports each change of the sound device
// to the filter information); the video transform's private event and an
// OLE event pass without harm.
TEST_F(PlayViewTest, TheAudioOutputEventSwitchesToThePassThroughDeviceOnlyWithSpdifOn)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    GraphNeighbours& neighbours = GetGraphNeighbours();
    const auto bound = neighbours.refreshFilterInfoDialog;
    int changes = 0;
    neighbours.refreshFilterInfoDialog = [&](CPlayView* v) {
        ++changes;
        if (bound)
            bound(v);
    };
    // The device of code 146 is made anew: the renderer the graph plays
    // through afterwards is another filter.
    CComPtr<IBaseFilter> before = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->FindAudioRenderer();
    ASSERT_TRUE(before);
    const CLSID kind = AudioRendererClass();
    // Wine makes both devices of one class; the names tell them apart.
    const bool fromWaveOut = QueryFilterName(before) == L"Default WaveOut Device";
    view->SetPassThroughDevice(146, fromWaveOut ? kDirectSoundMoniker : kWaveOutMoniker);
    view->SetPassThroughDevice(147, L"");

    std::vector<OvMMPlayer::Option::ValueBool*> spdif;
    for (int value = 9; value <= 13; ++value) {
        spdif.push_back(OptionAt<OvMMPlayer::Option::ValueBool>(17, value));
        ASSERT_NE(spdif.back(), nullptr) << value;
        spdif.back()->Set(false);
    }
    ASSERT_TRUE(RaiseGraphEvent(0x8200, 146, 0));
    ASSERT_TRUE(RaiseGraphEvent(0x8100, 1, 2));
    ASSERT_TRUE(RaiseGraphEvent(EC_OLE_EVENT, reinterpret_cast<LONG_PTR>(SysAllocString(L"name")),
                                reinterpret_cast<LONG_PTR>(SysAllocString(L"value"))));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->FindAudioRenderer(), before);

    spdif[3]->Set(true);  // UseDTSSPDIF
    ASSERT_TRUE(RaiseGraphEvent(0x8200, 147, 0));  // an empty device name
    ASSERT_TRUE(RaiseGraphEvent(0x8200, 148, 0));  // a code without a device
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(RaiseGraphEvent(0x8200, 0x10000 | 146, 0));  // the low 16 bits are the code
    EXPECT_TRUE(PumpUntil([&] { return changes == 1; }, 5000));
    // The graph now plays through that device, and plays on.
    CComPtr<IBaseFilter> after;
    EXPECT_TRUE(PumpUntil(
        [&] {
            after = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->FindAudioRenderer();
            return after && after != before;
        },
        10000));
    ASSERT_TRUE(after);
    EXPECT_EQ(QueryFilterName(after), fromWaveOut ? L"Default DirectSound Device" : L"Default WaveOut Device");
    EXPECT_EQ(AudioRendererClass(), kind);
    EXPECT_TRUE(WaitForState(State_Running));
    const double position = GraphPosition();
    EXPECT_TRUE(PumpUntil([&] { return GraphPosition() > position + 0.3; }, 5000));
    spdif[3]->Set(false);
    neighbours.refreshFilterInfoDialog = bound;
    EXPECT_TRUE(view->Stop());
}

// Full screen covers the monitor and returns to the earlier placement; mode 4
// forces UseAspectRatio to 1 only while it lasts.
TEST_F(PlayViewTest, ScreenModesPlaceTheWindowAndMode4LendsTheAspectOption)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* aspect = OptionAt<OvMMPlayer::Option::ValueInt>(14, 2);
    ASSERT_NE(aspect, nullptr);
    aspect->Set(2);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    frame->SetWindowPos(nullptr, 50, 40, 500, 400, SWP_NOZORDER);
    RECT window, monitor;
    ASSERT_TRUE(GetMonitorRect(hwnd, &monitor, 0));

    view->SetScreenMode(2);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(view->GetScreenMode(), 2);
    EXPECT_EQ(view->GetPreviousScreenMode(), 1);
    GetWindowRect(hwnd, &window);
    EXPECT_TRUE(EqualRect(&window, &monitor));
    EXPECT_EQ(aspect->Get(), 2);  // modes 2 and 3 leave it
    view->SetScreenMode(1);
    PumpUntil([] { return false; }, 200);
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.right - window.left, 500);

    view->SetScreenMode(4);
    EXPECT_EQ(aspect->Get(), 1);
    view->SetScreenMode(4);  // again: the saved value comes back
    EXPECT_EQ(aspect->Get(), 2);
    view->SetScreenMode(1);
    view->SetScreenMode(4);
    EXPECT_EQ(aspect->Get(), 1);
    view->SetScreenMode(5);
    EXPECT_EQ(aspect->Get(), 2);
    EXPECT_EQ(view->GetPreviousScreenMode(), 1);
    view->SetScreenMode(1);
    EXPECT_TRUE(view->Stop());
}

// A mode asked for while nothing played is taken once the next media opens.
TEST_F(PlayViewTest, APendingModeIsTakenAtTheOpen)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    PumpUntil([] { return false; }, 300);  // the start-up phase sets its mode first
    view->SetPendingScreenMode(2);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    // The open runs on the loading thread; its end on this one takes the mode.
    EXPECT_TRUE(PumpUntil([&] { return view->GetScreenMode() == 2; }, 10000));
    EXPECT_EQ(view->GetPreviousScreenMode(), 1);
    view->SetScreenMode(1);
    EXPECT_TRUE(view->Stop());
}

// Dragging an edge of the frame keeps the video area's shape while
// VideoSizeTracking is on: a side edge sets the height, the top or bottom
// edge the width.
TEST_F(PlayViewTest, SizingTheFrameKeepsTheVideoShapeWithVideoSizeTracking)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    PumpUntil([] { return false; }, 100);
    auto* tracking = OptionAt<OvMMPlayer::Option::ValueBool>(14, 68);
    ASSERT_NE(tracking, nullptr);
    struct Case {
        bool on;
        UINT edge;
        RECT dragged, expected;
    } const cases[] = {
        {false, WMSZ_RIGHT, {0, 0, 800, 480}, {0, 0, 800, 480}},
        {true, WMSZ_RIGHT, {0, 0, 800, 480}, {0, 0, 800, 600}},
        {true, WMSZ_BOTTOMRIGHT, {10, 20, 330, 100}, {10, 20, 330, 260}},
        {true, WMSZ_BOTTOM, {0, 0, 640, 600}, {0, 0, 800, 600}},
        {true, WMSZ_TOP, {5, 100, 500, 340}, {5, 100, 325, 340}},
    };
    for (const Case& c : cases) {
        tracking->Set(c.on);
        RECT rect = c.dragged;
        frame->SendMessage(WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&rect));
        EXPECT_TRUE(EqualRect(&rect, &c.expected))
            << c.on << " edge " << c.edge << ": " << rect.left << "," << rect.top << "," << rect.right << ","
            << rect.bottom;
    }
    tracking->Set(false);
    EXPECT_TRUE(view->Stop());
}
