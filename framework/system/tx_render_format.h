// The frame block the player publishes for the in-game overlay: the names of
// its three shared objects and the 32-byte header record. The writer and
// every reader use this one layout.
#pragma once

#include <cstdint>

namespace KW {

constexpr wchar_t kTxRenderName[] = L"TxRender_MMF";
// 1024 x 768 x 4: the largest frame that is ever published.
constexpr uint32_t kTxRenderMaxWidth = 1024;
constexpr uint32_t kTxRenderMaxHeight = 768;
constexpr uint32_t kTxRenderDataSize = kTxRenderMaxWidth * kTxRenderMaxHeight * 4;

#pragma pack(push, 4)
struct TxRenderPacket {
    uint32_t format;  // biCompression; "YUY2" means 16-bit YUY2, else 32-bit XRGB
    int32_t width;    // 0 while nothing is published
    int32_t height;
    int32_t stride;         // row bytes of the connected type
    uint64_t frameCounter;  // +1 per frame, +1 when the writer ends
    uint32_t dataSize;      // bytes a reader maps of the frame block
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(TxRenderPacket) == 32, "the header is 32 bytes");

}  // namespace KW
