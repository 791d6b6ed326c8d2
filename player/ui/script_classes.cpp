/*
 * Lists the script classes by name in a static table that callers read but never free.
 */
#include "player/ui/script_classes.h"

namespace {
const ScriptClassTable kTables[] = {
    {"Application", nullptr, 0},
    {"Player", nullptr, 0},
};
}  // namespace

const ScriptClassTable* GetScriptClassTables(size_t* count)
{
    *count = sizeof(kTables) / sizeof(kTables[0]);
    return kTables;
}
