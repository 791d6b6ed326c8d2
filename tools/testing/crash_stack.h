// Prints a thread's stack from a context, one frame a line, to standard error.
#pragma once

#include <windows.h>

void PrintStack(CONTEXT context);

// The stack of every other thread of the process, to standard error: each
// thread's registers are read while it is suspended for a moment, so a test
// that finds a call stuck can say where it waits and go on.
void PrintOtherThreads();

// Puts the crash printer back as the process's unhandled-exception filter
// (a library of the code under test may have replaced it).
void InstallCrashPrinter();

// Points the program's own import of a function (by name) at another one;
// the function it pointed at, or null when the program does not import it.
void* RedirectImport(const char* name, void* replacement);
