// Float samples to 16-bit: scaled by 32768, rounded to nearest, clipped, a NaN
// as the lowest value. The widest vector kernels the processor has are chosen
// once; every kernel gives the same values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ovavf {

struct Pack16Kernels {
    int lanes;
    // count interleaved samples.
    void (*interleaved)(const float* in, size_t count, int16_t* out);
    // Two planes of frames samples each, interleaved on the way.
    void (*stereo)(const float* left, const float* right, size_t frames, int16_t* out);
};

const Pack16Kernels& Pack16();
// The kernels of lanes floats at a time (4, 8 or 16); null where this
// processor lacks them.
const Pack16Kernels* Pack16Lanes(int lanes);

namespace pack16 {
// The samples from `from` on, one at a time: what is left after a kernel's
// last whole vector.
void InterleavedTail(const float* in, size_t from, size_t count, int16_t* out);
void StereoTail(const float* left, const float* right, size_t from, size_t frames, int16_t* out);
// The wider kernels (pack16_wide.cpp), null without the instructions.
const Pack16Kernels* EightLanes();
const Pack16Kernels* SixteenLanes();
}  // namespace pack16

}  // namespace ovavf
