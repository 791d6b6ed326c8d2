// Which libavcodec decoder a DirectShow audio type needs, and the decoder set-up
// (rate, channels, extradata) its format block carries.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace ovavf {

// How packets reach the decoder beyond their bytes.
enum class AudioFraming {
    Plain,
    XiphHeadersInBand,  // Vorbis: the first three packets are the headers
    DvdLpcm,            // a three-byte LPCM header is put in front of every packet
};

struct AudioInputSetup {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int bitRate = 0;  // bit/s, 0 unknown
    uint32_t codecTag = 0;
    AudioFraming framing = AudioFraming::Plain;
    uint8_t lpcmHeader = 0;  // DvdLpcm: the header's second byte
    std::vector<uint8_t> extradata;
    std::wstring name;  // short format name, "PCM", "MP3", ...
};

// Fills setup from a media type; false when no decoder of ours takes it.
bool DescribeAudioInput(const AM_MEDIA_TYPE& mt, AudioInputSetup* setup);

}  // namespace ovavf
