// Packing decoded float samples into the output sample formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/ovavf/audio_output.h"
#include "platform/ovavf/ovavf_interfaces.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace ovavf {
namespace {

// Rounded to nearest (ties to even), clipped, a NaN as the lowest value; the
// same in the eight-at-a-time 16-bit loop and in its tail.
TEST(AudioPack, RoundsClipsAndTakesNaNToTheBottom)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = {0.5f / 32768, 1.5f / 32768, -2.5f / 32768, 1.0f,  -1.0f, 2.0f,
                                   -3.0f,        nan,          0.25f,         -0.0f, nan};
    const struct {
        int code;
        int bytes;
        std::vector<int64_t> want;
    } cases[] = {
        {kSample16, 2, {0, 2, -2, 32767, -32768, 32767, -32768, -32768, 8192, 0, -32768}},
        {kSample8, 1, {128, 128, 128, 255, 0, 255, 0, 0, 160, 128, 0}},
        {kSample24, 3, {128, 384, -640, 8388607, -8388608, 8388607, -8388608, -8388608, 2097152, 0, -8388608}},
        {kSample32,
         4,
         {32768, 98304, -163840, 2147483647, -2147483648LL, 2147483647, -2147483648LL, -2147483648LL, 536870912, 0,
          -2147483648LL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<uint8_t> out(in.size() * c.bytes + 8, 0xEE);
        AudioConverter::Pack(in.data(), in.size(), c.code, out.data());
        for (size_t i = 0; i < in.size(); ++i) {
            int64_t got = 0;
            const uint8_t* p = out.data() + i * c.bytes;
            switch (c.bytes) {
            case 1: got = p[0]; break;
            case 2: got = int16_t(p[0] | p[1] << 8); break;
            case 3: got = int32_t(uint32_t(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8; break;
            default: {
                int32_t v;
                memcpy(&v, p, 4);
                got = v;
            }
            }
            EXPECT_EQ(got, c.want[i]) << i;
        }
        EXPECT_EQ(out[in.size() * c.bytes], 0xEE);  // nothing written past the samples
    }
}

// Planar float already at the output's rate and layout is interleaved without
// the resampler, appended to what the buffer holds; packed straight from the
// planes it gives what packing the interleaved float gives. Counts that are no
// multiple of the four-at-a-time stereo loop, and more than one slice, included.
TEST(AudioConvert, PlanarFloatInTheOutputLayoutIsInterleaved)
{
    const struct {
        uint64_t mask;
        int samples;
    } cases[] = {{AV_CH_LAYOUT_STEREO, 7},
                 {AV_CH_LAYOUT_STEREO, 1},
                 {AV_CH_LAYOUT_SURROUND, 6},
                 {AV_CH_LAYOUT_STEREO, 2500},
                 {AV_CH_LAYOUT_SURROUND, 1000}};
    for (const auto& c : cases) {
        const int channels = __builtin_popcountll(c.mask);
        SCOPED_TRACE(testing::Message() << channels << " channels, " << c.samples << " samples");
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = 48000;
        frame->nb_samples = c.samples;
        av_channel_layout_from_mask(&frame->ch_layout, c.mask);
        ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < c.samples; ++i)
                reinterpret_cast<float*>(frame->extended_data[ch])[i] = float(ch * 100 + i % 50) / 400.0f;

        AudioConverter converter;
        AudioOutputFormat out;
        out.sampleRate = 48000;
        out.channels = channels;
        out.channelMask = c.mask;
        out.sampleCode = kSampleFloat;
        converter.SetOutput(out);
        FloatSamples got = {-1.0f};
        ASSERT_TRUE(converter.Convert(frame, &got));
        ASSERT_EQ(got.size(), 1 + size_t(c.samples) * channels);
        EXPECT_EQ(got[0], -1.0f);
        for (int i = 0; i < c.samples; ++i)
            for (int ch = 0; ch < channels; ++ch)
                ASSERT_EQ(got[1 + size_t(i) * channels + ch], float(ch * 100 + i % 50) / 400.0f) << i << " " << ch;

        out.sampleCode = kSample16;
        converter.SetOutput(out);
        ASSERT_TRUE(converter.CopiesAsIs(frame));
        const size_t count = size_t(c.samples) * channels;
        std::vector<uint8_t> packed(count * 2 + 2, 0xEE), viaFloat(count * 2);
        converter.PackAsIs(frame, packed.data());
        AudioConverter::Pack(got.data() + 1, count, kSample16, viaFloat.data());
        EXPECT_TRUE(std::equal(viaFloat.begin(), viaFloat.end(), packed.begin()));
        EXPECT_EQ(packed[count * 2], 0xEE);
        av_frame_free(&frame);
    }
}

}  // namespace
}  // namespace ovavf
