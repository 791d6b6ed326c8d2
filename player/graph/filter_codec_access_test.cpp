#include <gtest/gtest.h>

#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"

// Every part of the player must reach the same two objects.
TEST(FilterCodecAccess, ForwardersGiveOneLiveObjectEach)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterCodecUtil* util = GetFilterCodecUtil();
    ASSERT_NE(nullptr, pool);
    ASSERT_NE(nullptr, util);
    EXPECT_EQ(pool, GetFilterCodecPool());
    EXPECT_EQ(util, GetFilterCodecUtil());
}
