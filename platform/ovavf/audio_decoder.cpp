/*
 * Feeds compressed audio packets to a libavcodec decoder and passes the frames to a sink. Open
 * either opens the codec at once or, for Vorbis with in-band headers, leaves that to Decode, which
 * opens it on the third header packet. After that a packet goes by one of three routes: with an
 * LPCM header in front, directly, or through a parser that reassembles cut frames. ADTS packets
 * made of whole frames skip the parser until it has been given a cut one. Flush restarts decoder
 * and parser after a seek, and Drain empties the parser before the decoder.
 */
#include "platform/ovavf/audio_decoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ovavf {
namespace {

// Containers cut these streams anywhere; the parser finds the frames.
bool NeedsParser(const AudioInputSetup& s)
{
    switch (s.codec) {
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_DTS:
    case AV_CODEC_ID_AAC_LATM: return true;
    // With extradata the packets are bare AAC frames, which have no header a parser could look
    // for.
    case AV_CODEC_ID_AAC: return s.extradata.empty();  // ADTS
    default: return false;
    }
}

// Length of the ADTS frame at p (its header's own count), 0 if none starts there.
size_t AdtsFrameLength(const uint8_t* p, size_t size)
{
    // The mask 0xF6 checks the rest of the sync word and the two layer bits, which must be 0, and
    // ignores the version and checksum bits: 0xF1 and 0xF9 both pass.
    if (size < 7 || p[0] != 0xFF || (p[1] & 0xF6) != 0xF0)
        return 0;
    // The length is 13 bits over three bytes and includes the header. Bytes 0x80, 0x2E, 0x7F give
    // 0 | 368 | 3 = 371. A value below 7 is rejected, which also guarantees that loops stepping by
    // it move forward.
    const size_t length = size_t(p[3] & 3) << 11 | size_t(p[4]) << 3 | p[5] >> 5;
    return length >= 7 ? length : 0;
}

}  // namespace

AudioDecoder::AudioDecoder() : CodecSession(true) {}

AudioDecoder::~AudioDecoder()
{
    Close();
}

bool AudioDecoder::Open(const AudioInputSetup& setup)
{
    Close();
    // A copy of its own, because in-band headers are later stored in its extradata and ResetParser
    // reads the codec from it.
    m_setup = setup;
    m_dropped = 0;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    // The decoder is looked up here as well as in OpenCodec so that a missing one is reported now
    // and not after three header packets.
    if (!m_packet || !m_frame || !avcodec_find_decoder(setup.codec)) {
        Close();
        return false;
    }
    if (setup.framing == AudioFraming::XiphHeadersInBand && setup.extradata.empty()) {
        m_waitingHeaders = true;
        return true;
    }
    return OpenCodec();
}

// Runs from Open, or from Decode once the Vorbis headers are complete. The stream parameters have
// to be set between allocating and opening the context, since the decoder reads them while it
// opens.
bool AudioDecoder::OpenCodec()
{
    const AVCodec* codec = avcodec_find_decoder(m_setup.codec);
    if (!AllocContext(codec, m_setup.codecTag, m_setup.bitsPerSample, m_setup.extradata))
        return false;
    m_ctx->sample_rate = m_setup.sampleRate;
    // Streams the parser cuts carry their layout in every frame header. Given
    // one before the first header, the AAC decoder already sets up its channels
    // when it opens, which made each start milliseconds longer.
    if (m_setup.channels > 0 && !NeedsParser(m_setup))
        av_channel_layout_default(&m_ctx->ch_layout, m_setup.channels);
    m_ctx->block_align = m_setup.blockAlign;
    m_ctx->bit_rate = m_setup.bitRate;
    if (!OpenContext(codec))
        return false;
    if (NeedsParser(m_setup))
        ResetParser();
    return true;
}

void AudioDecoder::ResetParser()
{
    if (m_parser)
        av_parser_close(m_parser);
    // libavcodec has no call to empty a parser, so it is replaced. If this yields null, Decode
    // sends packets straight to the decoder.
    m_parser = av_parser_init(m_setup.codec);
    m_parserHolds = false;
}

bool AudioDecoder::SendWholeFrames(const uint8_t* data, size_t size, int64_t pts, const FrameSink& sink, bool* clean)
{
    if (m_parserHolds || m_setup.codec != AV_CODEC_ID_AAC)
        return false;
    // The first pass only measures: frames must fill the packet exactly. Nothing has been sent
    // when it returns false, so the caller can give the same bytes to the parser without decoding
    // a frame twice.
    size_t at = 0;
    while (at < size) {
        const size_t length = AdtsFrameLength(data + at, size - at);
        if (length == 0 || length > size - at)
            return false;
        at += length;
    }
    for (at = 0; at < size;) {
        // The time belongs to the first frame; later ones go without. Send stands before the && so
        // that a damaged frame does not keep the following ones from being sent.
        const size_t length = AdtsFrameLength(data + at, size - at);
        *clean = Send(data + at, length, at == 0 ? pts : AV_NOPTS_VALUE, 0, sink) && *clean;
        at += length;
    }
    return true;
}

void AudioDecoder::Close()
{
    if (m_parser) {
        av_parser_close(m_parser);
        m_parser = nullptr;
    }
    CloseSession();
    m_waitingHeaders = false;
    m_headers.clear();
}

bool AudioDecoder::Decode(const uint8_t* data, size_t size, int64_t time, const FrameSink& sink)
{
    if (m_waitingHeaders) {
        // Vorbis identification, comment and setup headers, then the decoder opens.
        if (size == 0 || !(data[0] & 1))
            return false;
        // Vorbis header packets start with an odd type byte and audio packets with an even one, so
        // audio arriving before the headers is turned away above.
        m_headers.emplace_back(data, data + size);
        if (m_headers.size() < 3)
            return true;
        // The same lacing as XiphLace in the codec map; the two must stay in step.
        std::vector<uint8_t> x{2};
        for (int i = 0; i < 2; ++i) {
            size_t n = m_headers[i].size();
            for (; n >= 255; n -= 255)
                x.push_back(255);
            x.push_back(uint8_t(n));
        }
        for (const auto& h : m_headers)
            x.insert(x.end(), h.begin(), h.end());
        m_setup.extradata = x;
        m_waitingHeaders = false;
        m_headers.clear();
        return OpenCodec();
    }
    if (!m_ctx || size == 0)
        return false;
    const int64_t pts = time == INT64_MIN ? AV_NOPTS_VALUE : time;
    if (m_setup.framing == AudioFraming::DvdLpcm) {
        // The buffer is a member so that its memory is reused from packet to packet.
        m_scratch.assign({0, m_setup.lpcmHeader, 0x80});
        m_scratch.insert(m_scratch.end(), data, data + size);
        return Send(m_scratch.data(), m_scratch.size(), pts, 0, sink);
    }
    if (!m_parser)
        return Send(data, size, pts, 0, sink);
    bool clean = true;
    if (SendWholeFrames(data, size, pts, sink, &clean))
        return clean;
    // Stays set until ResetParser, even if the next packets are whole: the parser may still hold
    // the tail of a frame, and going round it would deliver frames out of order.
    m_parserHolds = true;
    int64_t nextPts = pts;
    while (size > 0) {
        uint8_t* out = nullptr;
        int outSize = 0;
        const int used = av_parser_parse2(m_parser, m_ctx, &out, &outSize, data, int(size), nextPts, AV_NOPTS_VALUE, 0);
        if (used < 0)
            return false;
        // The packet's time is offered once; the parser assigns it to a frame and reports it in
        // m_parser->pts.
        nextPts = AV_NOPTS_VALUE;
        data += used;
        size -= size_t(used);
        if (outSize > 0)
            clean = Send(out, size_t(outSize), m_parser->pts, 0, sink) && clean;
        // No bytes taken and no frame returned means no progress, and the loop would never end.
        if (used == 0 && outSize == 0)
            break;
    }
    return clean;
}

void AudioDecoder::Drain(const FrameSink& sink)
{
    if (!m_ctx)
        return;
    if (m_parser) {
        uint8_t* out = nullptr;
        int outSize = 0;
        // Empty input makes the parser release the frame it was holding while it waited for the
        // next start.
        av_parser_parse2(m_parser, m_ctx, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (outSize > 0)
            Send(out, size_t(outSize), m_parser->pts, 0, sink);
    }
    DrainContext(sink);
}

// While Vorbis headers are still being collected this leaves them in place, so a seek does not
// lose them.
void AudioDecoder::Flush()
{
    if (m_ctx)
        avcodec_flush_buffers(m_ctx);
    if (m_parser)
        ResetParser();  // a parser keeps the bytes of a frame cut by the seek; start afresh
}

}  // namespace ovavf
