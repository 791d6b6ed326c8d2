/*
 * Builds MP4 bytes in memory as a tree of boxes. The Put functions append big-endian values,
 * Box::Serialize flattens a tree, and the entry and metadata helpers supply subtrees for a caller
 * to hang into a plan. WriteMovie first has MediaData lay out the samples, which gives chunk
 * offsets relative to the data; it then asks MediaDataOffset where the data will start, and only
 * with that can Moov write file positions. No state is kept between calls.
 */
#include "platform/mp4/testing/mp4_writer.h"

#include <zlib.h>

#include <algorithm>

namespace mp4test {

void PutU8(Bytes& b, uint32_t v)
{
    // Keeps the low eight bits only, which lets the wider writers pass shifted values unmasked:
    // PutU16 of 0x1234 appends 0x12, then 0x34.
    b.push_back(uint8_t(v));
}
void PutU16(Bytes& b, uint32_t v)
{
    PutU8(b, v >> 8);
    PutU8(b, v);
}
void PutU32(Bytes& b, uint32_t v)
{
    PutU16(b, v >> 16);
    PutU16(b, v);
}
void PutU64(Bytes& b, uint64_t v)
{
    PutU32(b, uint32_t(v >> 32));
    PutU32(b, uint32_t(v));
}
void PutStr(Bytes& b, const std::string& s)
{
    b.insert(b.end(), s.begin(), s.end());
}

// Children are serialized first, recursively, because a box's size stands in front of its content
// and covers everything nested in it.
Bytes Box::Serialize() const
{
    Bytes body = payload;
    for (const Box& c : children) {
        Bytes cb = c.Serialize();
        body.insert(body.end(), cb.begin(), cb.end());
    }
    Bytes out;
    // The size counts its own four bytes and the four of the type, so a box with a 4-byte payload
    // says 12.
    PutU32(out, uint32_t(body.size() + 8));
    // Expects a type of four characters: a longer one is cut, a shorter one is not padded.
    PutStr(out, type.substr(0, 4));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The fixed part is 78 bytes long, and readers look for the child boxes right behind it, so no
// field may change its width.
Box VisualEntry(const std::string& type, uint16_t width, uint16_t height, std::vector<Box> children)
{
    Bytes p(6, 0);
    PutU16(p, 1);
    p.resize(p.size() + 16, 0);
    PutU16(p, width);
    PutU16(p, height);
    PutU32(p, 0x00480000);
    PutU32(p, 0x00480000);
    PutU32(p, 0);
    PutU16(p, 1);
    p.resize(p.size() + 32, 0);
    PutU16(p, 24);
    PutU16(p, 0xFFFF);
    return Box(type, p, std::move(children));
}

// The fixed part is 28 bytes; version 1 adds four 32-bit fields, making 44 before the child boxes.
// The last two parameters matter only for version 1.
Box SoundEntry(const std::string& type, uint16_t channels, uint16_t bits, uint32_t rate, std::vector<Box> children,
               int version, uint32_t samplesPerPacket, uint32_t bytesPerFrame)
{
    Bytes p(6, 0);
    PutU16(p, 1);
    PutU16(p, version);
    PutU16(p, 0);
    PutU32(p, 0);
    PutU16(p, channels);
    PutU16(p, bits);
    PutU16(p, version == 1 ? 0xFFFE : 0);
    PutU16(p, 0);
    // 16.16 fixed point: 44100 becomes 0xAC440000. The rate has to stay below 65536 to fit the
    // upper half.
    PutU32(p, rate << 16);
    if (version == 1) {
        PutU32(p, samplesPerPacket);
        // Bytes per channel, with a guard against dividing by zero channels: a 34-byte frame of
        // two channels gives 17.
        PutU32(p, bytesPerFrame / (channels ? channels : 1));
        PutU32(p, bytesPerFrame);
        PutU32(p, bits / 8);
    }
    return Box(type, p, std::move(children));
}

namespace {
// Writes the tag, the length and the body. The length always takes four bytes of seven bits each,
// with the high bit set on all but the last to say that more follow: 200 becomes 80 80 81 48 in
// hex. Bodies must be shorter than 2^28 bytes.
void PutDescriptor(Bytes& b, uint8_t tag, const Bytes& body)
{
    PutU8(b, tag);
    PutU8(b, 0x80 | ((body.size() >> 21) & 0x7F));
    PutU8(b, 0x80 | ((body.size() >> 14) & 0x7F));
    PutU8(b, 0x80 | ((body.size() >> 7) & 0x7F));
    PutU8(b, body.size() & 0x7F);
    b.insert(b.end(), body.begin(), body.end());
}

// Starts a payload with the version in the top byte and the flags in the lower 24 bits, so
// 0x01000000 means version 1 without flags.
Bytes FullBox(uint32_t versionFlags)
{
    Bytes b;
    PutU32(b, versionFlags);
    return b;
}
}  // namespace

// Assembled from the inside out, as each descriptor needs its body's length up front: 0x05 goes
// into 0x04, which goes into 0x03 together with 0x06.
Box Esds(uint8_t objectType, uint8_t streamType, const Bytes& decoderInfo, uint32_t avgBitrate)
{
    Bytes dsi, config, es;
    config.push_back(objectType);
    // The stream type fills the upper six bits and the lowest bit is set: type 5 gives 0x15.
    PutU8(config, (streamType << 2) | 1);
    PutU8(config, 0), PutU16(config, 0);
    PutU32(config, avgBitrate);
    PutU32(config, avgBitrate);
    // Empty decoder info leaves the descriptor out altogether instead of writing one of zero
    // length.
    if (!decoderInfo.empty())
        PutDescriptor(config, 0x05, decoderInfo);
    PutU16(es, 1);
    PutU8(es, 0);
    PutDescriptor(es, 0x04, config);
    PutDescriptor(es, 0x06, Bytes{2});
    Bytes p = FullBox(0);
    PutDescriptor(p, 0x03, es);
    return Box("esds", p);
}

Box Tx3gEntry(uint32_t displayFlags, int8_t hJust, int8_t vJust, const uint8_t bg[4], const uint16_t box[4],
              const Tx3gStyle& s, const std::vector<std::pair<uint16_t, std::string>>& fonts)
{
    Bytes p(6, 0);
    PutU16(p, 1);
    PutU32(p, displayFlags);
    // The cast keeps the two's complement byte, so -1 is stored as 0xFF.
    PutU8(p, uint8_t(hJust));
    PutU8(p, uint8_t(vJust));
    for (int i = 0; i < 4; i++)
        PutU8(p, bg[i]);
    for (int i = 0; i < 4; i++)
        PutU16(p, box[i]);
    PutU16(p, s.start), PutU16(p, s.end), PutU16(p, s.fontId);
    PutU8(p, s.face), PutU8(p, s.size);
    PutU8(p, s.r), PutU8(p, s.g), PutU8(p, s.b), PutU8(p, s.a);
    std::vector<Box> children;
    // No fonts means no "ftab" box, not an empty one.
    if (!fonts.empty()) {
        Bytes f;
        PutU16(f, uint32_t(fonts.size()));
        for (const auto& [id, name] : fonts) {
            PutU16(f, id);
            // The length has one byte, so a name may take up to 255 bytes; the same holds for
            // titles in Chpl.
            PutU8(f, uint32_t(name.size()));
            PutStr(f, name);
        }
        children.emplace_back("ftab", f);
    }
    return Box("tx3g", p, std::move(children));
}

Box Chpl(const std::vector<std::pair<uint64_t, std::string>>& chapters)
{
    Bytes p = FullBox(0x01000000);
    PutU32(p, 0);
    // The count is a single byte as well, which limits a list to 255 chapters.
    PutU8(p, uint32_t(chapters.size()));
    for (const auto& [start, title] : chapters) {
        PutU64(p, start);
        PutU8(p, uint32_t(title.size()));
        PutStr(p, title);
    }
    return Box("chpl", p);
}

// Takes the type as a number so that codes with bytes outside ASCII can be given; its four
// big-endian bytes become the box's type string. The value sits in a nested "data" box behind two
// 32-bit fields.
Box IlstItem(uint32_t type, const Bytes& value, uint32_t dataType)
{
    Bytes d;
    PutU32(d, dataType);
    PutU32(d, 0);
    d.insert(d.end(), value.begin(), value.end());
    Bytes t;
    PutU32(t, type);
    Box item(std::string(t.begin(), t.end()));
    item.children.emplace_back("data", d);
    return item;
}

Box Meta(std::vector<Box> items)
{
    Bytes h = FullBox(0);
    PutU32(h, 0);
    PutStr(h, "mdir");
    h.resize(h.size() + 13, 0);
    return Box("meta", FullBox(0), {Box("hdlr", h), Box("ilst", {}, std::move(items))});
}

namespace {
// Packs three lowercase letters into five bits each, 'a' being 1: "und" is 21, 14, 4 and gives
// 0x55C4. A string of any other length gives 0.
Bytes Language(const std::string& l)
{
    Bytes b;
    uint32_t v = 0;
    if (l.size() == 3)
        v = ((l[0] - 0x60) << 10) | ((l[1] - 0x60) << 5) | (l[2] - 0x60);
    PutU16(b, v);
    return b;
}

// In units of the track's own timescale; callers convert to the movie's.
uint64_t TrackDuration(const TrackSpec& t)
{
    uint64_t d = 0;
    for (const SampleSpec& s : t.samples)
        d += s.duration;
    return d;
}

Box Trak(const TrackSpec& t, uint32_t movieScale, const std::vector<uint64_t>& chunkOffsets, bool co64)
{
    // Multiplied before dividing so that fractions are lost only once: 3000 units at 1500 per
    // second in a movie of 1000 give 2000. A timescale of zero divides by 1.
    uint64_t dur = TrackDuration(t) * movieScale / (t.timescale ? t.timescale : 1);
    // Version 0, so the times and the duration below take 32 bits each.
    Bytes tkhd = FullBox(7);
    PutU32(tkhd, 0), PutU32(tkhd, 0), PutU32(tkhd, t.id), PutU32(tkhd, 0), PutU32(tkhd, uint32_t(dur));
    tkhd.resize(tkhd.size() + 16, 0);
    const uint32_t matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, t.matrixTx, t.matrixTy, 0x40000000};
    for (uint32_t m : matrix)
        PutU32(tkhd, m);
    PutU32(tkhd, 0), PutU32(tkhd, 0);

    Bytes mdhd = FullBox(0);
    PutU32(mdhd, 0), PutU32(mdhd, 0), PutU32(mdhd, t.timescale), PutU32(mdhd, uint32_t(TrackDuration(t)));
    Bytes lang = Language(t.language);
    mdhd.insert(mdhd.end(), lang.begin(), lang.end());
    PutU16(mdhd, 0);

    Bytes hdlr = FullBox(0);
    PutU32(hdlr, 0);
    PutStr(hdlr, t.handler.substr(0, 4));
    hdlr.resize(hdlr.size() + 12, 0);
    PutStr(hdlr, t.name);
    PutU8(hdlr, 0);

    Bytes stsd = FullBox(0);
    PutU32(stsd, 1);

    Bytes stts = FullBox(0), ctts = FullBox(0), stss = FullBox(0), stsz = FullBox(0), stsc = FullBox(0);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    std::vector<std::pair<uint32_t, int32_t>> offs;
    std::vector<uint32_t> syncs;
    bool anyCts = false, allSync = true;
    for (size_t i = 0; i < t.samples.size(); i++) {
        const SampleSpec& s = t.samples[i];
        // Equal neighbours share one entry of count and value: durations 10, 10, 20 become (2,
        // 10), (1, 20). The composition offsets below are grouped the same way.
        if (!runs.empty() && runs.back().second == s.duration)
            runs.back().first++;
        else
            runs.push_back({1, s.duration});
        if (!offs.empty() && offs.back().second == s.ctsOffset)
            offs.back().first++;
        else
            offs.push_back({1, s.ctsOffset});
        anyCts = anyCts || s.ctsOffset;
        allSync = allSync && s.sync;
        // Sample numbers in this table start at 1.
        if (s.sync)
            syncs.push_back(uint32_t(i + 1));
    }
    PutU32(stts, uint32_t(runs.size()));
    for (auto [n, d] : runs)
        PutU32(stts, n), PutU32(stts, d);
    PutU32(ctts, uint32_t(offs.size()));
    for (auto [n, o] : offs)
        PutU32(ctts, n), PutU32(ctts, uint32_t(o));
    PutU32(stss, uint32_t(syncs.size()));
    for (uint32_t s : syncs)
        PutU32(stss, s);
    // One size for all samples is followed by the count alone. A declared size replaces the first
    // sample's real one, so the table can differ from the data written.
    if (t.constantSize) {
        PutU32(stsz, t.declaredSampleSize ? t.declaredSampleSize
                     : t.samples.empty()  ? 0
                                          : uint32_t(t.samples[0].data.size()));
        PutU32(stsz, uint32_t(t.samples.size()));
    } else {
        // A zero here tells the reader that a size for each sample follows the count.
        PutU32(stsz, 0);
        PutU32(stsz, uint32_t(t.samples.size()));
        for (const SampleSpec& s : t.samples)
            PutU32(stsz, uint32_t(s.data.size()));
    }
    PutU32(stsc, 1);
    // One entry, starting at chunk 1, covers the whole track because MediaData cuts chunks at a
    // fixed interval. Five samples at two per chunk make chunks of 2, 2 and 1.
    PutU32(stsc, 1), PutU32(stsc, t.samplesPerChunk), PutU32(stsc, 1);
    Bytes co = FullBox(0);
    PutU32(co, uint32_t(chunkOffsets.size()));
    for (uint64_t o : chunkOffsets) {
        if (co64)
            PutU64(co, o);
        else
            PutU32(co, uint32_t(o));
    }

    std::vector<Box> stbl = {Box("stsd", stsd, {t.entry}), Box("stts", stts)};
    if (anyCts)
        stbl.emplace_back("ctts", ctts);
    // A track without this table counts as all sync samples, so turning writeSyncTable off hides
    // the non-sync ones from a reader.
    if (!allSync && t.writeSyncTable)
        stbl.emplace_back("stss", stss);
    stbl.emplace_back("stsc", stsc);
    stbl.emplace_back("stsz", stsz);
    stbl.emplace_back(co64 ? "co64" : "stco", co);
    Box minf("minf", {}, {Box("stbl", {}, std::move(stbl))});
    return Box("trak", {},
               {Box("tkhd", tkhd), Box("mdia", {}, {Box("mdhd", mdhd), Box("hdlr", hdlr), std::move(minf)})});
}

// Sample data track after track, chunk by chunk, and each chunk's offset inside it.
Bytes MediaData(const MovieSpec& plan, std::vector<std::vector<uint64_t>>& offsets)
{
    Bytes data;
    // Gives a track without samples an empty list too, since Moov looks up a list for every track.
    offsets.assign(plan.tracks.size(), {});
    for (size_t ti = 0; ti < plan.tracks.size(); ti++) {
        const TrackSpec& t = plan.tracks[ti];
        for (size_t i = 0; i < t.samples.size(); i++) {
            // A chunk opens at every samplesPerChunk-th sample, and its offset is the amount of
            // data gathered so far. Zero per chunk counts as one, which avoids a modulo by zero.
            if (i % (t.samplesPerChunk ? t.samplesPerChunk : 1) == 0)
                offsets[ti].push_back(data.size());
            data.insert(data.end(), t.samples[i].data.begin(), t.samples[i].data.end());
        }
    }
    return data;
}

Bytes Moov(const MovieSpec& plan, uint64_t dataStart, const std::vector<std::vector<uint64_t>>& rel)
{
    uint64_t longest = 0;
    // The movie lasts as long as its longest track, compared in movie units.
    for (const TrackSpec& t : plan.tracks)
        longest = std::max(longest, TrackDuration(t) * plan.timescale / (t.timescale ? t.timescale : 1));
    Bytes mvhd = FullBox(0);
    PutU32(mvhd, 0), PutU32(mvhd, 0), PutU32(mvhd, plan.timescale), PutU32(mvhd, uint32_t(longest));
    PutU32(mvhd, 0x10000), PutU16(mvhd, 0x100);
    mvhd.resize(mvhd.size() + 10, 0);
    const uint32_t matrix[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (uint32_t m : matrix)
        PutU32(mvhd, m);
    mvhd.resize(mvhd.size() + 24, 0);
    PutU32(mvhd, uint32_t(plan.tracks.size() + 1));
    Box moov("moov", {}, {Box("mvhd", mvhd)});
    for (size_t i = 0; i < plan.tracks.size(); i++) {
        std::vector<uint64_t> abs;
        // From here on offsets are file positions: a chunk 50 bytes into data that starts at 36 is
        // written as 86, plus any bias.
        for (uint64_t o : rel[i])
            abs.push_back(o + dataStart + plan.offsetBias);
        moov.children.push_back(Trak(plan.tracks[i], plan.timescale, abs, plan.co64));
    }
    if (!plan.udta.empty())
        moov.children.emplace_back("udta", Bytes{}, plan.udta);
    Bytes plain = moov.Serialize();
    if (!plan.compressMoov)
        return plain;
    // compressBound gives the worst case, so the buffer is large enough; compress2 then sets size
    // to the length really used, and the buffer is cut to it.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 9);
    packed.resize(size);
    Bytes dcom, cmvd;
    PutStr(dcom, "zlib");
    // The unpacked length goes ahead of the zlib data so a reader can size its buffer. What
    // unpacks is a complete "moov" box, header included.
    PutU32(cmvd, uint32_t(plain.size()));
    cmvd.insert(cmvd.end(), packed.begin(), packed.end());
    return Box("moov", {}, {Box("cmov", {}, {Box("dcom", dcom), Box("cmvd", cmvd)})}).Serialize();
}

Bytes Ftyp()
{
    Bytes f;
    PutStr(f, "isom");
    PutU32(f, 0x200);
    PutStr(f, "isomiso2mp41");
    return Box("ftyp", f).Serialize();
}
}  // namespace

uint64_t MediaDataOffset(const MovieSpec& plan)
{
    std::vector<std::vector<uint64_t>> rel;
    Bytes data = MediaData(plan, rel);
    uint64_t at = plan.junkBefore + (plan.ftyp ? Ftyp().size() : 0);
    if (plan.moovFirst) {
        // The movie header's size does not depend on where the data starts (same-width offsets).
        at += Moov(plan, 0, rel).size();
    }
    // The last 8 bytes are the "mdat" header. With ftyp (28 bytes), no junk and the movie header
    // at the end, the data starts at 36.
    return at + 8;
}

Bytes WriteMovie(const MovieSpec& plan)
{
    std::vector<std::vector<uint64_t>> rel;
    Bytes data = MediaData(plan, rel);
    Bytes out(plan.junkBefore, 0x5A);
    if (plan.ftyp) {
        Bytes f = Ftyp();
        out.insert(out.end(), f.begin(), f.end());
    }
    // Offsets count from the file type box: junk put in front of a file does not move them.
    uint64_t dataStart = MediaDataOffset(plan) - plan.junkBefore;
    Bytes moov = Moov(plan, dataStart, rel);
    if (plan.moovFirst)
        out.insert(out.end(), moov.begin(), moov.end());
    PutU32(out, uint32_t(data.size() + 8));
    PutStr(out, "mdat");
    out.insert(out.end(), data.begin(), data.end());
    // Placed here, the movie header has no influence on where the sample data starts.
    if (!plan.moovFirst)
        out.insert(out.end(), moov.begin(), moov.end());
    return out;
}

}  // namespace mp4test
