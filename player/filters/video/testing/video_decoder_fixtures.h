// Media types and sample cuts of the decoder test streams.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/dshow/streams.h"

namespace vaz::video::testing {

std::vector<BYTE> ReadFixture(const wchar_t* name);

// An MPEG-2 video type (MPEG2VIDEOINFO) carrying the stream's first sequence header.
CMediaType Mpeg2Type(const std::vector<BYTE>& stream, REFERENCE_TIME frameDuration);
// A VIDEOINFOHEADER2 type of the given subtype with the bytes as its sequence header.
CMediaType Vih2Type(const GUID& subtype, DWORD compression, int width, int height, const std::vector<BYTE>& extra,
                    REFERENCE_TIME frameDuration);

// One picture of an MPEG-2 elementary stream in decode order, with the
// headers before it, and the display time a splitter would stamp on it.
struct Mpeg2Unit {
    size_t offset = 0, size = 0;
    int codingType = 0;
    REFERENCE_TIME start = 0;
};
std::vector<Mpeg2Unit> SplitMpeg2(const std::vector<BYTE>& stream, REFERENCE_TIME frameDuration);

}  // namespace vaz::video::testing
