#pragma once
// The audio and picture-subtitle streams a media offers, named the way the
// view remembers them ("#n, name", n counted within the kind), so that the
// next media re-selects the same choice only when it offers the same list.
#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

enum class StreamKindOf { kAudio, kSubpicture };

bool IsStreamOfKind(const AM_MEDIA_TYPE* type, StreamKindOf kind);
// The names of the kind's streams in order; false when Count fails.
bool ListKindStreams(IAMStreamSelect* select, StreamKindOf kind, std::vector<std::wstring>& names);
// A remembered choice applies when the media offers more than one stream,
// the index is among them and every name matches at its position.
bool RememberedChoiceApplies(const std::vector<std::wstring>& offered, int index,
                             const std::vector<std::wstring>& remembered);
