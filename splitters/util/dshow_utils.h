// Free helpers shared by the container parsers: media types, text
// conversion, pin and filter queries.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <vector>

#include "platform/dshow/mtype.h"
#include "platform/mfc/afxstr.h"

// MPEG-2 video type from a sequence header (with its extension when present).
bool BuildMpeg2VideoType(CMediaType& mt, const BYTE* header, int length, int width, int height);

CStringW Utf8ToWide(LPCSTR text);
CStringA WideToUtf8(LPCWSTR text);

// AudioSpecificConfig; a negative profile adds the SBR sync extension.
int BuildAacDecoderConfig(BYTE* out, int profile, int sampleRate, int channels);

// Name of an MPEG transport-stream stream type, null when unknown.
LPCWSTR GetStreamTypeName(int streamType);

IBaseFilter* GetPinOwner(IPin* pin);  // no reference of its own
CLSID GetFilterClsid(IBaseFilter* filter);
IPin* FindFirstPin(IBaseFilter* filter, PIN_DIRECTION dir);  // no reference of its own
GUID GuidFromString(LPCWSTR text);
CStringW SplitString(const CStringW& text, std::vector<CStringW>& parts, WCHAR separator, int limit = 0);
bool GetBitmapInfoHeader(const AM_MEDIA_TYPE* mt, BITMAPINFOHEADER* bih);
