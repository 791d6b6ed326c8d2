/*
 * Copies picture planes and converts between I420, YUY2 and RGB of 16, 24 or 32 bits. The public
 * functions check sizes and depths, then walk the rows and pass them to row routines in plain, MMX
 * or SSE form, chosen from CpuFeatures, which is filled in during static initialisation.
 * CopyImagePlane also checks that the memory is accessible; the converters rely on the caller's
 * pointers and pitches. MMX registers overlay the x87 ones, so a path that uses them must end with
 * _mm_empty, which the row routines leave to their callers. The routines round differently, so the
 * same picture can come out a step or two apart on different processors.
 */
#include "player/graph/picture_convert.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <mmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Constant-initialised to 0 before any constructor runs, so code that runs before detection sees
// no features and gets the plain paths. ConvertYuy2ToRgb returns false in that state.
DWORD CpuFeatures = 0;

namespace {

// Exists for its constructor, which runs the detection once while the program's statics are set
// up.
struct CpuFeatureDetector {
    CpuFeatureDetector() { DetectCpuFeatures(); }
} g_detectAtStartUp;

// n must be a power of two, as n - 1 serves as the mask. For n = 16 the address 0x1008 leaves 8
// and is not aligned.
bool Aligned(const void* p, uintptr_t n)
{
    return (reinterpret_cast<uintptr_t>(p) & (n - 1)) == 0;
}

// ---- validation in place of catching faults ----

// Every page of [p, p + size) is committed memory with the wanted access.
bool Accessible(const void* p, size_t size, bool write)
{
    // Nothing is touched, so even a null pointer passes; the order of these two tests matters.
    if (!size)
        return true;
    if (!p)
        return false;
    // Copy-on-write pages count as writable, since a write to one succeeds on a private copy.
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    auto at = reinterpret_cast<uintptr_t>(p);
    const uintptr_t end = at + size;
    // The range wraps round the end of the address space; the loop below would otherwise end at
    // once and report success.
    if (end < at)
        return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info;
        // PAGE_GUARD is a modifier on top of an ordinary protection value, so it needs its own
        // test: a guarded read-write page would otherwise pass although touching it raises an
        // exception.
        if (!VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof(info)) || info.State != MEM_COMMIT ||
            (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) || !(info.Protect & (write ? writable : readable)))
            return false;
        // One query covers a run of pages with the same attributes, so the walk jumps to the end
        // of the run. RegionSize counts from BaseAddress, which is rounded down to a page, and not
        // from the address asked about.
        at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

// The bytes a plane of rows rows touches, from its lowest address on (a
// negative pitch walks upwards from the first row).
bool PlaneAccessible(const BYTE* first, int rowBytes, int rows, int pitch, bool write)
{
    if (rows <= 0 || rowBytes <= 0)
        return true;
    // The last row adds only its own bytes, not a full pitch. With 3 rows of 100 bytes at pitch
    // -128 the span is 256, the lowest address is first - 256 and 356 bytes are checked. The
    // product is taken in 64 bits so that it can't overflow an int.
    const int64_t span = int64_t(std::abs(pitch)) * (rows - 1);
    const BYTE* low = pitch < 0 ? first - span : first;
    return Accessible(low, size_t(span) + size_t(rowBytes), write);
}

// ---- BT.601 studio range to RGB ----

struct YuvTables {
    // Contributions per sample value, rounded to whole steps: y[16] is 0 and y[235] is 255. Green
    // needs a part from each chroma sample, hence gu and gv.
    int y[256], rv[256], gu[256], gv[256], bu[256];
    BYTE clamp[1024];  // index + 384 -> 0..255
    YuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            y[i] = int(std::lround(1.164 * (i - 16)));
            gu[i] = int(std::lround(-0.391 * (i - 128)));
            bu[i] = int(std::lround(2.018 * (i - 128)));
            gv[i] = int(std::lround(-0.813 * (i - 128)));
            rv[i] = int(std::lround(1.596 * (i - 128)));
        }
        for (int i = 0; i < 1024; ++i)
            clamp[i] = BYTE(std::clamp(i - 384, 0, 255));
    }
    // Luma plus chroma runs from -277 (-19 - 258) to 534 (278 + 256), which lies inside the
    // table's -384..639. The inner clamp keeps any other value within the array.
    BYTE Clamp(int v) const { return clamp[std::clamp(v, -384, 639) + 384]; }
};
// Built on first use rather than at start-up, so callers don't depend on the order of static
// initialisation.
const YuvTables& Tables()
{
    static const YuvTables tables;
    return tables;
}

// The channels must already be within 0..255. Any depth other than 32 or 24 is stored as 5-6-5: r
// 200, g 100, b 50 give 0xC800 | 0x0320 | 0x0006 = 0xCB26. The copy through memcpy allows for an
// unaligned p.
void StorePixel(BYTE* p, int depth, int b, int g, int r)
{
    if (depth == 32) {
        p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r), p[3] = 0;
    } else if (depth == 24) {
        p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
    } else {
        const WORD v = WORD((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
        std::memcpy(p, &v, 2);
    }
}

using RowPair = void (*)(BYTE* dstNext, BYTE* dst, const BYTE* yNext, const BYTE* y, const BYTE* u, const BYTE* v,
                         int halfWidth, int depth);

// Each chroma sample colours a block of two by two pixels, which is why two rows are done
// together. It handles all three depths and any even width, so it is the fallback for what the
// vector routines can't take.
void PlainRowPair(BYTE* dstNext, BYTE* dst, const BYTE* yNext, const BYTE* y, const BYTE* u, const BYTE* v,
                  int halfWidth, int depth)
{
    const YuvTables& t = Tables();
    const int bytes = depth / 8;
    for (int i = 0; i < halfWidth; ++i) {
        // The chroma part is the same for all four pixels of the block and is worked out once.
        const int r = t.rv[v[i]], g = t.gu[u[i]] + t.gv[v[i]], b = t.bu[u[i]];
        const BYTE* rows[2] = {y, yNext};
        BYTE* outs[2] = {dst, dstNext};
        for (int row = 0; row < 2; ++row) {
            for (int k = 0; k < 2; ++k) {
                const int l = t.y[rows[row][2 * i + k]];
                StorePixel(outs[row] + (2 * i + k) * bytes, depth, t.Clamp(l + b), t.Clamp(l + g), t.Clamp(l + r));
            }
        }
    }
}

// The vector routines work in 1/64 units: 74 for Y - 16; 129 (blue) and -25
// (green) for Cb - 128; 102 (red) and -52 (green) for Cr - 128. Sums are
// saturated in 16 bits, which only ever clips values already out of range.

// Four pixels of one row as B G R 0 bytes.
__m64 MmxChannels(__m64 y4, __m64 rOff, __m64 gOff, __m64 bOff, __m64& high)
{
    const __m64 zero = _mm_setzero_si64();
    // The rounded factors cost a little brightness: Y = 235 gives 219 * 74 >> 6 = 253, where the
    // tables of the plain routine give 255.
    const __m64 luma = _mm_mullo_pi16(_mm_sub_pi16(y4, _mm_set1_pi16(16)), _mm_set1_pi16(74));
    // The saturating add is essential. Y = 255 with Cb = 255 sums to 17686 + 16383 = 34069, beyond
    // 16 bits; wrapped it would turn negative and the blue would end as 0, while saturated it
    // still ends as 255.
    const __m64 r = _mm_srai_pi16(_mm_adds_pi16(luma, rOff), 6);
    const __m64 g = _mm_srai_pi16(_mm_adds_pi16(luma, gOff), 6);
    const __m64 b = _mm_srai_pi16(_mm_adds_pi16(luma, bOff), 6);
    // The pack clamps each channel to 0..255, so out-of-range results need no separate step.
    const __m64 bg = _mm_unpacklo_pi8(_mm_packs_pu16(b, zero), _mm_packs_pu16(g, zero));  // b g pairs
    const __m64 r0 = _mm_unpacklo_pi8(_mm_packs_pu16(r, zero), zero);
    high = _mm_unpackhi_pi16(bg, r0);
    return _mm_unpacklo_pi16(bg, r0);
}

// In the 24-bit case three bytes are written per pixel, so the last pixel never spills past the
// row. There is no 16-bit form, and ConvertI420ToRgb keeps that depth away from the vector
// routines.
void StoreBgr0(BYTE* out, const uint32_t* px, int count, int depth)
{
    if (depth == 32) {
        std::memcpy(out, px, size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i)
        std::memcpy(out + 3 * i, &px[i], 3);
}

// Takes chroma in pairs, so halfWidth must be even. It leaves the MMX state in use;
// ConvertI420ToRgb clears it once after the last row.
void MmxRowPair(BYTE* dstNext, BYTE* dst, const BYTE* yNext, const BYTE* y, const BYTE* u, const BYTE* v, int halfWidth,
                int depth)
{
    const __m64 zero = _mm_setzero_si64();
    const int bytes = depth / 8;
    for (int i = 0; i < halfWidth; i += 2) {  // two chroma samples, four pixels
        // Each sample is written twice because two neighbouring pixels share it.
        uint16_t cu[4] = {u[i], u[i], u[i + 1], u[i + 1]}, cv[4] = {v[i], v[i], v[i + 1], v[i + 1]};
        __m64 cb, cr;
        std::memcpy(&cb, cu, 8);
        std::memcpy(&cr, cv, 8);
        cb = _mm_sub_pi16(cb, _mm_set1_pi16(128));
        cr = _mm_sub_pi16(cr, _mm_set1_pi16(128));
        const __m64 rOff = _mm_mullo_pi16(cr, _mm_set1_pi16(102));
        const __m64 gOff =
            _mm_adds_pi16(_mm_mullo_pi16(cb, _mm_set1_pi16(-25)), _mm_mullo_pi16(cr, _mm_set1_pi16(-52)));
        const __m64 bOff = _mm_mullo_pi16(cb, _mm_set1_pi16(129));
        const BYTE* rows[2] = {y, yNext};
        BYTE* outs[2] = {dst, dstNext};
        for (int row = 0; row < 2; ++row) {
            uint32_t luma;
            std::memcpy(&luma, rows[row] + 2 * i, 4);
            const __m64 y4 = _mm_unpacklo_pi8(_mm_cvtsi32_si64(int(luma)), zero);
            __m64 high;
            const __m64 low = MmxChannels(y4, rOff, gOff, bOff, high);
            uint32_t px[4];
            std::memcpy(px, &low, 8);
            std::memcpy(px + 2, &high, 8);
            StoreBgr0(outs[row] + 2 * i * bytes, px, 4, depth);
        }
    }
}

// Handles eight pixels per step with no remainder loop, so halfWidth must be a multiple of four.
// Loads and stores make no demand on alignment.
void SseRowPair(BYTE* dstNext, BYTE* dst, const BYTE* yNext, const BYTE* y, const BYTE* u, const BYTE* v, int halfWidth,
                int depth)
{
    const __m128i zero = _mm_setzero_si128();
    const int bytes = depth / 8;
    for (int i = 0; i < halfWidth; i += 4) {  // four chroma samples, eight pixels
        // Exactly four bytes are read from each plane, so the last step doesn't run past the end
        // of the chroma row.
        uint32_t cu4, cv4;
        std::memcpy(&cu4, u + i, 4);
        std::memcpy(&cv4, v + i, 4);
        __m128i cb = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cu4)), zero);
        __m128i cr = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cv4)), zero);
        cb = _mm_unpacklo_epi16(cb, cb);  // each sample serves two pixels
        cr = _mm_unpacklo_epi16(cr, cr);
        cb = _mm_sub_epi16(cb, _mm_set1_epi16(128));
        cr = _mm_sub_epi16(cr, _mm_set1_epi16(128));
        const __m128i rOff = _mm_mullo_epi16(cr, _mm_set1_epi16(102));
        const __m128i gOff =
            _mm_adds_epi16(_mm_mullo_epi16(cb, _mm_set1_epi16(-25)), _mm_mullo_epi16(cr, _mm_set1_epi16(-52)));
        const __m128i bOff = _mm_mullo_epi16(cb, _mm_set1_epi16(129));
        const BYTE* rows[2] = {y, yNext};
        BYTE* outs[2] = {dst, dstNext};
        for (int row = 0; row < 2; ++row) {
            const __m128i y8 =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[row] + 2 * i)), zero);
            const __m128i luma = _mm_mullo_epi16(_mm_sub_epi16(y8, _mm_set1_epi16(16)), _mm_set1_epi16(74));
            const __m128i r = _mm_srai_epi16(_mm_adds_epi16(luma, rOff), 6);
            const __m128i g = _mm_srai_epi16(_mm_adds_epi16(luma, gOff), 6);
            const __m128i b = _mm_srai_epi16(_mm_adds_epi16(luma, bOff), 6);
            // Interleaving B with G and R with zero, then joining the pairs as words, yields B G R
            // 0 in memory order: four pixels in the low half, four in the high one.
            const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(b, zero), _mm_packus_epi16(g, zero));
            const __m128i r0 = _mm_unpacklo_epi8(_mm_packus_epi16(r, zero), zero);
            uint32_t px[8];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_unpacklo_epi16(bg, r0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 4), _mm_unpackhi_epi16(bg, r0));
            StoreBgr0(outs[row] + 2 * i * bytes, px, 8, depth);
        }
    }
}

// ---- I420 to YUY2 ----

// One output row: Y0 U Y1 V per pixel pair; chroma from one row or the
// average of two (rounded up or truncated).
void Yuy2RowPlain(BYTE* out, const BYTE* y, const BYTE* u0, const BYTE* v0, const BYTE* u1, const BYTE* v1, int width,
                  bool roundUp)
{
    // Samples 10 and 13 average to 12 with roundUp and to 11 without. Rounding up matches
    // _mm_avg_epu8 and truncating matches MmxAverageDown. Two equal samples come out unchanged
    // either way.
    const int add = roundUp ? 1 : 0;
    for (int i = 0; i < width / 2; ++i) {
        out[4 * i] = y[2 * i];
        out[4 * i + 1] = BYTE((u0[i] + u1[i] + add) / 2);
        out[4 * i + 2] = y[2 * i + 1];
        out[4 * i + 3] = BYTE((v0[i] + v1[i] + add) / 2);
    }
}

// Truncated averages: (a & b) + ((a ^ b) >> 1) per byte.
__m64 MmxAverageDown(__m64 a, __m64 b)
{
    // The shift works on 16-bit words, so the lowest bit of each upper byte slides into the top of
    // the byte below; the mask removes it. For 10 and 13: 8 + (7 >> 1) = 11, with no sum that
    // could overflow a byte.
    const __m64 half = _mm_and_si64(_mm_srli_pi16(_mm_xor_si64(a, b), 1), _mm_set1_pi8(0x7F));
    return _mm_add_pi8(_mm_and_si64(a, b), half);
}

// Reads eight luma and four chroma bytes at each step, so the width must be a multiple of 8. The
// caller issues _mm_empty.
void Yuy2RowMmx(BYTE* out, const BYTE* y, const BYTE* u0, const BYTE* v0, const BYTE* u1, const BYTE* v1, int width)
{
    for (int x = 0; x < width; x += 8) {
        __m64 luma, cb0, cr0, cb1, cr1;
        std::memcpy(&luma, y + x, 8);
        uint32_t a, b, c, d;
        std::memcpy(&a, u0 + x / 2, 4);
        std::memcpy(&b, v0 + x / 2, 4);
        std::memcpy(&c, u1 + x / 2, 4);
        std::memcpy(&d, v1 + x / 2, 4);
        cb0 = _mm_cvtsi32_si64(int(a)), cr0 = _mm_cvtsi32_si64(int(b));
        cb1 = _mm_cvtsi32_si64(int(c)), cr1 = _mm_cvtsi32_si64(int(d));
        const __m64 uv = _mm_unpacklo_pi8(MmxAverageDown(cb0, cb1), MmxAverageDown(cr0, cr1));
        const __m64 lo = _mm_unpacklo_pi8(luma, uv), hi = _mm_unpackhi_pi8(luma, uv);
        std::memcpy(out + 2 * x, &lo, 8);
        std::memcpy(out + 2 * x + 8, &hi, 8);
    }
}

// Blocks of 32 pixels with aligned stores; the rest of the row plainly.
void Yuy2RowSse2(BYTE* out, const BYTE* y, const BYTE* u0, const BYTE* v0, const BYTE* u1, const BYTE* v1, int width)
{
    int x = 0;
    // 32 pixels use 16 bytes of each chroma plane, exactly one register. y and out must be 16-byte
    // aligned, or the aligned loads and stores fault; chroma is loaded unaligned.
    for (; x + 32 <= width; x += 32) {
        const __m128i luma0 = _mm_load_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i luma1 = _mm_load_si128(reinterpret_cast<const __m128i*>(y + x + 16));
        const __m128i cb = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u0 + x / 2)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(u1 + x / 2)));
        const __m128i cr = _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v0 + x / 2)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(v1 + x / 2)));
        const __m128i uvLo = _mm_unpacklo_epi8(cb, cr), uvHi = _mm_unpackhi_epi8(cb, cr);
        __m128i* o = reinterpret_cast<__m128i*>(out + 2 * x);
        _mm_store_si128(o, _mm_unpacklo_epi8(luma0, uvLo));
        _mm_store_si128(o + 1, _mm_unpackhi_epi8(luma0, uvLo));
        _mm_store_si128(o + 2, _mm_unpacklo_epi8(luma1, uvHi));
        _mm_store_si128(o + 3, _mm_unpackhi_epi8(luma1, uvHi));
    }
    // A width of 720 leaves 16 pixels after 22 blocks. Rounding up here matches the vector
    // average, so no seam shows where the blocks end.
    if (x < width)
        Yuy2RowPlain(out + 2 * x, y + x, u0 + x / 2, v0 + x / 2, u1 + x / 2, v1 + x / 2, width - x, true);
}

// ---- RGB depths ----

uint32_t ReadPixel(const BYTE* p, int depth)
{
    // The fourth byte is kept here, and the conversions mask it off.
    if (depth == 32) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Built byte by byte, because a four-byte load would read past the last pixel of a row.
    if (depth == 24)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}

// ---- YUY2 to RGB ----

// Packed destination rows; srcEnd marks the end of the source picture.
void Yuy2ToRgbRows(const BYTE* src, BYTE* dst, const BYTE* srcEnd, int srcPitch, int width, int depth)
{
    // The loop runs while src is below srcEnd, so srcPitch must be positive. There is no
    // destination pitch: each row starts right after the last pixel of the one before.
    const int bytes = depth / 8;
    for (; src < srcEnd; src += srcPitch, dst += width * bytes) {
        for (int i = 0; i < width / 2; ++i) {
            const int cb = src[4 * i + 1] - 128, cr = src[4 * i + 3] - 128;
            for (int k = 0; k < 2; ++k) {
                // Same 1/64 factors as the vector routines, but in int, so nothing saturates on
                // the way. Y 81, Cb 90, Cr 240 give 16234 >> 6 = 253 for red, while green (-1) and
                // blue (-2) are clamped to 0.
                const int luma = 74 * (src[4 * i + 2 * k] - 16);
                StorePixel(dst + (2 * i + k) * bytes, depth, std::clamp((luma + 129 * cb) >> 6, 0, 255),
                           std::clamp((luma - 25 * cb - 52 * cr) >> 6, 0, 255),
                           std::clamp((luma + 102 * cr) >> 6, 0, 255));
            }
        }
    }
}

}  // namespace

// Collects the flags in a local and stores them in one go, so CpuFeatures is never seen half
// filled. __get_cpuid returns 0 for a leaf the processor lacks, and that group of flags then stays
// clear.
void DetectCpuFeatures()
{
    DWORD flags = 0;
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        if (d & (1u << 23))
            flags |= kCpuMmx;
        // SSE brings the extra MMX instructions with it, so its bit sets both flags.
        if (d & (1u << 25))
            flags |= kCpuSseMmx | kCpuSseFpu;
        if (d & (1u << 26))
            flags |= kCpuSse2;
    }
    if (__get_cpuid(0x80000001, &a, &b, &c, &d)) {
        // AMD reports those MMX extensions separately, so kCpuSseMmx can be set without
        // kCpuSseFpu.
        if (d & (1u << 22))
            flags |= kCpuSseMmx;
        if (d & (1u << 31))
            flags |= kCpu3dNow;
    }
    CpuFeatures = flags;
}

// Picks streaming SSE, MMX or memcpy by features, size and alignment. The two areas must not
// overlap.
void FastCopy(void* dst, const void* src, size_t count)
{
    auto* out = static_cast<BYTE*>(dst);
    auto* in = static_cast<const BYTE*>(src);
    // _mm_stream_ps and _mm_load_ps fault on addresses that aren't 16-byte aligned, so both
    // pointers have to qualify.
    if ((CpuFeatures & kCpuSseFpu) && count >= 128 && Aligned(out, 16) && Aligned(in, 16)) {
        for (; count >= 128; count -= 128, in += 128, out += 128) {
            // Only a hint: on the last block it may point past the source without faulting.
            _mm_prefetch(reinterpret_cast<const char*>(in + 128), _MM_HINT_NTA);
            for (int i = 0; i < 8; ++i)
                _mm_stream_ps(reinterpret_cast<float*>(out) + 4 * i,
                              _mm_load_ps(reinterpret_cast<const float*>(in) + 4 * i));
        }
        // Fewer than 128 bytes remain: a count of 300 takes two blocks and then 44 single bytes.
        for (; count; --count)
            *out++ = *in++;
        // Streaming stores are weakly ordered; the fence makes them visible before any store that
        // follows.
        _mm_sfence();
    } else if ((CpuFeatures & kCpuMmx) && count >= 64 && Aligned(out, 8) && Aligned(in, 8)) {
        for (; count >= 64; count -= 64, in += 64, out += 64) {
            const auto* s = reinterpret_cast<const __m64*>(in);
            auto* d = reinterpret_cast<__m64*>(out);
            const __m64 r0 = s[0], r1 = s[1], r2 = s[2], r3 = s[3], r4 = s[4], r5 = s[5], r6 = s[6], r7 = s[7];
            d[0] = r0, d[1] = r1, d[2] = r2, d[3] = r3, d[4] = r4, d[5] = r5, d[6] = r6, d[7] = r7;
        }
        for (; count; --count)
            *out++ = *in++;
        // Without this, later x87 floating-point code would find its register stack marked as
        // full.
        _mm_empty();
    } else {
        std::memcpy(out, in, count);
    }
}

// Either pitch may be negative for bottom-up pictures, with the pointer at the first row. Zero
// rows succeed without copying, provided the other arguments pass.
bool CopyImagePlane(int rowBytes, int rows, BYTE* dst, int dstPitch, const BYTE* src, int srcPitch)
{
    // Validated up front: g++ has no way to catch a fault inside the copy and
    // carry on, so a copy that could fault is not started.
    if (rowBytes <= 0 || rows < 0 || !dst || !src || std::abs(dstPitch) < rowBytes || std::abs(srcPitch) < rowBytes)
        return false;
    if (!PlaneAccessible(src, rowBytes, rows, srcPitch, false) || !PlaneAccessible(dst, rowBytes, rows, dstPitch, true))
        return false;
    // Rows without padding form one block, and a single long copy suits FastCopy better. rowBytes
    // is positive here, so a negative pitch never matches and goes row by row.
    if (rowBytes == dstPitch && rowBytes == srcPitch) {
        FastCopy(dst, src, size_t(rows) * size_t(rowBytes));
        return true;
    }
    // Only the row bytes: the padding after the last row may not be there.
    for (int i = 0; i < rows; ++i, dst += dstPitch, src += srcPitch)
        FastCopy(dst, src, size_t(rowBytes));
    return true;
}

// The chroma planes are taken to have half the luma pitch; there is no separate argument for it. A
// negative dstPitch writes the picture bottom-up.
bool ConvertI420ToRgb(int width, int height, BYTE* dst, int dstPitch, int dstDepth, const BYTE* y, const BYTE* u,
                      const BYTE* v, int yPitch)
{
    // The OR has its lowest bit set if either size is odd; a chroma sample needs a full block of
    // two by two pixels.
    if (width <= 0 || height <= 0 || (width | height) & 1)
        return false;
    if (dstDepth != 16 && dstDepth != 24 && dstDepth != 32)
        return false;
    RowPair routine = PlainRowPair;
    // The vector routines have no remainder loop, so a width of 720 qualifies while 724 takes the
    // plain path.
    if (dstDepth != 16 && width % 8 == 0) {
        if (CpuFeatures & kCpuSseFpu)
            routine = SseRowPair;
        else if (CpuFeatures & kCpuMmx)
            routine = MmxRowPair;
    }
    for (int row = 0; row < height; row += 2) {
        // One call fills two rows from one chroma row, so luma and output advance by two pitches
        // and chroma by one of its own.
        routine(dst + dstPitch, dst, y + yPitch, y, u, v, width / 2, dstDepth);
        dst += 2 * dstPitch;
        y += 2 * yPitch;
        u += yPitch / 2;
        v += yPitch / 2;
    }
    // Once after the last row is enough, and the call does no harm if another routine ran.
    if (CpuFeatures & kCpuMmx)
        _mm_empty();
    if (CpuFeatures & kCpuSseFpu)
        _mm_sfence();
    return true;
}

// YUY2 needs chroma on each row where I420 has it on every second one, so the missing rows are
// averaged from their neighbours.
bool ConvertI420ToYuy2(int width, int height, BYTE* dst, int dstPitch, const BYTE* y, const BYTE* u, const BYTE* v,
                       int yPitch, bool interlaced)
{
    if (width <= 0 || height <= 0 || (width | height) & 1)
        return false;
    // A pitch of 0 stands for luma rows without padding.
    if (yPitch == 0)
        yPitch = width;
    const int cPitch = yPitch / 2;
    const int chromaRows = height / 2;
    // Chroma rows past the last one (pictures whose height is not a multiple
    // of four, in interlaced order) repeat the last.
    auto cu = [&](int row) { return u + std::min(row, chromaRows - 1) * cPitch; };
    auto cv = [&](int row) { return v + std::min(row, chromaRows - 1) * cPitch; };
    auto out = [&](int row) { return dst + row * dstPitch; };
    auto luma = [&](int row) { return y + row * yPitch; };

    // A yPitch that is a multiple of 32 makes cPitch a multiple of 16, so all rows of the planes
    // stay as aligned as the first.
    const bool sse2 = (CpuFeatures & kCpuSse2) && Aligned(y, 16) && Aligned(u, 16) && Aligned(v, 16) &&
                      Aligned(dst, 16) && dstPitch % 16 == 0 && yPitch % 32 == 0;
    // The interlaced order is used only together with sse2; otherwise the picture goes through the
    // progressive loop below.
    if (sse2 && interlaced) {
        for (int row = 0; row < height; row += 4) {
            const int k = row / 2;
            const bool last = row + 4 >= height;
            // The second condition ends the group early when the height isn't a multiple of four,
            // as with rows 4 and 5 of a height of 6.
            for (int i = 0; i < 4 && row + i < height; ++i) {
                // Even rows use even chroma rows and odd rows odd ones, which keeps the two fields
                // apart. In the first group, rows 0 and 1 take chroma 0 and 1 unmixed, row 2
                // averages 0 with 2 and row 3 averages 1 with 3.
                const int first = k + (i & 1);
                const int second = last || i < 2 ? first : first + 2;
                Yuy2RowSse2(out(row + i), luma(row + i), cu(first), cv(first), cu(second), cv(second), width);
            }
        }
        return true;
    }
    const bool mmx = !sse2 && (CpuFeatures & kCpuMmx) && width % 8 == 0;
    for (int row = 0; row < height; row += 2) {
        // The upper row of a pair takes chroma row k as it is, the lower one its average with k +
        // 1. At height 4, row 1 mixes chroma 0 and 1, while row 3 has no successor and uses 1
        // alone.
        const int k = row / 2;
        const bool lastPair = row + 2 >= height;
        const int next = lastPair ? k : k + 1;
        if (sse2) {
            Yuy2RowSse2(out(row), luma(row), cu(k), cv(k), cu(k), cv(k), width);
            Yuy2RowSse2(out(row + 1), luma(row + 1), cu(k), cv(k), cu(next), cv(next), width);
        } else if (mmx) {
            Yuy2RowMmx(out(row), luma(row), cu(k), cv(k), cu(k), cv(k), width);
            Yuy2RowMmx(out(row + 1), luma(row + 1), cu(k), cv(k), cu(next), cv(next), width);
        } else {
            Yuy2RowPlain(out(row), luma(row), cu(k), cv(k), cu(k), cv(k), width, false);
            Yuy2RowPlain(out(row + 1), luma(row + 1), cu(k), cv(k), cu(next), cv(next), width, false);
        }
    }
    if (mmx)
        _mm_empty();
    return true;
}

bool ConvertRgbToRgb(int width, int height, BYTE* dst, int dstPitch, int dstDepth, const BYTE* src, int srcPitch,
                     int srcDepth)
{
    if (width <= 0 || height <= 0)
        return false;
    // Comes before the depth check, so equal depths outside the known three, such as 8 to 8, are
    // copied as well.
    if (dstDepth == srcDepth) {
        const int rowBytes = width * dstDepth / 8;
        if (rowBytes >= 1 && rowBytes == dstPitch && rowBytes == srcPitch) {
            FastCopy(dst, src, size_t(height) * size_t(rowBytes));
        } else {
            for (int row = 0; row < height; ++row)
                FastCopy(dst + row * dstPitch, src + row * srcPitch, size_t(rowBytes));
        }
        return true;
    }
    auto known = [](int d) { return d == 16 || d == 24 || d == 32; };
    if (!known(dstDepth) || !known(srcDepth))
        return false;
    const int inBytes = srcDepth / 8, outBytes = dstDepth / 8;
    for (int row = 0; row < height; ++row) {
        const BYTE* in = src + row * srcPitch;
        BYTE* o = dst + row * dstPitch;
        for (int x = 0; x < width; ++x, in += inBytes, o += outBytes) {
            const uint32_t p = ReadPixel(in, srcDepth);
            if (dstDepth == 16) {
                // Moves the top 5, 6 and 5 bits of R, G and B into place: 0xC86432 becomes 0xCB26,
                // the same result as in StorePixel.
                const WORD w = WORD(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
                std::memcpy(o, &w, 2);
            } else if (srcDepth == 16) {
                // The nested shifts move red up by 8 bits, green by 5 and blue by 3. The low bits
                // stay zero, so 0xFFFF becomes 0xF8FCF8 and 0xCB26 becomes 0xC86430.
                const uint32_t v = ((((p & 0xF800) << 3 | (p & 0x07E0)) << 2 | (p & 0x1F)) << 3);
                std::memcpy(o, &v, outBytes);  // 24 bits take the low three bytes: B, G, R
            } else {
                const uint32_t v = p & 0x00FFFFFF;  // 32 to 24 drops the fourth byte, 24 to 32 adds a zero one
                std::memcpy(o, &v, outBytes);
            }
        }
    }
    return true;
}

// Returns false without the MMX flag or for 16-bit output, so the caller must be ready to convert
// another way. The output is packed, with rows of width * 3 or width * 4 bytes.
bool ConvertYuy2ToRgb(int width, int height, BYTE* dst, int dstDepth, const BYTE* src, int srcPitch)
{
    if (!(CpuFeatures & kCpuMmx) || (dstDepth != 24 && dstDepth != 32))
        return false;
    if (width <= 0 || height <= 0)
        return false;
    Yuy2ToRgbRows(src, dst, src + height * srcPitch, srcPitch, width, dstDepth);
    return true;
}
