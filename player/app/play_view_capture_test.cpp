// The frame capture's routes over real graphs: our presenter, the system
// renderer's current image, and, while paused with neither, the video
// transform's redelivery onto the clipboard. Each gives the frame shown (the
// four coloured quadrants of the clip); the user's clipboard is left alone
// by every route but the last, which takes off only its own picture.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/threading/singleton.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Util::FilterDirector;

namespace {

void PutTextOnClipboard(HWND owner, const wchar_t* text)
{
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(data), text, bytes);
    ::GlobalUnlock(data);
    ::SetClipboardData(CF_UNICODETEXT, data);
    ::CloseClipboard();
}

std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!::OpenClipboard(owner))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// The pixel of a packed bitmap at (x, y) from the top, as 0xRRGGBB.
DWORD PixelAt(const BYTE* block, int x, int y)
{
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    const int bytes = header->biBitCount / 8;
    const int stride = (header->biWidth * bytes + 3) & ~3;
    const int row = header->biHeight > 0 ? header->biHeight - 1 - y : y;
    const BYTE* p = block + header->biSize + size_t(row) * stride + size_t(x) * bytes;
    return DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
}

// The picture on the clipboard as a packed bitmap, empty when none.
std::vector<BYTE> ClipboardDib(HWND owner)
{
    std::vector<BYTE> dib;
    if (!::OpenClipboard(owner))
        return dib;
    if (HANDLE data = ::GetClipboardData(CF_DIB)) {
        if (const auto* bytes = static_cast<const BYTE*>(::GlobalLock(data))) {
            dib.assign(bytes, bytes + ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return dib;
}

// The clip's frame: 160x128, four quadrants red, green, blue and white.
void ExpectQuadrants(const BYTE* block, size_t size)
{
    ASSERT_GE(size, sizeof(BITMAPINFOHEADER));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    EXPECT_EQ(header->biWidth, 160);
    EXPECT_EQ(std::abs(header->biHeight), 128);
    const int bytes = header->biBitCount / 8;
    ASSERT_TRUE(bytes == 3 || bytes == 4) << header->biBitCount;
    ASSERT_GE(size, header->biSize + size_t((160 * bytes + 3) & ~3) * 128);
    const DWORD quadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int q = 0; q < 4; ++q) {
        const DWORD got = PixelAt(block, 40 + (q % 2) * 80, 32 + (q / 2) * 64);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((quadrants[q] >> shift) & 0xFF), 32)
                << "quadrant " << q << " " << std::hex << got;
    }
}

class CaptureRoutes : public AppTest::ViewFrameTest {
protected:
    void TearDown() override
    {
        if (::IsWindow(hwnd))
            view->Stop();
        if (auto* output = dynamic_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(14, 8)))
            output->Set(8);
        AppTest::ViewFrameTest::TearDown();
    }
};

}  // namespace

TEST_F(CaptureRoutes, EachRouteGivesTheFrameShown)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = dynamic_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(14, 8));
    ASSERT_NE(output, nullptr);
    enum Route { kPresenter, kRenderer, kClipboard };
    struct Case {
        int kind;
        Route route;
    };
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const Case cases[] = {
        {6, kPresenter},  // VMR-9 renderless with our presenter
        {1, kRenderer},   // the system's video renderer
        // The EVR has no current image to ask for; Wine plays it through
        // the system renderer.
        {7, wine ? kRenderer : kClipboard},
        // Wine's windowed VMR-7 copies its YUY2 input, no bitmap.
        {3, wine ? kClipboard : kRenderer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        output->Set(c.kind);
        ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
        ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 30000));
        EXPECT_EQ(Director()->GetAllocatorPresenter() != nullptr, c.route == kPresenter);
        // The presenter gives its frame while playing; the system renderer
        // and the redelivery want the graph paused.
        if (c.route != kPresenter) {
            ASSERT_TRUE(view->Pause());
            ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Paused; }, 5000));
        }
        PutTextOnClipboard(hwnd, L"the user's text");
        const DWORD sequence = ::GetClipboardSequenceNumber();

        BYTE* block = nullptr;
        DWORD size = 0;
        // A frame once the renderer has shown one.
        if (!PumpUntil([&] { return view->CaptureCurrentFrame(&block, &size); }, 5000)) {
            ADD_FAILURE() << "no frame";
            view->Stop();
            continue;
        }
        ASSERT_NE(block, nullptr);
        ExpectQuadrants(block, size);
        delete[] block;

        if (c.route == kClipboard) {
            // The redelivered picture came and went; nothing of it stays.
            EXPECT_NE(::GetClipboardSequenceNumber(), sequence);
            EXPECT_FALSE(::IsClipboardFormatAvailable(CF_DIB));
            // Playing, this route is not taken and the clipboard stays.
            PutTextOnClipboard(hwnd, L"the user's text");
            ASSERT_TRUE(view->Resume());
            ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 5000));
            block = nullptr;
            EXPECT_FALSE(view->CaptureCurrentFrame(&block, &size));
            EXPECT_EQ(block, nullptr);
        } else {
            EXPECT_EQ(::GetClipboardSequenceNumber(), sequence);
        }
        EXPECT_EQ(ClipboardText(hwnd), L"the user's text");
        ASSERT_TRUE(view->Stop());
    }
}

// "Copy frame" (0x1A16) as the user gives it while paused: the frame shown
// lands on the clipboard, from our presenter and through the redelivery, also
// paused within the first group of pictures, where the source places the
// redelivery exactly on a picture that is not a key frame.
TEST_F(CaptureRoutes, CopyFramePutsTheFrameShownOnTheClipboard)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    auto* output = dynamic_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(14, 8));
    ASSERT_NE(output, nullptr);
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    // VMR-9 renderless with our presenter; Wine's windowed VMR-7 has no bitmap to give.
    for (int kind : {6, wine ? 3 : 1}) {
        output->Set(kind);
        ASSERT_TRUE(view->OpenFile(Clip(L"app_quadrants.avi").c_str(), false));
        ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 30000));
        ASSERT_TRUE(view->Pause());
        ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Paused; }, 5000));
        // Key frames every 12 pictures at 25 a second.
        for (double seconds : {1.0, 0.2}) {
            SCOPED_TRACE(testing::Message() << "renderer " << kind << " at " << seconds << " s");
            ASSERT_TRUE(view->SeekTo(seconds));
            ASSERT_TRUE(PumpUntil([&] { return std::fabs(view->GetPlayer()->GetPosition() - seconds) < 0.05; }, 5000));
            PutTextOnClipboard(hwnd, L"the user's text");
            view->ExecuteCommand(0x1A16);
            const std::vector<BYTE> dib = ClipboardDib(hwnd);
            if (dib.size() <= sizeof(BITMAPINFOHEADER))
                ADD_FAILURE() << "no picture on the clipboard";
            else
                ExpectQuadrants(dib.data(), dib.size());
        }
        ASSERT_TRUE(view->Stop());
    }
}
