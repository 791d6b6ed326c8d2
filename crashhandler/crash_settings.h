#pragma once
// What the player tells the crash handler before anything goes wrong: fixed
// texts that the exception filter reads without allocating.
#include <cstddef>

namespace CrashHandler {

struct Settings {
    wchar_t dumpFolder[260];
    wchar_t uploadHost[1024];
    wchar_t uploadPath[260];
    wchar_t additionalInfo[8192];
};

Settings& GetSettings();

// Copies text into a setting of capacity characters (terminator included);
// false when the text is empty or does not fit, which leaves it unchanged.
bool StoreSetting(wchar_t* setting, size_t capacity, const wchar_t* text);

}  // namespace CrashHandler
