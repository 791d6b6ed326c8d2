#pragma once
// Frame capture: the playing picture to the clipboard or to an image file,
// taken from the renderer, or captured by the built-in video transform
// filter itself (the only way to capture a run of frames).
#include <windows.h>

#include <string>
#include <vector>

namespace OvMMPlayer {

class PlayerHandler;

struct CaptureFormat {
    const wchar_t* comboText;
    const wchar_t* mimeType;
    const wchar_t* extension;
};
// Index 0 JPEG, 1 BMP, 2 PNG; out-of-range indexes read as JPEG.
const CaptureFormat& GetCaptureFormat(int index);

// The media's file name without folder or extension, "VazPlayer" without
// one, shortened so that folder and name stay within 248 characters; then "-".
std::wstring MakeCapturePrefix(const std::wstring& folder, const std::wstring& mediaPath);
// prefix + the frame number in seven digits when it is known (frame >= 0),
// else prefix + hh-mm-ss of the position; the extension of the format.
std::wstring MakeCaptureName(const std::wstring& prefix, int frame, int seconds, int format);
// The name above in the folder; a time-named capture that would replace an
// existing file gets a counter instead.
std::wstring MakeCapturePath(const std::wstring& folder, const std::wstring& prefix, int frame, int seconds,
                             int format);

// Where the pixels of a packed bitmap (40-byte header, then pixels) start;
// 0 when the bytes do not hold the whole bitmap.
size_t PackedDibPixelOffset(const BYTE* dib, long size);
// A packed bitmap fitted into 100 x 50 with its shape kept, as the bytes of
// a JPEG file made in memory; empty when it cannot be made.
std::vector<unsigned char> EncodeBookmarkThumbnail(const BYTE* dib, long size);

// Saves a packed bitmap (40-byte header, then pixels) to path, stretched
// onto an ARGB picture of the display size when one is given (width > 0).
bool SavePackedDib(const BYTE* dib, long size, const std::wstring& path, int format, int displayWidth,
                   int displayHeight);

// The capture folder of the options made absolute under the data folder and
// created.
std::wstring GetCaptureFolder();

// Empties the clipboard and puts the packed bitmap on it as CF_DIB; false
// when there is none, the clipboard cannot be opened or the copy failed.
bool PutDibOnClipboard(const BYTE* dib, long size);

// Command entries.
void CaptureCurrentFrame(PlayerHandler* handler, bool toClipboard);
void OpenCaptureFolder();

// Saves the renderer's frame the way the commands and the dialog do: the
// path written, empty when nothing was saved.
std::wstring SaveCapturedFrame(PlayerHandler* handler, const BYTE* dib, long size, const std::wstring& folder,
                               int format);
// The filter path: parameters and the capture call on the video transform;
// false (with the error status) when it lacks either interface. mode < 0
// sets no mode.
bool CaptureThroughFilter(PlayerHandler* handler, const std::wstring& folder, int format, int mode, int quality,
                          bool toFile);
// The renderer's current image (then the graph's); the caller frees it with delete[].
BYTE* TakeCurrentImage(long* size);
// The status line of the play view.
void ShowCaptureStatus(PlayerHandler* handler, const wchar_t* text);

inline constexpr wchar_t kCaptureFilterMissing[] = L"Error: Ov Video Filter Not Found!!.. Capture Failed..";

}  // namespace OvMMPlayer
