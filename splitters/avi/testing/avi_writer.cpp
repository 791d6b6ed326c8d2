/*
 * Builds small AVI files in memory from a Layout, with known chunk contents and a choice of index
 * kinds. Write goes through the layout once from front to back; sizes and index positions not
 * known yet are left as zero and patched in the buffer afterwards. It also reports where each
 * chunk landed, which lets tests cut or damage the file at an exact place. The format and payload
 * helpers supply stream headers and chunk data, and TwoStreamClip combines them into the usual
 * test clip.
 */
#include "splitters/avi/testing/avi_writer.h"

#include <cstring>

namespace avitest {
namespace {
class Buf {
public:
    std::vector<BYTE> b;
    size_t Pos() const { return b.size(); }
    void U8(BYTE v) { b.push_back(v); }
    void U16(WORD v) { Raw(&v, 2); }
    void U32(DWORD v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    // Integers are copied as they lie in memory, which on the little-endian Windows platforms is
    // the byte order that RIFF asks for.
    void Raw(const void* p, size_t n)
    {
        b.insert(b.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    }
    // Overwrites bytes that have already been written; the buffer does not grow, so at + 4 must
    // not pass its end.
    void Put32(size_t at, DWORD v) { memcpy(&b[at], &v, 4); }
    void Put64(size_t at, uint64_t v) { memcpy(&b[at], &v, 8); }
    // Opens "RIFF"/"LIST" with a type; returns the header position.
    size_t Open(const char (&code)[5], const char (&type)[5])
    {
        size_t at = Pos();
        U32(Fourcc(code));
        // The size stays zero until Close fills it in. A list that is never closed keeps the zero,
        // which is what the zero-size layouts want.
        U32(0);
        U32(Fourcc(type));
        return at;
    }
    // The size leaves out the 8 bytes of tag and size but counts the type: a list with no content
    // has size 4.
    void Close(size_t at) { Put32(at + 4, DWORD(Pos() - at - 8)); }
    size_t Chunk(DWORD code, const void* data, size_t n)
    {
        size_t at = Pos();
        U32(code);
        U32(DWORD(n));
        Raw(data, n);
        // RIFF chunks start at even positions. The pad byte is not part of the stored size: 101
        // bytes of data give a size field of 101 and take 110 bytes with the header.
        if (n & 1)
            U8(0);
        return at;
    }
};

DWORD ChunkCode(int stream, DWORD type)
{
    // Two decimal digits of the stream number, then the kind: stream 1 with audio becomes "01wb".
    // The digits hold for stream numbers up to 99.
    char s[5] = {char('0' + stream / 10), char('0' + stream % 10), 'd', 'c', 0};
    if (type == Fourcc("auds"))
        s[2] = 'w', s[3] = 'b';
    else if (type == Fourcc("txts"))
        s[2] = 't', s[3] = 'x';
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}
}  // namespace

DWORD Fourcc(const char (&s)[5])
{
    // The first character goes into the lowest byte, so that U32 writes the four characters in
    // reading order.
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}

Written Write(const Layout& l)
{
    Buf f;
    Written out;
    bool odml = l.index == IndexKind::OpenDml || l.index == IndexKind::OpenDmlWithIdx1;
    bool idx1 = l.index == IndexKind::Idx1Relative || l.index == IndexKind::Idx1Absolute ||
                l.index == IndexKind::OpenDmlWithIdx1;
    // A second RIFF needs an OpenDML index and a split point inside the chunk list; otherwise
    // avixFrom has no effect.
    size_t riffs = odml && l.avixFrom < l.chunks.size() ? 2 : 1;

    size_t riff = f.Open("RIFF", "AVI ");
    size_t hdrl = f.Open("LIST", "hdrl");
    f.U32(Fourcc("avih"));
    f.U32(56);
    // 0xFFFFFFFF asks for the real number of streams; another value goes into the header as it is,
    // even if it contradicts the stream lists.
    DWORD streams = l.mainStreams == 0xFFFFFFFF ? DWORD(l.streams.size()) : l.mainStreams;
    DWORD head[14] = {l.usPerFrame, 0, 0, 0x10, l.totalFrames, 0, streams, 0, 64, 48, 0, 0, 0, 0};
    f.Raw(head, 56);
    std::vector<size_t> indxAt;
    for (size_t i = 0; i < l.streams.size(); i++) {
        const StreamSpec& s = l.streams[i];
        size_t strl = f.Open("LIST", "strl");
        // The stream length is the number of its chunks, for audio as well.
        DWORD length = 0;
        for (const ChunkSpec& c : l.chunks)
            length += c.stream == int(i);
        f.U32(Fourcc("strh"));
        f.U32(56);
        f.U32(s.type);
        f.U32(s.handler);
        f.U32(0);
        f.U16(0);
        f.U16(0);
        DWORD rest[8] = {0, s.scale, s.rate, 0, length, s.suggestedBuffer, 0xFFFFFFFF, 0};
        f.Raw(rest, 32);
        f.U64(0);  // rcFrame
        f.Chunk(Fourcc("strf"), s.strf.data(), s.strf.size());
        if (!s.name.empty())
            f.Chunk(Fourcc("strn"), s.name.c_str(), s.name.size() + 1);
        if (odml) {
            // Remembers where this stream's master index lies. Its entries, one for each RIFF, are
            // still zero here and are filled in after the movi list they describe.
            indxAt.push_back(f.Pos());
            std::vector<BYTE> body(24 + 16 * riffs, 0);
            WORD longs = 4;
            memcpy(&body[0], &longs, 2);
            DWORD used = DWORD(riffs), id = ChunkCode(int(i), s.type);
            memcpy(&body[4], &used, 4);
            memcpy(&body[8], &id, 4);
            f.Chunk(Fourcc("indx"), body.data(), body.size());
        }
        f.Close(strl);
    }
    if (odml) {
        size_t list = f.Open("LIST", "odml");
        DWORD frames = l.totalFrames;
        f.Chunk(Fourcc("dmlh"), &frames, 4);
        f.Close(list);
    }
    f.Close(hdrl);
    auto writeInfo = [&](bool zeroSize) {
        if (l.info.empty())
            return;
        size_t list = f.Open("LIST", "INFO");
        for (const auto& [code, text] : l.info) {
            char c[5] = {};
            memcpy(c, code.c_str(), 4);
            f.Chunk(DWORD(BYTE(c[0])) | DWORD(BYTE(c[1])) << 8 | DWORD(BYTE(c[2])) << 16 | DWORD(BYTE(c[3])) << 24,
                    text.c_str(), text.size() + 1);
        }
        if (zeroSize)
            f.Put32(list + 4, 0);
        else
            f.Close(list);
    };
    if (!l.zeroSizeInfoAtEnd)
        writeInfo(false);

    out.chunkPos.resize(l.chunks.size());
    struct IdxEntry {
        DWORD ckid, flags, offset, length;
    };
    std::vector<IdxEntry> entries;
    size_t begin = 0;
    size_t riffPos = riff;
    for (size_t r = 0; r < riffs; r++) {
        // With two RIFFs the first takes the chunks before avixFrom and the second the rest; begin
        // moves on at the end of each round.
        size_t end = riffs == 2 && r == 0 ? l.avixFrom : l.chunks.size();
        if (r == 1)
            riffPos = f.Open("RIFF", "AVIX");
        size_t movi = f.Open("LIST", "movi");
        if (r == 0)
            out.moviPos = int64_t(movi);
        for (size_t k = begin; k < end; k++) {
            const ChunkSpec& c = l.chunks[k];
            DWORD code = ChunkCode(c.stream, l.streams[size_t(c.stream)].type);
            size_t at = f.Chunk(code, c.data.data(), c.data.size());
            out.chunkPos[k] = int64_t(at);
            if (r == 0) {
                // A relative offset counts from the list's "movi" type word, 8 bytes after the
                // list header starts, so the first chunk gets offset 4. An absolute one is the
                // chunk header's position in the file.
                DWORD offset = DWORD(l.index == IndexKind::Idx1Absolute ? at : at - (movi + 8));
                entries.push_back({code, c.key ? 0x10u : 0u, offset, DWORD(c.data.size())});
            }
        }
        if (odml) {
            for (size_t i = 0; i < l.streams.size(); i++) {
                std::vector<const ChunkSpec*> mine;
                std::vector<size_t> idx;
                for (size_t k = begin; k < end; k++)
                    if (l.chunks[k].stream == int(i))
                        idx.push_back(k);
                uint64_t base = uint64_t(movi);
                size_t at = f.Pos();
                char code[5] = {'i', 'x', char('0' + i / 10), char('0' + i % 10), 0};
                f.U32(DWORD(BYTE(code[0])) | DWORD(BYTE(code[1])) << 8 | DWORD(BYTE(code[2])) << 16 |
                      DWORD(BYTE(code[3])) << 24);
                f.U32(DWORD(24 + 8 * idx.size()));
                f.U16(2);
                f.U8(0);
                f.U8(1);
                f.U32(DWORD(idx.size()));
                f.U32(ChunkCode(int(i), l.streams[i].type));
                f.U64(base);
                f.U32(0);
                for (size_t k : idx) {
                    // Here an offset leads to the chunk's data and not to its header, counted from
                    // the start of the movi list: 12 bytes of list header plus 8 of chunk header
                    // make 20 for the first chunk.
                    f.U32(DWORD(uint64_t(out.chunkPos[k]) + 8 - base));
                    // The top bit of the size marks a chunk that is not a key frame, the reverse
                    // of the idx1 flag above.
                    f.U32(DWORD(l.chunks[k].data.size()) | (l.chunks[k].key ? 0 : 0x80000000u));
                }
                // Skips the 8-byte chunk header and the 24 bytes before the entries, then 16 bytes
                // for each earlier RIFF. The entry takes the position, byte size and chunk count
                // of the index just written.
                size_t entry = indxAt[i] + 8 + 24 + 16 * r;
                f.Put64(entry, uint64_t(at));
                f.Put32(entry + 8, DWORD(f.Pos() - at));
                f.Put32(entry + 12, DWORD(idx.size()));
            }
        }
        if (l.zeroSizeMovi)
            f.Put32(movi + 4, 0);
        else
            f.Close(movi);
        if (r == 0 && idx1)
            f.Chunk(Fourcc("idx1"), entries.data(), entries.size() * sizeof(IdxEntry));
        // The RIFF is closed before the INFO list is added, so the list lies beyond the RIFF's
        // stated end and has a size of zero itself.
        if (r == 0 && l.zeroSizeInfoAtEnd && riffs == 1) {
            f.Close(riff);
            writeInfo(true);
            out.bytes = std::move(f.b);
            return out;
        }
        f.Close(riffPos);
        begin = end;
    }
    out.bytes = std::move(f.b);
    return out;
}

std::vector<BYTE> VideoFormat(int width, int height, DWORD compression, WORD bits)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = bits;
    bih.biCompression = compression;
    bih.biSizeImage = DWORD(width * height * bits / 8);
    std::vector<BYTE> v(sizeof(bih));
    memcpy(v.data(), &bih, sizeof(bih));
    return v;
}

std::vector<BYTE> WaveFormat(WORD tag, WORD channels, DWORD rate, WORD blockAlign, DWORD bytesPerSec)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = tag;
    w.nChannels = channels;
    w.nSamplesPerSec = rate;
    w.nAvgBytesPerSec = bytesPerSec;
    w.nBlockAlign = blockAlign;
    w.wBitsPerSample = 16;
    std::vector<BYTE> v(sizeof(WAVEFORMATEX));
    memcpy(v.data(), &w, sizeof(w));
    return v;
}

std::vector<BYTE> PcmFormat(WORD channels, DWORD rate, WORD bits, bool withCbSize)
{
    WORD align = WORD(channels * bits / 8);
    std::vector<BYTE> v = WaveFormat(1, channels, rate, align, rate * align);
    memcpy(&v[14], &bits, 2);
    // Cuts off the trailing cbSize field, which leaves the 16-byte form of a PCM format.
    if (!withCbSize)
        v.resize(16);
    return v;
}

std::vector<BYTE> VideoPayload(size_t size, bool key, BYTE fill)
{
    std::vector<BYTE> v(size, fill);
    const BYTE keyWord[] = {0x00, 0x00, 0x01, 0xB0}, deltaWord[] = {0x00, 0x00, 0x01, 0xB6};
    // A payload shorter than four bytes has no room for the start word and is pure fill, so its
    // key state cannot be read from the data.
    if (size >= 4)
        memcpy(v.data(), key ? keyWord : deltaWord, 4);
    return v;
}

std::vector<BYTE> H264Payload(size_t size, bool key)
{
    std::vector<BYTE> v = {0x00, 0x00, 0x00, 0x01, 0x09, 0xF0};  // access unit delimiter
    // The low five bits of the byte after the start code give the unit type: 0x65 is type 5, an
    // IDR slice, and 0x41 is type 1, an ordinary one. The result has at least 13 bytes, even for a
    // smaller size.
    const BYTE slice[] = {0x00, 0x00, 0x00, 0x01, BYTE(key ? 0x65 : 0x41), 0x88, 0x84};
    v.insert(v.end(), slice, slice + sizeof(slice));
    while (v.size() < size)
        v.push_back(0xAA);
    return v;
}

Layout TwoStreamClip(int frames, int gop, IndexKind index)
{
    Layout l;
    l.index = index;
    l.totalFrames = DWORD(frames);
    l.streams.push_back({Fourcc("vids"), Fourcc("XVID"), 1, 25, VideoFormat(64, 48, Fourcc("XVID"))});
    l.streams.push_back({Fourcc("auds"), 0, 1, 44100, PcmFormat(1, 44100, 16)});
    // Scale is the block size and rate the bytes per second, the usual pairing for PCM; 88200 / 2
    // is still 44100 samples per second.
    l.streams[1].scale = 2;
    l.streams[1].rate = 88200;
    for (int i = 0; i < frames; i++) {
        // Video takes the even chunk positions and audio the odd ones, which the tests count on.
        // The size of 100 + i and the fill byte make a video chunk recognisable in what is
        // delivered.
        l.chunks.push_back({0, VideoPayload(size_t(100 + i), i % gop == 0, BYTE(i)), i % gop == 0});
        l.chunks.push_back({1, std::vector<BYTE>(3528, BYTE(i)), true});
    }
    return l;
}

}  // namespace avitest
