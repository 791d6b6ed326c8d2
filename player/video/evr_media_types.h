// The two views of a mixer media type the EVR presenter reads: the DirectShow
// video-info view and the Media Foundation video format.
#pragma once

#include <windows.h>

#include <mfapi.h>
#include <mfidl.h>

struct VideoTypeView {
    GUID major = GUID_NULL;
    GUID subtype = GUID_NULL;
    LONG width = 0;
    LONG height = 0;  // as the header gives it (negative: top-down)
};

// The FORMAT_VideoInfo2 representation's major type, subtype and size.
HRESULT ReadVideoInfo2View(IMFMediaType* type, VideoTypeView* view);
// The FORMAT_MFVideoFormat representation.
HRESULT ReadVideoFormat(IMFMediaType* type, MFVIDEOFORMAT* format);
// A video media type with the format's subtype, size, frame rate, pixel
// aspect ratio and interlace mode as attributes.
HRESULT WINAPI CreateVideoTypeFromAttributes(const MFVIDEOFORMAT* format, IMFVideoMediaType** type);
