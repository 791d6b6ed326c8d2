#include <gtest/gtest.h>

#include "platform/dshow/mtype.h"
#include <uuids.h>

#include "framework/threading/singleton.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"

// Every part of the player must reach the same two objects, and what the codec
// identification reads is the store's live state, not a copy of it.
TEST(FilterCodecAccess, ForwardersGiveOneLiveObjectEach)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterCodecUtil* util = GetFilterCodecUtil();
    ASSERT_NE(nullptr, pool);
    ASSERT_NE(nullptr, util);
    EXPECT_EQ(pool, Singleton<FilterCodecPool>::Instance());
    EXPECT_EQ(util, Singleton<FilterCodecUtil>::Instance());
    if (pool->GetEntryCount() == 0)
        pool->RegisterInternalFilters();

    int kind = 0, codecId = 0;
    const FilterOverride* chosen =
        util->FindConfiguredFilter(kind, codecId, MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, false);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(L"##VAZ_VIDEO_FILTER##", chosen->DisplayName);

    // Every video choice moved to the system decoder through the store...
    FilterConf* conf = pool->FindConf(1);
    ASSERT_NE(nullptr, conf);
    for (int id = 0x20001; id <= 0x2000B; ++id)
        conf->SetValue(id, L"##SYSTEM_VIDEO_FILTER##");
    chosen = util->FindConfiguredFilter(kind, codecId, MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, false);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(L"##SYSTEM_VIDEO_FILTER##", chosen->DisplayName);
    EXPECT_EQ(pool->FindEntryByDisplayName(L"##SYSTEM_VIDEO_FILTER##"), chosen);

    // ...and back to the defaults.
    pool->ApplyOptionChoice(0x20000);
    chosen = util->FindConfiguredFilter(kind, codecId, MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO, false);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ(L"##VAZ_VIDEO_FILTER##", chosen->DisplayName);
}
