#include "crashhandler/crash_settings.h"

#include <cwchar>

namespace CrashHandler {

Settings& GetSettings()
{
    static Settings settings = {};
    return settings;
}

bool StoreSetting(wchar_t* setting, size_t capacity, const wchar_t* text)
{
    if (!text || !*text)
        return false;
    size_t length = wcsnlen(text, capacity);
    if (length >= capacity)
        return false;
    wmemcpy(setting, text, length + 1);
    return true;
}

}  // namespace CrashHandler
