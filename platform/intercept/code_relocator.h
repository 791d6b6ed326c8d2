// Copies the first instructions of a function to other memory so that they
// run the same there: RIP-relative operands and relative branches are
// re-aimed (short branches widened, far ones made absolute), and a jump back
// to the rest of the function follows them.
#pragma once

#include <cstdint>

namespace intercept {

struct RelocatedCode {
    static constexpr int kMaxInstructions = 16;

    int sourceLength = 0;  // bytes of the function the copy replaces
    int codeLength = 0;    // bytes written, the jump back included
    int count = 0;         // instruction boundaries: source and copy offsets
    uint8_t sourceOffset[kMaxInstructions] = {};
    uint8_t copyOffset[kMaxInstructions] = {};
};

// Copies whole instructions from source until at least minLength bytes are
// covered, into buffer (capacity bytes) that will run at runAt. A function
// that returns or jumps away earlier is accepted only when padding (int3 or
// nop) fills the rest. False when an instruction cannot be decoded or moved.
bool RelocateInstructions(const uint8_t* source, int minLength, uint8_t* buffer, int capacity,
                          const uint8_t* runAt, RelocatedCode* out);

// An absolute jump (14 bytes) or a rel32 jump (5 bytes) from at to target.
constexpr int kAbsoluteJumpLength = 14;
constexpr int kNearJumpLength = 5;
int WriteAbsoluteJump(uint8_t* buffer, const void* target);
bool WriteNearJump(uint8_t* buffer, const uint8_t* at, const void* target);
bool FitsRel32(const uint8_t* next, const void* target);

}  // namespace intercept
