// The commands reach the position text through HandlerView; it must be the
// view's own, read under the view lock that guards the player's replacement.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "player/app/testing/view_frame.h"

using PlayViewPosition = AppTest::ViewFrameTest;

TEST_F(PlayViewPosition, TheHandlerViewReadsTheViewsTextUnderTheViewLock)
{
    const OvMMPlayer::HandlerView* asHandlerView = view;
    std::atomic<bool> held{false}, released{false};
    std::thread holder([&] {
        KW::System::Threading::Sync::ScopedLock guard(view->GetLock());
        held = true;
        Sleep(200);
        released = true;
    });
    while (!held)
        Sleep(1);
    EXPECT_STREQ(asHandlerView->FormatPlayPosition(true).GetString(), L"00:00:00 / 0.0%");
    EXPECT_TRUE(released);  // it waited for the holder
    holder.join();
    EXPECT_STREQ(asHandlerView->FormatPlayPosition(false).GetString(), L"00:00:00");
}
