#include "framework/util/shell_functions.h"

LibraryFunction<SHCreateShellItemFn> g_SHCreateShellItem(L"shell32.dll", "SHCreateShellItem");
