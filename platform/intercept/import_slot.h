// Interception through a module's import table: the slot the loader filled
// for an imported function is pointed at another function.
#pragma once

#include <windows.h>

namespace intercept {

// Points `module`'s import of the function `name` (from any DLL) at
// `replacement`; the function the slot held, or null when the module does not
// import it by name.
void* RedirectImport(HMODULE module, const char* name, void* replacement);

}  // namespace intercept
