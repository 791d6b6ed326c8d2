/*
 * Builds Matroska data from the inside out as byte vectors: a child is encoded first, then El puts
 * its ID and size in front, so sizes are known when written. Write assembles a whole file in two
 * passes, first encoding the parts and adding up their lengths to get offsets, then joining them
 * in the same order. Offsets inside the file count from the start of the Segment's data, while
 * those returned in Written are absolute. The functions share no state, so equal specs give equal
 * bytes.
 */
#include "splitters/matroska/testing/ebml_writer.h"

#include <cstring>

namespace mkvtest {

namespace {
void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}
}  // namespace

// Writes the ID big-endian without leading zero bytes; the length marker is already part of the ID
// value. 0x4286 gives 42 86 and 0xA3 gives the single byte A3.
Bytes IdBytes(uint32_t id)
{
    Bytes b;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) || !b.empty() || shift == 0)
            b.push_back(BYTE(id >> shift));
    return b;
}

// Encodes an EBML size: the value big-endian, with a marker bit in the first byte telling the
// width. An explicit width must be 1 to 8, and the value must fit in 7 * width bits or it collides
// with the marker.
Bytes SizeBytes(uint64_t size, int width)
{
    if (width == 0) {
        width = 1;
        // The largest value of each width is skipped because all ones means unknown size. So 126
        // becomes FE, but 127 takes two bytes, 40 7F.
        while (width < 8 && size >= (uint64_t(1) << (7 * width)) - 1)
            width++;
    }
    Bytes b(static_cast<size_t>(width));
    for (int i = width - 1; i >= 0; i--) {
        b[size_t(i)] = BYTE(size);
        size >>= 8;
    }
    b[0] |= BYTE(0x80 >> (width - 1));
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes El(uint32_t id, const Bytes& data)
{
    return Cat({IdBytes(id), SizeBytes(data.size()), data});
}

Bytes ElUnknown(uint32_t id, const Bytes& data)
{
    return Cat({IdBytes(id), Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, data});
}

// Uses as few bytes as the value needs: 1000000 becomes 0F 42 40. The loop body runs before the
// test, so zero still gets one byte instead of an empty element.
Bytes UInt(uint32_t id, uint64_t v)
{
    Bytes b;
    do {
        b.insert(b.begin(), BYTE(v));
        v >>= 8;
    } while (v);
    return El(id, b);
}

// Keeps all eight bytes in two's complement, so the sign survives without choosing a width: -1 is
// eight FF bytes.
Bytes Int(uint32_t id, int64_t v)
{
    Bytes b(8);
    for (int i = 7; i >= 0; i--) {
        b[size_t(i)] = BYTE(v);
        v >>= 8;
    }
    return El(id, b);
}

Bytes Float(uint32_t id, double v)
{
    uint64_t bits;
    // Copies the bit pattern of the double, which the loop below then stores high byte first, as
    // EBML wants.
    memcpy(&bits, &v, 8);
    Bytes b(8);
    for (int i = 7; i >= 0; i--) {
        b[size_t(i)] = BYTE(bits);
        bits >>= 8;
    }
    return El(id, b);
}

Bytes Str(uint32_t id, const std::string& s)
{
    return El(id, Bytes(s.begin(), s.end()));
}

Bytes BlockData(const BlockSpec& b)
{
    // The track number takes the same variable-length form as a size, but the time after it is a
    // plain signed 16-bit big-endian value.
    Bytes out = SizeBytes(b.track);
    out.push_back(BYTE(uint16_t(b.time) >> 8));
    out.push_back(BYTE(b.time));
    BYTE flags = BYTE(int(b.lacing) << 1);
    // The key flag exists only in a SimpleBlock; for a BlockGroup, BlockElement expresses it
    // through a reference element.
    if (b.simple && b.key)
        flags |= 0x80;
    out.push_back(flags);
    const size_t n = b.frames.size();
    // The lace header stores the frame count less one, so a laced block needs 1 to 256 frames. The
    // last frame's size is left out, as a reader gets it from what remains. Fixed lacing writes no
    // sizes at all, so its frames must be equally long.
    if (b.lacing != Lacing::None) {
        out.push_back(BYTE(n - 1));
        if (b.lacing == Lacing::Xiph) {
            for (size_t i = 0; i + 1 < n; i++) {
                size_t s = b.frames[i].size();
                // A size is a run of 255s ended by a smaller byte: 600 gives FF FF 5A, and exactly
                // 255 gives FF 00, where the zero is needed to end the run.
                while (s >= 255) {
                    out.push_back(255);
                    s -= 255;
                }
                out.push_back(BYTE(s));
            }
        } else if (b.lacing == Lacing::Ebml && n > 1) {
            Bytes first = SizeBytes(b.frames[0].size());
            out.insert(out.end(), first.begin(), first.end());
            for (size_t i = 1; i + 1 < n; i++) {
                // Later sizes are stored as differences from the frame before, which must lie
                // within -8191 to 8191. Going from 100 to 97 bytes gives -3 + 8191 = 8188, written
                // as 5F FC.
                int64_t diff = int64_t(b.frames[i].size()) - int64_t(b.frames[i - 1].size());
                // Signed form: two-byte width, biased by 2^13 - 1.
                Bytes d = SizeBytes(uint64_t(diff + 8191), 2);
                out.insert(out.end(), d.begin(), d.end());
            }
        }
    }
    for (const Bytes& f : b.frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

Bytes BlockElement(const BlockSpec& b)
{
    if (b.simple)
        return El(0xA3, BlockData(b));
    Bytes group = El(0xA1, BlockData(b));
    if (b.duration >= 0)
        group = Cat({group, UInt(0x9B, uint64_t(b.duration))});
    // A block in a group counts as a key frame unless it refers to another block, so any reference
    // marks it as dependent.
    if (!b.key)
        group = Cat({group, Int(0xFB, -1)});
    return El(0xA0, group);
}

namespace {
Bytes TrackEntry(const TrackSpec& t)
{
    // The track number doubles as its UID, so tracks with distinct numbers also get distinct UIDs.
    Bytes e = Cat({UInt(0xD7, t.number), UInt(0x73C5, t.number), UInt(0x83, t.type), Str(0x86, t.codecId)});
    if (!t.codecPrivate.empty())
        e = Cat({e, El(0x63A2, t.codecPrivate)});
    if (!t.name.empty())
        e = Cat({e, Str(0x536E, t.name)});
    if (!t.language.empty())
        e = Cat({e, Str(0x22B59C, t.language)});
    if (t.defaultDuration)
        e = Cat({e, UInt(0x23E383, t.defaultDuration)});
    return El(0xAE, Cat({e, t.extra}));
}

// The position always takes eight bytes, so an entry for a four-byte ID is 21 bytes whatever the
// offset. Write relies on this to size the SeekHead before it knows any position.
Bytes SeekEntry(uint32_t id, uint64_t pos)
{
    Bytes position(8);
    for (int i = 7; i >= 0; i--, pos >>= 8)
        position[size_t(i)] = BYTE(pos);
    return El(0x4DBB, Cat({El(0x53AB, IdBytes(id)), El(0x53AC, position)}));
}
}  // namespace

Written Write(const FileSpec& f)
{
    Written w;
    Bytes ebml = El(0x1A45DFA3, Cat({UInt(0x4286, 1), UInt(0x42F7, 1), UInt(0x42F2, 4), UInt(0x42F3, 8),
                                     Str(0x4282, f.docType), UInt(0x4287, 4), UInt(0x4285, f.docTypeReadVersion)}));
    Bytes info = UInt(0x2AD7B1, f.timecodeScale);
    if (f.duration > 0)
        info = Cat({info, Float(0x4489, f.duration)});
    if (!f.title.empty())
        info = Cat({info, Str(0x7BA9, f.title)});
    // The 16-byte UID is constant, which keeps the output repeatable.
    info = El(0x1549A966, Cat({El(0x73A4, Bytes(16, 0x5A)), info}));
    Bytes tracks;
    for (const TrackSpec& t : f.tracks)
        tracks = Cat({tracks, TrackEntry(t)});
    tracks = El(0x1654AE6B, tracks);

    std::vector<Bytes> clusters;
    for (const ClusterSpec& c : f.clusters) {
        Bytes body = UInt(0xE7, c.timecode);
        // Raw bytes replace only the blocks; the cluster's timecode is still written in front of
        // them.
        if (!c.raw.empty()) {
            Append(body, c.raw);
        } else {
            for (const BlockSpec& b : c.blocks)
                Append(body, BlockElement(b));
        }
        clusters.push_back(c.unknownSize ? ElUnknown(0x1F43B675, body) : El(0x1F43B675, body));
    }

    // Layout inside the Segment: SeekHead (fixed size), Info, [Tracks], clusters, [Tracks], Cues, Chapters,
    // Attachments.
    const size_t seekEntries = 2 + (f.cues ? 1 : 0) + (f.chapters.empty() ? 0 : 1) + (f.attachments.empty() ? 0 : 1);
    // Measures a SeekHead filled with zeros of the right length. With Info, Tracks and Cues that
    // is 3 * 21 + 5 = 68 bytes, so Info starts at 68. seekEntries must match the entries added
    // further down, or every later offset shifts.
    const size_t seekHeadSize =
        f.seekHead ? El(0x114D9B74, Bytes(seekEntries * SeekEntry(0x1549A966, 0).size())).size() : 0;
    // From here pos walks the layout in exactly the order in which body is joined below; a change
    // to one needs the same change in the other.
    uint64_t pos = seekHeadSize;
    const uint64_t infoPos = pos;
    pos += info.size();
    uint64_t tracksPos = pos;
    if (!f.tracksAfterClusters)
        pos += tracks.size();
    std::vector<uint64_t> clusterRel;
    for (const Bytes& c : clusters) {
        clusterRel.push_back(pos);
        pos += c.size();
    }
    if (f.tracksAfterClusters) {
        tracksPos = pos;
        pos += tracks.size();
    }
    Bytes cues;
    // One cue point per cluster, at the cluster's own timecode. Cues follow the clusters, so their
    // varying length cannot move the offsets they hold.
    if (f.cues) {
        for (size_t i = 0; i < f.clusters.size(); i++)
            Append(cues, El(0xBB, Cat({UInt(0xB3, f.clusters[i].timecode),
                                       El(0xB7, Cat({UInt(0xF7, f.cueTrack), UInt(0xF1, clusterRel[i])}))})));
        cues = El(0x1C53BB6B, cues);
    }
    const uint64_t cuesPos = pos;
    pos += cues.size();
    const uint64_t chaptersPos = pos;
    pos += f.chapters.size();
    const uint64_t attachmentsPos = pos;

    Bytes seekHead;
    if (f.seekHead) {
        Bytes entries = Cat({SeekEntry(0x1549A966, infoPos), SeekEntry(0x1654AE6B, tracksPos)});
        if (f.cues)
            entries = Cat({entries, SeekEntry(0x1C53BB6B, cuesPos)});
        if (!f.chapters.empty())
            entries = Cat({entries, SeekEntry(0x1043A770, chaptersPos)});
        if (!f.attachments.empty())
            entries = Cat({entries, SeekEntry(0x1941A469, attachmentsPos)});
        seekHead = El(0x114D9B74, entries);
    }
    Bytes body = Cat({seekHead, info});
    if (!f.tracksAfterClusters)
        body = Cat({body, tracks});
    for (const Bytes& c : clusters)
        Append(body, c);
    if (f.tracksAfterClusters)
        Append(body, tracks);
    // The cast makes the list elements one type; cues is not const while the members of f are, and
    // the list type could not be deduced from a mix.
    for (const Bytes* b : {static_cast<const Bytes*>(&cues), &f.chapters, &f.attachments})
        Append(body, *b);

    // The size is fixed at eight bytes, so the header is 12 bytes long however large the body is.
    Bytes segmentHeader = Cat({IdBytes(0x18538067), SizeBytes(body.size(), 8)});
    w.segmentDataPos = int64_t(ebml.size() + segmentHeader.size());
    for (uint64_t rel : clusterRel)
        w.clusterPos.push_back(w.segmentDataPos + int64_t(rel));
    w.bytes = Cat({ebml, segmentHeader});
    Append(w.bytes, body);
    return w;
}

Bytes VideoElement(uint64_t width, uint64_t height, uint64_t displayWidth, uint64_t displayHeight)
{
    Bytes v = Cat({UInt(0xB0, width), UInt(0xBA, height)});
    // Display height is written only along with a nonzero display width.
    if (displayWidth)
        v = Cat({v, UInt(0x54B0, displayWidth), UInt(0x54BA, displayHeight)});
    return El(0xE0, v);
}

Bytes AudioElement(double rate, uint64_t channels, uint64_t bits)
{
    Bytes a = Cat({Float(0xB5, rate), UInt(0x9F, channels)});
    if (bits)
        a = Cat({a, UInt(0x6264, bits)});
    return El(0xE1, a);
}

Bytes CompressionEncoding(uint64_t algo, const Bytes& settings, uint64_t scope)
{
    Bytes comp = UInt(0x4254, algo);
    if (!settings.empty())
        comp = Cat({comp, El(0x4255, settings)});
    return El(0x6D80, El(0x6240, Cat({UInt(0x5031, 0), UInt(0x5032, scope), UInt(0x5033, 0), El(0x5034, comp)})));
}

// Returns the 40-byte structure as it lies in memory, little-endian unlike the EBML values around
// it. fourcc must point to at least four characters.
Bytes BitmapHeader(int width, int height, const char* fourcc, WORD bits)
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bits;
    memcpy(&h.biCompression, fourcc, 4);
    h.biSizeImage = DWORD(width * height * 3);
    const BYTE* p = reinterpret_cast<const BYTE*>(&h);
    return Bytes(p, p + sizeof(h));
}

// children goes in after the display text, so atoms built by this function can be nested inside
// one another.
Bytes ChapterAtom(uint64_t uid, uint64_t startNs, const std::string& name, const Bytes& children)
{
    return El(0xB6, Cat({UInt(0x73C4, uid), UInt(0x91, startNs), El(0x80, Cat({Str(0x85, name), Str(0x437C, "eng")})),
                         children}));
}

Bytes ChaptersElement(const Bytes& atoms)
{
    return El(0x1043A770, El(0x45B9, atoms));
}

// Makes a complete element holding one file, under a constant UID; FileSpec takes it as it is.
Bytes AttachmentsElement(const std::string& name, const std::string& mime, const Bytes& data)
{
    return El(0x1941A469, El(0x61A7, Cat({Str(0x466E, name), Str(0x4660, mime), El(0x465C, data), UInt(0x46AE, 7)})));
}

}  // namespace mkvtest
