#pragma once
// The unhandled-exception filter: report, notice, minidump, upload, end.
#include <windows.h>

namespace CrashHandler {

bool Start(bool showErrors);
void Stop();
LONG WINAPI UnhandledExceptionFilter(EXCEPTION_POINTERS* pointers);

}  // namespace CrashHandler
