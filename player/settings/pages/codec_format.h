#pragma once
// Identifiers of the container, audio and video formats a filter can be chosen
// for, their names and the media subtypes that map to them.
#include <windows.h>

#include <vector>

#include "framework/dshow/moniker_helpers.h"

namespace OvMMPlayer::Option {

using CodecFormatId = int;

inline constexpr CodecFormatId kSplitterFormatBase = 0x10000000;
inline constexpr CodecFormatId kVideoCodecBase = 0x20000000;
inline constexpr CodecFormatId kAudioCodecBase = 0x40000000;

enum CodecFormatKindCode : int {
    kKindSplitter = 0,
    kKindAudio = 1,
    kKindVideo = 2,
    kKindNone = 3,
};

bool IsCodecFormatId(CodecFormatId id);
int CodecFormatKind(CodecFormatId id);
const wchar_t* CodecFormatKindName(int kind);
const wchar_t* CodecFormatName(CodecFormatId id);
const wchar_t* SplitterFormatName(CodecFormatId id);
const wchar_t* AudioCodecName(CodecFormatId id);
const wchar_t* VideoCodecName(CodecFormatId id);

// The subtype is looked up in the map of the id's kind; the major type must be
// exactly the kind's own.
bool MediaTypeMatchesCodecFormat(const MediaTypePair& pair, CodecFormatId id);
bool MediaTypesMatchCodecFormat(const MediaTypePairList& pairs, CodecFormatId id);
// Only the major type is looked at; MPEG-2 and DVD packaging counts for codecs.
bool MajorTypeMatchesCodecFormat(const MediaTypePair& pair, CodecFormatId id);

// The id a subtype maps to in a kind's map; 0 when it is not there.
CodecFormatId LookupSubtypeFormat(int kind, const GUID& subtype);

}  // namespace OvMMPlayer::Option
