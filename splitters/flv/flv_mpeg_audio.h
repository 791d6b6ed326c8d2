// The MPEG audio type of an FLV MP3 tag from the frame header at the reader's
// position. Stand-in until the shared elementary-stream header readers are
// built: it reads nothing and the tag's own wave format stays.
#pragma once

#include "platform/dshow/mtype.h"
#include "splitters/base/splitter_file.h"

inline bool ReadFlvMpegAudioType(CBaseSplitterFile&, CMediaType&)
{
    return false;
}
