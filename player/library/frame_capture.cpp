/*
 * Captures the current video frame to a file or to the clipboard. CaptureCurrentFrame picks
 * between two routes: taking a packed DIB from the renderer or graph and handling it here, or
 * setting up the transform filter and letting it capture. On the direct route SaveCapturedFrame
 * builds the path from folder, media name and frame number or time, and SavePackedDib checks and
 * encodes the image. Both routes share the folder, prefix and format index. Failures are reported
 * as an on-screen message in the play view.
 */
#include "player/library/frame_capture.h"

#include "framework/files/path_parts.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/atl/atlbase.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <gdiplus.h>
#include <memory>

#include "framework/dshow/media_queries.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/running_graph_media.h"
#include "player/library/video_options.h"

namespace OvMMPlayer {

namespace {

using Util::FilterDirector;
using TransformControl = CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl>;
using TransformInfo = CComQIPtr<ovavf::IVideoTransformInfo, &ovavf::IID_IVideoTransformInfo>;

constexpr int kCaptureSaveFolder = 38;
constexpr int kCaptureFormatValue = 39;
constexpr int kCaptureJpgQuality = 40;
// Limit in characters for folder and media name together; the dash, number or time, and extension
// come on top.
constexpr size_t kNameLimit = 248;

const CaptureFormat kFormats[] = {
    {L"JPG", L"image/jpeg", L"jpg"},
    {L"BMP", L"image/bmp", L"bmp"},
    {L"PNG", L"image/png", L"png"},
};

std::wstring MediaPathOf(PlayerHandler* handler)
{
    HandlerView* view = handler ? handler->GetPlayView() : nullptr;
    return view ? view->GetMediaPath() : std::wstring();
}

int CurrentSeconds(PlayerHandler* handler)
{
    HandlerView* view = handler ? handler->GetPlayView() : nullptr;
    Player::Player* player = view ? view->GetPlayer() : nullptr;
    // The fraction is cut off, so 12.9 seconds counts as 12; without a player the time is 0.
    return player ? static_cast<int>(player->GetPosition()) : 0;
}


}  // namespace

const CaptureFormat& GetCaptureFormat(int index)
{
    // An index outside 0 to 2, such as a bad stored option, falls back to JPG.
    return kFormats[index >= 0 && index < 3 ? index : 0];
}

std::wstring MakeCapturePrefix(const std::wstring& folder, const std::wstring& mediaPath)
{
    std::wstring name = WithoutExtension(FileNameOf(mediaPath));
    if (name.empty())
        name = L"VazPlayer";
    size_t folderLength = folder.size();
    while (folderLength > 0 && folder[folderLength - 1] == L'\\')
        --folderLength;
    // The name is shortened from its end to fit. A 6 character folder with a 250 character name is
    // 8 over the limit, so 242 characters stay. When the folder alone uses up the limit, the fixed
    // name is taken instead.
    if (folderLength + name.size() > kNameLimit) {
        size_t excess = folderLength + name.size() - kNameLimit;
        name = name.size() > excess ? name.substr(0, name.size() - excess) : std::wstring(L"VazPlayer");
    }
    return name + L"-";
}

namespace {

// The time name with a counter from 2 on, none before.
std::wstring CaptureName(const std::wstring& prefix, int frame, int seconds, int format, int counter)
{
    wchar_t name[400];
    const wchar_t* ext = GetCaptureFormat(format).extension;
    // A frame number of 0 or more wins over the time: prefix "clip-" and frame 42 give
    // "clip-0000042.jpg". With frame -1, 3725 seconds give "clip-01-02-05.jpg", and counter 2
    // gives "clip-01-02-05_2.jpg".
    if (frame >= 0)
        swprintf(name, 400, L"%ls%07d.%ls", prefix.c_str(), frame, ext);
    else if (counter < 2)
        swprintf(name, 400, L"%ls%02d-%02d-%02d.%ls", prefix.c_str(), seconds / 3600, seconds % 3600 / 60,
                 seconds % 60, ext);
    else
        swprintf(name, 400, L"%ls%02d-%02d-%02d_%d.%ls", prefix.c_str(), seconds / 3600, seconds % 3600 / 60,
                 seconds % 60, counter, ext);
    return name;
}

}  // namespace

std::wstring MakeCaptureName(const std::wstring& prefix, int frame, int seconds, int format)
{
    return CaptureName(prefix, frame, seconds, format, 0);
}

std::wstring MakeCapturePath(const std::wstring& folder, const std::wstring& prefix, int frame, int seconds,
                             int format)
{
    std::wstring base = folder;
    while (!base.empty() && base.back() == L'\\')
        base.pop_back();
    std::wstring path = base + L"\\" + CaptureName(prefix, frame, seconds, format, 0);
    // Time names repeat whenever the same second is captured again.
    for (int n = 2; frame < 0 && PathFileExistsW(path.c_str()) && n < 10000; ++n)
        path = base + L"\\" + CaptureName(prefix, frame, seconds, format, n);
    // Numbered frames skip the search above, so capturing the same frame twice yields the same
    // path.
    return path;
}

// Returns where the pixels start, or 0 for a DIB that must not be used. The total size is checked
// against header, masks and rows, so callers can read the pixels without going past the buffer.
size_t PackedDibPixelOffset(const BYTE* dib, long size)
{
    if (!dib || size <= static_cast<long>(sizeof(BITMAPINFOHEADER)))
        return 0;
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // Only the plain 40 byte header is accepted; longer header versions would put the pixels
    // elsewhere.
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0)
        return 0;
    // BI_BITFIELDS puts three 4 byte colour masks between header and pixels.
    const size_t offset = sizeof(BITMAPINFOHEADER) + (header->biCompression == BI_BITFIELDS ? 12 : 0);
    // DIB rows are padded to 4 bytes: 101 pixels at 24 bits are 303 bytes, stored as 304.
    const size_t stride = ((static_cast<size_t>(header->biWidth) * header->biBitCount + 31) / 32) * 4;
    if (static_cast<size_t>(size) < offset + stride * static_cast<size_t>(std::abs(header->biHeight)))
        return 0;
    return offset;
}

bool SavePackedDib(const BYTE* dib, long size, const std::wstring& path, int format, int displayWidth,
                   int displayHeight)
{
    const size_t offset = PackedDibPixelOffset(dib, size);
    CLSID encoder = {};
    if (!offset || GetEncoderClsid(GetCaptureFormat(format).mimeType, &encoder) < 0)
        return false;
    // GDI+ uses the caller's pixels in place, so the DIB must stay alive until this bitmap is
    // gone.
    Gdiplus::Bitmap frame(reinterpret_cast<const BITMAPINFO*>(dib), const_cast<BYTE*>(dib + offset));
    if (frame.GetLastStatus() != Gdiplus::Ok)
        return false;
    // Scaling to the display size gives the picture the shape seen on screen when pixels are not
    // square. A size of 0 saves the frame as it is.
    if (displayWidth > 0 && displayHeight > 0) {
        Gdiplus::Bitmap shown(displayWidth, displayHeight, PixelFormat32bppARGB);
        {
            // The inner block ends the Graphics object, and with it the drawing, before the bitmap
            // is saved.
            Gdiplus::Graphics g(&shown);
            g.DrawImage(&frame, 0, 0, displayWidth, displayHeight);
        }
        return shown.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
    }
    return frame.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

std::wstring GetCaptureFolder()
{
    std::wstring folder = ReadVideoText(kCaptureSaveFolder, L"Capture");
    if (folder.empty())
        folder = L"Capture";
    // A relative folder, including the default one, is resolved through GetDataFilePath.
    if (PathIsRelativeW(folder.c_str()))
        folder = GetDataFilePath(folder.c_str());
    EnsureDirectory(folder.c_str());
    return folder;
}

// Asks the renderer first and the graph only if that gives no image. The caller owns the result
// and frees it with delete[]; null means neither could deliver.
BYTE* TakeCurrentImage(long* size)
{
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    *size = 0;
    if (CComPtr<IBaseFilter> renderer = director->GetVideoRenderer())
        if (BYTE* image = GetCurrentImage(renderer, size))
            return image;
    if (CComPtr<IGraphBuilder2> graph = director->GetGraph())
        return GetCurrentImage(graph, size);
    return nullptr;
}

void ShowCaptureStatus(PlayerHandler* handler, const wchar_t* text)
{
    // The view's status line: its on-screen message.
    if (HandlerView* view = handler ? handler->GetPlayView() : nullptr)
        view->ShowOsdMessage(text, 3000, false);
}

std::wstring SaveCapturedFrame(PlayerHandler* handler, const BYTE* dib, long size, const std::wstring& folder,
                               int format)
{
    // -1 selects time-based names; it is replaced only when a transform filter can report the
    // current frame.
    int frame = -1;
    if (CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetVideoTransform())
        if (TransformControl control = transform.p)
            frame = control->IsFeatureOn(ovavf::feature::kCurrentFrame);
    const std::wstring path =
        MakeCapturePath(folder, MakeCapturePrefix(folder, MediaPathOf(handler)), frame, CurrentSeconds(handler), format);
    int width = 0, height = 0;
    if (!Player::GetVideoDisplaySize(&width, &height, nullptr, nullptr))
        width = height = 0;
    if (!SavePackedDib(dib, size, path, format, width, height)) {
        ShowCaptureStatus(handler, (L"Capture failed: " + path).c_str());
        return {};
    }
    return path;
}

// True means the request reached the filter, not that a picture was written, as the result of
// CaptureFrame is not looked at.
bool CaptureThroughFilter(PlayerHandler* handler, const std::wstring& folder, int format, int mode, int quality,
                          bool toFile)
{
    CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetVideoTransform();
    TransformInfo capture = transform.p;
    TransformControl control = transform.p;
    if (!capture || !control) {
        ShowCaptureStatus(handler, kCaptureFilterMissing);
        return false;
    }
    // A clipboard capture leaves the filter's folder and prefix as they were.
    if (toFile) {
        control->SetFeatureText(ovavf::feature::kCaptureFolder, folder.c_str());
        control->SetFeatureText(ovavf::feature::kCapturePrefix, MakeCapturePrefix(folder, MediaPathOf(handler)).c_str());
    }
    control->SetFeature(ovavf::feature::kCaptureFormat, format);
    // A negative mode keeps the mode the filter already has.
    if (mode >= 0)
        control->SetFeature(ovavf::feature::kCaptureMode, mode);
    control->SetFeature(ovavf::feature::kCaptureQuality, quality);
    // Must stay last, so that the settings above are in place for this capture.
    capture->CaptureFrame();
    return true;
}

bool PutDibOnClipboard(const BYTE* dib, long size)
{
    if (!dib || size <= 0 || !OpenClipboard(GetDesktopWindow()))
        return false;
    EmptyClipboard();
    bool put = false;
    // The clipboard requires movable memory, and the block must be unlocked before it is handed
    // over.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* p = block ? GlobalLock(block) : nullptr) {
        memcpy(p, dib, size);
        GlobalUnlock(block);
        // The clipboard owns the block once it took it.
        put = SetClipboardData(CF_DIB, block) != nullptr;
    }
    // Freed only when the clipboard did not take it; freeing it after success would destroy the
    // clipboard's data.
    if (block && !put)
        GlobalFree(block);
    CloseClipboard();
    return put;
}

void CaptureCurrentFrame(PlayerHandler* handler, bool toClipboard)
{
    if (toClipboard) {
        const bool hasFilter = Singleton<FilterDirector>::Instance()->GetVideoTransform() != nullptr;
        long size = 0;
        // With a transform filter present no image is taken here and the filter does the work.
        // Without one, a failed grab still ends in CaptureThroughFilter, which then shows the
        // missing filter message.
        std::unique_ptr<BYTE[]> image(hasFilter ? nullptr : TakeCurrentImage(&size));
        if (image) {
            PutDibOnClipboard(image.get(), size);
            return;
        }
        CaptureThroughFilter(handler, {}, 1, ovavf::kCaptureToClipboard, 80, false);
        return;
    }
    const std::wstring folder = GetCaptureFolder();
    const int format = ReadVideoNumber(kCaptureFormatValue, 0);
    const int quality = ReadVideoNumber(kCaptureJpgQuality, 90);
    if (handler && handler->GetPlayView()) {
        long size = 0;
        // For files the direct grab is tried first even if a filter exists. Once an image was
        // taken, a failed save is reported but does not start the filter route.
        std::unique_ptr<BYTE[]> image(TakeCurrentImage(&size));
        if (image) {
            SaveCapturedFrame(handler, image.get(), size, folder, format);
            return;
        }
    }
    CaptureThroughFilter(handler, folder, format, ovavf::kCaptureToFile, quality, true);
}

void OpenCaptureFolder()
{
    // GetCaptureFolder also tries to create the folder, so it can be opened before the first
    // capture.
    const std::wstring folder = GetCaptureFolder();
    OpenFolderInExplorer(folder.c_str(), true);
}

}  // namespace OvMMPlayer
