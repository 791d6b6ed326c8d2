// The dump writer's questions about our own process (its memory, its
// modules), answered in the process instead of through the Wine server.
#pragma once

#include <windows.h>

namespace CrashHandler {

// Points dbghelp's imports of the memory read and of the module-name and
// module-information queries at versions that answer for the calling process
// directly; other processes, and memory that may not be read, still go to the
// originals. Once per process; a slot not found stays as it is.
void AnswerOwnProcessQueriesLocally(HMODULE dbghelp);

}  // namespace CrashHandler
