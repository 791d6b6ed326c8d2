#include "platform/intercept/instruction_decoder.h"

#include <cstring>

namespace intercept {

namespace {

// Operand shape of an opcode.
enum : uint8_t {
    kNone = 0,
    kModRM = 1,       // a ModRM byte (and SIB, displacement)
    kImm8 = 2,
    kImm16 = 4,
    kImmZ = 8,        // 32 bits, 16 with an operand-size prefix
    kImmV = 16,       // B8-BF: 64 bits with REX.W
    kMoffs = 32,      // A0-A3: 64-bit address, 32 with an address-size prefix
    kBad = 64,
    kGroup3 = 128,    // F6/F7: immediate only for /0 and /1
};

uint8_t OneByteShape(uint8_t op)
{
    if (op < 0x40) {
        switch (op & 7) {
        case 0: case 1: case 2: case 3: return kModRM;
        case 4: return kImm8;
        case 5: return kImmZ;
        default: return (op == 0x0F) ? kNone : kBad;  // 26/2E/36/3E are prefixes, handled before
        }
    }
    if (op < 0x60)
        return kNone;  // 40-4F are REX, handled before; push/pop
    switch (op) {
    case 0x63: return kModRM;
    case 0x68: return kImmZ;
    case 0x69: return kModRM | kImmZ;
    case 0x6A: return kImm8;
    case 0x6B: return kModRM | kImm8;
    case 0x6C: case 0x6D: case 0x6E: case 0x6F: return kNone;
    case 0x80: case 0x83: return kModRM | kImm8;
    case 0x81: return kModRM | kImmZ;
    case 0xA8: return kImm8;
    case 0xA9: return kImmZ;
    case 0xC0: case 0xC1: case 0xC6: return kModRM | kImm8;
    case 0xC7: return kModRM | kImmZ;
    case 0xC2: case 0xCA: return kImm16;
    case 0xC8: return kImm16 | kImm8;
    case 0xCD: return kImm8;
    case 0xE4: case 0xE5: case 0xE6: case 0xE7: return kImm8;
    case 0xF6: case 0xF7: return kModRM | kGroup3;
    case 0xFE: case 0xFF: return kModRM;
    case 0x60: case 0x61: case 0x62: case 0x82: case 0x9A: case 0xC4: case 0xC5:
    case 0xCE: case 0xD4: case 0xD5: case 0xD6: case 0xEA:
        return kBad;
    default: break;
    }
    if (op >= 0x70 && op <= 0x7F) return kImm8;
    if (op >= 0x84 && op <= 0x8F) return kModRM;
    if (op >= 0x90 && op <= 0x9F) return kNone;
    if (op >= 0xA0 && op <= 0xA3) return kMoffs;
    if (op >= 0xA4 && op <= 0xAF) return kNone;
    if (op >= 0xB0 && op <= 0xB7) return kImm8;
    if (op >= 0xB8 && op <= 0xBF) return kImmV;
    if (op >= 0xD0 && op <= 0xD3) return kModRM;
    if (op >= 0xD8 && op <= 0xDF) return kModRM;
    if (op >= 0xE0 && op <= 0xE3) return kImm8;
    if (op == 0xE8 || op == 0xE9) return kImmZ;
    if (op == 0xEB) return kImm8;
    return kNone;  // C3 C9 CB CC CF D7 EC-EF F1 F4 F5 F8-FD
}

uint8_t TwoByteShape(uint8_t op)
{
    switch (op) {
    case 0x05: case 0x06: case 0x07: case 0x08: case 0x09: case 0x0B: case 0x0E:
    case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x37:
    case 0x77: case 0xA0: case 0xA1: case 0xA2: case 0xA8: case 0xA9: case 0xAA:
        return kNone;
    case 0x0F: return kModRM | kImm8;
    case 0x70: case 0x71: case 0x72: case 0x73:
    case 0xA4: case 0xAC: case 0xBA: case 0xC2: case 0xC4: case 0xC5: case 0xC6:
        return kModRM | kImm8;
    case 0x04: case 0x0A: case 0x0C: case 0x24: case 0x25: case 0x26: case 0x27:
    case 0x36: case 0x39: case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x3F:
    case 0x7A: case 0x7B:
        return kBad;
    default: break;
    }
    if (op >= 0x80 && op <= 0x8F) return kImmZ;
    if (op >= 0xC8 && op <= 0xCF) return kNone;
    return kModRM;
}

// Length of ModRM, SIB and displacement; sets ripDisp to the displacement's
// offset from modrm when the operand is RIP-relative.
int ModRMLength(const uint8_t* modrm, int* ripDisp)
{
    uint8_t mod = modrm[0] >> 6;
    uint8_t rm = modrm[0] & 7;
    if (mod == 3)
        return 1;
    int length = 1;
    if (rm == 4) {
        uint8_t base = modrm[1] & 7;
        length = 2;
        if (mod == 0 && base == 5)
            return length + 4;
    } else if (mod == 0 && rm == 5) {
        *ripDisp = 1;
        return 5;
    }
    if (mod == 1)
        return length + 1;
    if (mod == 2)
        return length + 4;
    return length;
}

}  // namespace

Instruction DecodeInstruction(const uint8_t* code)
{
    Instruction out;
    const uint8_t* p = code;
    bool operand16 = false;
    bool address32 = false;
    bool rexW = false;
    for (;; ++p) {
        uint8_t b = *p;
        if (b == 0x66) operand16 = true;
        else if (b == 0x67) address32 = true;
        else if (b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65 ||
                 b == 0xF0 || b == 0xF2 || b == 0xF3) {
        } else
            break;
        if (p - code >= 14)
            return {};
    }
    if ((*p & 0xF0) == 0x40) {
        rexW = (*p & 8) != 0;
        ++p;
    }
    out.prefixLength = static_cast<int>(p - code);
    uint8_t op = *p++;
    uint8_t shape;
    if (op == 0x0F) {
        uint8_t op2 = *p++;
        if (op2 == 0x38) {
            ++p;
            shape = kModRM;
        } else if (op2 == 0x3A) {
            ++p;
            shape = kModRM | kImm8;
        } else {
            shape = TwoByteShape(op2);
            if (op2 >= 0x80 && op2 <= 0x8F) {
                out.kind = InstructionKind::kCondJump32;
                out.condition = op2 & 0x0F;
                out.relativeOffset = static_cast<int>(p - code);
                shape = kNone;
                p += 4;  // always rel32 in 64-bit mode
            }
        }
    } else {
        shape = OneByteShape(op);
        if (op >= 0x70 && op <= 0x7F) {
            out.kind = InstructionKind::kCondJump8;
            out.condition = op & 0x0F;
        } else if (op == 0xEB) out.kind = InstructionKind::kJump8;
        else if (op >= 0xE0 && op <= 0xE3) out.kind = InstructionKind::kLoop8;
        else if (op == 0xE9) out.kind = InstructionKind::kJump32;
        else if (op == 0xE8) out.kind = InstructionKind::kCall32;
        else if (op == 0xC2 || op == 0xC3) out.kind = InstructionKind::kReturn;
        if (out.kind != InstructionKind::kPlain && out.kind != InstructionKind::kReturn) {
            out.relativeOffset = static_cast<int>(p - code);
            p += (op == 0xE8 || op == 0xE9) ? 4 : 1;  // rel32 ignores the operand-size prefix here
            shape = kNone;
        }
    }
    if (shape & kBad)
        return {};
    if (shape & kModRM) {
        int rip = -1;
        uint8_t reg = (p[0] >> 3) & 7;
        if (op == 0xFF && (reg == 4 || reg == 5))
            out.kind = InstructionKind::kIndirectJump;
        if ((shape & kGroup3) && reg <= 1)
            shape |= (op == 0xF6) ? kImm8 : kImmZ;
        int modLength = ModRMLength(p, &rip);
        if (rip >= 0)
            out.ripDisplacement = static_cast<int>(p - code) + rip;
        p += modLength;
    }
    if (shape & kImm16) p += 2;
    if (shape & kImm8) p += 1;
    if (shape & kImmZ) p += operand16 ? 2 : 4;
    if (shape & kImmV) p += rexW ? 8 : (operand16 ? 2 : 4);
    if (shape & kMoffs) p += address32 ? 4 : 8;
    int length = static_cast<int>(p - code);
    if (length > 15)
        return {};
    out.length = length;
    return out;
}

const uint8_t* BranchTarget(const uint8_t* code, const Instruction& insn)
{
    if (insn.relativeOffset < 0)
        return nullptr;
    const uint8_t* next = code + insn.length;
    if (insn.length - insn.relativeOffset == 1)
        return next + static_cast<int8_t>(code[insn.relativeOffset]);
    int32_t rel;
    std::memcpy(&rel, code + insn.relativeOffset, 4);
    return next + rel;
}

const uint8_t* RipOperandAddress(const uint8_t* code, const Instruction& insn)
{
    if (insn.ripDisplacement < 0)
        return nullptr;
    int32_t disp;
    std::memcpy(&disp, code + insn.ripDisplacement, 4);
    return code + insn.length + disp;
}

}  // namespace intercept
