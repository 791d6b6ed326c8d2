// The TV devices a fresh set-up plays with: what the Device page proposes
// and a TV open takes while none is configured.
#pragma once

#include <string>

// A capture device's display name that can be created and has an input pin.
bool CaptureDeviceHasInputPin(const wchar_t* displayName);
// The first tuner; the first capture device with an input pin. Empty without one.
std::wstring FirstBdaTuner();
std::wstring FirstCaptureDeviceWithInput();
