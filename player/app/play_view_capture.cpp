// The frame now shown, for snapshots, bookmarks and the clipboard: from the
// presenter or the renderer, or, while paused, redelivered by the video
// transform onto the clipboard.
#include "player/app/play_view.h"

#include <process.h>

#include <atomic>
#include <memory>
#include <new>

#include "framework/dshow/media_queries.h"
#include "framework/threading/message_wait.h"
#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/clipboard_dib.h"
#include "player/graph/filter_director.h"
#include "player/playback/player_neighbours.h"
#include "player/subtitles/subtitle_interfaces.h"
#include "splitters/base/interfaces.h"

using OvMMPlayer::Player::Director;
using OvMMPlayer::Util::FilterDirector;

namespace {

// Limits both the view's wait and the thread's polling.
constexpr DWORD kCaptureWaitMs = 3000;
constexpr DWORD kPollMs = 20;
// An image must be longer than this, so a bare header without pixels is refused.
constexpr LONG kMinImage = sizeof(BITMAPINFOHEADER);

// What the capture thread shares with the view, kept alive by both.
struct CaptureJob {
    DWORD sequence;  // the clipboard before the redelivery
    // Set by the view once its wait is over; the polling thread sees it at its next round, about
    // 20 ms later at most.
    std::atomic<bool> cancelled{false};
};

// Both tests are needed: a new sequence number alone may mean copied text, and a bitmap alone may
// be one that was there before.
bool NewPictureOnClipboard(const CaptureJob& job)
{
    return ::GetClipboardSequenceNumber() != job.sequence && ::IsClipboardFormatAvailable(CF_DIB);
}

unsigned __stdcall CaptureFrameThread(void* argument)
{
    // Takes its own share of the job, then frees the heap holder made by the view. The job thus
    // lives on if the view gives up first.
    std::shared_ptr<CaptureJob> job(*static_cast<std::shared_ptr<CaptureJob>*>(argument));
    delete static_cast<std::shared_ptr<CaptureJob>*>(argument);
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner block releases these COM pointers before CoUninitialize runs.
        CComPtr<IBaseFilter> transform = Director()->GetVideoTransform();
        CComQIPtr<ovavf::IVideoTransformInfo, &ovavf::IID_IVideoTransformInfo> info = transform.p;
        CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> features = transform.p;
        // Without both interfaces the thread ends at once, and the view then finds no new picture.
        if (info && features) {
            // Set before the position is put below, so the redelivered frame already meets these
            // settings.
            features->SetFeature(ovavf::feature::kCaptureStart, 1);
            features->SetFeature(ovavf::feature::kCaptureFormat, 1);
            features->SetFeature(ovavf::feature::kCaptureMode, 3);
            features->SetFeature(ovavf::feature::kCaptureQuality, 80);
            info->PrepareCapture();
            CComQIPtr<IMediaPosition, &IID_IMediaPosition> position = Director()->GetGraph().p;
            REFTIME now = 0;
            if (position && SUCCEEDED(position->get_CurrentPosition(&now))) {
                CComPtr<IBaseFilter> source = Director()->GetSourceFilter();
                if (CComQIPtr<IKeyFrameSetting> keys = source.p) {
                    // With key frame seeking left on, the seek could show another picture. At 25
                    // pictures a second with a key frame every 12, a pause at 0.2 s is on picture
                    // 5, but the key frame before it is picture 0.
                    keys->SetKeyFrameSeek(0);
                    keys->SetSeekDirection(1);
                }
                // The same position again: the paused graph delivers the frame once more.
                position->put_CurrentPosition(now);
            }
            // No longer than the view waits.
            const DWORD start = ::GetTickCount();
            // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to
            // 0x10 is 32 ms.
            while (!job->cancelled && !NewPictureOnClipboard(*job) && ::GetTickCount() - start < kCaptureWaitMs)
                ::Sleep(kPollMs);
            // Reached after a picture, a timeout or a cancel alike, so the capture doesn't stay
            // switched on.
            features->SetFeature(ovavf::feature::kCaptureStart, 0);
        }
    }
    ::CoUninitialize();
    return 0;
}

// On success the caller owns the block and frees it with delete[]; on failure the outputs are left
// untouched.
bool TakeImage(IUnknown* renderer, BYTE** block, DWORD* size)
{
    if (!renderer)
        return false;
    long length = 0;
    BYTE* image = GetCurrentImage(renderer, &length);
    if (!image || length <= kMinImage) {
        delete[] image;
        return false;
    }
    *block = image;
    *size = static_cast<DWORD>(length);
    return true;
}

// Our presenters copy their shown frame as a packed 32-bit bitmap.
bool TakePresenterFrame(IUnknown* presenter, BYTE** block, DWORD* size)
{
    CComPtr<ISubtitlePresenter> frames;
    if (!presenter ||
        FAILED(presenter->QueryInterface(IID_ISubtitlePresenter, reinterpret_cast<void**>(&frames))) || !frames)
        return false;
    DWORD length = 0;
    // The first call passes no buffer and asks only for the length. Success codes other than S_OK
    // count as failure too.
    if (frames->GetDIB(nullptr, &length) != S_OK || length <= static_cast<DWORD>(kMinImage))
        return false;
    // Running out of memory becomes a plain false, and the buffer is freed by itself if the second
    // call fails.
    std::unique_ptr<BYTE[]> image(new (std::nothrow) BYTE[length]);
    if (!image || frames->GetDIB(image.get(), &length) != S_OK)
        return false;
    *block = image.release();
    *size = length;
    return true;
}

}  // namespace

bool CPlayView::CaptureCurrentFrame(BYTE** dib, long* size)
{
    DWORD bytes = 0;
    // The other overload leaves bytes at 0 when it fails, so the size given out is then 0.
    const bool taken = CaptureCurrentFrame(dib, &bytes);
    *size = static_cast<long>(bytes);
    return taken;
}

// Tries the routes from the least intrusive on; the clipboard comes last. The caller frees the
// block with delete[]; after a false return the block is null and the size 0, provided both
// pointers were given.
bool CPlayView::CaptureCurrentFrame(BYTE** block, DWORD* size)
{
    if (!block || !size)
        return false;
    *block = nullptr;
    *size = 0;
    if (!m_playerHandler.HasPlayer())
        return false;
    CComPtr<IUnknown> presenter = Director()->GetAllocatorPresenter();
    if (TakeImage(presenter, block, size) || TakePresenterFrame(presenter, block, size))
        return true;
    if (TakeImage(Director()->GetVideoRenderer(), block, size))
        return true;
    // The last route seeks to the current position, which gives the same frame again only while
    // the graph stands still.
    if (!IsPaused())
        return false;

    auto job = std::make_shared<CaptureJob>();
    // Read before the thread starts; read later, it could already count the new picture, which
    // would then never look new.
    job->sequence = ::GetClipboardSequenceNumber();
    auto* argument = new std::shared_ptr<CaptureJob>(job);
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, CaptureFrameThread, argument, 0, nullptr));
    if (!thread) {
        // No thread took the holder over, so it is still ours to free.
        delete argument;
        return false;
    }
    // The transform takes the clipboard from its owner, often this thread's
    // window, which must answer the messages that sends it meanwhile.
    const DWORD waited = KW::System::Threading::WaitDeliveringSentMessages(thread, kCaptureWaitMs);
    job->cancelled = true;
    ::CloseHandle(thread);
    // The thread must have ended as well: a picture that arrives while it still runs past the wait
    // is not taken.
    if (waited != WAIT_OBJECT_0 || !NewPictureOnClipboard(*job))
        return false;
    if (!::OpenClipboard(m_hWnd))
        return false;
    // The clipboard owns its memory and EmptyClipboard frees it, so the picture is copied here
    // first.
    std::vector<BYTE> packed;
    if (HANDLE data = ::GetClipboardData(CF_DIB)) {
        if (const auto* bytes = static_cast<const BYTE*>(::GlobalLock(data))) {
            const bool taken = PackClipboardDib(bytes, ::GlobalSize(data), packed);
            ::GlobalUnlock(data);
            // Only the picture the redelivery put there is taken off again.
            if (taken)
                ::EmptyClipboard();
        }
    }
    ::CloseClipboard();
    // Covers no bitmap, a failed lock and a bitmap that gave no bytes.
    if (packed.empty())
        return false;
    *block = new BYTE[packed.size()];
    std::memcpy(*block, packed.data(), packed.size());
    *size = static_cast<DWORD>(packed.size());
    return true;
}
