/*
 * Feeds made-up CPUID leaves through the CpuFeatures constructor and compares vendor and flags,
 * then checks the processor the test runs on. Most rows set more register bits than may count, so
 * a missing vendor or leaf check shows up as extra flags.
 */
#include "player/filters/video/cpu_features.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

CpuidLeaves Leaves(const char* vendor, DWORD maxLeaf, DWORD ecx1, DWORD edx1, DWORD maxExtended, DWORD edxExtended)
{
    CpuidLeaves l;
    // At most 12 characters are copied, which keeps the closing zero of the 13-byte field.
    std::memcpy(l.vendor, vendor, std::min<size_t>(std::strlen(vendor), 12));
    l.maxLeaf = maxLeaf;
    l.ecx1 = ecx1;
    l.edx1 = edx1;
    l.maxExtended = maxExtended;
    l.edxExtended = edxExtended;
    return l;
}

}  // namespace

TEST(CpuFeatures, LeavesGiveTheDspMaskBitsByVendor)
{
    const DWORD edxAll = (1u << 23) | (1u << 25) | (1u << 26), ecxAll = 1u | (1u << 9);
    const DWORD extAll = (1u << 31) | (1u << 22);
    struct Case {
        const char* name;
        CpuidLeaves leaves;
        int vendor, flags;
    } const cases[] = {
        {"intel: SSSE3 counts, the AMD leaf does not", Leaves("GenuineIntel", 1, ecxAll, edxAll, 0x80000008, extAll),
         1, 0x01 | 0x08 | 0x10 | 0x40 | 0x80},
        {"amd: 3DNow and MMX2 from the extended leaf, no SSSE3",
         Leaves("AuthenticAMD", 1, ecxAll, edxAll, 0x80000008, extAll), 0, 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x40},
        {"amd without the extended leaf", Leaves("AuthenticAMD", 1, 0, 1u << 23, 0x80000000, extAll), 0, 0x01},
        {"other vendor", Leaves("CentaurHauls", 1, ecxAll, 1u << 26, 0x80000008, extAll), 2, 0x10 | 0x40},
        {"no leaf 1", Leaves("GenuineIntel", 0, ecxAll, edxAll, 0, 0), 1, 0},
    };
    // A maxExtended of exactly 0x80000000 means no further extended leaf, so that AMD row expects
    // 0x01 although extAll is passed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CpuFeatures features(c.leaves);
        EXPECT_EQ(features.Vendor(), c.vendor);
        EXPECT_EQ(features.Flags(), c.flags);
    }
    // This machine (x86-64): MMX, SSE and SSE2 always.
    const CpuFeatures here;
    // 0x19 is 0x01 + 0x08 + 0x10.
    EXPECT_EQ(here.Flags() & 0x19, 0x19);
}
