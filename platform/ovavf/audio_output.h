// The output side of the audio transform: the connected PCM layout, and the
// conversion of decoded frames into it (libswresample to interleaved float at the
// output rate and layout, then our own packing into the output sample format).
#pragma once

#include <windows.h>
#include <mmreg.h>
#include <strmif.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct AVFrame;
struct SwrContext;

namespace ovavf {

struct AudioOutputFormat {
    int sampleRate = 0;
    int channels = 0;
    uint64_t channelMask = 0;  // speaker positions (the same bits in both worlds)
    int matrixEncoding = 0;    // stereo matrix surround (libswresample's codes), 0 none
    int sampleCode = 0;        // kSample16, kSample24, ...
    int BitsPerSample() const;
    bool IsFloat() const;
    int BlockAlign() const { return channels * BitsPerSample() / 8; }
};

// Grows without zeroing: every new sample is written before it is read, and
// zeroing a block first costs about as much as writing it.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using FloatSamples = std::vector<float, UninitializedAllocator<float>>;
using PackedSamples = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// Speaker layout of a channel-layout feature code; false for "keep the input's".
bool LayoutOfCode(int code, uint64_t* mask, int* matrixEncoding);
uint64_t DefaultChannelMask(int channels);

// PCM type for a format: WAVEFORMATEX for 8/16-bit mono and stereo, else extensible.
void FillOutputType(const AudioOutputFormat& f, AM_MEDIA_TYPE* mt);
// The format a PCM media type carries; false when it is not one we write.
bool ReadOutputType(const AM_MEDIA_TYPE& mt, AudioOutputFormat* f);

class AudioConverter {
public:
    AudioConverter();
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;

    void SetOutput(const AudioOutputFormat& out);
    // Appends the frame's samples, as interleaved float in the output layout and
    // rate, to out; false when the frame cannot be converted.
    bool Convert(const AVFrame* frame, FloatSamples* out);
    // Float in the output's rate and layout: nothing for the resampler to do.
    bool CopiesAsIs(const AVFrame* frame) const;
    // For such a frame: its samples packed straight into the output sample
    // format (as Convert then Pack would).
    void PackAsIs(const AVFrame* frame, uint8_t* out);
    // What the resampler still holds (end of stream).
    void Drain(FloatSamples* out);
    void Reset();  // drop what is held (after a seek)

    // Packs interleaved float into the output sample format, clipping.
    static void Pack(const float* in, size_t count, int sampleCode, uint8_t* out);

private:
    bool Configure(const AVFrame* frame);
    void DropResampler();

    AudioOutputFormat m_out;
    SwrContext* m_swr = nullptr;
    int m_inRate = 0, m_inFormat = -1;
    uint64_t m_inMask = 0;
    int m_inChannels = 0;
};

}  // namespace ovavf
