// The COM creation and registry functions a filter library registers
// through, intercepted for the whole process so that every route reaches the
// hooks: imports bound before the library's code runs, delay-loaded imports,
// pointers looked up by name, helper libraries, CoCreateInstanceEx and
// CoGetClassObject. Outside a capture, and for callers outside its scope,
// every hook only passes its call on.
#pragma once

#include <windows.h>
#include <strmif.h>

class CaptureScope;

namespace capture_hooks {

// Installs the hooks once per process, on the calling thread; never removed.
// A failed installation is not tried again.
void Install();
bool Installed();

// The system's CoCreateInstance, past the hook.
HRESULT RealCoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

// Redirects the scope's calls to the mapper until End; false while another
// capture runs.
bool Begin(IFilterMapper2* mapper, const CaptureScope* scope);
void End();

}  // namespace capture_hooks
