// The outside filter library's video transform as the queue's provider: a
// subtitle file loaded into it is painted ahead into Direct3D 9 pictures that
// blend onto the target where the filter laid the text out.
#include <gtest/gtest.h>

#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/subtitles/testing/d3d9_target.h"

#include "framework/dshow/filter_create.h"
#include "platform/dshow/testkit/graph_runner.h"

#include <fstream>
#include <string>

using namespace subtitles_testing;

namespace {

// Times count 100 ns units, so the cue at 00:00:04,000 starts at 4 * kSecond.
constexpr SubtitleTime kSecond = 10000000;

// The process id in the name keeps test runs side by side from sharing one file. Binary mode
// leaves the \r\n pairs as written, and the stream closes on return, so the whole text is written
// out before the filter loads it.
std::wstring WriteSubtitleFile()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + L"vaz_subtitles_" + std::to_wstring(GetCurrentProcessId()) + L".srt";
    std::ofstream out(path.c_str(), std::ios::binary);
    out << "1\r\n00:00:01,000 --> 00:00:03,000\r\nHELLO\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,500\r\nWORLD\r\n";
    return path;
}

// T must be the interface that iid names, because the void pointer is cast without a check. A
// non-null result carries a reference that the caller has to release.
template <class T>
T* Query(IUnknown* from, REFIID iid)
{
    void* p = nullptr;
    return SUCCEEDED(from->QueryInterface(iid, &p)) ? static_cast<T*>(p) : nullptr;
}

}  // namespace

TEST(OvavfProvider, PaintsTheQueuedPicturesOfALoadedSubtitleFile)
{
    // Declared before the Direct3D target, so it is destroyed after it.
    vaz::dshow::testkit::ComScope com;
    D3D9Target target(256, 192);
    ASSERT_TRUE(target.Ok());
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(CreateFilterFromLibraries(ovavf::CLSID_VideoTransform, &filter, kOutsideFilterLibrary), S_OK);
    // Both interfaces come from the one filter: a file loaded through the control turns up as
    // pictures from the provider.
    auto* control = Query<ovavf::ISubtitleControl>(filter, ovavf::IID_ISubtitleControl);
    auto* provider = Query<ISubtitleImageProvider>(filter, ovavf::IID_ISubtitleImageProvider);
    ASSERT_TRUE(control && provider);
    const std::wstring path = WriteSubtitleFile();
    BSTR file = SysAllocString(path.c_str());
    ASSERT_EQ(control->LoadSubtitleFile(file), S_OK);
    SysFreeString(file);
    ASSERT_EQ(control->SetVideoSize(256, 192), S_OK);

    auto* allocator = new D3D9SubtitleImageAllocator(target.Device(), SIZE{256, 192}, 4, 3, true);
    allocator->AddRef();
    HRESULT hr;
    auto* queue = new SubtitleImageQueue(3, allocator, &hr);
    queue->AddRef();
    ASSERT_EQ(hr, S_OK);
    queue->SetProvider(provider);
    queue->SetTime(0);
    SubtitleTime start, stop;
    // The clock stands at 0, before either cue, so index 1 is the second cue, 4 s to 5.5 s. It
    // appears only once the queue has worked past the first, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return queue->GetImageTimes(1, &start, &stop) == S_OK; }));
    EXPECT_EQ(start, 4 * kSecond);
    EXPECT_EQ(stop, 5 * kSecond + kSecond / 2);

    ISubtitleImage* picture = nullptr;
    ASSERT_TRUE(queue->LookupImage(2 * kSecond, &picture));
    EXPECT_EQ(picture->GetStart(), kSecond);
    SubtitleTextEntry text;
    ASSERT_EQ(picture->GetText(0, &text), S_OK);
    EXPECT_STREQ(text.text, L"HELLO");
    SIZE max;
    picture->GetMaxSize(&max);
    EXPECT_EQ(max.cy, 256);  // the filter's 256 x 192 picture on a power-of-two surface

    SIZE size = {256, 192};
    RECT source, placed;
    ASSERT_EQ(picture->GetSourceAndTarget(&size, &source, &placed), S_OK);
    // 96 is half of the 192 rows and 128 half of the 256 columns, so the text lies in the lower
    // half and spans the middle column.
    EXPECT_GT(placed.top, 96);  // bottom centre
    EXPECT_LT(placed.left, 128);
    EXPECT_GT(placed.right, 128);
    target.Clear(D3DCOLOR_XRGB(0, 0, 160));
    ASSERT_TRUE(target.BeginScene());
    EXPECT_EQ(picture->BlendTo(&source, &placed, nullptr), S_OK);
    target.EndScene();
    picture->Release();
    const auto px = target.Read();
    ASSERT_FALSE(px.empty());
    int changed = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool inside = x >= placed.left && x < placed.right && y >= placed.top && y < placed.bottom;
            // The mask drops the top byte, which leaves the blue background as 0x0000A0, or 160.
            const DWORD p = target.At(px, x, y) & 0xFFFFFF;
            if (!inside) {
                ASSERT_EQ(p, 160u) << x << "," << y;
            }
            changed += p != 160u;
        }
    EXPECT_GT(changed, 30);

    // Hidden subtitles leave nothing to paint once the queue is invalidated.
    control->PutHideSubtitles(TRUE);
    queue->Invalidate(-1);
    ASSERT_TRUE(WaitFor([&] {
        // Starting from -1 keeps a call that writes nothing from passing for an empty queue.
        int n = -1;
        queue->GetStats(&n, nullptr, nullptr, nullptr);
        return n == 0;
    }));

    // The queue goes before the allocator and provider it was given, and the file is deleted once
    // the filter that loaded it has been released.
    queue->Release();
    allocator->Release();
    provider->Release();
    control->Release();
    filter->Release();
    DeleteFileW(path.c_str());
}
