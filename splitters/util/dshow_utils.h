// Free helpers shared by the container parsers: media types, text
// conversion, language codes and stream names.
#pragma once

#include <windows.h>
#include <mmreg.h>
#include <strmif.h>

#include <vector>

#include "framework/dshow/graph_text.h"   // GuidFromString, SplitString
#include "framework/dshow/graph_utils.h"  // pin, filter and format-block helpers
#include "platform/dshow/mtype.h"
#include "platform/mfc/afxstr.h"

// MPEG-2 video type from a sequence header (with its extension when present).
bool BuildMpeg2VideoType(CMediaType& mt, const BYTE* header, int length, int width, int height);

// The layer-3 wave format with its extra bytes: MP3 decoders (Wine's among them)
// refuse the plain wave format for MP3.
MPEGLAYER3WAVEFORMAT MpegLayer3Format(WORD channels, DWORD rate, DWORD avgBytesPerSec, WORD blockSize = 1);
// An MP3 audio type carrying that format.
bool SetMpegLayer3Type(CMediaType& mt, WORD channels, DWORD rate, DWORD avgBytesPerSec, WORD blockSize = 1);

CStringW Utf8ToWide(LPCSTR text);
CStringA WideToUtf8(LPCWSTR text);

// AudioSpecificConfig; a negative profile adds the SBR sync extension.
int BuildAacDecoderConfig(BYTE* out, int profile, int sampleRate, int channels);

// Name of an MPEG transport-stream stream type, null when unknown.
LPCWSTR GetStreamTypeName(int streamType);
