/*
 * Reads a Matroska file as a tree of EBML elements, filling the segment structures on opening and
 * later the blocks one at a time. A cursor holds the absolute bounds of one element, kept within
 * its parent and the file, and moves by reading the next header at its end. HeadReader recurses
 * through the head with WalkChildren, and each handler stores the fields it knows. The file
 * position is shared by all cursors, so code seeks before it reads and must not count on the
 * position after using another cursor. Opening happens in the constructor, and the block methods
 * are for use after it.
 */
#include "splitters/matroska/matroska_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "splitters/util/dshow_utils.h"

namespace MatroskaReader {

namespace {
// EBML ids of the head elements (the block-level ones are in the header).
enum : uint32_t {
    // Ids keep their length marker bits, just as CID::ReadValue returns them: 0xAE is a one-byte
    // id and 0x73A4 a two-byte one.
    kSegmentUID = 0x73A4,
    kSegmentFilename = 0x7384,
    kPrevUID = 0x3CB923,
    kPrevFilename = 0x3C83AB,
    kNextUID = 0x3EB923,
    kNextFilename = 0x3E83BB,
    kTimecodeScale = 0x2AD7B1,
    kDuration = 0x4489,
    kDateUTC = 0x4461,
    kTitle = 0x7BA9,
    kMuxingApp = 0x4D80,
    kWritingApp = 0x5741,
    kTrackEntry = 0xAE,
    kTrackNumber = 0xD7,
    kTrackUID = 0x73C5,
    kTrackType = 0x83,
    kFlagEnabled = 0xB9,
    kFlagDefault = 0x88,
    kFlagLacing = 0x9C,
    kMinCache = 0x6DE7,
    kMaxCache = 0x6DF8,
    kDefaultDuration = 0x23E383,
    // The same number as kFrameRate. Directly under a track entry it is read as the default
    // duration, under Video as the frame rate; separate switches keep the two apart.
    kDefaultDurationAlt = 0x2383E3,
    kTrackTimecodeScale = 0x23314F,
    kName = 0x536E,
    kLanguage = 0x22B59C,
    kCodecID = 0x86,
    kCodecPrivate = 0x63A2,
    kCodecName = 0x258688,
    kCodecSettings = 0x3A9697,
    kCodecInfoURL = 0x3B4040,
    kCodecDownloadURL = 0x26B240,
    kCodecDecodeAll = 0xAA,
    kTrackOverlay = 0x6FAB,
    kVideo = 0xE0,
    kFlagInterlaced = 0x9A,
    kStereoMode = 0x53B8,
    kPixelWidth = 0xB0,
    kPixelHeight = 0xBA,
    kDisplayWidth = 0x54B0,
    kDisplayHeight = 0x54BA,
    kDisplayUnit = 0x54B2,
    kAspectRatioType = 0x54B3,
    kColourSpace = 0x2EB524,
    kGammaValue = 0x2FB523,
    kFrameRate = 0x2383E3,
    kAudio = 0xE1,
    kSamplingFrequency = 0xB5,
    kOutputSamplingFrequency = 0x78B5,
    kChannels = 0x9F,
    kChannelPositions = 0x7D7B,
    kBitDepth = 0x6264,
    kContentEncodings = 0x6D80,
    kContentEncoding = 0x6240,
    kContentEncodingOrder = 0x5031,
    kContentEncodingScope = 0x5032,
    kContentEncodingType = 0x5033,
    kContentCompression = 0x5034,
    kContentCompAlgo = 0x4254,
    kContentCompSettings = 0x4255,
    kContentEncryption = 0x5035,
    kContentEncAlgo = 0x47E1,
    kContentEncKeyID = 0x47E2,
    kContentSignature = 0x47E3,
    kContentSigKeyID = 0x47E4,
    kContentSigAlgo = 0x47E5,
    kContentSigHashAlgo = 0x47E6,
    kCuePoint = 0xBB,
    kCueTime = 0xB3,
    kCueTrackPositions = 0xB7,
    kCueTrack = 0xF7,
    kCueClusterPosition = 0xF1,
    kCueBlockNumber = 0x5378,
    kCueCodecState = 0xEA,
    kCueReference = 0xDB,
    kCueRefTime = 0x96,
    kCueRefCluster = 0x97,
    kCueRefNumber = 0x535F,
    kCueRefCodecState = 0xEB,
    kAttachedFile = 0x61A7,
    kFileDescription = 0x467E,
    kFileName = 0x466E,
    kFileMimeType = 0x4660,
    kFileData = 0x465C,
    kFileUID = 0x46AE,
    kEditionEntry = 0x45B9,
    kChapterAtom = 0xB6,
    kChapterUID = 0x73C4,
    kChapterTimeStart = 0x91,
    kChapterTimeEnd = 0x92,
    kChapterFlagHidden = 0x98,
    kChapterFlagEnabled = 0x4598,
    kChapterDisplay = 0x80,
    kChapString = 0x85,
    kChapLanguage = 0x437C,
    kChapCountry = 0x437E,
};

// Limits the recursion in Atom and FindAtom, so a file with endlessly nested chapters cannot
// exhaust the stack.
constexpr int kMaxChapterDepth = 32;

// A size-coded number: its value without the marker, its width in bytes and
// whether all its value bits are ones (unknown size).
HRESULT ReadVint(CMatroskaFile& f, uint64_t& value, int& width, bool& allOnes)
{
    BYTE b = 0;
    HRESULT hr = f.ReadByteRun(&b, 1);
    // A success code other than S_OK also means the byte was not delivered. It becomes E_FAIL
    // because callers test the result with FAILED.
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    // No marker bit in the first byte would mean a number longer than eight bytes. Refusing it
    // also guarantees that the loop below finds a set bit.
    if (b == 0)
        return E_FAIL;
    int n = 0;
    // The zeros before the marker give the number of bytes that follow. For 40 02, n is 1, the
    // first byte leaves 0 after masking, and the second makes the value 2 with width 2.
    while (!(b & (0x80 >> n)))
        n++;
    value = b & (0xFF >> (n + 1));
    for (int i = 0; i < n; i++) {
        if (f.ReadByteRun(&b, 1) != S_OK)
            return E_FAIL;
        value = (value << 8) | b;
    }
    width = n + 1;
    // Each byte of width carries seven value bits: a lone FF leaves 127, which is 2^7 - 1, and so
    // means unknown size.
    allOnes = value == (uint64_t(1) << (7 * width)) - 1;
    return S_OK;
}

// A length of 0 reads nothing and succeeds with 0, the EBML meaning of an empty integer.
HRESULT ReadBigEndian(CMatroskaFile& f, uint64_t length, uint64_t& value)
{
    // Longer integers have no reading; refusing them keeps the value in range.
    if (length > 8)
        return E_FAIL;
    BYTE b[8] = {};
    if (length && f.ReadByteRun(b, int64_t(length)) != S_OK)
        return E_FAIL;
    value = 0;
    for (uint64_t i = 0; i < length; i++)
        value = (value << 8) | b[i];
    return S_OK;
}

bool IsMasterWithOpenSize(uint32_t id)
{
    // A truncated file still holds the start of its Segment and last Cluster.
    return id == Id::Segment || id == Id::Cluster;
}

// The elements at which Resynchronise may pick up the walk again. All have four-byte ids, and its
// quick test of the first byte relies on that.
bool IsTopLevel(uint32_t id)
{
    switch (id) {
    case Id::SeekHead:
    case Id::Info:
    case Id::Tracks:
    case Id::Cluster:
    case Id::Cues:
    case Id::Attachments:
    case Id::Chapters:
    case Id::Tags: return true;
    default: return false;
    }
}

// Returns the absolute position of the first indexed element with this id at or after minimum, or
// 0 for none. Entries lacking an id or a position are skipped. SeekHead positions count from the
// start of the Segment data, so dataPos is added.
int64_t IndexedPosition(const Segment& s, uint32_t id, int64_t minimum)
{
    for (const SeekHead& head : s.seekHeads)
        for (const Seek& seek : head.seeks)
            if (seek.id.IsSet() && seek.id.Value() == id && seek.position.IsSet()) {
                int64_t pos = s.dataPos + int64_t(seek.position.Value());
                if (pos >= minimum)
                    return pos;
            }
    return 0;
}

// Calls handle(child) for each child of the element, with the file at the child's data.
template <class Handle>
void WalkChildren(CMatroskaFile&, ElementCursor& parent, Handle handle)
{
    // Id 0 accepts the first child whatever it is.
    std::unique_ptr<ElementCursor> c = parent.OpenChild(0, false);
    if (!c)
        return;
    // The handler may leave the file position anywhere, since NextSibling seeks to the end of the
    // current child by itself. That also lets handlers walk grandchildren, and lets the walk go on
    // after a field that could not be read.
    do {
        c->SeekToData();
        handle(*c);
    } while (c->NextSibling(false));
}

// Seeks to the data itself, so it also works for a cursor just returned by OpenChild, which leaves
// the file wherever the search ended. A failed read is not reported.
template <class V>
void ReadVar(CMatroskaFile& f, const ElementCursor& c, V& v)
{
    c.SeekToData();
    v.ReadValue(f, c.Size());
}
}  // namespace

// ---- values

HRESULT CID::ReadValue(CMatroskaFile& f, uint64_t)
{
    // The leading bits give the length, as in a size, but the marker stays in the result: 1A is
    // followed by three more bytes and 1A 45 DF A3 becomes 0x1A45DFA3. First bytes below 0x10
    // would start ids of more than four bytes and are refused.
    BYTE b = 0;
    if (f.ReadByteRun(&b, 1) != S_OK)
        return E_FAIL;
    int extra = b >= 0x80 ? 0 : b >= 0x40 ? 1 : b >= 0x20 ? 2 : b >= 0x10 ? 3 : -1;
    if (extra < 0)
        return E_FAIL;
    uint32_t id = b;
    for (int i = 0; i < extra; i++) {
        if (f.ReadByteRun(&b, 1) != S_OK)
            return E_FAIL;
        id = (id << 8) | b;
    }
    Set(id);
    return S_OK;
}

HRESULT CLength::ReadValue(CMatroskaFile& f, uint64_t)
{
    uint64_t v = 0;
    int width = 0;
    bool unknown = false;
    HRESULT hr = ReadVint(f, v, width, unknown);
    if (FAILED(hr))
        return hr;
    // An unknown size stands for all that is left of the file, clamped at 0 if the position is
    // already past the end.
    if (unknown)
        v = uint64_t(std::max<int64_t>(0, f.GetLength() - f.GetPos()));
    Set(v);
    return S_OK;
}

HRESULT CSignedLength::ReadValue(CMatroskaFile& f, uint64_t)
{
    uint64_t v = 0;
    int width = 0;
    bool unknown = false;
    HRESULT hr = ReadVint(f, v, width, unknown);
    if (FAILED(hr))
        return hr;
    if (unknown)
        v = uint64_t(std::max<int64_t>(0, f.GetLength() - f.GetPos()));
    // Signed sizes are stored with a bias of 2^(7 * width - 1) - 1, which is 63 for one byte: BF
    // holds 63 and reads as 0, C0 reads as 1 and 80 as -63.
    Set(int64_t(v) - ((int64_t(1) << (7 * width - 1)) - 1));
    return S_OK;
}

HRESULT CUInt::ReadValue(CMatroskaFile& f, uint64_t length)
{
    uint64_t v = 0;
    HRESULT hr = ReadBigEndian(f, length, v);
    if (SUCCEEDED(hr))
        Set(v);
    return hr;
}

HRESULT CInt::ReadValue(CMatroskaFile& f, uint64_t length)
{
    uint64_t v = 0;
    HRESULT hr = ReadBigEndian(f, length, v);
    if (FAILED(hr))
        return hr;
    // Copies the sign bit into the unused upper bytes: a single FE reads as 254 and becomes -2.
    // Eight bytes already fill the value, and an empty one has no sign bit; for both, the shifts
    // would be out of range.
    if (length > 0 && length < 8 && (v >> (length * 8 - 1)) & 1)
        v |= ~uint64_t(0) << (length * 8);
    Set(int64_t(v));
    return S_OK;
}

// Only 4 and 8 byte floats are read. With another length the call fails and the value stays as it
// was.
HRESULT CFloat::ReadValue(CMatroskaFile& f, uint64_t length)
{
    uint64_t v = 0;
    if (length != 4 && length != 8)
        return E_FAIL;
    if (FAILED(ReadBigEndian(f, length, v)))
        return E_FAIL;
    if (length == 4) {
        // The bytes were assembled as an integer, and memcpy turns that bit pattern into a float
        // without breaking the aliasing rules.
        uint32_t bits = uint32_t(v);
        float x;
        memcpy(&x, &bits, 4);
        Set(x);
    } else {
        double x;
        memcpy(&x, &v, 8);
        Set(x);
    }
    return S_OK;
}

HRESULT CByte::ReadValue(CMatroskaFile& f, uint64_t)
{
    BYTE b = 0;
    if (f.ReadByteRun(&b, 1) != S_OK)
        return E_FAIL;
    Set(b);
    return S_OK;
}

HRESULT CShort::ReadValue(CMatroskaFile& f, uint64_t)
{
    BYTE b[2] = {};
    if (f.ReadByteRun(b, 2) != S_OK)
        return E_FAIL;
    // The cast through int16_t keeps the sign, since a block may lie before its cluster's time: FF
    // D8 is -40.
    Set(int16_t(uint16_t(b[0] << 8 | b[1])));
    return S_OK;
}

// ---- cursor

ElementCursor::ElementCursor(CMatroskaFile* file, ElementCursor* parent) : m_file(file), m_parent(parent)
{
    // A cursor without a parent stands for the whole file, so its children are the EBML header and
    // the Segments. The size of any other cursor comes from ReadHeader.
    if (!parent)
        m_size = uint64_t(std::max<int64_t>(0, file->GetLength()));
}

void ElementCursor::SeekToData() const
{
    m_file->Seek(m_dataPos);
}

// Reads id and size at the current file position and works out the element's bounds. The fields
// are first set to an empty element at that position, so after a failure End does not run ahead
// and Resynchronise knows where the damage began.
HRESULT ElementCursor::ReadHeader()
{
    int64_t headerPos = m_file->GetPos();
    m_headerPos = headerPos;
    m_dataPos = headerPos;
    m_size = 0;
    m_id = 0;
    CID id;
    HRESULT hr = id.ReadValue(*m_file, 0);
    if (FAILED(hr))
        return hr;
    uint64_t size = 0;
    int width = 0;
    bool unknown = false;
    if (FAILED(hr = ReadVint(*m_file, size, width, unknown)))
        return hr;
    int64_t dataPos = m_file->GetPos();
    // Asked again for each header, because a file still being written may have grown.
    int64_t fileEnd = m_file->GetLength();
    int64_t parentEnd = m_parent ? std::min(m_parent->End(), fileEnd) : fileEnd;
    if (dataPos > parentEnd)
        return E_FAIL;
    uint64_t room = uint64_t(parentEnd - dataPos);
    // An element of unknown size takes all the room its parent has left.
    if (unknown) {
        size = room;
    } else if (size > room) {
        // Sizes beyond the parent or the file are refused, except for the open-ended masters.
        if (!IsMasterWithOpenSize(id.Value()))
            return E_FAIL;
        // With the parent ending at 1000 and data starting at 200, a Cluster that claims 5000
        // bytes is cut to 800; a Tracks element with the same claim has already been refused.
        size = room;
    }
    m_id = id.Value();
    m_size = size;
    m_dataPos = dataPos;
    return S_OK;
}

// Returns the first child for id 0. Otherwise it looks for the id, and with search false only
// through the index. The child keeps a plain pointer to this cursor, which therefore has to
// outlive it and stay where it is in memory.
std::unique_ptr<ElementCursor> ElementCursor::OpenChild(uint32_t id, bool search)
{
    if (m_size == 0)
        return nullptr;
    m_file->Seek(m_dataPos);
    auto c = std::make_unique<ElementCursor>(m_file, this);
    // A damaged first child can be skipped only directly under a Segment; elsewhere Resynchronise
    // refuses and there is no child.
    if (FAILED(c->ReadHeader()) && !c->Resynchronise())
        return nullptr;
    if (id != 0 && !c->SeekToId(id, search))
        return nullptr;
    return c;
}

// Tries the index first for children of a Segment, then, if search is set, walks the siblings from
// the start. On failure the cursor may stand on a different element or on an empty one.
bool ElementCursor::SeekToId(uint32_t id, bool search)
{
    if (m_parent && m_parent->m_id == Id::Segment) {
        int64_t pos = LookupIndexedPosition(id, 0);
        if (pos > 0 && pos < m_file->GetLength()) {
            m_file->Seek(pos);
            // The header is checked because an index entry can be stale or point into other data.
            if (SUCCEEDED(ReadHeader()) && m_id == id)
                return true;
        }
    }
    // Without search, even a sibling that is present goes unfound if the index does not name it.
    // This spares a walk over every cluster for an element that may not exist.
    if (!search)
        return false;
    if (!m_parent)
        return false;
    // The failed jump may have left the cursor anywhere, so the walk starts again from the
    // parent's first child.
    m_file->Seek(m_parent->m_dataPos);
    if (FAILED(ReadHeader()) && !Resynchronise())
        return false;
    while (m_id != id)
        if (!NextSibling(false))
            return false;
    return true;
}

// Moves to the element that begins where this one ends; with sameId, elements of other kinds are
// passed over. Unlike StepOn it tries to get past damage, and it does not restore the cursor when
// it fails.
bool ElementCursor::NextSibling(bool sameId, const AbortTest& abort)
{
    int64_t parentEnd = m_parent ? m_parent->End() : m_file->GetLength();
    if (End() >= parentEnd)
        return false;
    const uint32_t start = m_id;
    for (;;) {
        if (End() >= m_file->GetLength())
            return false;
        m_file->Seek(End());
        if (FAILED(ReadHeader()) && !Resynchronise(abort))
            return false;
        if (!sameId || m_id == start)
            return true;
        // The element just passed over was the last one in the parent.
        if (End() >= parentEnd)
            return false;
    }
}

int64_t ElementCursor::LookupIndexedPosition(uint32_t id, int64_t minimum) const
{
    return IndexedPosition(m_file->m_segment, id, minimum);
}

// Finds the next usable element after a damaged header by scanning the Segment byte by byte for a
// top-level id with a readable header. Deeper levels have no ids distinctive enough to scan for,
// so it works only for direct children of a Segment.
bool ElementCursor::Resynchronise(const AbortTest& abort)
{
    if (!m_parent || m_parent->m_id != Id::Segment)
        return false;
    const int64_t end = std::min(m_parent->End(), m_file->GetLength());
    // The damaged element itself is passed over: the scan starts one byte after it.
    for (int64_t pos = m_headerPos + 1; pos + 4 <= end; pos++) {
        m_file->Seek(pos);
        BYTE b = 0;
        if (m_file->ReadByteRun(&b, 1) != S_OK)
            return false;
        // Four-byte ids start with the bits 0001. Testing one byte first saves reading the other
        // three at nearly every position.
        if ((b & 0xF0) == 0x10) {
            BYTE rest[3];
            if (m_file->ReadByteRun(rest, 3) != S_OK)
                return false;
            uint32_t id = uint32_t(b) << 24 | uint32_t(rest[0]) << 16 | uint32_t(rest[1]) << 8 | rest[2];
            if (IsTopLevel(id)) {
                m_file->Seek(pos);
                // An id met by chance inside other data is mostly turned down here, because the
                // size behind it has to fit. A Cluster is the exception, as its size is cut to
                // fit. A failed header changes this cursor's fields, but the scan counts on with
                // its own pos.
                if (SUCCEEDED(ReadHeader()))
                    return true;
                continue;
            }
        }
        // Tested as the scan goes on, so a stop command need not wait until a large damaged
        // stretch has been searched.
        if (abort && abort())
            return false;
    }
    return false;
}

// Passes over what stands before the blocks in a cluster, such as its Timecode. Null means the
// cluster has no block.
std::unique_ptr<ElementCursor> ElementCursor::FirstBlock()
{
    std::unique_ptr<ElementCursor> c = OpenChild(0, false);
    if (!c)
        return nullptr;
    while (c->m_id != Id::BlockGroup && c->m_id != Id::SimpleBlock)
        if (!c->NextSibling(false))
            return nullptr;
    return c;
}

bool ElementCursor::NextBlock()
{
    do {
        if (!NextSibling(false))
            return false;
    } while (m_id != Id::BlockGroup && m_id != Id::SimpleBlock);
    return true;
}

// One plain step, for the index builder on a file that may still grow: no search for a good
// header, and on failure both the cursor and the file position are put back. The caller can
// therefore try the same step again when more data has arrived. The new element may be of any
// kind, so its id has to be checked.
bool ElementCursor::StepOn()
{
    if (End() >= m_file->GetLength())
        return false;
    ElementCursor saved(*this);
    int64_t pos = m_file->GetPos();
    m_file->Seek(End());
    if (FAILED(ReadHeader())) {
        m_id = saved.m_id;
        m_size = saved.m_size;
        m_headerPos = saved.m_headerPos;
        m_dataPos = saved.m_dataPos;
        m_file->Seek(pos);
        return false;
    }
    return true;
}

// ---- file

CMatroskaFile::CMatroskaFile(IAsyncReader* reader, HRESULT* phr) : CBaseSplitterFile(reader, phr, 65536, false, false)
{
    // The base class reports through phr whether the reader could be used; the head is parsed only
    // if it could.
    if (phr && SUCCEEDED(*phr))
        *phr = Open();
}

CMatroskaFile::~CMatroskaFile() = default;

// The length comes from the file, so it is compared with what is left before memory is asked for.
// A value with the top bit set turns negative and is refused, and a length of 0 succeeds with an
// empty result.
HRESULT CMatroskaFile::ReadBytes(Bytes& out, uint64_t length)
{
    if (int64_t(length) < 0 || int64_t(length) > GetRemaining())
        return E_FAIL;
    try {
        out.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return length ? ReadByteRun(out.data(), int64_t(length)) : S_OK;
}

// Zeros at the end are dropped, because EBML allows a string to be padded with them; comparisons
// such as the one with the document type would fail otherwise.
HRESULT CMatroskaFile::ReadNarrow(std::string& out, uint64_t length)
{
    Bytes b;
    if (ReadBytes(b, length) != S_OK)
        return E_FAIL;
    while (!b.empty() && b.back() == 0)
        b.pop_back();  // zero padding
    out.assign(b.begin(), b.end());
    return S_OK;
}

HRESULT CMatroskaFile::ReadUtf8(CStringW& out, uint64_t length)
{
    Bytes b;
    HRESULT hr = ReadBytes(b, length);
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    // The conversion takes a zero-terminated string and the stored text need not have a
    // terminator. Text with a zero inside ends there.
    b.push_back(0);
    out = Utf8ToWide(reinterpret_cast<LPCSTR>(b.data()));
    return S_OK;
}

// Picks the track whose cues are written and followed: the first video track (type 1), else the
// first audio track (type 2), else number 1. IndexClusters stamps its cue points with this number
// and RepositionDemux ignores cues of other tracks, so both have to ask here.
uint64_t CMatroskaFile::MasterTrackNumber() const
{
    for (uint64_t kind : {1, 2})
        for (const Tracks& t : m_segment.tracks)
            for (const TrackEntry& e : t.entries)
                if (e.type.Value() == kind)
                    return e.number.Value();
    return 1;
}

namespace {
// Searches depth first, testing each child before its own descendants. The atom passed in is not
// compared itself.
const ChapterAtom* FindAtom(const ChapterAtom& a, uint64_t uid, int depth)
{
    for (const ChapterAtom& child : a.atoms) {
        if (child.uid.Value() == uid)
            return &child;
        if (depth < kMaxChapterDepth)
            if (const ChapterAtom* found = FindAtom(child, uid, depth + 1))
                return found;
    }
    return nullptr;
}
}  // namespace

// Looks only at the first edition. A uid of 0 asks for the edition itself, whose atoms are the
// top-level chapters. The result points into m_segment and is valid only as long as that is left
// unchanged.
const ChapterAtom* CMatroskaFile::FindChapterAtomByUid(uint64_t uid) const
{
    if (m_segment.chapters.empty() || m_segment.chapters.front().editions.empty())
        return nullptr;
    const ChapterAtom& edition = m_segment.chapters.front().editions.front();
    if (uid == 0)
        return &edition;
    return FindAtom(edition, uid, 0);
}

// ---- reading the head

namespace {
// Holds one method per container element, each turning the children it knows into fields and
// ignoring the rest. Read results are not checked, so a damaged field costs that field and not the
// whole head. A child that occurs twice in a single-valued place overwrites the earlier value.
struct HeadReader {
    CMatroskaFile& f;

    void Header(ElementCursor& e, EbmlHeader& h)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            switch (c.Id()) {
            case Id::EBMLVersion: ReadVar(f, c, h.version); break;
            case Id::EBMLReadVersion: ReadVar(f, c, h.readVersion); break;
            case Id::EBMLMaxIDLength: ReadVar(f, c, h.maxIdLength); break;
            case Id::EBMLMaxSizeLength: ReadVar(f, c, h.maxSizeLength); break;
            case Id::DocType: f.ReadNarrow(h.docType, c.Size()); break;
            case Id::DocTypeVersion: ReadVar(f, c, h.docTypeVersion); break;
            case Id::DocTypeReadVersion: ReadVar(f, c, h.docTypeReadVersion); break;
            }
        });
    }

    void Info(ElementCursor& e, MatroskaReader::Info& i)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            switch (c.Id()) {
            case kSegmentUID: f.ReadBytes(i.segmentUid, c.Size()); break;
            case kSegmentFilename: f.ReadUtf8(i.segmentFilename, c.Size()); break;
            case kPrevUID: f.ReadBytes(i.prevUid, c.Size()); break;
            case kPrevFilename: f.ReadUtf8(i.prevFilename, c.Size()); break;
            case kNextUID: f.ReadBytes(i.nextUid, c.Size()); break;
            case kNextFilename: f.ReadUtf8(i.nextFilename, c.Size()); break;
            case kTimecodeScale: ReadVar(f, c, i.timecodeScale); break;
            case kDuration: ReadVar(f, c, i.duration); break;
            case kDateUTC: ReadVar(f, c, i.dateUtc); break;
            case kTitle: f.ReadUtf8(i.title, c.Size()); break;
            case kMuxingApp: f.ReadUtf8(i.muxingApp, c.Size()); break;
            case kWritingApp: f.ReadUtf8(i.writingApp, c.Size()); break;
            }
        });
    }

    void SeekHead(ElementCursor& e, MatroskaReader::SeekHead& h)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != Id::Seek)
                return;
            MatroskaReader::Seek s;
            WalkChildren(f, c, [&](ElementCursor& d) {
                if (d.Id() == Id::SeekID) {
                    // The id is stored as its bytes, marker included.
                    uint64_t v = 0;
                    // An id over four bytes is not read, which leaves the entry without one, and
                    // IndexedPosition then skips it.
                    if (d.Size() <= 4 && SUCCEEDED(ReadBigEndian(f, d.Size(), v)))
                        s.id = uint32_t(v);
                } else if (d.Id() == Id::SeekPosition) {
                    ReadVar(f, d, s.position);
                }
            });
            h.seeks.push_back(s);
        });
    }

    void Video(ElementCursor& e, MatroskaReader::Video& v)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            switch (c.Id()) {
            case kFlagInterlaced: ReadVar(f, c, v.flagInterlaced); break;
            case kStereoMode: ReadVar(f, c, v.stereoMode); break;
            case kPixelWidth: ReadVar(f, c, v.pixelWidth); break;
            case kPixelHeight: ReadVar(f, c, v.pixelHeight); break;
            case kDisplayWidth: ReadVar(f, c, v.displayWidth); break;
            case kDisplayHeight: ReadVar(f, c, v.displayHeight); break;
            case kDisplayUnit: ReadVar(f, c, v.displayUnit); break;
            case kAspectRatioType: ReadVar(f, c, v.aspectRatioType); break;
            case kColourSpace: ReadVar(f, c, v.colourSpace); break;
            case kGammaValue: ReadVar(f, c, v.gammaValue); break;
            case kFrameRate: ReadVar(f, c, v.frameRate); break;
            }
        });
    }

    void Audio(ElementCursor& e, MatroskaReader::Audio& a)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            switch (c.Id()) {
            case kSamplingFrequency: ReadVar(f, c, a.samplingFrequency); break;
            case kOutputSamplingFrequency: ReadVar(f, c, a.outputSamplingFrequency); break;
            case kChannels: ReadVar(f, c, a.channels); break;
            case kChannelPositions: f.ReadBytes(a.channelPositions, c.Size()); break;
            case kBitDepth: ReadVar(f, c, a.bitDepth); break;
            }
        });
    }

    // The list keeps file order. DecodeContent sorts it by the order value and undoes the
    // encodings from the highest to the lowest.
    void Encodings(ElementCursor& e, std::vector<ContentEncoding>& list)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != kContentEncoding)
                return;
            ContentEncoding enc;
            WalkChildren(f, c, [&](ElementCursor& d) {
                switch (d.Id()) {
                case kContentEncodingOrder: ReadVar(f, d, enc.order); break;
                case kContentEncodingScope: ReadVar(f, d, enc.scope); break;
                case kContentEncodingType: ReadVar(f, d, enc.type); break;
                case kContentCompression:
                    // Compression and encryption settings sit one level deeper, so they need a
                    // walk of their own.
                    WalkChildren(f, d, [&](ElementCursor& x) {
                        if (x.Id() == kContentCompAlgo)
                            ReadVar(f, x, enc.compression.algo);
                        else if (x.Id() == kContentCompSettings)
                            f.ReadBytes(enc.compression.settings, x.Size());
                    });
                    break;
                case kContentEncryption:
                    WalkChildren(f, d, [&](ElementCursor& x) {
                        ContentEncryption& k = enc.encryption;
                        switch (x.Id()) {
                        case kContentEncAlgo: ReadVar(f, x, k.encAlgo); break;
                        case kContentEncKeyID: f.ReadBytes(k.encKeyId, x.Size()); break;
                        case kContentSignature: f.ReadBytes(k.signature, x.Size()); break;
                        case kContentSigKeyID: f.ReadBytes(k.sigKeyId, x.Size()); break;
                        case kContentSigAlgo: ReadVar(f, x, k.sigAlgo); break;
                        case kContentSigHashAlgo: ReadVar(f, x, k.sigHashAlgo); break;
                        }
                    });
                    break;
                }
            });
            list.push_back(std::move(enc));
        });
    }

    void Tracks(ElementCursor& e, MatroskaReader::Tracks& tracks)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != kTrackEntry)
                return;
            TrackEntry t;
            WalkChildren(f, c, [&](ElementCursor& d) {
                switch (d.Id()) {
                case kTrackNumber: ReadVar(f, d, t.number); break;
                case kTrackUID: ReadVar(f, d, t.uid); break;
                case kTrackType: ReadVar(f, d, t.type); break;
                case kFlagEnabled: ReadVar(f, d, t.flagEnabled); break;
                case kFlagDefault: ReadVar(f, d, t.flagDefault); break;
                case kFlagLacing: ReadVar(f, d, t.flagLacing); break;
                case kMinCache: ReadVar(f, d, t.minCache); break;
                case kMaxCache: ReadVar(f, d, t.maxCache); break;
                // Both ids fill the same field; if a track has both, the later one wins.
                case kDefaultDuration:
                case kDefaultDurationAlt: ReadVar(f, d, t.defaultDuration); break;
                case kTrackTimecodeScale: ReadVar(f, d, t.trackTimecodeScale); break;
                case kName: f.ReadUtf8(t.name, d.Size()); break;
                case kLanguage: f.ReadNarrow(t.language, d.Size()); break;
                case kCodecID: f.ReadBytes(t.codecId, d.Size()); break;
                case kCodecPrivate: f.ReadBytes(t.codecPrivate, d.Size()); break;
                case kCodecName: f.ReadUtf8(t.codecName, d.Size()); break;
                case kCodecSettings: f.ReadUtf8(t.codecSettings, d.Size()); break;
                case kCodecInfoURL: f.ReadNarrow(t.codecInfoUrl, d.Size()); break;
                case kCodecDownloadURL: f.ReadNarrow(t.codecDownloadUrl, d.Size()); break;
                case kCodecDecodeAll: ReadVar(f, d, t.codecDecodeAll); break;
                case kTrackOverlay: ReadVar(f, d, t.trackOverlay); break;
                case kVideo: Video(d, t.video); break;
                case kAudio: Audio(d, t.audio); break;
                case kContentEncodings: Encodings(d, t.encodings); break;
                }
            });
            tracks.entries.push_back(std::move(t));
        });
    }

    // Four levels deep: cue points, their track positions, the references of these and the fields
    // of each reference. Every level builds its own local object and adds it to the list above
    // once its children are read.
    void Cues(ElementCursor& e, MatroskaReader::Cues& cues)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != kCuePoint)
                return;
            CuePoint p;
            WalkChildren(f, c, [&](ElementCursor& d) {
                if (d.Id() == kCueTime) {
                    ReadVar(f, d, p.time);
                } else if (d.Id() == kCueTrackPositions) {
                    CueTrackPositions tp;
                    WalkChildren(f, d, [&](ElementCursor& x) {
                        switch (x.Id()) {
                        case kCueTrack: ReadVar(f, x, tp.track); break;
                        case kCueClusterPosition: ReadVar(f, x, tp.clusterPosition); break;
                        case kCueBlockNumber: ReadVar(f, x, tp.blockNumber); break;
                        case kCueCodecState: ReadVar(f, x, tp.codecState); break;
                        case kCueReference: {
                            CueReference r;
                            WalkChildren(f, x, [&](ElementCursor& y) {
                                switch (y.Id()) {
                                case kCueRefTime: ReadVar(f, y, r.refTime); break;
                                case kCueRefCluster: ReadVar(f, y, r.refCluster); break;
                                case kCueRefNumber: ReadVar(f, y, r.refNumber); break;
                                case kCueRefCodecState: ReadVar(f, y, r.refCodecState); break;
                                }
                            });
                            tp.references.push_back(r);
                            break;
                        }
                        }
                    });
                    // A cue point may name a position for each of several tracks; all are kept and
                    // the seek picks the one it needs.
                    p.positions.push_back(std::move(tp));
                }
            });
            cues.points.push_back(std::move(p));
        });
    }

    void Attachments(ElementCursor& e, MatroskaReader::Attachments& a)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != kAttachedFile)
                return;
            AttachedFile file;
            WalkChildren(f, c, [&](ElementCursor& d) {
                switch (d.Id()) {
                case kFileDescription: f.ReadUtf8(file.description, d.Size()); break;
                case kFileName: f.ReadUtf8(file.name, d.Size()); break;
                case kFileMimeType: f.ReadNarrow(file.mimeType, d.Size()); break;
                case kFileData:
                    // Only the place and size are noted, as attached files can be large and need
                    // not be in memory.
                    file.dataPos = d.DataPos();
                    file.dataSize = int64_t(d.Size());
                    break;
                case kFileUID: ReadVar(f, d, file.uid); break;
                }
            });
            a.files.push_back(std::move(file));
        });
    }

    // Reads one chapter and, by calling itself, the chapters inside it. depth is 1 for a chapter
    // directly under an edition.
    void Atom(ElementCursor& e, ChapterAtom& atom, int depth)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            switch (c.Id()) {
            case kChapterUID: ReadVar(f, c, atom.uid); break;
            case kChapterTimeStart: ReadVar(f, c, atom.timeStart); break;
            case kChapterTimeEnd: ReadVar(f, c, atom.timeEnd); break;
            case kChapterFlagHidden: ReadVar(f, c, atom.flagHidden); break;
            case kChapterFlagEnabled: ReadVar(f, c, atom.flagEnabled); break;
            case kChapterDisplay: {
                ChapterDisplay d;
                WalkChildren(f, c, [&](ElementCursor& x) {
                    if (x.Id() == kChapString)
                        f.ReadUtf8(d.string, x.Size());
                    else if (x.Id() == kChapLanguage)
                        f.ReadNarrow(d.language, x.Size());
                    else if (x.Id() == kChapCountry)
                        f.ReadNarrow(d.country, x.Size());
                });
                atom.displays.push_back(std::move(d));
                break;
            }
            case kChapterAtom:
                // Chapters below the limit are dropped, while their parents and siblings are kept.
                if (depth < kMaxChapterDepth) {
                    ChapterAtom child;
                    Atom(c, child, depth + 1);
                    atom.atoms.push_back(std::move(child));
                }
                break;
            }
        });
    }

    void Chapters(ElementCursor& e, MatroskaReader::Chapters& ch)
    {
        WalkChildren(f, e, [&](ElementCursor& c) {
            if (c.Id() != kEditionEntry)
                return;
            // An edition is held as an atom whose children are its chapters, which lets FindAtom
            // search it like any other level.
            ChapterAtom edition;
            WalkChildren(f, c, [&](ElementCursor& d) {
                if (d.Id() == kChapterAtom) {
                    ChapterAtom atom;
                    Atom(d, atom, 1);
                    edition.atoms.push_back(std::move(atom));
                }
            });
            ch.editions.push_back(std::move(edition));
        });
    }
};
}  // namespace

// Works in two stages: a walk from the first child, then lookups through the SeekHead for what the
// walk did not reach. The bounds are stored first because index positions are relative to dataPos.
// A missing element is no error here; Open sees from the empty track list that a later Segment may
// be needed.
HRESULT CMatroskaFile::ReadSegmentHead(ElementCursor& segment)
{
    HeadReader r{*this};
    m_segment.dataPos = segment.DataPos();
    m_segment.size = segment.Size();

    // One bit per element, so seen equals 7 once all three have been found and the walk can stop.
    enum { kInfo = 1, kSeekHead = 2, kTracks = 4, kAll = 7 };
    int seen = 0;
    bool cuesRead = false;
    if (std::unique_ptr<ElementCursor> c = segment.OpenChild(0, false)) {
        do {
            switch (c->Id()) {
            case Id::Info:
                seen |= kInfo;
                r.Info(*c, m_segment.info);
                break;
            case Id::SeekHead:
                seen |= kSeekHead;
                m_segment.seekHeads.emplace_back();
                r.SeekHead(*c, m_segment.seekHeads.back());
                break;
            case Id::Tracks:
                seen |= kTracks;
                m_segment.tracks.emplace_back();
                r.Tracks(*c, m_segment.tracks.back());
                break;
            case Id::Cues:
                cuesRead = true;
                m_segment.cues.emplace_back();
                r.Cues(*c, m_segment.cues.back());
                break;
            case Id::Cluster:
                // With an index the head elements behind the clusters are found through it.
                if (seen & kSeekHead)
                    goto walked;
                // Without a SeekHead the walk goes on over the clusters, one header at a time,
                // since Info or Tracks may stand behind them and there is no other way to find
                // them.
                break;
            }
        } while (seen != kAll && c->NextSibling(false));
    }
walked:
    if (IsRandomAccess()) {
        // A SeekHead may point to further ones. Each lookup starts at the end of the last one
        // read, so the positions only increase and heads that name each other cannot keep the loop
        // going.
        for (int64_t pos; (pos = IndexedPosition(m_segment, Id::SeekHead, GetPos())) != 0;) {
            Seek(pos);
            ElementCursor s(this, &segment);
            if (FAILED(s.ReadHeader()) || s.Id() != Id::SeekHead)
                break;
            m_segment.seekHeads.emplace_back();
            r.SeekHead(s, m_segment.seekHeads.back());
            Seek(s.End());
        }
    }
    // Head elements the walk did not reach.
    auto indexed = [&](uint32_t id, int flag, auto read) {
        if (seen & flag)
            return;
        // Uses the index alone; an element it does not list stays unread.
        if (std::unique_ptr<ElementCursor> c = segment.OpenChild(id, false)) {
            seen |= flag;
            read(*c);
        }
    };
    indexed(Id::Info, kInfo, [&](ElementCursor& c) { r.Info(c, m_segment.info); });
    indexed(Id::Tracks, kTracks, [&](ElementCursor& c) {
        m_segment.tracks.emplace_back();
        r.Tracks(c, m_segment.tracks.back());
    });
    // The elements below are also found only through the index, so without a SeekHead there is
    // nothing more to look up.
    if (seen != kAll)
        return S_OK;

    // Cues met during the walk are not loaded a second time.
    if (!cuesRead)
        if (std::unique_ptr<ElementCursor> c = segment.OpenChild(Id::Cues, false)) {
            // The indexed Cues and any that follow it directly.
            do {
                if (c->Id() != Id::Cues)
                    break;
                m_segment.cues.emplace_back();
                r.Cues(*c, m_segment.cues.back());
            } while (c->NextSibling(false));
        }
    if (m_segment.chapters.empty())
        if (std::unique_ptr<ElementCursor> c = segment.OpenChild(Id::Chapters, false)) {
            m_segment.chapters.emplace_back();
            r.Chapters(*c, m_segment.chapters.back());
        }
    if (m_segment.attachments.empty())
        if (std::unique_ptr<ElementCursor> c = segment.OpenChild(Id::Attachments, false)) {
            m_segment.attachments.emplace_back();
            r.Attachments(*c, m_segment.attachments.back());
        }
    return S_OK;
}

// Checks the signature and document type, reads the head of the Segment and then notes the time of
// the first cluster. Failing here makes the constructor report failure, while a Segment without
// cues or even without tracks does not.
HRESULT CMatroskaFile::Open()
{
    Seek(0);
    BYTE sig[4] = {};
    if (ReadByteRun(sig, 4) != S_OK)
        return E_FAIL;
    // A cheap test that turns away other formats before any cursor is built.
    if ((uint32_t(sig[0]) << 24 | uint32_t(sig[1]) << 16 | uint32_t(sig[2]) << 8 | sig[3]) != Id::EBML)
        return E_FAIL;

    HeadReader r{*this};
    ElementCursor root(this, nullptr);
    std::unique_ptr<ElementCursor> c = root.OpenChild(0, false);
    if (!c)
        return E_FAIL;
    bool segmentRead = false;
    do {
        if (c->Id() == Id::EBML) {
            r.Header(*c, m_header);
            // Files that need a reader above version 2 are refused, as are other EBML document
            // types.
            if (m_header.docType != "matroska" || m_header.docTypeReadVersion.Value() > 2)
                return E_FAIL;
        } else if (c->Id() == Id::Segment && (!segmentRead || m_segment.tracks.empty())) {
            // Later Segments only stand in for a first one that had no tracks.
            if (segmentRead)
                m_segment = Segment();
            segmentRead = true;
            // The head is read through a copy, whose children point to it as their parent, while c
            // keeps its place among the top-level elements for the step to the next one.
            ElementCursor segment(*c);
            ReadSegmentHead(segment);
            Seek(c->End());
        }
    } while (c->NextSibling(false));

    if (std::unique_ptr<ElementCursor> seg = root.OpenChild(Id::Segment, true))
        if (std::unique_ptr<ElementCursor> cluster = seg->OpenChild(Id::Cluster, true))
            if (std::unique_ptr<ElementCursor> tc = cluster->OpenChild(Id::Timecode, true)) {
                CUInt t;
                ReadVar(*this, *tc, t);
                // The first cluster's time becomes the zero point of the stream: the block loop
                // subtracts it and seeking adds it. It stays at its initial value if no timecode
                // is found.
                m_rtOffset = ToReferenceTime(int64_t(t.Value()));
            }
    // Tells the demuxer to build the cues itself while playing.
    m_noCues = m_segment.cues.empty();
    return S_OK;
}

// ---- blocks

HRESULT CMatroskaFile::ReadBlock(const ElementCursor& c, Block& b)
{
    // A block is a track number, a signed 16-bit time, a flags byte, the frame sizes if it is
    // laced, and then the frames. All sizes are worked out and checked before the first frame is
    // read, so a bad size table leaves the frame list empty.
    c.SeekToData();
    const int64_t end = c.End();
    uint64_t track = 0;
    int width = 0;
    bool allOnes = false;
    if (FAILED(ReadVint(*this, track, width, allOnes)))
        return E_FAIL;
    CShort tc;
    CByte flags;
    if (FAILED(tc.ReadValue(*this, 2)) || FAILED(flags.ReadValue(*this, 1)))
        return E_FAIL;
    b.track = track;
    b.timeCode = tc;
    b.flags = flags;
    b.frames.clear();

    // Bits 1 and 2 of the flags: 0 is no lacing, 1 Xiph, 2 fixed size and 3 EBML. Flags of 06 give
    // 3.
    const int lacing = (b.flags >> 1) & 3;
    std::vector<int64_t> sizes;
    if (lacing == 0) {
        sizes.push_back(end - GetPos());
    } else {
        CByte count;
        if (FAILED(count.ReadValue(*this, 1)))
            return E_FAIL;
        // The stored count is one less than the number of frames, so 2 means three. Xiph and EBML
        // lacing store n sizes, and the last frame takes what is left.
        const int n = count.Value();
        int64_t sum = 0;
        if (lacing == 1) {
            for (int i = 0; i < n; i++) {
                int64_t size = 0;
                // A Xiph size is a sum of bytes that ends with the first one below 255: 255 and 45
                // make 300, and exactly 255 is written as 255 and 0. Starting at 255 gets the loop
                // going.
                BYTE x = 255;
                while (x == 255) {
                    if (GetPos() >= end || ReadByteRun(&x, 1) != S_OK)
                        return E_FAIL;
                    size += x;
                }
                sizes.push_back(size);
                sum += size;
            }
            // Negative if the stored sizes claim more than the block holds; the check after the
            // branches catches that.
            sizes.push_back(end - GetPos() - sum);
        } else if (lacing == 2) {
            // All frames share the data equally: 100 bytes with n = 3 make four frames of 25.
            // Bytes left over by the division belong to no frame.
            int64_t each = (end - GetPos()) / (n + 1);
            sizes.assign(size_t(n) + 1, each);
        } else if (n == 0) {
            // A single frame has no size stored, so reading one here would eat into its data.
            sizes.push_back(end - GetPos());
        } else {
            CLength first;
            if (FAILED(first.ReadValue(*this, 0)))
                return E_FAIL;
            // Every size, and so every sum, stays within the block: no sum can overflow.
            const int64_t room = end - GetPos();
            if (first.Value() > uint64_t(room))
                return E_FAIL;
            int64_t size = int64_t(first.Value());
            sizes.push_back(size);
            sum = size;
            for (int i = 1; i < n; i++) {
                // From the second on, a size is stored as the difference from the one before: 800
                // followed by -300 gives 500. The sum starts with the first size so that the last
                // frame's share comes out right.
                CSignedLength diff;
                if (GetPos() >= end || FAILED(diff.ReadValue(*this, 0)))
                    return E_FAIL;
                const int64_t d = diff.Value();
                if (d > room || d < -room)
                    return E_FAIL;
                size += d;
                if (size < 0 || size > room || sum + size > room)
                    return E_FAIL;
                sizes.push_back(size);
                sum += size;
            }
            // The position is asked for again because the differences themselves took up bytes
            // after room was computed.
            sizes.push_back(end - GetPos() - sum);
        }
    }
    int64_t total = 0;
    for (int64_t s : sizes) {
        if (s < 0)
            return E_FAIL;
        total += s;
    }
    // Last check before memory is allocated: together the frames must fit between the current
    // position and the block's end.
    if (total > end - GetPos())
        return E_FAIL;
    for (int64_t s : sizes) {
        Bytes frame;
        try {
            frame.resize(size_t(s));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (s && ReadByteRun(frame.data(), s) != S_OK)
            return E_FAIL;
        b.frames.push_back(std::move(frame));
    }
    return S_OK;
}

// Gives both kinds of block the same form, so the callers need not tell them apart. Only the
// result of reading the Block itself is returned; other damaged children do not fail the group.
HRESULT CMatroskaFile::ReadBlockGroup(const ElementCursor& c, BlockGroup& g)
{
    if (c.Id() == Id::SimpleBlock) {
        HRESULT hr = ReadBlock(c, g.block);
        // A SimpleBlock has no reference element, only a key frame flag in the top bit. When that
        // is clear, a reference of 0 is set to mark the block as depending on another, as a group
        // does with its ReferenceBlock.
        if (!(g.block.flags & 0x80))
            g.referenceBlock = 0;
        return hr;
    }
    HRESULT result = S_OK;
    // The walk needs a cursor it can hand on as a parent, and c is const.
    ElementCursor group(c);
    WalkChildren(*this, group, [&](ElementCursor& d) {
        switch (d.Id()) {
        case Id::Block: result = ReadBlock(d, g.block); break;
        case Id::BlockDuration: ReadVar(*this, d, g.duration); break;
        case Id::ReferencePriority: ReadVar(*this, d, g.referencePriority); break;
        case Id::ReferenceBlock: ReadVar(*this, d, g.referenceBlock); break;
        case Id::ReferenceVirtual: ReadVar(*this, d, g.referenceVirtual); break;
        case Id::CodecState: ReadBytes(g.codecState, d.Size()); break;
        case Id::BlockAdditions:
            WalkChildren(*this, d, [&](ElementCursor& m) {
                if (m.Id() != Id::BlockMore)
                    return;
                // Each addition pairs an id with its bytes and becomes one entry, even if one of
                // the two is absent.
                BlockMore more;
                WalkChildren(*this, m, [&](ElementCursor& x) {
                    if (x.Id() == Id::BlockAddID)
                        ReadVar(*this, x, more.addId);
                    else if (x.Id() == Id::BlockAdditional)
                        ReadBytes(more.additional, x.Size());
                });
                g.more.push_back(std::move(more));
            });
            break;
        }
    });
    return result;
}

}  // namespace MatroskaReader
