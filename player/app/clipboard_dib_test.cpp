#include "player/app/clipboard_dib.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<BYTE> Block(const void* header, size_t headerSize, size_t pixels)
{
    std::vector<BYTE> block(headerSize + pixels);
    std::memcpy(block.data(), header, headerSize);
    for (size_t i = 0; i < pixels; ++i)
        block[headerSize + i] = static_cast<BYTE>(i);
    return block;
}

}  // namespace

TEST(ClipboardDib, CoreAndInfoHeadersBecomeAPackedBitmapWithPaddedRows)
{
    // 3 x 2 at 24 bits: rows of 9 bytes padded to 12.
    BITMAPCOREHEADER core{sizeof(core), 3, 2, 1, 24};
    std::vector<BYTE> packed;
    ASSERT_TRUE(PackClipboardDib(Block(&core, sizeof(core), 24).data(), sizeof(core) + 24, packed));
    ASSERT_EQ(packed.size(), 40u + 24u);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, packed.data(), sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(packed[40], 0);
    EXPECT_EQ(packed.back(), 23);

    BITMAPV5HEADER v5{};
    v5.bV5Size = sizeof(v5);
    v5.bV5Width = 2;
    v5.bV5Height = -2;  // top-down stays top-down
    v5.bV5Planes = 1;
    v5.bV5BitCount = 32;
    ASSERT_TRUE(PackClipboardDib(Block(&v5, sizeof(v5), 16).data(), sizeof(v5) + 16, packed));
    ASSERT_EQ(packed.size(), 40u + 16u);
    std::memcpy(&header, packed.data(), sizeof(header));
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biHeight, -2);
}

TEST(ClipboardDib, BlocksThatDoNotHoldTheirPictureAreRefused)
{
    std::vector<BYTE> packed;
    BITMAPCOREHEADER core{sizeof(core), 3, 2, 1, 24};
    const std::vector<BYTE> block = Block(&core, sizeof(core), 24);
    EXPECT_FALSE(PackClipboardDib(block.data(), block.size() - 1, packed));  // short of its rows
    EXPECT_FALSE(PackClipboardDib(block.data(), 8, packed));                 // short of its header
    EXPECT_FALSE(PackClipboardDib(nullptr, 100, packed));
    core.bcBitCount = 8;  // palette pictures are not taken
    EXPECT_FALSE(PackClipboardDib(Block(&core, sizeof(core), 24).data(), 36, packed));
    const DWORD odd = 52;
    EXPECT_FALSE(PackClipboardDib(Block(&odd, sizeof(odd), 100).data(), 104, packed));
    BITMAPINFOHEADER huge{sizeof(huge), 0x7FFFFFFF, 0x7FFFFFFF, 1, 32};
    EXPECT_FALSE(PackClipboardDib(Block(&huge, sizeof(huge), 16).data(), sizeof(huge) + 16, packed));
    BITMAPINFOHEADER packedRle{sizeof(packedRle), 2, 2, 1, 32, BI_BITFIELDS};
    EXPECT_FALSE(PackClipboardDib(Block(&packedRle, sizeof(packedRle), 28).data(), sizeof(packedRle) + 28, packed));
}
