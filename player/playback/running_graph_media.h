// Short descriptions of the media flowing through the current graph: type
// texts, picture sizes and rates, the display size of the playing video and
// the stream type names snapshot texts print. Nothing is kept between calls.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <strmif.h>

namespace OvMMPlayer::Player {

struct GraphMediaFormats {
    CStringW videoInputType;
    int videoInputWidth = 0;
    int videoInputHeight = 0;
    float videoInputFrameRate = 0.0f;
    CStringW videoOutputType;
    int videoOutputWidth = 0;
    int videoOutputHeight = 0;
    CStringW audioInputType;
};

// The code's four bytes, lowest first, as ANSI text; a zero byte ends it.
CStringW FourCCToString(DWORD code);
// "RGB32", "RGB32(BF)", the four-character code, "MPEG1", "MPEG2" or
// "DIRAC", in upper case.
CStringW VideoTypeText(const AM_MEDIA_TYPE* mt);
// Empty when the audio type yields no name; vorbis2 names the second Vorbis
// format as the information dialog ("Vorbis2") or the codec names ("Vorbis 2").
CStringW AudioTypeText(const AM_MEDIA_TYPE* mt, bool spacedVorbis2);
bool IsVideoMajorType(const GUID& major);
// Frames per second from the average frame time of the five video formats;
// 0 without one.
float VideoFrameRate(const AM_MEDIA_TYPE* mt);
// The type's picture with its width scaled by the aspect ratio (height x
// aspectX / aspectY); false when the type gives no dimensions.
bool DisplaySizeOfType(const AM_MEDIA_TYPE* mt, int& width, int& height, int& aspectX, int& aspectY);

// Filled from the director's video renderer and the current graph.
void ReadGraphMediaFormats(GraphMediaFormats& formats);
// The renderer's size when it reports one (aspect outputs then untouched),
// else the connected type's height-scaled width; true unless width or
// height is null.
bool GetVideoDisplaySize(int* width, int* height, int* aspectX, int* aspectY);
// The output type names of the last filter with connected video (audio)
// outputs; an output is left as given when no filter has such pins.
bool GetPlayingCodecNames(CStringW& video, CStringW& audio);

}  // namespace OvMMPlayer::Player
