/*
 * Checks the script binding against the real engine: calls by name, error texts, native argument
 * checks, library selection and the nesting limit. The fixture opens a new machine before each
 * test and closes it afterwards, so globals do not pass from one test to the next. Within a test
 * they do persist between scripts, which several cases rely on.
 */
#include "platform/sqplus/sqplus.h"

#include <gtest/gtest.h>

using SqPlus::SquirrelError;
using SqPlus::SquirrelVM;

namespace {

// Index 1 holds this, so the first argument is at 2. Returning 1 tells the engine that the top of
// the stack is the result.
SQInteger Twice(HSQUIRRELVM vm)
{
    SQInteger n = 0;
    sq_getinteger(vm, 2, &n);
    sq_pushinteger(vm, n * 2);
    return 1;
}

class SqPlusTest : public ::testing::Test {
protected:
    void SetUp() override { SquirrelVM::Init(1024, SquirrelVM::kBlob | SquirrelVM::kMath | SquirrelVM::kString); }
    void TearDown() override { SquirrelVM::Shutdown(); }
};

// Gives the error text of a script, or "(none)" when it ran to its end.
std::string ErrorOf(const std::string& text)
{
    try {
        SquirrelVM::RunScript(text, "console_buffer");
    } catch (const SquirrelError& e) {
        return e.desc;
    }
    return "(none)";
}

}  // namespace

TEST_F(SqPlusTest, ScriptDefinesGlobalsThatAreCalledByName)
{
    SquirrelVM::RunScript("function f(a) { return a + 1; } function s() { return \"x\" + 2; } g <- 2.75;",
                          "console_buffer");
    EXPECT_EQ(43, SqPlus::CallGlobalInt("f", {42}));
    EXPECT_EQ("x2", SqPlus::CallGlobalString("s"));
    // A second script sees the g of the first, and its float 2.75 comes back as 2.
    SquirrelVM::RunScript("function h() { return g; }", "console_buffer");
    EXPECT_EQ(2, SqPlus::CallGlobalInt("h"));
}

TEST_F(SqPlusTest, FailedCallsThrowAndLeaveTheVmUsable)
{
    SquirrelVM::RunScript("function boom() { throw \"bad\"; } function one() { return 1; } notcallable <- 3;",
                          "console_buffer");
    // A script error, an unknown name and a value that is no function must look the same to the
    // caller.
    for (const char* name : {"boom", "missing", "notcallable"}) {
        try {
            SqPlus::CallGlobal(name);
            ADD_FAILURE() << name;
        } catch (const SquirrelError& e) {
            EXPECT_EQ("SquirrelFunction<> call failed", e.desc) << name;
        }
    }
    try {
        // The call itself succeeds; the integer result is refused because it is not converted to
        // text.
        SqPlus::CallGlobalString("one");
        ADD_FAILURE();
    } catch (const SquirrelError& e) {
        EXPECT_EQ("sq_get*() failed (type error)", e.desc);
    }
    EXPECT_EQ(1, SqPlus::CallGlobalInt("one"));
    // Height zero after all these failures shows that each throw unwound its own pushes.
    EXPECT_EQ(sq_gettop(SquirrelVM::GetVMPtr()), 0);
}

TEST_F(SqPlusTest, CompileAndRuntimeErrorsCarryTheEngineText)
{
    EXPECT_NE(std::string::npos, ErrorOf("function (").find("expected"));
    EXPECT_EQ("stop", ErrorOf("a <- 1; throw \"stop\";"));
    // The thrown value is a number, so there is no text to pass on.
    EXPECT_EQ("unknown error", ErrorOf("throw 5;"));
    // Definitions before the error stay.
    EXPECT_TRUE(SquirrelVM::HasGlobal("a"));
}

TEST_F(SqPlusTest, NativesCheckTheirArguments)
{
    const SqPlus::MethodRow rows[] = {{"Twice", Twice, 2, ".n"}};
    SquirrelVM::CreateClass("K", rows, 1);
    SquirrelVM::CreateFunction("twice", Twice, 2, ".n");
    // K.Twice runs with the class itself as this, which the "." in the mask admits: 8 + 2 = 10. In
    // b the string fails the "n" before Twice runs.
    SquirrelVM::RunScript("function a() { return K.Twice(4) + twice(1); } function b() { return twice(\"x\"); }",
                          "console_buffer");
    EXPECT_EQ(10, SqPlus::CallGlobalInt("a"));
    EXPECT_THROW(SqPlus::CallGlobal("b"), SquirrelError);
}

TEST_F(SqPlusTest, OnlyTheRequestedLibrariesAreThere)
{
    EXPECT_TRUE(SquirrelVM::HasGlobal("blob"));
    EXPECT_TRUE(SquirrelVM::HasGlobal("sqrt"));
    EXPECT_TRUE(SquirrelVM::HasGlobal("format"));
    // These names belong to the input/output and system libraries, which Init has no flag for.
    EXPECT_FALSE(SquirrelVM::HasGlobal("file"));
    EXPECT_FALSE(SquirrelVM::HasGlobal("dofile"));
    EXPECT_FALSE(SquirrelVM::HasGlobal("system"));
}

// The compiler died at some thousand levels: a nesting that deep is refused, one a
// script may hold still runs.
TEST_F(SqPlusTest, BracketsNestedTooDeepAreRefusedBeforeTheyCompile)
{
    // Each level adds one bracket and one minus sign, so an even depth evaluates to 1.
    auto nested = [](int depth) {
        std::string text = "function deep() { return ";
        for (int i = 0; i < depth; ++i)
            text += "(-";
        text += "1";
        for (int i = 0; i < depth; ++i)
            text += ")";
        return text + "; }";
    };
    EXPECT_EQ("(none)", ErrorOf(nested(100)));
    EXPECT_EQ(1, SqPlus::CallGlobalInt("deep"));
    EXPECT_EQ("brackets nested too deep", ErrorOf(nested(2000)));
    std::string unclosed = "function InitScript() { ";
    // 4000 brackets that are never closed: the limit must act without waiting for a matching end.
    for (int i = 0; i < 2000; ++i)
        unclosed += "((-";
    EXPECT_EQ("brackets nested too deep", ErrorOf(unclosed + " }"));
}
