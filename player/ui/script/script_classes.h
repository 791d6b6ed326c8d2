#pragma once
// The declaration tables of the native script classes the skin scripts see.
#include <cstddef>

#include "platform/sqplus/sqplus.h"

struct ScriptClassTable {
    const char* name;
    const SqPlus::MethodRow* rows;
    size_t count;
};

// "Application", then "Player", their rows in the scripts' documented order.
const ScriptClassTable* GetScriptClassTables(size_t* count);
