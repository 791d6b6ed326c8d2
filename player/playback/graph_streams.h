// The streams of the graph's stream-selection filter, by kind: audio streams
// or subtitle streams, numbered among their own kind.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <functional>
#include <string>

namespace OvMMPlayer {

enum class StreamKind { kAudio, kSubtitle };

bool IsStreamOfKind(const AM_MEDIA_TYPE* type, StreamKind kind);

// Visits the streams of the kind in order with their number among that kind;
// the visitor returns true to stop. False when the graph has no
// stream-selection filter, the filter no IAMStreamSelect or Count fails.
bool ForEachGraphStream(IFilterGraph* graph, StreamKind kind,
                        const std::function<bool(int number, const std::wstring& name, bool enabled)>& visit);

enum class StreamChoice {
    kNoSelector,  // nothing to ask (see ForEachGraphStream)
    kNotFound,    // fewer streams of the kind
    kWasEnabled,  // already the enabled one: nothing restarted
    kEnabled,     // enabled now, the graph stopped around the change
};

// Enables stream number n of the kind; name receives the stream's name.
StreamChoice EnableGraphStream(IFilterGraph* graph, StreamKind kind, int n, std::wstring* name);

}  // namespace OvMMPlayer
