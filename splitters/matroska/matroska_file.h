// Reader of the EBML element tree of a Matroska file: the head of the first
// Segment (Info, SeekHead, Tracks, and the Cues, Chapters and Attachments the
// SeekHead points to) is read into records; clusters and blocks are walked on
// demand with element cursors.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "splitters/base/splitter_file.h"

namespace MatroskaReader {

// Declared ahead because CSimpleVar::ReadValue and ElementCursor name the class before its
// definition at the end of the header.
class CMatroskaFile;

namespace Id {
enum : uint32_t {
    // IDs keep their length marker, as CID reads them, so the two compare directly without
    // masking. The highest set bit of the first byte gives the length: 0x1A45DFA3 takes four
    // bytes, 0x4286 two and 0xE7 one.
    EBML = 0x1A45DFA3,
    EBMLVersion = 0x4286,
    EBMLReadVersion = 0x42F7,
    EBMLMaxIDLength = 0x42F2,
    EBMLMaxSizeLength = 0x42F3,
    DocType = 0x4282,
    DocTypeVersion = 0x4287,
    DocTypeReadVersion = 0x4285,
    Segment = 0x18538067,
    SeekHead = 0x114D9B74,
    Seek = 0x4DBB,
    SeekID = 0x53AB,
    SeekPosition = 0x53AC,
    Info = 0x1549A966,
    Tracks = 0x1654AE6B,
    Cues = 0x1C53BB6B,
    Attachments = 0x1941A469,
    Chapters = 0x1043A770,
    Tags = 0x1254C367,
    Cluster = 0x1F43B675,
    Timecode = 0xE7,
    BlockGroup = 0xA0,
    Block = 0xA1,
    SimpleBlock = 0xA3,
    BlockDuration = 0x9B,
    ReferencePriority = 0xFA,
    ReferenceBlock = 0xFB,
    ReferenceVirtual = 0xFD,
    CodecState = 0xA4,
    BlockAdditions = 0x75A1,
    BlockMore = 0xA6,
    BlockAddID = 0xEE,
    BlockAdditional = 0xA5,
};
}  // namespace Id

// The reading of one value; ReadValue sets the flag on success.
template <class T>
class CSimpleVar {
public:
    CSimpleVar() = default;
    // Passing true makes a preset default count as set, so IsSet() cannot tell such a default from
    // a value found in the file.
    CSimpleVar(T v, bool set) : m_value(v), m_set(set) {}
    virtual ~CSimpleVar() = default;
    virtual HRESULT ReadValue(CMatroskaFile& f, uint64_t length) = 0;

    // Converts whether or not the value is set. An absent element without a preset gives zero, so
    // check IsSet() where zero and absent mean different things.
    operator T() const { return m_value; }
    T Value() const { return m_value; }
    bool IsSet() const { return m_set; }
    void Set(T v)
    {
        m_value = v;
        m_set = true;
    }

protected:
    T m_value{};
    bool m_set = false;
};

// Assigning a plain value goes through Set and so marks it as set, while copying one object to
// another copies the flag too.
#define MATROSKA_VAR(Name, Type)                                                                                       \
    class Name : public CSimpleVar<Type> {                                                                             \
    public:                                                                                                            \
        Name() = default;                                                                                              \
        Name(Type v, bool set) : CSimpleVar<Type>(v, set) {}                                                           \
        Name& operator=(Type v)                                                                                        \
        {                                                                                                              \
            Set(v);                                                                                                    \
            return *this;                                                                                              \
        }                                                                                                              \
        HRESULT ReadValue(CMatroskaFile& f, uint64_t length) override;                                                 \
    };
MATROSKA_VAR(CID, uint32_t)      // element ID with its length marker; length unused
MATROSKA_VAR(CLength, uint64_t)  // size-coded number; length unused
MATROSKA_VAR(CUInt, uint64_t)    // big-endian, 1 to 8 bytes
MATROSKA_VAR(CInt, int64_t)      // big-endian, sign-extended, 1 to 8 bytes
MATROSKA_VAR(CFloat, double)     // 4 or 8 bytes
MATROSKA_VAR(CByte, uint8_t)
MATROSKA_VAR(CShort, int16_t)
#undef MATROSKA_VAR

// A size-coded number less its bias; used inside EBML lacing.
class CSignedLength : public CSimpleVar<int64_t> {
public:
    // EBML lacing stores the difference between neighbouring frame sizes, which may be negative.
    // For n bytes the bias is 2^(7n-1)-1, so in one byte 0xBF (63 less 63) means 0 and 0x80 means
    // -63.
    HRESULT ReadValue(CMatroskaFile& f, uint64_t length) override;
};

using Bytes = std::vector<BYTE>;

struct EbmlHeader {
    CUInt version, readVersion, maxIdLength, maxSizeLength, docTypeVersion, docTypeReadVersion;
    std::string docType;
};

struct Seek {
    CID id;
    // Counted from the first data byte of the Segment, not from the start of the file; add
    // Segment::dataPos to get a file position.
    CUInt position;
};
struct SeekHead {
    std::vector<Seek> seeks;
};

struct Info {
    Bytes segmentUid, prevUid, nextUid;
    CStringW segmentFilename, prevFilename, nextFilename, title, muxingApp, writingApp;
    // Nanoseconds per time code tick. The preset of 1000000 makes a tick one millisecond when the
    // file gives no scale.
    CUInt timecodeScale{1000000, true};
    // Measured in ticks of timecodeScale, and fractional.
    CFloat duration;
    CInt dateUtc;
};

struct Video {
    CUInt flagInterlaced, stereoMode, pixelWidth, pixelHeight, displayWidth, displayHeight, displayUnit,
        aspectRatioType, colourSpace;
    CFloat gammaValue, frameRate;
};

struct Audio {
    CFloat samplingFrequency{8000.0, true}, outputSamplingFrequency;
    CUInt channels{1, true}, bitDepth;
    Bytes channelPositions;
};

struct ContentCompression {
    CUInt algo{0, true};
    Bytes settings;
};
struct ContentEncryption {
    CUInt encAlgo{0, true}, sigAlgo{0, true}, sigHashAlgo{0, true};
    Bytes encKeyId, signature, sigKeyId;
};
struct ContentEncoding {
    // scope is a bit mask, so one encoding can cover both frames (1) and CodecPrivate (2). Where a
    // track has several encodings, the one with the highest order is undone first.
    CUInt order{0, true}, scope{1, true}, type{0, true};
    ContentCompression compression;
    ContentEncryption encryption;
};

struct TrackEntry {
    // defaultDuration is in nanoseconds per frame and is not multiplied by timecodeScale, unlike
    // block time codes.
    CUInt number, uid, type, flagEnabled{1, true}, flagDefault{1, true}, flagLacing{1, true}, minCache, maxCache,
        defaultDuration, codecDecodeAll, trackOverlay;
    CFloat trackTimecodeScale;
    CStringW name, codecName, codecSettings;
    std::string language, codecInfoUrl, codecDownloadUrl;
    Bytes codecId, codecPrivate;
    Video video;
    Audio audio;
    std::vector<ContentEncoding> encodings;

    // EBML strings may be padded with zero bytes, which would make comparisons with a codec name
    // fail. Only trailing zeros are removed: "A_AC3" followed by two zeros gives "A_AC3", and an
    // empty ID gives an empty string.
    std::string CodecId() const
    {
        std::string s(codecId.begin(), codecId.end());
        // The empty test must come first, since back() on an empty string is undefined and an ID
        // made up of zeros is stripped to nothing.
        while (!s.empty() && s.back() == 0)
            s.pop_back();
        return s;
    }
    // Applies the content encodings of the given scope (1 frames, 2 CodecPrivate) to data.
    bool DecodeContent(Bytes& data, uint64_t scope) const;
};
struct Tracks {
    std::vector<TrackEntry> entries;
};

struct CueReference {
    CUInt refTime, refCluster, refNumber, refCodecState;
};
struct CueTrackPositions {
    // clusterPosition is relative to Segment::dataPos, like Seek::position.
    CUInt track, clusterPosition, blockNumber, codecState;
    std::vector<CueReference> references;
};
struct CuePoint {
    // In ticks of timecodeScale, so ToReferenceTime can convert it.
    CUInt time;
    std::vector<CueTrackPositions> positions;
};
struct Cues {
    std::vector<CuePoint> points;
};

struct AttachedFile {
    CStringW description, name;
    std::string mimeType;
    CUInt uid;
    // Only the place of the payload is kept, not its bytes, so the file must stay readable for as
    // long as attachments may be wanted.
    int64_t dataPos = 0;
    int64_t dataSize = -1;  // -1: no FileData
};
struct Attachments {
    std::vector<AttachedFile> files;
};

struct ChapterDisplay {
    CStringW string;
    std::string language = "eng", country;
};
struct ChapterAtom {
    // Chapter times are in nanoseconds, not ticks, so they must not go through ToReferenceTime.
    CUInt uid, timeStart, timeEnd, flagHidden{0, true}, flagEnabled{1, true};
    std::vector<ChapterDisplay> displays;
    std::vector<ChapterAtom> atoms;
};
struct Chapters {
    std::vector<ChapterAtom> editions;  // an edition is an atom whose only content is its atoms
};

struct Segment {
    // Base for the relative positions held in SeekHead and Cues.
    int64_t dataPos = 0;
    uint64_t size = 0;
    Info info;
    std::vector<SeekHead> seekHeads;
    std::vector<Tracks> tracks;
    std::vector<Cues> cues;
    std::vector<Attachments> attachments;
    std::vector<Chapters> chapters;
};

// One BlockGroup (or SimpleBlock read into one) with its frames.
struct BlockMore {
    CInt addId{1, true};
    Bytes additional;
};
struct Block {
    uint64_t track = 0;
    // Signed offset in ticks from the time code of the enclosing Cluster. With a cluster at 5000
    // and a block at -20 the block time is 4980, which is 4.98 seconds at the default scale.
    int16_t timeCode = 0;
    uint8_t flags = 0;
    std::vector<Bytes> frames;
};
struct BlockGroup {
    Block block;
    CUInt duration, referencePriority;
    CInt referenceBlock, referenceVirtual;
    Bytes codecState;
    std::vector<BlockMore> more;
    // Tests presence, not value, so a reference of 0 still makes the group dependent. A
    // SimpleBlock has no ReferenceBlock element and marks key frames in its flags, so the answer
    // for one depends on what was put into referenceBlock.
    bool IsSyncPoint() const { return !referenceBlock.IsSet(); }
};

// The position of one element while walking the tree.
class ElementCursor {
public:
    using AbortTest = std::function<bool()>;

    ElementCursor(CMatroskaFile* file, ElementCursor* parent);  // root when parent is null
    ElementCursor(const ElementCursor&) = default;
    ElementCursor& operator=(const ElementCursor&) = delete;

    HRESULT ReadHeader();
    std::unique_ptr<ElementCursor> OpenChild(uint32_t id = 0, bool search = true);
    bool SeekToId(uint32_t id, bool search);
    // The default abort is an empty std::function, which throws if called, so it has to be tested
    // before use.
    bool NextSibling(bool sameId, const AbortTest& abort = {});
    int64_t LookupIndexedPosition(uint32_t id, int64_t minimum) const;
    bool Resynchronise(const AbortTest& abort = {});
    std::unique_ptr<ElementCursor> FirstBlock();
    bool NextBlock();
    // The copy shares the file and the parent but has its own position, so walking it leaves this
    // cursor where it was.
    std::unique_ptr<ElementCursor> Clone() const { return std::make_unique<ElementCursor>(*this); }
    // Steps to whatever element follows at this level, without resynchronising.
    bool StepOn();
    // Const because only the file's read position moves. The element data readers start from that
    // position, so seek before calling them.
    void SeekToData() const;

    uint32_t Id() const { return m_id; }
    uint64_t Size() const { return m_size; }
    int64_t HeaderPos() const { return m_headerPos; }
    int64_t DataPos() const { return m_dataPos; }
    // Exclusive: data at 100 with size 50 ends at 150, the first byte after the element.
    int64_t End() const { return m_dataPos + int64_t(m_size); }
    ElementCursor* Parent() const { return m_parent; }
    CMatroskaFile* File() const { return m_file; }

private:
    CMatroskaFile* m_file;
    // Not owned, so the parent must outlive this cursor and its clones.
    ElementCursor* m_parent;
    uint32_t m_id = 0;
    uint64_t m_size = 0;
    int64_t m_headerPos = 0, m_dataPos = 0;
};

class CMatroskaFile : public CBaseSplitterFile {
public:
    CMatroskaFile(IAsyncReader* reader, HRESULT* phr);
    ~CMatroskaFile() override;

    // Saturates instead of overflowing: a damaged time code or scale gives a far time, not a
    // negative one.
    REFERENCE_TIME ToReferenceTime(int64_t t) const
    {
        // The scale is unsigned in the file; without the clamp a value above INT64_MAX would turn
        // negative in the cast.
        const int64_t scale = int64_t(std::min<uint64_t>(m_segment.info.timecodeScale.Value(), INT64_MAX));
        int64_t product = 0;
        // Half the range leaves room to add or subtract an offset afterwards, and still lies
        // beyond any time the normal path can return, which is at most INT64_MAX / 100.
        if (__builtin_mul_overflow(t, scale, &product))
            return (t < 0) != (scale < 0) ? INT64_MIN / 2 : INT64_MAX / 2;
        // Nanoseconds to 100 ns units, truncating towards zero: 40 ticks at scale 1000000 are
        // 40000000 ns, giving 400000, or 40 ms.
        return REFERENCE_TIME(product / 100);
    }
    uint64_t MasterTrackNumber() const;
    const ChapterAtom* FindChapterAtomByUid(uint64_t uid) const;
    void SetStreaming() { m_streaming = true; }

    // Element data readers (from the current position).
    HRESULT ReadBytes(Bytes& out, uint64_t length);
    HRESULT ReadNarrow(std::string& out, uint64_t length);
    HRESULT ReadUtf8(CStringW& out, uint64_t length);
    // Reads a Block or SimpleBlock element into a group record.
    HRESULT ReadBlock(const ElementCursor& c, Block& b);
    HRESULT ReadBlockGroup(const ElementCursor& c, BlockGroup& g);

    EbmlHeader m_header;
    // ToReferenceTime takes its scale from here, so times converted before Info is read use the
    // default scale.
    Segment m_segment;
    // Not applied by ToReferenceTime; code that wants shifted times has to account for it
    // separately.
    REFERENCE_TIME m_rtOffset = 0;
    bool m_noCues = false;

private:
    HRESULT Open();
    HRESULT ReadSegmentHead(ElementCursor& segment);
    friend class ElementCursor;
};

}  // namespace MatroskaReader
