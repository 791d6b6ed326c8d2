// The view's side of the subtitle exchange, as the program makes the frame
// and the view: the worker runs with the view, check answers show the notice
// the options allow, the don't-ask-again box switches its option off, and
// answers for other media are dropped with their texts freed.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/settings/values.h"
#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/work_thread.h"
#include "player/ui/controls/taskbar_notifier.h"

using AppTest::PumpUntil;
using namespace OvMMPlayer::SubtitleWeb;

namespace {

using PlayViewSubtitleWebTest = AppTest::ViewFrameTest;

// A visible tool window of this thread: the sliding notice.
bool NoticeShown()
{
    bool shown = false;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (::IsWindowVisible(window) && (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
                *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

OvMMPlayer::Option::ValueBool* Sharing(bool send)
{
    return dynamic_cast<OvMMPlayer::Option::ValueBool*>(OvMMPlayer::Option::GetOptionValue(12, send ? 31 : 32));
}

}  // namespace

TEST_F(PlayViewSubtitleWebTest, CheckAnswersShowOnlyTheNoticesTheOptionsAllow)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    EXPECT_NE(view->GetSubtitleWorker(), nullptr);
    ASSERT_TRUE(Sharing(true) && Sharing(false));
    Sharing(true)->Set(true);
    Sharing(false)->Set(false);
    const auto answer = [&](const wchar_t* text, LPARAM serviceHasIt) {
        view->PostMessage(kMsgSubtitleCheckAnswer, static_cast<WPARAM>(NewMessageText(text)), serviceHasIt);
        AppTest::PumpUntil([] { return false; }, 300);
    };
    // Receiving is off; a subtitle the service has not that cannot be sent; too few fields.
    answer(L"H\nC:\\m.avi\n\n\n\n", 1);
    answer(L"H\nC:\\m.avi\nC:\\m.txt\nS\nL\n", 0);
    answer(L"H\nC:\\m.avi\nC:\\m.srt", 0);
    EXPECT_FALSE(NoticeShown());
    // An ".SRT" the service lacks is offered for upload.
    answer(L"H\nC:\\m.avi\nC:\\m.SRT\nS\nL\n", 0);
    EXPECT_TRUE(PumpUntil(NoticeShown, 3000));
    // Don't ask again: "send" goes off for good; an unchecked box changes nothing.
    view->SendMessage(kMsgNotifierEvent, 1, 0);
    EXPECT_TRUE(Sharing(true)->Get());
    view->SendMessage(kMsgNotifierEvent, 1, 1);
    EXPECT_FALSE(Sharing(true)->Get());
    EXPECT_FALSE(Sharing(false)->Get());

    // A download for media no longer open is dropped.
    view->PostMessage(kMsgSubtitleSaved, static_cast<WPARAM>(NewMessageText(L"OTHER")),
                      static_cast<LPARAM>(NewMessageText(L"C:\\x.smi")));
    // A failure's text reaches the screen and is freed here.
    view->PostMessage(kMsgSubtitleProgress, 0, static_cast<LPARAM>(NewMessageText(L"HTTP Error: 404")));
    AppTest::PumpUntil([] { return false; }, 200);
    // Without a player a link is not followed.
    EXPECT_FALSE(view->OpenSubtitleLink(L"xelods://host/get?id=1"));
    EXPECT_FALSE(view->HasUploadableSubtitle());
}

// A notice about the previous media goes once the next media has opened.
TEST_F(PlayViewSubtitleWebTest, OpenedMediaHidesTheNotice)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(Sharing(true));
    Sharing(true)->Set(true);
    view->PostMessage(kMsgSubtitleCheckAnswer, static_cast<WPARAM>(NewMessageText(L"H\nC:\\m.avi\nC:\\m.srt\nS\nL\n")), 0);
    ASSERT_TRUE(PumpUntil(NoticeShown, 3000));
    ASSERT_TRUE(view->OpenFile(AppTest::Clip(L"app_clip.avi").c_str(), false));
    EXPECT_TRUE(PumpUntil([] { return !NoticeShown(); }, 5000));
}

// Any process can post to the view: a pointer in place of a ticket is neither read nor
// freed; the genuine answer after it still counts.
TEST_F(PlayViewSubtitleWebTest, PostedPointersAreNeverRead)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(Sharing(true));
    Sharing(true)->Set(true);
    static wchar_t foreign[] = L"H\nC:\\m.avi\nC:\\m.srt\nS\nL\n";
    const auto pointer = reinterpret_cast<UINT_PTR>(foreign);
    view->PostMessage(kMsgSubtitleCheckAnswer, pointer, 0);
    view->PostMessage(kMsgSubtitleSaved, pointer, static_cast<LPARAM>(pointer));
    view->PostMessage(kMsgSubtitleProgress, 0, static_cast<LPARAM>(pointer));
    view->PostMessage(kMsgSubtitleCheckAnswer, 0x12345678, 0);
    view->PostMessage(WM_NULL);
    ASSERT_TRUE(PumpUntil([&] { return !HIWORD(::GetQueueStatus(QS_POSTMESSAGE)); }, 3000));
    EXPECT_FALSE(NoticeShown());
    EXPECT_STREQ(L"H\nC:\\m.avi\nC:\\m.srt\nS\nL\n", foreign);
    view->PostMessage(kMsgSubtitleCheckAnswer, static_cast<WPARAM>(NewMessageText(foreign)), 0);
    EXPECT_TRUE(PumpUntil(NoticeShown, 3000));
}
