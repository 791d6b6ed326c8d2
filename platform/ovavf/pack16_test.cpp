// The 16-bit packing kernels of every width this processor has, against the
// plain definition: scaled by 32768, rounded to nearest (ties to even),
// clipped, a NaN as the lowest value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/ovavf/pack16.h"

namespace ovavf {
namespace {

int16_t Expected(float v)
{
    const float x = v * 32768.0f;
    if (std::isnan(x) || x <= -32768.0f)
        return -32768;
    if (x >= 32767.0f)
        return 32767;
    return int16_t(std::nearbyint(x));
}

// Random samples, some past full scale, with the awkward values spread among them.
std::vector<float> Samples(size_t n, unsigned seed)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float special[] = {nan,    inf,          -inf,         65536.0f,         -65536.0f,        1e10f,
                             -1e10f, 0.5f / 32768, 1.5f / 32768, -2.5f / 32768,    32766.5f / 32768, 32767.4f / 32768,
                             -0.0f,  1.0f,         -1.0f,        -32768.6f / 32768};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.3f, 1.3f);
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = rng() % 5 == 0 ? special[rng() % std::size(special)] : dist(rng);
    return v;
}

TEST(Pack16, EveryWidthGivesThePlainValues)
{
    int tested = 0;
    for (const int lanes : {4, 8, 16}) {
        const Pack16Kernels* k = Pack16Lanes(lanes);
        if (!k)
            continue;
        ++tested;
        SCOPED_TRACE(testing::Message() << lanes << " lanes");
        EXPECT_EQ(k->lanes, lanes);
        // Every tail length of the widest loop, a frame's worth, and starts off
        // the vector alignment.
        for (const size_t n : {0, 1, 3, 7, 15, 16, 17, 31, 33, 47, 64, 65, 1024, 1151}) {
            for (const size_t offset : {0, 1}) {
                SCOPED_TRACE(testing::Message() << n << " samples at +" << offset);
                const std::vector<float> a = Samples(n + offset, unsigned(n)), b = Samples(n + offset, unsigned(n + 7));
                std::vector<int16_t> out(2 * n + 2, 0x5A5A);
                k->interleaved(a.data() + offset, n, out.data() + offset);
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(out[offset + i], Expected(a[offset + i])) << i << ": " << a[offset + i];
                EXPECT_EQ(out[offset + n], 0x5A5A);

                out.assign(2 * n + 2, 0x5A5A);
                k->stereo(a.data() + offset, b.data() + offset, n, out.data() + offset);
                for (size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(out[offset + 2 * i], Expected(a[offset + i])) << i << ": " << a[offset + i];
                    ASSERT_EQ(out[offset + 2 * i + 1], Expected(b[offset + i])) << i << ": " << b[offset + i];
                }
                EXPECT_EQ(out[offset + 2 * n], 0x5A5A);
            }
        }
    }
    EXPECT_GE(tested, 1);
    EXPECT_EQ(Pack16().lanes, Pack16Lanes(16) ? 16 : Pack16Lanes(8) ? 8 : 4);
}

}  // namespace
}  // namespace ovavf
