// Process-wide bindings of shell functions that older systems may lack.
#pragma once

#include "framework/util/library_function.h"

#include <shlobj.h>

using SHCreateShellItemFn = HRESULT WINAPI(PCIDLIST_ABSOLUTE, IShellFolder*, PCUITEMID_CHILD, IShellItem**);

// Bound before the program's entry point, released at exit.
extern LibraryFunction<SHCreateShellItemFn> g_SHCreateShellItem;
