// The library's shared copy of the player's data block: one set of bytes for
// every process that maps the library.
#pragma once

#include "framework/system/overlay_block.h"

// Copies a valid block into the shared section; false (nothing copied) for a
// null block, an empty player folder or a play view that is not a window.
bool StoreSharedBlock(const KW::OverlayDataBlock* block);
const KW::OverlayDataBlock& SharedBlock();
// The play view of the shared block, sign-extended from its 32 bits.
HWND SharedPlayView();
// Module base plus a block offset; null when either is missing.
void* BlockFunction(HMODULE base, uint32_t offset);
