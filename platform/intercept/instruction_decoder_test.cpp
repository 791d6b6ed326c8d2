#include "platform/intercept/instruction_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using intercept::InstructionKind;

struct Case {
    std::vector<uint8_t> bytes;  // one instruction, then filler
    int length;
    InstructionKind kind;
    int ripDisplacement;
};

// Prologue instructions as Wine's PE modules and our compiler emit them.
const Case kCases[] = {
    {{0x48, 0x8D, 0xA4, 0x24, 0, 0, 0, 0}, 8, InstructionKind::kPlain, -1},      // lea rsp,[rsp+0]
    {{0x48, 0x83, 0xEC, 0x28}, 4, InstructionKind::kPlain, -1},                 // sub rsp,0x28
    {{0x48, 0x81, 0xEC, 0x60, 0x01, 0, 0}, 7, InstructionKind::kPlain, -1},     // sub rsp,0x160
    {{0x41, 0x57}, 2, InstructionKind::kPlain, -1},                             // push r15
    {{0x53}, 1, InstructionKind::kPlain, -1},                                   // push rbx
    {{0x48, 0x89, 0x5C, 0x24, 0x08}, 5, InstructionKind::kPlain, -1},           // mov [rsp+8],rbx
    {{0x4C, 0x8B, 0x84, 0x24, 0x90, 0, 0, 0}, 8, InstructionKind::kPlain, -1},  // mov r8,[rsp+0x90]
    {{0x48, 0x8B, 0x05, 1, 2, 3, 4}, 7, InstructionKind::kPlain, 3},            // mov rax,[rip+x]
    {{0x48, 0x83, 0x3D, 1, 2, 3, 4, 0}, 8, InstructionKind::kPlain, 3},         // cmp qword [rip+x],0
    {{0xC7, 0x05, 1, 2, 3, 4, 5, 6, 7, 8}, 10, InstructionKind::kPlain, 2},     // mov dword [rip+x],imm32
    {{0xFF, 0x15, 1, 2, 3, 4}, 6, InstructionKind::kPlain, 2},                  // call [rip+x]
    {{0xFF, 0x25, 1, 2, 3, 4}, 6, InstructionKind::kIndirectJump, 2},           // jmp [rip+x]
    {{0x66, 0x0F, 0x1F, 0x44, 0, 0}, 6, InstructionKind::kPlain, -1},           // nop word [rax+rax]
    {{0x0F, 0x29, 0x74, 0x24, 0x20}, 5, InstructionKind::kPlain, -1},           // movaps [rsp+0x20],xmm6
    {{0x66, 0x0F, 0x3A, 0x0F, 0xC1, 0x08}, 6, InstructionKind::kPlain, -1},     // palignr xmm0,xmm1,8
    {{0x48, 0xB8, 1, 2, 3, 4, 5, 6, 7, 8}, 10, InstructionKind::kPlain, -1},    // mov rax,imm64
    {{0xB8, 1, 2, 3, 4}, 5, InstructionKind::kPlain, -1},                       // mov eax,imm32
    {{0x66, 0xB8, 1, 2}, 4, InstructionKind::kPlain, -1},                       // mov ax,imm16
    {{0xF6, 0xC1, 0x01}, 3, InstructionKind::kPlain, -1},                       // test cl,1
    {{0xF7, 0xD8}, 2, InstructionKind::kPlain, -1},                             // neg eax
    {{0x65, 0x48, 0x8B, 0x04, 0x25, 0x30, 0, 0, 0}, 9, InstructionKind::kPlain, -1},  // mov rax,gs:[0x30]
    {{0xE8, 1, 2, 3, 4}, 5, InstructionKind::kCall32, -1},
    {{0xE9, 1, 2, 3, 4}, 5, InstructionKind::kJump32, -1},
    {{0xEB, 0x10}, 2, InstructionKind::kJump8, -1},
    {{0x74, 0x05}, 2, InstructionKind::kCondJump8, -1},
    {{0x0F, 0x85, 1, 2, 3, 4}, 6, InstructionKind::kCondJump32, -1},
    {{0xE3, 0x02}, 2, InstructionKind::kLoop8, -1},
    {{0xC3}, 1, InstructionKind::kReturn, -1},
    {{0xC2, 0x08, 0x00}, 3, InstructionKind::kReturn, -1},
    {{0xC5, 0xF8, 0x77}, 0, InstructionKind::kPlain, -1},                       // VEX: not ours to move
    {{0x06}, 0, InstructionKind::kPlain, -1},                                   // invalid in 64-bit mode
};

TEST(InstructionDecoder, LengthsAndShapesOfPrologueInstructions)
{
    for (const Case& c : kCases) {
        std::vector<uint8_t> code = c.bytes;
        code.resize(16, 0x90);
        intercept::Instruction insn = intercept::DecodeInstruction(code.data());
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(insn.length, c.length);
        if (c.length == 0)
            continue;
        EXPECT_EQ(insn.kind, c.kind);
        EXPECT_EQ(insn.ripDisplacement, c.ripDisplacement);
    }
}

TEST(InstructionDecoder, Targets)
{
    const uint8_t jump[] = {0xEB, 0xFE};  // to itself
    auto insn = intercept::DecodeInstruction(jump);
    EXPECT_EQ(intercept::BranchTarget(jump, insn), jump);
    uint8_t load[32] = {0x48, 0x8B, 0x05, 0x10};
    insn = intercept::DecodeInstruction(load);
    EXPECT_EQ(intercept::RipOperandAddress(load, insn), load + 7 + 0x10);
    EXPECT_EQ(intercept::BranchTarget(load, insn), nullptr);
}

}  // namespace
