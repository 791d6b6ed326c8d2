#include "player/app/seek_thread.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/app/testing/app_test_support.h"

namespace {

// A message-only window that records the seeks posted to it.
class SeekSink {
public:
    SeekSink()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"vaz_seek_sink";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~SeekSink() { DestroyWindow(hwnd); }
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        if (m == kMsgSeekRequest)
            if (auto* self = reinterpret_cast<SeekSink*>(GetWindowLongPtrW(w, GWLP_USERDATA)))
                self->seeks.push_back({static_cast<int>(wp), static_cast<int>(lp)});
        return DefWindowProcW(w, m, wp, lp);
    }
    HWND hwnd = nullptr;
    std::vector<std::pair<int, int>> seeks;  // command, seconds
};

}  // namespace

TEST(SeekThread, ABurstOfRequestsEndsInOneSeekToTheNewestPosition)
{
    SeekSink sink;
    SeekThread thread;
    thread.SetTarget(sink.hwnd);
    ASSERT_TRUE(thread.StartThread());
    // The delay holds the first message while the others arrive.
    thread.SetDelay(150);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(thread.RequestSeek(i * 10, i == 1 ? 0x1816 : 0x1817));
    AppTest::PumpUntil([&] { return !sink.seeks.empty(); }, 3000);
    AppTest::PumpUntil([] { return false; }, 1800);  // the other nine messages post nothing
    ASSERT_EQ(sink.seeks.size(), 1u);
    EXPECT_EQ(sink.seeks[0].first, 0x1816);  // the first message's command
    EXPECT_EQ(sink.seeks[0].second, 100);

    // Taken on the view's side first, the request is gone for the thread.
    thread.SetDelay(200);
    thread.RequestSeek(7, 0x1815);
    EXPECT_EQ(thread.TakeRequest(), 7);
    EXPECT_EQ(thread.TakeRequest(), -1);
    AppTest::PumpUntil([] { return false; }, 400);
    EXPECT_EQ(sink.seeks.size(), 1u);
    thread.Stop(3000);
}
