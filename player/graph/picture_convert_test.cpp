/*
 * Checks the plane copies and the I420, YUY2 and RGB conversions against scalar references, source
 * bytes and values worked out by hand. The conversions choose their path from the global
 * CpuFeatures, so each fixture test sets it before the calls it checks, and the fixture puts the
 * detected value back afterwards. That shared global also means these tests cannot run side by
 * side in one process. Random input comes from fixed seeds, and bytes preset to 0xCD beside the
 * output rows reveal writes past a row's end.
 */
#include "player/graph/picture_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Runs the body once per forced feature set, then restores the detected one.
class FeaturePaths : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops early does not leave its forced flags
    // to the next one.
    void TearDown() override { DetectCpuFeatures(); }
    static constexpr DWORD kSets[] = {0, kCpuMmx, kCpuMmx | kCpuSseMmx | kCpuSseFpu,
                                      kCpuMmx | kCpuSseMmx | kCpuSseFpu | kCpuSse2};
};

// A buffer with room before and after, aligned to 64 bytes plus offset.
struct Buffer {
    // Align() reads storage, so storage must stay declared before at, because members are
    // initialised in declaration order. The 256 extra bytes leave 64 to 127 in front of at and at
    // least 129 minus offset behind it. A copied Buffer would still point into the first one's
    // storage.
    Buffer(size_t size, size_t offset = 0) : storage(size + 256, 0xCD), at(Align() + offset), size(size) {}
    BYTE* data() { return at; }
    std::vector<BYTE> storage;
    BYTE* at;
    size_t size;

private:
    BYTE* Align()
    {
        // An address with p % 64 == 16 moves on by 48 to the boundary and then 64 more, which
        // keeps room in front even when storage is already aligned.
        auto p = reinterpret_cast<uintptr_t>(storage.data());
        return storage.data() + ((64 - p % 64) % 64) + 64;
    }
};

void Randomise(BYTE* p, size_t n, unsigned seed)
{
    // The sequence of mt19937 is fixed by the standard, so a seed gives the same bytes on every
    // run and a failure can be repeated.
    std::mt19937 rng(seed);
    for (size_t i = 0; i < n; ++i)
        p[i] = BYTE(rng());
}

// Studio-range BT.601 with the exact coefficients, the reference of every path.
void ReferencePixel(int y, int u, int v, int rgb[3])
{
    // Luma 16 is black and 235 is white: 1.164 * 219 = 254.9, which rounds to 255 when both chroma
    // values are 128. Rounding comes before clamping because the sums can leave 0 to 255 on either
    // side.
    const double l = 1.164 * (y - 16);
    rgb[0] = std::clamp(int(std::lround(l + 1.596 * (v - 128))), 0, 255);
    rgb[1] = std::clamp(int(std::lround(l - 0.391 * (u - 128) - 0.813 * (v - 128))), 0, 255);
    rgb[2] = std::clamp(int(std::lround(l + 2.018 * (u - 128))), 0, 255);
}

TEST_F(FeaturePaths, I420ToRgbMatchesTheReference)
{
    for (DWORD features : kSets) {
        for (int depth : {16, 24, 32}) {
            // Widths 16 and 64 are multiples of 8 and get the wider tolerance on the vector paths;
            // 18 is not and is held to 2 everywhere.
            for (auto [w, h] : {std::pair{16, 6}, std::pair{18, 4}, std::pair{64, 2}}) {
                CpuFeatures = features;
                // Padding of 14 makes a wrong pitch visible and keeps the pitch even, so the
                // chroma pitch is exactly half: 30 and 15 for width 16.
                const int pitch = w + 14;
                std::vector<BYTE> y(pitch * h), u(pitch / 2 * h / 2), v(pitch / 2 * h / 2);
                Randomise(y.data(), y.size(), 1), Randomise(u.data(), u.size(), 2), Randomise(v.data(), v.size(), 3);
                const int bytes = depth / 8, dstPitch = w * bytes + 8;
                std::vector<BYTE> dst(dstPitch * h, 0xCD);
                ASSERT_TRUE(ConvertI420ToRgb(w, h, dst.data(), dstPitch, depth, y.data(), u.data(), v.data(), pitch));
                // The plain tables round each term; the vector paths work in 1/64 units.
                const int tolerance = (features && depth != 16 && w % 8 == 0) ? 6 : 2;
                for (int row = 0; row < h; ++row) {
                    for (int x = 0; x < w; ++x) {
                        int rgb[3];
                        // One chroma sample serves a 2x2 block: with pitch 30, row 3 and x 5 read
                        // index 1 * 15 + 2 = 17.
                        const int c = row / 2 * (pitch / 2) + x / 2;
                        ReferencePixel(y[row * pitch + x], u[c], v[c], rgb);
                        const BYTE* p = &dst[row * dstPitch + x * bytes];
                        int got[3];
                        if (depth == 16) {
                            const WORD px = WORD(p[0] | p[1] << 8);
                            // Expands 5-6-5 bits to the top of each byte without filling the low
                            // bits: 0xF81F gives 0xF8, 0, 0xF8.
                            got[0] = (px >> 8) & 0xF8, got[1] = (px >> 3) & 0xFC, got[2] = (px << 3) & 0xF8;
                            // The reference loses the same low bits. Values one apart can still
                            // land on either side of a step, as 7 and 8 become 0 and 8, hence the
                            // extra 8 allowed at this depth.
                            rgb[0] &= 0xF8, rgb[1] &= 0xFC, rgb[2] &= 0xF8;
                        } else {
                            got[0] = p[2], got[1] = p[1], got[2] = p[0];
                            if (depth == 32) {
                                EXPECT_EQ(p[3], 0);
                            }
                        }
                        for (int k = 0; k < 3; ++k)
                            ASSERT_LE(std::abs(got[k] - rgb[k]), depth == 16 ? tolerance + 8 : tolerance)
                                << "features " << features << " depth " << depth << " at " << x << "," << row;
                    }
                    EXPECT_EQ(dst[row * dstPitch + w * bytes], 0xCD);  // nothing past the row
                }
            }
        }
    }
    // The null planes mean that a bad size or depth has to be refused before any pixel is touched.
    EXPECT_FALSE(ConvertI420ToRgb(15, 4, nullptr, 0, 32, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(ConvertI420ToRgb(16, 0, nullptr, 0, 32, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(ConvertI420ToRgb(16, 4, nullptr, 0, 8, nullptr, nullptr, nullptr, 0));
}

// Scalar YUY2 of I420: each row's chroma from a function of the row.
template <class Chroma>
std::vector<BYTE> ReferenceYuy2(int w, int h, const BYTE* y, int pitch, Chroma chroma)
{
    // Output rows are packed at w * 2 bytes, unlike the padded rows under test, so the two are
    // compared row by row.
    std::vector<BYTE> out(size_t(w) * 2 * h);
    for (int row = 0; row < h; ++row) {
        for (int i = 0; i < w / 2; ++i) {
            BYTE u, v;
            chroma(row, i, u, v);
            BYTE* o = &out[(row * w + 2 * i) * 2];
            o[0] = y[row * pitch + 2 * i], o[1] = u, o[2] = y[row * pitch + 2 * i + 1], o[3] = v;
        }
    }
    return out;
}

TEST_F(FeaturePaths, I420ToYuy2OnEveryPath)
{
    for (DWORD features : kSets) {
        for (bool interlaced : {false, true}) {
            for (auto [w, h] : {std::pair{64, 8}, std::pair{70, 6}, std::pair{16, 4}, std::pair{42, 2}}) {
                CpuFeatures = features;
                // Rounds the pitch to a multiple of 16 with 17 to 32 spare bytes, so every row
                // starts aligned: width 70 gives 140 + 32 - 12 = 160.
                const int pitch = 128, cPitch = pitch / 2, dstPitch = w * 2 + 32 - (w * 2) % 16;
                Buffer y(pitch * h), u(cPitch * h / 2), v(cPitch * h / 2), dst(dstPitch * h);
                Randomise(y.data(), y.size, 4), Randomise(u.data(), u.size, 5), Randomise(v.data(), v.size, 6);
                ASSERT_TRUE(
                    ConvertI420ToYuy2(w, h, dst.data(), dstPitch, y.data(), u.data(), v.data(), pitch, interlaced));
                const bool sse2 = features & kCpuSse2;  // every buffer here is aligned
                const int last = h / 2 - 1;
                // Clamping matters when the height is not a multiple of four: with h = 6 there are
                // chroma rows 0 to 2, and interlaced rows 3 and 5 ask for row 3 but get row 2.
                auto at = [&](const Buffer& b, int row, int i) { return b.at[std::min(row, last) * cPitch + i]; };
                auto avg = [&](int a, int b) { return BYTE(sse2 ? (a + b + 1) / 2 : (a + b) / 2); };
                const auto expected = ReferenceYuy2(w, h, y.data(), pitch, [&](int row, int i, BYTE& cu, BYTE& cv) {
                    if (sse2 && interlaced) {
                        // Works in groups of four rows, where r & 1 picks the field. The first two
                        // rows take their field's chroma as it is; the last two average it with
                        // the same field's next chroma row. With h = 8, row 2 averages chroma rows
                        // 0 and 2, row 3 averages 1 and 3, and row 6, in the last group, uses row
                        // 2 alone.
                        const int k = row / 4 * 2, r = row % 4, first = k + (r & 1);
                        const bool lastGroup = row / 4 * 4 + 4 >= h;
                        const int second = lastGroup || r < 2 ? first : first + 2;
                        cu = avg(at(u, first, i), at(u, second, i));
                        cv = avg(at(v, first, i), at(v, second, i));
                    } else {
                        // Even rows take their own chroma row; odd rows average it with the next
                        // one. With h = 8, row 3 averages chroma rows 1 and 2, while row 7 has no
                        // next row and uses row 3 alone. Without SSE2 this holds for interlaced
                        // input as well.
                        const int k = row / 2, next = row + 2 - row % 2 >= h ? k : k + 1;
                        const int other = row % 2 ? next : k;
                        cu = avg(at(u, k, i), at(u, other, i));
                        cv = avg(at(v, k, i), at(v, other, i));
                    }
                });
                for (int row = 0; row < h; ++row) {
                    ASSERT_EQ(0, std::memcmp(dst.at + row * dstPitch, &expected[row * w * 2], w * 2))
                        << "features " << features << " interlaced " << interlaced << " " << w << "x" << h << " row "
                        << row;
                    EXPECT_EQ(dst.at[row * dstPitch + w * 2], 0xCD);
                }
            }
        }
    }
}

TEST_F(FeaturePaths, ChromaAveragesAndUnalignedDestinations)
{
    // Chroma 10 and 13: truncated on the plain and MMX paths, rounded up with SSE2.
    for (DWORD features : {DWORD(0), DWORD(kCpuMmx), DWORD(kCpuMmx | kCpuSseFpu | kCpuSse2)}) {
        CpuFeatures = features;
        Buffer y(64 * 4), u(32 * 2), v(32 * 2), dst(128 * 4);
        std::memset(u.at, 10, 32), std::memset(u.at + 32, 13, 32);
        std::memset(v.at, 10, 32), std::memset(v.at + 32, 13, 32);
        ASSERT_TRUE(ConvertI420ToYuy2(64, 4, dst.at, 128, y.at, u.at, v.at, 64, false));
        // Row 1 lies between the two chroma rows, so it shows the rounding of 11.5. Rows 2 and 3
        // both give 13, since the last row has nothing below to average with.
        EXPECT_EQ(dst.at[128 + 1], (features & kCpuSse2) ? 12 : 11);
        EXPECT_EQ(dst.at[2 * 128 + 1], 13);
        EXPECT_EQ(dst.at[3 * 128 + 1], 13);
    }
    // An unaligned destination takes the other path, which ignores the interlaced flag.
    CpuFeatures = kCpuMmx | kCpuSseFpu | kCpuSse2;
    Buffer y(64 * 8), u(32 * 4), v(32 * 4), a(128 * 8), b(128 * 8, 1);
    Randomise(y.at, y.size, 7), Randomise(u.at, u.size, 8), Randomise(v.at, v.size, 9);
    ASSERT_TRUE(ConvertI420ToYuy2(64, 8, b.at, 128, y.at, u.at, v.at, 64, true));
    // The comparison picture is made by the MMX path as progressive, so equal bytes show that the
    // unaligned call also truncates its averages.
    CpuFeatures = kCpuMmx;
    ASSERT_TRUE(ConvertI420ToYuy2(64, 8, a.at, 128, y.at, u.at, v.at, 64, false));
    EXPECT_EQ(0, std::memcmp(a.at, b.at, 128 * 8));
    EXPECT_FALSE(ConvertI420ToYuy2(0, 4, a.at, 128, y.at, u.at, v.at, 64, false));
    EXPECT_FALSE(ConvertI420ToYuy2(64, 3, a.at, 128, y.at, u.at, v.at, 64, false));
}

TEST_F(FeaturePaths, RgbDepthsAndCopies)
{
    for (DWORD features : kSets) {
        CpuFeatures = features;
        // Little-endian 0xF81F is full red and blue with no green. Five-bit 31 widens to 0xF8, not
        // 0xFF, because the low bits stay zero.
        const BYTE rgb565[2] = {0x1F, 0xF8};  // 0xF81F
        BYTE out32[4] = {}, out24[3] = {};
        ASSERT_TRUE(ConvertRgbToRgb(1, 1, out32, 4, 32, rgb565, 2, 16));
        EXPECT_EQ(out32[0] | out32[1] << 8 | out32[2] << 16 | uint32_t(out32[3]) << 24, 0x00F800F8u);
        ASSERT_TRUE(ConvertRgbToRgb(1, 1, out24, 3, 24, rgb565, 2, 16));
        EXPECT_EQ(std::vector<BYTE>(out24, out24 + 3), (std::vector<BYTE>{0xF8, 0x00, 0xF8}));
        const BYTE bgr0[4] = {0xFF, 0x80, 0x10, 0x77};
        BYTE px16[2];
        ASSERT_TRUE(ConvertRgbToRgb(1, 1, px16, 2, 16, bgr0, 4, 32));
        // Blue comes first in memory, so 0x10 is red: 0x1000 + 0x0400 + 0x1F = 0x141F. The fourth
        // byte, 0x77, has no place in the result.
        EXPECT_EQ(px16[0] | px16[1] << 8, (0x10 >> 3) << 11 | (0x80 >> 2) << 5 | (0xFF >> 3));
        ASSERT_TRUE(ConvertRgbToRgb(1, 1, out24, 3, 24, bgr0, 4, 32));
        EXPECT_EQ(std::vector<BYTE>(out24, out24 + 3), (std::vector<BYTE>{0xFF, 0x80, 0x10}));
        ASSERT_TRUE(ConvertRgbToRgb(1, 1, out32, 4, 32, out24, 3, 24));
        EXPECT_EQ(out32[3], 0);
        EXPECT_FALSE(ConvertRgbToRgb(1, 1, out32, 4, 32, out24, 3, 8));

        // Same depth: one copy when packed, row by row otherwise; sizes that
        // straddle the vector blocks and both alignments.
        for (size_t offset : {0u, 3u}) {
            for (int w : {1, 31, 45, 100}) {
                const int h = 7, row = w * 4;
                // Sized for the wider pitch, so the same pair serves both the packed and the
                // padded pass.
                Buffer src(size_t(row + 12) * h, offset), dst(size_t(row + 12) * h, offset);
                Randomise(src.at, src.size, unsigned(w));
                for (int pitch : {row, row + 12}) {
                    // Clears what the previous pitch wrote, so old bytes cannot pass for a fresh
                    // copy.
                    std::memset(dst.at, 0, dst.size);
                    ASSERT_TRUE(ConvertRgbToRgb(w, h, dst.at, pitch, 32, src.at, pitch, 32));
                    for (int r = 0; r < h; ++r)
                        ASSERT_EQ(0, std::memcmp(dst.at + r * pitch, src.at + r * pitch, row));
                }
            }
        }
    }
}

TEST_F(FeaturePaths, PlaneCopiesValidateFirst)
{
    for (DWORD features : kSets) {
        CpuFeatures = features;
        Buffer src(300 * 10), dst(300 * 10);
        Randomise(src.at, src.size, 11);
        ASSERT_TRUE(CopyImagePlane(300, 10, dst.at, 300, src.at, 300));
        EXPECT_EQ(0, std::memcmp(dst.at, src.at, 3000));
        // Bottom-up source rows, padded destination rows.
        std::memset(dst.at, 0, dst.size);
        // Starts at the last source row and steps back 200 bytes a row, so destination row r holds
        // source row 9 - r.
        ASSERT_TRUE(CopyImagePlane(100, 10, dst.at, 250, src.at + 9 * 200, -200));
        for (int r = 0; r < 10; ++r)
            ASSERT_EQ(0, std::memcmp(dst.at + r * 250, src.at + (9 - r) * 200, 100));
        EXPECT_EQ(dst.at[100], 0);  // only the row bytes
    }
    BYTE small[16] = {};
    EXPECT_FALSE(CopyImagePlane(16, 2, small, 8, small, 16));  // a pitch below the row bytes
    EXPECT_FALSE(CopyImagePlane(0, 2, small, 16, small, 16));
    EXPECT_FALSE(CopyImagePlane(16, 1, nullptr, 16, small, 16));

    // A source that runs into memory the process does not have: refused, not faulted.
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    // Reserves two pages and then commits only the first, so that touching the second would fault.
    BYTE* pages = static_cast<BYTE*>(VirtualAlloc(nullptr, si.dwPageSize * 2, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(VirtualAlloc(pages, si.dwPageSize, MEM_COMMIT, PAGE_READWRITE), nullptr);
    std::vector<BYTE> target(si.dwPageSize * 2);
    // The first row ends exactly at the page boundary and the second lies wholly beyond it. The
    // next call, with one row, shows that ending on the boundary is accepted.
    EXPECT_FALSE(CopyImagePlane(64, 2, target.data(), 64, pages + si.dwPageSize - 64, 64));
    EXPECT_TRUE(CopyImagePlane(64, 1, target.data(), 64, pages + si.dwPageSize - 64, 64));
    // Here the destination straddles the boundary, with 32 bytes on each side.
    EXPECT_FALSE(CopyImagePlane(64, 1, pages + si.dwPageSize - 32, 64, target.data(), 64));
    DWORD old;
    VirtualProtect(pages, si.dwPageSize, PAGE_READONLY, &old);
    EXPECT_FALSE(CopyImagePlane(64, 1, pages, 64, target.data(), 64));  // not writable
    // MEM_RELEASE requires size 0 and the base address of the reservation.
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(FeaturePaths, Yuy2ToRgbNeedsMmx)
{
    // Bytes run Y, U, Y, V, four to a row: two pixels of luma 126, then one of 235 and one of 16.
    // Neutral chroma of 128 leaves luma alone to decide the colour, and 1.164 * 110 gives 128.
    const BYTE grey[8] = {126, 128, 126, 128, 235, 128, 16, 128};
    BYTE out[2 * 2 * 4];
    CpuFeatures = 0;
    EXPECT_FALSE(ConvertYuy2ToRgb(2, 2, out, 32, grey, 4));
    CpuFeatures = kCpuMmx;
    EXPECT_FALSE(ConvertYuy2ToRgb(2, 2, out, 16, grey, 4));
    ASSERT_TRUE(ConvertYuy2ToRgb(2, 2, out, 32, grey, 4));
    EXPECT_NEAR(out[0], 128, 2);      // mid grey
    EXPECT_NEAR(out[8 + 0], 254, 2);  // white, second row
    EXPECT_EQ(out[12 + 0], 0);        // black
    EXPECT_EQ(out[12 + 3], 0);
    EXPECT_TRUE(ConvertYuy2ToRgb(2, 2, out, 24, grey, 4));
    EXPECT_NEAR(out[6 + 1], 254, 2);  // 24-bit rows are packed: row 1 starts at byte 6
}

// Uses no fixture because it forces no flags; it reads what detection finds on the running
// processor.
TEST(CpuFeatureFlags, DetectedAtStartUpOnThisMachine)
{
    DetectCpuFeatures();
    EXPECT_TRUE(CpuFeatures & kCpuMmx);  // every x86-64 processor has these
    EXPECT_TRUE(CpuFeatures & kCpuSseFpu);
    EXPECT_TRUE(CpuFeatures & kCpuSse2);
}

}  // namespace
