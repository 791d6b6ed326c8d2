// Waiting for a Direct3D 9 device to finish the work one thread gave it.
#pragma once

#include <d3d9.h>

// Returns once the device has done what this thread gave it so far (a second
// at most). Wine's Direct3D without its command thread gives each thread that
// calls a device a GL context of its own and keeps no order between their
// work: a thread's drawing could land after another thread's later drawing,
// or never, when the thread ends first. A thread that draws on a device that
// other threads draw on too waits for its work before it hands over.
void FinishDeviceWork(IDirect3DDevice9* device);
