/*
 * Runs script text and calls script functions on one process-wide virtual machine kept in g_vm.
 * Init has to come first: running, registering and calling fetch the machine through Vm(), which
 * throws while there is none, and Shutdown goes back to that state. Those operations push their
 * operands on the engine's stack under a StackGuard, so results and leftovers vanish on return as
 * well as on a throw. Engine failures turn into SquirrelError, either with the engine's own text
 * or with a fixed one for calls by name.
 */
#include "platform/sqplus/sqplus.h"

#ifdef _UNICODE
#undef _UNICODE
#endif
#include <squirrel/sqstdaux.h>
#include <squirrel/sqstdblob.h>
#include <squirrel/sqstdmath.h>
#include <squirrel/sqstdstring.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <windows.h>

namespace SqPlus {
namespace {

// Null before Init and after Shutdown. Nothing here locks it, so callers on several threads must
// take turns.
HSQUIRRELVM g_vm = nullptr;
constexpr const char* kCallFailed = "SquirrelFunction<> call failed";
constexpr const char* kTypeError = "sq_get*() failed (type error)";

void PrintToStdout(HSQUIRRELVM, const SQChar* format, ...)
{
    // vsnprintf cuts longer output to 2047 characters plus the terminator.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::fputs(buffer, stdout);
}

HSQUIRRELVM Vm()
{
    if (!g_vm)
        throw SquirrelError("no script VM");
    return g_vm;
}

// Restores the stack top on every way out.
class StackGuard {
public:
    // Must be built before the first push of an operation, because the height seen here is the one
    // restored.
    explicit StackGuard(HSQUIRRELVM vm) : vm_(vm), top_(sq_gettop(vm)) {}
    ~StackGuard() { sq_settop(vm_, top_); }

private:
    HSQUIRRELVM vm_;
    SQInteger top_;
};

// Leaves the result of the call on the top of the stack.
void PushCall(HSQUIRRELVM vm, const char* name, std::initializer_list<SQInteger> args, bool keepResult)
{
    // Stack for f(42): root, f, root, 42. The first root serves the lookup, the second is the
    // callee's this. Whatever remains after the call is left for the caller's StackGuard to drop.
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    if (SQ_FAILED(sq_get(vm, -2)))
        throw SquirrelError(kCallFailed);
    const SQObjectType type = sq_gettype(vm, -1);
    // Any other value, a class included, is refused here with the same text as a missing name.
    if (type != OT_CLOSURE && type != OT_NATIVECLOSURE)
        throw SquirrelError(kCallFailed);
    sq_pushroottable(vm);
    for (SQInteger a : args)
        sq_pushinteger(vm, a);
    // The argument count includes this, so one integer argument makes 2. The last flag lets the
    // engine's error handler report the error before the throw.
    if (SQ_FAILED(sq_call(vm, static_cast<SQInteger>(args.size()) + 1, keepResult ? SQTrue : SQFalse, SQTrue)))
        throw SquirrelError(kCallFailed);
}

}  // namespace

SquirrelError SquirrelError::FromLastError(HSQUIRRELVM vm)
{
    StackGuard guard(vm);
    sq_getlasterror(vm);
    const SQChar* text = nullptr;
    // The text belongs to the engine; it is copied into the error before the guard takes the
    // string off the stack.
    if (sq_gettype(vm, -1) == OT_STRING && SQ_SUCCEEDED(sq_getstring(vm, -1, &text)) && text)
        return SquirrelError(text);
    return SquirrelError("unknown error");
}

void SquirrelVM::Init(SQInteger stackSize, unsigned libraries)
{
    // Globals of an earlier machine are lost here, so scripts and natives have to be loaded again
    // after Init.
    Shutdown();
    g_vm = sq_open(stackSize);
    sq_setprintfunc(g_vm, PrintToStdout, PrintToStdout);
    // The library registrations put their functions into the table on top of the stack, so the
    // root table stays there until the pop below.
    sq_pushroottable(g_vm);
    if (libraries & kBlob)
        sqstd_register_bloblib(g_vm);
    if (libraries & kMath)
        sqstd_register_mathlib(g_vm);
    if (libraries & kString)
        sqstd_register_stringlib(g_vm);
    sqstd_seterrorhandlers(g_vm);
    sq_pop(g_vm, 1);
}

void SquirrelVM::Shutdown()
{
    if (g_vm)
        sq_close(g_vm);
    // Cleared so that a second Shutdown does nothing and Vm() throws instead of handing out a
    // closed machine.
    g_vm = nullptr;
}

HSQUIRRELVM SquirrelVM::GetVMPtr()
{
    return g_vm;
}

namespace {

// The engine's compiler recurses per bracket and dies somewhere past a thousand levels
// (under Wine the process then waits in the debugger): a script nested deeper than any
// real one is refused before it compiles.
constexpr int kMaxNesting = 256;

// Counts all three bracket kinds with one counter over the raw text, so brackets in strings and
// comments count too. 256 open brackets pass, the 257th refuses the text.
bool NestedTooDeep(const std::string& text)
{
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '[' || c == '{') {
            // Returns at the first bracket over the limit, so text that never closes its brackets
            // is caught as well.
            if (++depth > kMaxNesting)
                return true;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            // The depth stays at zero on stray closing brackets; otherwise leading ones would make
            // room for deeper nesting later.
            --depth;
        }
    }
    return false;
}

}  // namespace

void SquirrelVM::RunScript(const std::string& text, const char* sourceName)
{
    // Comes before Vm(), so a text nested too deep gives this error even without a machine.
    if (NestedTooDeep(text))
        throw SquirrelError("brackets nested too deep");
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    if (SQ_FAILED(sq_compilebuffer(vm, text.c_str(), static_cast<SQInteger>(text.size()), sourceName, SQTrue)))
        throw SquirrelError::FromLastError(vm);
    sq_pushroottable(vm);
    // The single argument is the root table as this. An error while running does not undo what the
    // script had already defined.
    if (SQ_FAILED(sq_call(vm, 1, SQFalse, SQTrue)))
        throw SquirrelError::FromLastError(vm);
}

void SquirrelVM::CreateFunction(const char* name, SQFUNCTION function, SQInteger paramCount, const char* typeMask)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    sq_newclosure(vm, function, 0);
    // The count includes this: 2 with ".n" means any this and one number.
    if (SQ_FAILED(sq_setparamscheck(vm, paramCount, typeMask)))
        throw SquirrelError::FromLastError(vm);
    sq_setnativeclosurename(vm, -1, name);
    // With name and closure on top, -3 is the root table; the call takes both off.
    if (SQ_FAILED(sq_newslot(vm, -3, SQFalse)))
        throw SquirrelError::FromLastError(vm);
}

void SquirrelVM::CreateClass(const char* name, const MethodRow* rows, size_t count)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    if (SQ_FAILED(sq_newclass(vm, SQFalse)))
        throw SquirrelError::FromLastError(vm);
    for (size_t i = 0; i < count; ++i) {
        sq_pushstring(vm, rows[i].name, -1);
        sq_newclosure(vm, rows[i].function, 0);
        if (SQ_FAILED(sq_setparamscheck(vm, rows[i].paramCount, rows[i].typeMask)))
            throw SquirrelError::FromLastError(vm);
        sq_setnativeclosurename(vm, -1, rows[i].name);
        // Here -3 is the class, since the row's name and closure lie above it. Both are popped,
        // which leaves the class on top for the next row.
        if (SQ_FAILED(sq_newslot(vm, -3, SQFalse)))
            throw SquirrelError::FromLastError(vm);
    }
    // The class reaches the root table only now, so a row that fails leaves no half-filled class
    // behind.
    if (SQ_FAILED(sq_newslot(vm, -3, SQFalse)))
        throw SquirrelError::FromLastError(vm);
}

bool SquirrelVM::HasGlobal(const char* name)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, name, -1);
    // A slot that holds null still counts as present, since only the lookup decides.
    return SQ_SUCCEEDED(sq_get(vm, -2));
}

void CallGlobal(const char* name, std::initializer_list<SQInteger> args)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    PushCall(vm, name, args, false);
}

SQInteger CallGlobalInt(const char* name, std::initializer_list<SQInteger> args)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    PushCall(vm, name, args, true);
    switch (sq_gettype(vm, -1)) {
    case OT_INTEGER: {
        SQInteger value = 0;
        sq_getinteger(vm, -1, &value);
        return value;
    }
    case OT_FLOAT: {
        SQFloat value = 0;
        sq_getfloat(vm, -1, &value);
        // 2.75 gives 2 and -2.75 gives -2.
        return static_cast<SQInteger>(value);
    }
    default:
        // Booleans and null end here too; they are not turned into numbers.
        throw SquirrelError(kTypeError);
    }
}

std::string CallGlobalString(const char* name, std::initializer_list<SQInteger> args)
{
    HSQUIRRELVM vm = Vm();
    StackGuard guard(vm);
    PushCall(vm, name, args, true);
    const SQChar* text = nullptr;
    if (sq_gettype(vm, -1) != OT_STRING || SQ_FAILED(sq_getstring(vm, -1, &text)) || !text)
        throw SquirrelError(kTypeError);
    // Copied into the returned string before the guard releases the engine's value.
    return text;
}

std::string ToNarrow(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    // A length of -1 makes the size include the terminator: a single é needs 2 bytes and gives 3,
    // so the string gets 2. A failed conversion gives 0 and thus an empty string.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    // The terminator lands on the string's own closing zero, which is why the full size can be
    // passed.
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring ToWide(const char* text)
{
    if (!text || !*text)
        return {};
    // Counts wide characters with the terminator, so the two UTF-8 bytes of é give 2 and a string
    // of length 1.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(size > 0 ? size - 1 : 0, L'\0');
    if (size > 1)
        ::MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
    return out;
}

}  // namespace SqPlus
