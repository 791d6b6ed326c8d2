#pragma once
// A small binding layer over the script engine: one current VM with its root
// table, scripts run from text, global native functions, native classes from
// method tables and calls of global functions by name. Failures are thrown as
// SquirrelError; the VM stays usable after any of them. Texts are narrow.
// The engine is built with narrow characters, whatever the program's own
// character set is.
#ifdef _UNICODE
#define VAZ_SQPLUS_UNICODE_WAS_SET
#undef _UNICODE
#endif
#include <squirrel/squirrel.h>
#ifdef VAZ_SQPLUS_UNICODE_WAS_SET
#define _UNICODE
#undef VAZ_SQPLUS_UNICODE_WAS_SET
#endif

#include <initializer_list>
#include <string>

namespace SqPlus {

class SquirrelError {
public:
    explicit SquirrelError(const char* description) : desc(description ? description : "") {}
    // The VM's last error when it is a string, else "unknown error".
    static SquirrelError FromLastError(HSQUIRRELVM vm);
    std::string desc;
};

// One native method of a class table: the engine checks the argument count
// and the type mask before the function runs.
struct MethodRow {
    const char* name;
    SQFUNCTION function;
    SQInteger paramCount;
    const char* typeMask;
};

class SquirrelVM {
public:
    enum Library : unsigned { kBlob = 1, kMath = 2, kString = 4 };

    // A new VM (after closing the current one) with the given libraries and
    // the standard error handlers, which print through the VM's print function.
    static void Init(SQInteger stackSize, unsigned libraries);
    static void Shutdown();
    static HSQUIRRELVM GetVMPtr();

    // Compiles and runs the text with the root table as this.
    static void RunScript(const std::string& text, const char* sourceName);
    // A native function in the root table.
    static void CreateFunction(const char* name, SQFUNCTION function, SQInteger paramCount, const char* typeMask);
    // A class without a base in the root table, holding the rows' natives.
    static void CreateClass(const char* name, const MethodRow* rows, size_t count);
    // Whether the root table holds the slot.
    static bool HasGlobal(const char* name);
};

// Calls a global function with the root table as this and integer arguments;
// throws SquirrelError("SquirrelFunction<> call failed") when the name is
// missing, cannot be called or the call raises an error.
void CallGlobal(const char* name, std::initializer_list<SQInteger> args = {});
// The same, reading the result: an integer as it is, a float cut toward zero,
// a string as it is; any other type throws "sq_get*() failed (type error)".
SQInteger CallGlobalInt(const char* name, std::initializer_list<SQInteger> args = {});
std::string CallGlobalString(const char* name, std::initializer_list<SQInteger> args = {});

// Script text is UTF-8; the player's texts cross over here.
std::string ToNarrow(const wchar_t* text);
std::wstring ToWide(const char* text);

}  // namespace SqPlus
