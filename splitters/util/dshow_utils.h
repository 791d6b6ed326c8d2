// Free helpers shared by the container parsers: media types, text
// conversion, language codes and stream names.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <vector>

#include "framework/dshow/graph_text.h"   // GuidFromString, SplitString
#include "framework/dshow/graph_utils.h"  // pin, filter and format-block helpers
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
