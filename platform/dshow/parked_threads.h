// Threads that outlive their worker and wait a while for the next one. Under
// Wine a new thread clears about 1 MB of its stack before it runs, page by
// page: milliseconds that every graph start paid for each streaming thread.
#pragma once

#include <windows.h>

// Runs proc(arg) on a thread whose earlier job has ended, or on a new one. The
// threads are in the multithreaded apartment.
// *thread gets a handle of the thread, for the caller until it gives it to
// ReturnThreadHandle; done is set once proc has returned and the thread no
// longer touches arg. False when no thread could be started.
bool StartOnParkedThread(LPTHREAD_START_ROUTINE proc, void* arg, HANDLE done, HANDLE* thread);

// Gives back (or closes) a handle from StartOnParkedThread, once done is set or
// the thread has ended.
void ReturnThreadHandle(HANDLE thread);
