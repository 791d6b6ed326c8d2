#include "platform/intercept/code_relocator.h"

#include "platform/intercept/instruction_decoder.h"

#include <cstring>

namespace intercept {

bool FitsRel32(const uint8_t* next, const void* target)
{
    intptr_t distance = reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(next);
    return distance >= INT32_MIN && distance <= INT32_MAX;
}

namespace {

void PutRel32(uint8_t* at, const uint8_t* next, const void* target)
{
    int32_t rel = static_cast<int32_t>(reinterpret_cast<intptr_t>(target) - reinterpret_cast<intptr_t>(next));
    std::memcpy(at, &rel, 4);
}

void PutAddress(uint8_t* at, const void* target)
{
    uint64_t value = reinterpret_cast<uint64_t>(target);
    std::memcpy(at, &value, 8);
}

bool IsPadding(const uint8_t* from, const uint8_t* to)
{
    for (; from < to; ++from)
        if (*from != 0xCC && *from != 0x90)
            return false;
    return true;
}

// Writes one moved instruction; returns its length in the copy, or 0.
int MoveInstruction(const uint8_t* src, const Instruction& insn, uint8_t* out, const uint8_t* runAt)
{
    switch (insn.kind) {
    case InstructionKind::kJump8:
    case InstructionKind::kJump32: {
        const uint8_t* target = BranchTarget(src, insn);
        if (FitsRel32(runAt + 5, target)) {
            out[0] = 0xE9;
            PutRel32(out + 1, runAt + 5, target);
            return 5;
        }
        return WriteAbsoluteJump(out, target);
    }
    case InstructionKind::kCall32: {
        const uint8_t* target = BranchTarget(src, insn);
        if (FitsRel32(runAt + 5, target)) {
            out[0] = 0xE8;
            PutRel32(out + 1, runAt + 5, target);
            return 5;
        }
        // call [rip+2]; jmp over the address; address
        static const uint8_t kFarCall[] = {0xFF, 0x15, 0x02, 0x00, 0x00, 0x00, 0xEB, 0x08};
        std::memcpy(out, kFarCall, sizeof kFarCall);
        PutAddress(out + 8, target);
        return 16;
    }
    case InstructionKind::kCondJump8:
    case InstructionKind::kCondJump32: {
        const uint8_t* target = BranchTarget(src, insn);
        if (FitsRel32(runAt + 6, target)) {
            out[0] = 0x0F;
            out[1] = static_cast<uint8_t>(0x80 | insn.condition);
            PutRel32(out + 2, runAt + 6, target);
            return 6;
        }
        // The inverted condition skips an absolute jump.
        out[0] = static_cast<uint8_t>(0x70 | (insn.condition ^ 1));
        out[1] = kAbsoluteJumpLength;
        return 2 + WriteAbsoluteJump(out + 2, target);
    }
    case InstructionKind::kLoop8:
        return 0;
    default:
        break;
    }
    std::memcpy(out, src, insn.length);
    if (insn.ripDisplacement >= 0) {
        const uint8_t* operand = RipOperandAddress(src, insn);
        if (!FitsRel32(runAt + insn.length, operand))
            return 0;
        PutRel32(out + insn.ripDisplacement, runAt + insn.length, operand);
    }
    return insn.length;
}

}  // namespace

int WriteAbsoluteJump(uint8_t* buffer, const void* target)
{
    static const uint8_t kJumpRip[] = {0xFF, 0x25, 0x00, 0x00, 0x00, 0x00};
    std::memcpy(buffer, kJumpRip, sizeof kJumpRip);
    PutAddress(buffer + 6, target);
    return kAbsoluteJumpLength;
}

bool WriteNearJump(uint8_t* buffer, const uint8_t* at, const void* target)
{
    if (!FitsRel32(at + 5, target))
        return false;
    buffer[0] = 0xE9;
    PutRel32(buffer + 1, at + 5, target);
    return true;
}

bool RelocateInstructions(const uint8_t* source, int minLength, uint8_t* buffer, int capacity,
                          const uint8_t* runAt, RelocatedCode* out)
{
    *out = RelocatedCode{};
    int from = 0;
    int to = 0;
    bool ended = false;
    while (from < minLength) {
        if (ended) {
            // The function left before the patch's end: only padding may follow.
            if (!IsPadding(source + from, source + minLength))
                return false;
            from = minLength;
            break;
        }
        Instruction insn = DecodeInstruction(source + from);
        // Room for the widest moved form and the jump back.
        if (insn.length == 0 || out->count == RelocatedCode::kMaxInstructions ||
            to + 16 + kAbsoluteJumpLength > capacity)
            return false;
        int written = MoveInstruction(source + from, insn, buffer + to, runAt + to);
        if (written == 0)
            return false;
        out->sourceOffset[out->count] = static_cast<uint8_t>(from);
        out->copyOffset[out->count] = static_cast<uint8_t>(to);
        ++out->count;
        from += insn.length;
        to += written;
        ended = insn.kind == InstructionKind::kJump8 || insn.kind == InstructionKind::kJump32 ||
                insn.kind == InstructionKind::kReturn || insn.kind == InstructionKind::kIndirectJump;
    }
    if (!ended) {
        const uint8_t* back = source + from;
        if (!WriteNearJump(buffer + to, runAt + to, back))
            to += WriteAbsoluteJump(buffer + to, back);
        else
            to += kNearJumpLength;
    }
    out->sourceLength = from;
    out->codeLength = to;
    return true;
}

}  // namespace intercept
