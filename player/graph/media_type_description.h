// Text for people about media types: a one-line description (kind, codec,
// size, aspect, rate, duration), the codec names behind it and a
// field-by-field dump with a hex view of the format block.
#pragma once

#include "platform/mfc/afxstr.h"

#include <windows.h>
#include <strmif.h>

#include <vector>

// The object, when given, is asked for IMediaSeeking to add the duration.
CStringW GetMediaTypeDescription(const AM_MEDIA_TYPE* mt, IUnknown* object = nullptr);
CStringW DescribeVideoCodec(const GUID& subtype, DWORD fourcc);
CStringW DescribeAudioCodec(const GUID& subtype, WORD formatTag);
// Empty when unknown.
CStringW DescribeSubtitleType(const GUID& subtype);
// One text per line.
void DumpMediaType(const AM_MEDIA_TYPE* mt, std::vector<CStringW>& lines);

// {6BDDFA7E-9F22-46A9-AB5E-884EFF294D9F} and {B36E107F-A938-4387-93C7-55E966757473}: the two Vorbis format blocks.
inline constexpr GUID FORMAT_VorbisFormat = {
    0x6BDDFA7E, 0x9F22, 0x46A9, {0xAB, 0x5E, 0x88, 0x4E, 0xFF, 0x29, 0x4D, 0x9F}};
inline constexpr GUID FORMAT_VorbisFormat2 = {
    0xB36E107F, 0xA938, 0x4387, {0x93, 0xC7, 0x55, 0xE9, 0x66, 0x75, 0x74, 0x73}};
