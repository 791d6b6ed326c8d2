#include "platform/intercept/code_relocator.h"
#include "platform/intercept/transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

// Functions shaped like the entry points the overlay intercepts: Wine's
// hot-patch pad (kernelbase, user32), a call through an import pointer
// (kernel32's ExitProcess), a relative call (user32's TranslateMessage), an
// early conditional branch and a RIP-relative load (d3d9, dinput8 methods).
// Each takes an int in ecx and returns one in eax.
extern "C" {
int vaz_pad_plus1(int);
int vaz_import_call_double(int);
int vaz_rel_call_double(int);
int vaz_branch_plus3_or_100(int);
int vaz_load_plus_data(int);
int vaz_tiny_zero(int);
int vaz_tiny_no_pad(int);
int vaz_loop_first(int);
int vaz_thunk_to_pad(int);
int vaz_double(int);
}

asm(R"(
    .intel_syntax noprefix
    .data
    .p2align 3
vaz_double_pointer: .quad vaz_double
vaz_pad_pointer: .quad vaz_pad_plus1
vaz_data_value: .long 40
    .text
    .p2align 4
    .globl vaz_double
vaz_double:
    lea eax, [rcx+rcx]
    ret
    .p2align 4
    .globl vaz_pad_plus1
vaz_pad_plus1:
    .byte 0x48, 0x8D, 0xA4, 0x24, 0, 0, 0, 0
    push rbx
    sub rsp, 0x20
    lea eax, [rcx+1]
    add rsp, 0x20
    pop rbx
    ret
    .p2align 4
    .globl vaz_import_call_double
vaz_import_call_double:
    sub rsp, 0x28
    call qword ptr [rip+vaz_double_pointer]
    add rsp, 0x28
    ret
    .p2align 4
    .globl vaz_rel_call_double
vaz_rel_call_double:
    push rbx
    call vaz_double
    pop rbx
    ret
    .p2align 4
    .globl vaz_branch_plus3_or_100
vaz_branch_plus3_or_100:
    test ecx, ecx
    je 1f
    lea eax, [rcx+3]
    ret
1:  mov eax, 100
    ret
    .p2align 4
    .globl vaz_load_plus_data
vaz_load_plus_data:
    mov eax, dword ptr [rip+vaz_data_value]
    add eax, ecx
    ret
    .p2align 4, 0xCC
    .globl vaz_tiny_zero
vaz_tiny_zero:
    xor eax, eax
    ret
    .p2align 4, 0xCC
    .globl vaz_tiny_no_pad
vaz_tiny_no_pad:
    xor eax, eax
    ret
    mov eax, 5
    ret
    .p2align 4
    .globl vaz_loop_first
vaz_loop_first:
    jrcxz 1f
    nop
    nop
    nop
1:  xor eax, eax
    ret
    .p2align 4
    .globl vaz_thunk_to_pad
vaz_thunk_to_pad:
    jmp qword ptr [rip+vaz_pad_pointer]
    .att_syntax prefix
)");

namespace {

using IntFn = int (*)(int);

IntFn g_real[8];

template <int N>
int Detour(int x)
{
    return g_real[N](x) + 1000;
}

// Called through a volatile pointer so every call runs the current code.
int CallThrough(IntFn fn, int x)
{
    IntFn volatile f = fn;
    return f(x);
}

LONG AttachOne(IntFn* slot, void* detour)
{
    EXPECT_EQ(intercept::TransactionBegin(), NO_ERROR);
    EXPECT_EQ(intercept::UpdateThread(GetCurrentThread()), NO_ERROR);
    LONG attach = intercept::Attach(reinterpret_cast<void**>(slot), detour);
    LONG commit = intercept::TransactionCommit();
    return attach ? attach : commit;
}

LONG DetachOne(IntFn* slot, void* detour)
{
    EXPECT_EQ(intercept::TransactionBegin(), NO_ERROR);
    LONG detach = intercept::Detach(reinterpret_cast<void**>(slot), detour);
    LONG commit = intercept::TransactionCommit();
    return detach ? detach : commit;
}

struct Prologue {
    const char* name;
    IntFn function;
    int argument;
    int result;
};

const Prologue kPrologues[] = {
    {"hot-patch pad", vaz_pad_plus1, 5, 6},
    {"call through import pointer", vaz_import_call_double, 21, 42},
    {"relative call", vaz_rel_call_double, 8, 16},
    {"early branch taken", vaz_branch_plus3_or_100, 0, 100},
    {"early branch not taken", vaz_branch_plus3_or_100, 4, 7},
    {"RIP-relative load", vaz_load_plus_data, 2, 42},
    {"returns before the patch's end, padded", vaz_tiny_zero, 9, 0},
};

TEST(InterceptTransaction, AttachDetourCallsTrampolineAndDetachRestores)
{
    for (const Prologue& p : kPrologues) {
        SCOPED_TRACE(p.name);
        uint8_t before[16];
        std::memcpy(before, reinterpret_cast<void*>(p.function), sizeof before);
        g_real[0] = p.function;
        ASSERT_EQ(AttachOne(&g_real[0], reinterpret_cast<void*>(&Detour<0>)), NO_ERROR);
        EXPECT_NE(g_real[0], p.function);
        EXPECT_EQ(CallThrough(p.function, p.argument), p.result + 1000);
        EXPECT_EQ(CallThrough(g_real[0], p.argument), p.result);
        ASSERT_EQ(DetachOne(&g_real[0], reinterpret_cast<void*>(&Detour<0>)), NO_ERROR);
        EXPECT_EQ(g_real[0], p.function);
        EXPECT_EQ(CallThrough(p.function, p.argument), p.result);
        EXPECT_EQ(std::memcmp(before, reinterpret_cast<void*>(p.function), sizeof before), 0);
    }
}

TEST(InterceptTransaction, SeveralHooksInOneTransactionAndImportJumpsFollowed)
{
    g_real[1] = vaz_thunk_to_pad;  // hooks the function behind the jump
    g_real[2] = vaz_rel_call_double;
    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[1]), reinterpret_cast<void*>(&Detour<1>)), NO_ERROR);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[2]), reinterpret_cast<void*>(&Detour<2>)), NO_ERROR);
    // The same function twice in one transaction is refused; the rest stays.
    IntFn again = vaz_pad_plus1;
    EXPECT_NE(intercept::Attach(reinterpret_cast<void**>(&again), reinterpret_cast<void*>(&Detour<3>)), NO_ERROR);
    EXPECT_NE(intercept::TransactionCommit(), NO_ERROR);
    EXPECT_EQ(g_real[1], vaz_thunk_to_pad);
    EXPECT_EQ(CallThrough(vaz_pad_plus1, 1), 2);

    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[1]), reinterpret_cast<void*>(&Detour<1>)), NO_ERROR);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[2]), reinterpret_cast<void*>(&Detour<2>)), NO_ERROR);
    ASSERT_EQ(intercept::TransactionCommit(), NO_ERROR);
    EXPECT_EQ(CallThrough(vaz_thunk_to_pad, 1), 1002);
    EXPECT_EQ(CallThrough(vaz_pad_plus1, 1), 1002);
    EXPECT_EQ(CallThrough(vaz_rel_call_double, 3), 1006);

    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    ASSERT_EQ(intercept::Detach(reinterpret_cast<void**>(&g_real[1]), reinterpret_cast<void*>(&Detour<1>)), NO_ERROR);
    ASSERT_EQ(intercept::Detach(reinterpret_cast<void**>(&g_real[2]), reinterpret_cast<void*>(&Detour<2>)), NO_ERROR);
    ASSERT_EQ(intercept::TransactionCommit(), NO_ERROR);
    EXPECT_EQ(CallThrough(vaz_pad_plus1, 1), 2);
    EXPECT_EQ(CallThrough(vaz_rel_call_double, 3), 6);
}

TEST(InterceptTransaction, AbortAndRefusalsLeaveCodeUntouched)
{
    uint8_t before[16];
    std::memcpy(before, reinterpret_cast<void*>(vaz_pad_plus1), sizeof before);
    g_real[0] = vaz_pad_plus1;
    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[0]), reinterpret_cast<void*>(&Detour<0>)), NO_ERROR);
    EXPECT_EQ(intercept::TransactionAbort(), NO_ERROR);
    EXPECT_EQ(g_real[0], vaz_pad_plus1);
    EXPECT_EQ(std::memcmp(before, reinterpret_cast<void*>(vaz_pad_plus1), sizeof before), 0);

    // Code that cannot be moved: a function that ends inside the patch, and a
    // short loop branch.
    for (IntFn f : {vaz_tiny_no_pad, vaz_loop_first}) {
        g_real[0] = f;
        EXPECT_EQ(AttachOne(&g_real[0], reinterpret_cast<void*>(&Detour<0>)), ERROR_INVALID_BLOCK);
        EXPECT_EQ(g_real[0], f);
    }
    EXPECT_EQ(CallThrough(vaz_tiny_no_pad, 1), 0);
    EXPECT_EQ(CallThrough(vaz_loop_first, 0), 0);

    // Calls outside a transaction, a second Begin, detaching what is not attached.
    IntFn slot = vaz_pad_plus1;
    EXPECT_EQ(intercept::Attach(reinterpret_cast<void**>(&slot), reinterpret_cast<void*>(&Detour<0>)),
              ERROR_INVALID_OPERATION);
    EXPECT_EQ(intercept::TransactionCommit(), ERROR_INVALID_OPERATION);
    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    EXPECT_EQ(intercept::TransactionBegin(), ERROR_INVALID_OPERATION);
    EXPECT_EQ(intercept::Detach(reinterpret_cast<void**>(&slot), reinterpret_cast<void*>(&Detour<0>)),
              ERROR_INVALID_BLOCK);
    EXPECT_EQ(intercept::TransactionCommit(), ERROR_INVALID_BLOCK);
}

TEST(InterceptTransaction, AnotherThreadKeepsCallingTheTargetDuringCommits)
{
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, real{0}, detoured{0};
    std::thread caller([&] {
        for (int i = 0; !stop; ++i) {
            int x = i & 0xFFFF;
            int r = CallThrough(vaz_pad_plus1, x);
            if (r == x + 1)
                ++real;
            else if (r == x + 1001)
                ++detoured;
            else
                ++wrong;
        }
    });
    g_real[4] = vaz_pad_plus1;
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(AttachOne(&g_real[4], reinterpret_cast<void*>(&Detour<4>)), NO_ERROR);
        Sleep(0);
        ASSERT_EQ(DetachOne(&g_real[4], reinterpret_cast<void*>(&Detour<4>)), NO_ERROR);
        Sleep(0);
    }
    stop = true;
    caller.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(real.load(), 0);
    EXPECT_GT(detoured.load(), 0);
}

struct Counter {
    std::atomic<bool> stop{false};
    std::atomic<long> count{0};
};

DWORD WINAPI Count(void* argument)
{
    auto* c = static_cast<Counter*>(argument);
    while (!c->stop)
        ++c->count;
    return 0;
}

TEST(InterceptTransaction, UpdatedThreadIsHeldUntilCommit)
{
    Counter counter;
    HANDLE worker = CreateThread(nullptr, 0, Count, &counter, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    while (counter.count < 1000)
        Sleep(1);
    g_real[5] = vaz_rel_call_double;
    ASSERT_EQ(intercept::TransactionBegin(), NO_ERROR);
    ASSERT_EQ(intercept::UpdateThread(worker), NO_ERROR);
    long held = counter.count;
    Sleep(50);
    EXPECT_EQ(counter.count.load(), held);
    ASSERT_EQ(intercept::Attach(reinterpret_cast<void**>(&g_real[5]), reinterpret_cast<void*>(&Detour<5>)), NO_ERROR);
    ASSERT_EQ(intercept::TransactionCommit(), NO_ERROR);
    Sleep(50);
    EXPECT_GT(counter.count.load(), held);
    EXPECT_EQ(CallThrough(vaz_rel_call_double, 2), 1004);
    ASSERT_EQ(DetachOne(&g_real[5], reinterpret_cast<void*>(&Detour<5>)), NO_ERROR);
    counter.stop = true;
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
}

// Moved code that runs more than 2 GB from its origin gets absolute forms of
// its calls and branches and of the jump back.
TEST(CodeRelocator, FarCopyUsesAbsoluteForms)
{
    auto* remote = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    ASSERT_NE(remote, nullptr);
    auto source = reinterpret_cast<const uint8_t*>(vaz_rel_call_double);
    if (intercept::FitsRel32(remote, source))
        GTEST_SKIP() << "no memory remote from the program here";
    intercept::RelocatedCode code;
    ASSERT_TRUE(intercept::RelocateInstructions(source, 5, remote, 4096, remote, &code));
    EXPECT_EQ(code.sourceLength, 6);
    EXPECT_EQ(CallThrough(reinterpret_cast<IntFn>(remote), 10), 20);

    auto branch = reinterpret_cast<const uint8_t*>(vaz_branch_plus3_or_100);
    ASSERT_TRUE(intercept::RelocateInstructions(branch, 5, remote + 512, 1024, remote + 512, &code));
    EXPECT_EQ(CallThrough(reinterpret_cast<IntFn>(remote + 512), 0), 100);
    EXPECT_EQ(CallThrough(reinterpret_cast<IntFn>(remote + 512), 1), 4);
    // A RIP-relative operand cannot be reached from there.
    EXPECT_FALSE(intercept::RelocateInstructions(reinterpret_cast<const uint8_t*>(vaz_load_plus_data), 5, remote + 2048,
                                                 1024, remote + 2048, &code));
    VirtualFree(remote, 0, MEM_RELEASE);
}

}  // namespace
