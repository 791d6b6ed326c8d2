// Prints a thread's stack from a context, one frame a line, to standard error.
#pragma once

#include <windows.h>

void PrintStack(CONTEXT context);
