// Length and branch shape of one x86-64 instruction: enough to copy the first
// instructions of a function elsewhere and keep them working (general-purpose,
// x87 and SSE encodings; VEX/EVEX and far branches are not recognised).
#pragma once

#include <cstdint>

namespace intercept {

enum class InstructionKind {
    kPlain,        // no relative operand besides a possible RIP-relative address
    kJump8,        // EB rel8
    kJump32,       // E9 rel32
    kCall32,       // E8 rel32
    kCondJump8,    // 70-7F rel8
    kCondJump32,   // 0F 80-8F rel32
    kLoop8,        // E0-E3 (loop, jrcxz): cannot be widened
    kReturn,       // C2, C3
    kIndirectJump, // FF /4, FF /5
};

struct Instruction {
    int length = 0;               // 0: not decodable
    InstructionKind kind = InstructionKind::kPlain;
    int prefixLength = 0;         // legacy and REX prefixes before the opcode
    int ripDisplacement = -1;     // offset of a RIP-relative disp32, or -1
    int relativeOffset = -1;      // offset of a branch's rel8/rel32, or -1
    uint8_t condition = 0;        // low nibble of a conditional jump
};

// Decodes the instruction at code (at most 15 bytes are read).
Instruction DecodeInstruction(const uint8_t* code);

// The absolute target of a relative branch, or of a RIP-relative operand.
const uint8_t* BranchTarget(const uint8_t* code, const Instruction& insn);
const uint8_t* RipOperandAddress(const uint8_t* code, const Instruction& insn);

}  // namespace intercept
