// The eight-lane (AVX2) and sixteen-lane (AVX-512 BW) kernels of pack16.h; each
// runs only where the processor has its instructions. Assembled with unaligned
// vector moves (see the CMake file): the toolchain spills wide vectors with
// aligned moves to a stack kept only 16-byte aligned.
#include "platform/ovavf/pack16.h"

#include <immintrin.h>

namespace ovavf::pack16 {
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")

inline __m256i To32x8(__m256 v)
{
    return _mm256_cvtps_epi32(_mm256_min_ps(_mm256_set1_ps(32767.0f), _mm256_mul_ps(v, _mm256_set1_ps(32768.0f))));
}

void Interleaved8(const float* in, size_t count, int16_t* out)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // The pack works within 128-bit halves: a0-3 b0-3 a4-7 b4-7, put back in order.
        const __m256i p = _mm256_packs_epi32(To32x8(_mm256_loadu_ps(in + i)), To32x8(_mm256_loadu_ps(in + i + 8)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(p, 0xD8));
    }
    InterleavedTail(in, i, count, out);
}

void Stereo8(const float* left, const float* right, size_t frames, int16_t* out)
{
    size_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256i l = To32x8(_mm256_loadu_ps(left + i)), r = To32x8(_mm256_loadu_ps(right + i));
        // Within each half, l r pairs of four frames, packed in frame order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i),
                            _mm256_packs_epi32(_mm256_unpacklo_epi32(l, r), _mm256_unpackhi_epi32(l, r)));
    }
    StereoTail(left, right, i, frames, out);
}

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")

inline __m512i To32x16(__m512 v)
{
    return _mm512_cvtps_epi32(_mm512_min_ps(_mm512_set1_ps(32767.0f), _mm512_mul_ps(v, _mm512_set1_ps(32768.0f))));
}

void Interleaved16(const float* in, size_t count, int16_t* out)
{
    // The pack works within 128-bit quarters; this puts them back in order.
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m512i p = _mm512_packs_epi32(To32x16(_mm512_loadu_ps(in + i)), To32x16(_mm512_loadu_ps(in + i + 16)));
        _mm512_storeu_si512(out + i, _mm512_permutexvar_epi64(order, p));
    }
    InterleavedTail(in, i, count, out);
}

void Stereo16(const float* left, const float* right, size_t frames, int16_t* out)
{
    size_t i = 0;
    for (; i + 16 <= frames; i += 16) {
        const __m512i l = To32x16(_mm512_loadu_ps(left + i)), r = To32x16(_mm512_loadu_ps(right + i));
        _mm512_storeu_si512(out + 2 * i, _mm512_packs_epi32(_mm512_unpacklo_epi32(l, r), _mm512_unpackhi_epi32(l, r)));
    }
    StereoTail(left, right, i, frames, out);
}

#pragma GCC pop_options

const Pack16Kernels kEight = {8, Interleaved8, Stereo8};
const Pack16Kernels kSixteen = {16, Interleaved16, Stereo16};

}  // namespace

const Pack16Kernels* EightLanes()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available ? &kEight : nullptr;
}

const Pack16Kernels* SixteenLanes()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    }();
    return available ? &kSixteen : nullptr;
}

}  // namespace ovavf::pack16
