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
// {A33D2F7D-96BC-4337-B23B-A8B9FBC295E9}: the subtitle stream format block.
inline constexpr GUID FORMAT_SubtitleInfo = {
    0xA33D2F7D, 0x96BC, 0x4337, {0xB2, 0x3B, 0xA8, 0xB9, 0xFB, 0xC2, 0x95, 0xE9}};
// {E487EB08-6B26-4BE9-9DD3-993434D313FD}: the subtitle major type.
inline constexpr GUID MEDIATYPE_Subtitle = {
    0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
