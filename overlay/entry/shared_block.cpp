#include "overlay/entry/shared_block.h"

#include <cstring>

namespace {

// Initialised, so that the section holds data; "shared" makes the linker mark
// it IMAGE_SCN_MEM_SHARED (one copy for all processes, also under Wine).
__attribute__((section("offsets"), shared)) KW::OverlayDataBlock g_sharedBlock = {{0}};

}  // namespace

bool StoreSharedBlock(const KW::OverlayDataBlock* block)
{
    if (!block || block->playerFolder[0] == 0)
        return false;
    HWND view = KW::OverlayWindowFromBlock(block->playView);
    if (!view || !IsWindow(view))
        return false;
    std::memcpy(&g_sharedBlock, block, sizeof g_sharedBlock);
    return true;
}

const KW::OverlayDataBlock& SharedBlock()
{
    return g_sharedBlock;
}

HWND SharedPlayView()
{
    return KW::OverlayWindowFromBlock(g_sharedBlock.playView);
}

void* BlockFunction(HMODULE base, uint32_t offset)
{
    if (!base || !offset)
        return nullptr;
    return reinterpret_cast<BYTE*>(base) + offset;
}
