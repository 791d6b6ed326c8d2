// The audio decoder's framing: streams the parser would cut (here ADTS AAC)
// decode the same whether their packets hold whole frames, several, or pieces.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ovavf/audio_decoder.h"
#include "platform/ovavf/testing/transform_rig.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ovavf {
namespace {

std::vector<uint8_t> ReadClip(const wchar_t* name)
{
    const std::wstring path = testing::Clip(name);
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offsets where the clip's ADTS frames start, and its end.
std::vector<size_t> FrameStarts(const std::vector<uint8_t>& s)
{
    std::vector<size_t> at;
    size_t i = 0;
    while (i + 7 <= s.size() && s[i] == 0xFF && (s[i + 1] & 0xF0) == 0xF0) {
        at.push_back(i);
        i += size_t(s[i + 3] & 3) << 11 | size_t(s[i + 4]) << 3 | s[i + 5] >> 5;
    }
    at.push_back(s.size());
    return at;
}

// Every decoded sample, planes one after the other per frame.
std::vector<float> Decode(const std::vector<uint8_t>& stream, const std::vector<size_t>& cuts)
{
    AudioInputSetup setup;
    setup.codec = AV_CODEC_ID_AAC;
    setup.sampleRate = 48000;
    setup.channels = 2;
    AudioDecoder decoder;
    EXPECT_TRUE(decoder.Open(setup));
    std::vector<float> out;
    const auto sink = [&](AVFrame* f) {
        for (int ch = 0; ch < f->ch_layout.nb_channels; ++ch) {
            const auto* p = reinterpret_cast<const float*>(f->extended_data[ch]);
            out.insert(out.end(), p, p + f->nb_samples);
        }
    };
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        decoder.Decode(stream.data() + cuts[i], cuts[i + 1] - cuts[i], int64_t(i) * 213333, sink);
    decoder.Drain(sink);
    return out;
}

TEST(AudioDecoder, AdtsFramesDecodeAlikeHoweverThePacketsCutThem)
{
    const std::vector<uint8_t> stream = ReadClip(L"audio\\a_aac.aac");
    if (stream.empty())
        GTEST_SKIP() << "no ADTS clip (the local ffmpeg wrote none)";
    const std::vector<size_t> frames = FrameStarts(stream);
    ASSERT_GT(frames.size(), 20u);
    ASSERT_EQ(frames.back(), stream.size()) << "the clip is not whole ADTS frames";
    const std::vector<float> whole = Decode(stream, frames);
    // About a second of stereo, a frame short at most (the decoder's delay).
    EXPECT_NEAR(double(whole.size()) / 2, 48000.0, 2048.0);

    std::vector<size_t> pairs, pieces, mixed;
    for (size_t i = 0; i < frames.size(); i += 2)
        pairs.push_back(frames[i]);
    if (pairs.back() != stream.size())
        pairs.push_back(stream.size());
    for (size_t at = 0; at < stream.size(); at += 700)
        pieces.push_back(at);
    pieces.push_back(stream.size());
    // Whole frames, one frame cut in two, then whole frames again.
    mixed = frames;
    mixed.insert(mixed.begin() + 5, frames[4] + 100);
    const struct {
        const char* name;
        const std::vector<size_t>& cuts;
    } cases[] = {{"two frames a packet", pairs}, {"700-byte pieces", pieces}, {"one frame cut", mixed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(stream, c.cuts), whole);
    }
}

}  // namespace
}  // namespace ovavf
