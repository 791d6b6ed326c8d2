// Stream timing seen by the system renderer's input pin. Two entries of the
// pin's interface tables (IPin::NewSegment, IMemInputPin::Receive) are patched
// so the presenters learn the segment start and rate and the frame duration
// without a renderer of their own.
#pragma once

#include <windows.h>

#include <strmif.h>

// Process-wide; read by the presenters without a lock.
extern volatile LONGLONG SegmentStart;
extern volatile double SegmentRate;
extern volatile LONGLONG FrameDuration;
// While set, every hooked Receive runs under the receive lock.
extern volatile bool SerializeReceive;

// 41.708 ms: the frame duration assumed until a NewSegment tells better.
constexpr LONGLONG kDefaultFrameDuration = 417080;

bool HookRendererInputPin(IPin* pin, IMemInputPin* memInputPin);
void UnhookRendererInputPin();
// For tests: whether a pin is hooked now.
bool IsRendererInputPinHooked();
