#include "overlay/entry/shared_block.h"
#include "overlay/paths/overlay_paths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(OverlayBlock, InitializeChecksTheBlockAndReadsTheWindowBack)
{
    HWND window = CreateWindowW(L"STATIC", L"view", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    KW::OverlayDataBlock block = {};
    wcscpy(block.playerFolder, L"C:\\VazPlayer");
    block.playView = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(window));
    block.d3d9Device[KW::kDevicePresent] = 0x1234;

    EXPECT_FALSE(StoreSharedBlock(nullptr));
    KW::OverlayDataBlock noFolder = block;
    noFolder.playerFolder[0] = 0;
    EXPECT_FALSE(StoreSharedBlock(&noFolder));
    KW::OverlayDataBlock noWindow = block;
    noWindow.playView = 0;
    EXPECT_FALSE(StoreSharedBlock(&noWindow));
    EXPECT_EQ(SharedBlock().d3d9Device[KW::kDevicePresent], 0u);  // nothing copied

    ASSERT_TRUE(StoreSharedBlock(&block));
    EXPECT_EQ(std::memcmp(&SharedBlock(), &block, sizeof block), 0);
    EXPECT_EQ(SharedPlayView(), window);
    EXPECT_EQ(GetDefaultLanguageFileName(), L"korean.xml");
    // A handle with the top bit of its 32 bits set comes back sign-extended.
    EXPECT_EQ(KW::OverlayWindowFromBlock(0x80001234u), reinterpret_cast<HWND>(static_cast<LONG_PTR>(-0x7FFFEDCC)));
    DestroyWindow(window);
    EXPECT_FALSE(StoreSharedBlock(&block));  // no longer a window
}

}  // namespace
