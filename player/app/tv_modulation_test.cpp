// The modulation a TV channel of each stored type tunes with.
#include "player/app/tv_modulation.h"

#include <gtest/gtest.h>

#include <utility>

TEST(TvModulation, ByChannelType)
{
    const std::pair<int, long> cases[] = {{0, 0}, {1, 0}, {2, 3}, {3, 11}, {4, 23}, {5, 24}, {6, 0}, {7, 0}, {-1, 0}};
    for (const auto& [type, modulation] : cases)
        EXPECT_EQ(TvModulationOfType(type), modulation) << type;
}
