// Media types read from the first sample of MPEG audio and video tracks.
// Small readers of their own until the splitter file gains the shared MPEG
// header readers; then these calls go to those.
#pragma once

#include "platform/dshow/mtype.h"

// MPEG-1 or MPEG-2 video from a sequence header at the start of data.
bool MpegVideoTypeFromSample(const BYTE* data, size_t size, CMediaType& mt);
// MPEG audio from the first frame header in data.
bool MpegAudioTypeFromSample(const BYTE* data, size_t size, CMediaType& mt);
