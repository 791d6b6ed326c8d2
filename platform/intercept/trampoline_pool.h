// Executable blocks for trampolines, taken from 64 KB regions allocated as
// close as possible to the function they serve, so that a 5-byte rel32 jump
// reaches them. Blocks are never handed out twice: a thread may still be
// running in a block after its hook was removed.
#pragma once

#include <cstdint>

namespace intercept {

constexpr int kTrampolineBlock = 192;

// A block within rel32 reach of place, or, when none can be had there and
// farOk is set, anywhere. Null when out of memory.
uint8_t* TakeTrampolineBlock(const void* place, bool farOk);

// Writes into a block (its pages are otherwise read and execute only).
bool WriteTrampolineBlock(uint8_t* block, const uint8_t* bytes, int length);

}  // namespace intercept
