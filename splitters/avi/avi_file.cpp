/*
 * Turns the RIFF tree of an AVI file into stream records and a per-stream list of chunk positions,
 * sizes and times. Opening walks the tree once, collecting headers and raw index bytes, then
 * checks the stream count, corrects some audio timing and converts the raw indexes. OpenDML
 * indexes are used when every stream has one, otherwise idx1. An index that is absent, damaged or
 * short of key frames is thrown away and m_needsRebuild is set, while opening itself still
 * succeeds. Index work takes the file lock first and then a stream's lock.
 */
#include "splitters/avi/avi_file.h"

#include <algorithm>
#include <cstring>

#include "splitters/util/byte_fields.h"

namespace {
constexpr DWORD kRiff = AviCode("RIFF"), kList = AviCode("LIST"), kMovi = AviCode("movi"), kInfo = AviCode("INFO");

const DWORD kInfoTags[] = {AviCode("IARL"), AviCode("IART"), AviCode("ICMS"), AviCode("ICMT"), AviCode("ICOP"),
                           AviCode("ICRD"), AviCode("ICRP"), AviCode("IDIM"), AviCode("IDPI"), AviCode("IENG"),
                           AviCode("IGNR"), AviCode("IKEY"), AviCode("ILGT"), AviCode("IMED"), AviCode("INAM"),
                           AviCode("IPLT"), AviCode("IPRD"), AviCode("ISBJ"), AviCode("ISFT"), AviCode("ISHP"),
                           AviCode("ISRC"), AviCode("ISRF"), AviCode("ITCH")};

// Distance from one chunk's start to the next: 8 header bytes, the body, and a pad byte after an
// odd body. A size of 5 gives 14. The sum is 64-bit, so a size near 4 GiB does not wrap.
int64_t Span(DWORD size)
{
    return int64_t(size) + (size & 1) + 8;
}
}  // namespace

// The first character sits in the low byte, so "01wb" gives a = 0, b = 1 and stream 1. Two digits
// limit the result to 99.
int AviStreamNumber(DWORD code)
{
    int a = int(code & 0xFF) - '0', b = int((code >> 8) & 0xFF) - '0';
    if (a < 0 || a > 9 || b < 0 || b > 9)
        return -1;
    return 10 * a + b;
}

WORD AviStream::BlockAlign() const
{
    return strf.size() >= 14 ? ReadLe<WORD>(strf, 12) : 0;
}

// Start time of chunk n in 100 ns units. Audio counts blocks from the bytes before the chunk: 1000
// bytes at 4 per block are 250 units, which at scale 4 and rate 176400 give 56689. When sizeBefore
// is 0, audio counts chunks as video does. A zero rate gives time 0.
REFERENCE_TIME AviStream::ChunkTime(uint32_t n, uint64_t sizeBefore) const
{
    uint64_t units = n;
    if (IsAudio() && sizeBefore != 0) {
        WORD align = BlockAlign();
        units = align ? sizeBefore / align : 0;
    }
    float factor = strh.dwRate ? float(double(strh.dwScale) / strh.dwRate) : 0.0f;
    float u = float(units);
    return REFERENCE_TIME(double(factor) * double(u) * 10000000.0 + 0.5);
}

// Inverse of ChunkTime, clamped to the existing chunks; -1 means the stream has none.
int64_t AviStream::ChunkAtTime(REFERENCE_TIME t) const
{
    float factor = strh.dwScale ? float(double(strh.dwRate) / strh.dwScale) : 0.0f;
    int64_t c;
    if (IsAudio()) {
        double target = double(factor) * BlockAlign() * double(t) / 10000000.0 + 0.5;
        uint64_t limit = target > 0 ? uint64_t(target) : 0;
        // The search finds the first chunk that starts after the target byte, so the one before it
        // holds the target. With starts 0 and 1000, target 1000 gives chunk 1 and target 988 gives
        // chunk 0. This needs sizeBefore to ascend, as the index builders make it.
        auto it = std::upper_bound(chunks.begin(), chunks.end(), limit,
                                   [](uint64_t v, const ChunkEntry& e) { return v < e.sizeBefore; });
        c = int64_t(it - chunks.begin()) - 1;
    } else {
        c = int64_t(double(factor) * double(t) / 10000000.0 + 0.5);
    }
    if (c >= int64_t(chunks.size()))
        c = int64_t(chunks.size()) - 1;
    if (c < 0 && !chunks.empty())
        c = 0;
    return c;
}

// Rounds an audio chunk up to whole blocks: 3528 bytes with blocks of 1152 count as 4608. A block
// size of 0 yields 0, so sizeBefore stays 0 and ChunkTime falls back to counting chunks.
uint64_t AviStream::PaddedChunkSize(uint32_t size) const
{
    if (!IsAudio())
        return size;
    WORD align = BlockAlign();
    return align ? (uint64_t(size) + align - 1) / align * align : 0;
}

CAviFile::CAviFile(IAsyncReader* reader, HRESULT* phr) : CBaseSplitterFile(reader, phr, 0, false, false)
{
    if (FAILED(*phr))
        return;
    // An index that fails its checks leaves the chunk index empty for the rebuild.
    *phr = ReadHeaders();
}

HRESULT CAviFile::ReadAt(int64_t pos, void* dest, int64_t count)
{
    // Comparing count with the bytes left, instead of adding it to pos, avoids overflow on huge
    // positions.
    if (pos < 0 || count < 0 || pos > GetLength() || count > GetLength() - pos)
        return E_FAIL;
    Seek(pos);
    return Read(static_cast<BYTE*>(dest), count) == S_OK ? S_OK : E_FAIL;
}

// Reads a body from the current position, leaving headerBytes zeroed bytes in front for the caller
// to fill. The size is checked against the rest of the file before allocating, so a damaged size
// cannot ask for gigabytes. After a failed read, out keeps its full length, which is why callers
// that store an index clear it.
bool CAviFile::ReadChunkBody(DWORD size, std::vector<BYTE>& out, size_t headerBytes)
{
    if (int64_t(size) > GetRemaining())
        return false;
    try {
        out.assign(headerBytes + size, 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return size == 0 || Read(out.data() + headerBytes, size) == S_OK;
}

HRESULT CAviFile::ReadHeaders()
{
    CAutoLock lock(this);
    m_lastKeyFrame = 0;
    DWORD head[3] = {};
    if (FAILED(ReadAt(0, head, 12)) || head[0] != kRiff || (head[2] != AviCode("AVI ") && head[2] != AviCode("AVIX")))
        return E_FAIL;
    Seek(0);
    // The result is ignored on purpose: damage late in the file still leaves usable headers, and
    // the checks below decide whether enough was found.
    ParseList(0, GetLength(), 0);
    if (m_moviPos.empty())
        return E_FAIL;
    // A header that announces no streams takes the number found; any other mismatch refuses the
    // file.
    if (m_avih.dwStreams == 0 && !m_streams.empty())
        m_avih.dwStreams = DWORD(m_streams.size());
    if (m_avih.dwStreams != m_streams.size())
        return E_FAIL;
    for (auto& s : m_streams) {
        if (!s->IsAudio() || s->strf.size() < 16)
            continue;
        WORD tag = ReadLe<WORD>(s->strf, 0);
        DWORD rate = ReadLe<DWORD>(s->strf, 4);
        // MP3 (format tag 0x55) timed by bit rate, such as 1/128000, is changed to 1152/44100 for
        // 44.1 kHz sound, so one 1152-byte block lasts one MP3 frame, about 26 ms.
        if (tag == 0x55 && s->BlockAlign() == 1152 && s->strh.dwScale == 1 && s->strh.dwRate != rate) {
            s->strh.dwScale = 1152;
            s->strh.dwRate = rate;
        }
    }
    if (FAILED(BuildChunkIndex()))
        ClearChunkIndex();
    return S_OK;
}

// Walks the chunks of one list and calls itself for nested lists. Stream chunks met in the same
// list fill one record, which joins m_streams when that list ends, so stream numbers follow file
// order.
HRESULT CAviFile::ParseList(DWORD parent, int64_t end, int depth)
{
    std::unique_ptr<AviStream> current;
    // Created on first use, so a list without stream chunks adds no stream.
    auto stream = [&]() -> AviStream& {
        if (!current)
            current = std::make_unique<AviStream>();
        return *current;
    };
    HRESULT hr = S_OK;
    // Separates damage in this list's own chunks, which discards its stream, from a failure passed
    // up by a nested list, which stops the walk but keeps the stream.
    bool ownFailure = false;
    end = std::min(end, GetLength());
    while (SUCCEEDED(hr) && GetPos() < end) {
        int64_t pos = GetPos();
        DWORD code = 0, size = 0;
        if (FAILED(ReadAt(pos, &code, 4)) || code == 0 || FAILED(ReadAt(pos + 4, &size, 4))) {
            hr = E_FAIL;
            ownFailure = true;
            break;
        }
        if (code == kRiff || code == kList) {
            DWORD type = 0;
            if (FAILED(ReadAt(pos + 8, &type, 4))) {
                hr = E_FAIL;
                ownFailure = true;
                break;
            }
            // A list size of 0 means that it runs to the end of the file.
            int64_t span = size == 0 ? GetLength() - pos : Span(size);
            // Only the position of a movi list is kept; its chunks are not walked here.
            if (type == kMovi) {
                m_moviPos.push_back(pos);
            } else if (depth < kMaxListDepth) {
                Seek(pos + 12);
                hr = ParseList(type, std::min(pos + span, end), depth + 1);
            }
            // Position is set from the list's own size, however far the nested call got.
            Seek(pos + span);
            continue;
        }
        // A chunk that claims more than the file holds is damaged: stop here.
        if (int64_t(size) > GetLength() - pos - 8) {
            hr = E_FAIL;
            ownFailure = true;
            break;
        }
        Seek(pos + 8);
        bool ok = true;
        // Text ends at its first NUL or at the chunk's end, and a repeated tag replaces the
        // earlier value.
        if (parent == kInfo && size != 0 &&
            std::find(std::begin(kInfoTags), std::end(kInfoTags), code) != std::end(kInfoTags)) {
            std::vector<BYTE> text;
            ok = ReadChunkBody(size, text);
            if (ok)
                m_info[code] = std::string(reinterpret_cast<const char*>(text.data()),
                                           strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
            Seek(pos + 8);
        }
        if (!ok) {
        } else if (code == AviCode("avih")) {
            m_avih.fcc = code;
            m_avih.cb = size;
            // 56 is the 64-byte struct less fcc and cb, which are already known; strh is read the
            // same way.
            ok = Read(reinterpret_cast<BYTE*>(&m_avih.dwMicroSecPerFrame), 56) == S_OK;
        } else if (code == AviCode("dmlh")) {
            ok = size < 4 || Read(reinterpret_cast<BYTE*>(&m_extendedFrames), 4) == S_OK;
        } else if (code == AviCode("strh")) {
            AviStreamHeader& h = stream().strh;
            h.fcc = code;
            h.cb = size;
            ok = Read(reinterpret_cast<BYTE*>(&h.fccType), 56) == S_OK;
        } else if (code == AviCode("strf")) {
            ok = ReadChunkBody(size, stream().strf);
        } else if (code == AviCode("strn")) {
            std::vector<BYTE> text;
            ok = ReadChunkBody(size, text);
            stream().name.assign(reinterpret_cast<const char*>(text.data()),
                                 strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
        } else if (code == AviCode("indx")) {
            // The 8 header bytes are put back in front of the body, so the index builders can use
            // offsets counted from the chunk's start. idx1 is stored likewise.
            std::vector<BYTE>& b = stream().indx;
            ok = ReadChunkBody(size, b, 8);
            if (ok) {
                memcpy(b.data(), &code, 4);
                memcpy(b.data() + 4, &size, 4);
            } else {
                b.clear();
            }
        } else if (code == AviCode("idx1")) {
            ok = ReadChunkBody(size, m_idx1, 8);
            if (ok) {
                memcpy(m_idx1.data(), &code, 4);
                memcpy(m_idx1.data() + 4, &size, 4);
            } else {
                m_idx1.clear();
            }
        }
        if (!ok) {
            hr = E_FAIL;
            ownFailure = true;
            break;
        }
        Seek(pos + Span(size));
        if (GetPos() != pos + Span(size))
            break;  // the file ends inside the padding
    }
    if (current && !ownFailure)
        m_streams.push_back(std::move(current));
    return hr;
}

// The number must be the chunk's place in s.chunks. Each entry records the latest video key frame:
// with one every 4 frames, chunk 6 gets 4.
void CAviFile::AddChunk(AviStream& s, uint32_t number, const ChunkEntry& in)
{
    ChunkEntry e = in;
    if (s.IsVideo() && e.fKeyFrame) {
        m_lastKeyFrame = number;
        s.keyFrames.insert(number);
    }
    e.keyFrameNumber = m_lastKeyFrame;
    s.chunks.push_back(e);
}

// Follows each stream's super index to its index chunks in two passes: the first adds up entry
// counts to check and reserve, the second reads the entries. On failure the caller clears whatever
// was already filled.
HRESULT CAviFile::BuildFromSuperIndexes()
{
    for (size_t i = 0; i < StreamCount(); i++) {
        AviStream& s = *m_streams[i];
        CAutoLock slock(&s.lock);
        const std::vector<BYTE>& sx = s.indx;
        // BuildChunkIndex has already required 16 bytes here, so the count can be read before the
        // full size check.
        uint32_t used = ReadLe<DWORD>(sx, 12);
        if (sx.size() < 32 || used > (sx.size() - 32) / 16)
            return E_FAIL;
        uint64_t total = 0;
        for (uint32_t e = 0; e < used; e++) {
            uint64_t offset = ReadLe<uint64_t>(sx, 32 + 16 * e);
            DWORD head[8] = {};
            if (offset > uint64_t(INT64_MAX) || FAILED(ReadAt(int64_t(offset), head, 32)))
                return E_FAIL;
            total += head[3];
        }
        // An entry takes 8 bytes in the file, so a larger total cannot be genuine and must not
        // reach reserve.
        if (total > uint64_t(GetLength() / 8))
            return E_FAIL;
        try {
            s.chunks.reserve(size_t(total));
        } catch (const std::bad_alloc&) {
            return E_FAIL;
        }
        uint64_t running = 0;
        uint32_t n = 0;
        for (uint32_t e = 0; e < used; e++) {
            uint64_t offset = ReadLe<uint64_t>(sx, 32 + 16 * e);
            DWORD blockSize = ReadLe<DWORD>(sx, 32 + 16 * e + 8);
            std::vector<BYTE> block;
            Seek(int64_t(offset));
            if (GetPos() != int64_t(offset) || blockSize < 32 || !ReadChunkBody(blockSize, block))
                return E_FAIL;
            uint32_t count = ReadLe<DWORD>(block, 12);
            uint64_t base = ReadLe<uint64_t>(block, 20);
            // The counts are read again with the blocks, so they are held to the block's size and
            // to the total of the first pass.
            if (count > (block.size() - 32) / 8 || n + uint64_t(count) > total)
                return E_FAIL;
            for (uint32_t k = 0; k < count; k++, n++) {
                DWORD off = ReadLe<DWORD>(block, 32 + 8 * k), size = ReadLe<DWORD>(block, 36 + 8 * k);
                ChunkEntry c = {};
                c.sizeBefore = running;
                c.filePos = base + off;
                // The top bit of the size marks a chunk that is not a key frame: 0x80000400 is a
                // 1024-byte non-key chunk. Audio chunks always count as key frames.
                c.fKeyFrame = !(size & 0x80000000u) || s.IsAudio();
                c.size = size & 0x7FFFFFFF;
                // Offsets here point at chunk data. When the file also has an idx1, the position
                // moves back 8 bytes to the chunk header and is flagged so. m_idx1 must therefore
                // stay filled until this build is over.
                if (!m_idx1.empty() && c.filePos >= 8) {
                    c.filePos -= 8;
                    c.fHasHeader = 1;
                }
                AddChunk(s, n, c);
                running += s.PaddedChunkSize(c.size);
            }
        }
        s.totalSize = running;
    }
    return S_OK;
}

// Needs at least 8 bytes in m_idx1 and one movi position. Entries are 16 bytes; a partial one at
// the end is ignored.
HRESULT CAviFile::BuildFromOldIndex()
{
    struct Entry {
        DWORD ckid, flags, offset, length;
    };
    size_t count = (m_idx1.size() - 8) / 16;
    const Entry* entries = reinterpret_cast<const Entry*>(m_idx1.data() + 8);
    uint64_t base = uint64_t(m_moviPos.front()) + 8;
    // Relative or absolute offsets: decided once, from the first entry, before any
    // stream is indexed, whichever stream that entry belongs to.
    if (count > 0) {
        DWORD code = 0;
        // Relative offsets count from the "movi" code. With base 2008, a first offset of 4 is
        // relative and means 2012. A first offset of 2012 is tried at 4020, and if the expected
        // code is not there, offsets are taken as absolute.
        if (base < (1ull << 32) && base < entries[0].offset &&
            (FAILED(ReadAt(int64_t(base + entries[0].offset), &code, 4)) || code != entries[0].ckid))
            base = 0;
    }
    for (size_t k = 0; k < StreamCount(); k++) {
        AviStream& s = *m_streams[k];
        CAutoLock slock(&s.lock);
        size_t mine = 0;
        for (size_t j = 0; j < count; j++)
            mine += AviStreamNumber(entries[j].ckid) == int(k);
        s.chunks.reserve(mine);
        uint64_t running = 0;
        int checked = 0;
        for (size_t j = 0; j < count; j++) {
            const Entry& e = entries[j];
            if (AviStreamNumber(e.ckid) != int(k))
                continue;
            // When neighbouring entries share an offset, only the last of them is marked as having
            // a header.
            bool header = j + 1 == count || e.offset != entries[j + 1].offset;
            // The first three such entries of each stream are compared with the file. Only the
            // stream number has to match, and one mismatch rejects the whole index.
            if (header && checked < 3) {
                checked++;
                DWORD code = 0;
                if (FAILED(ReadAt(int64_t(base + e.offset), &code, 4)) || code == 0 ||
                    AviStreamNumber(code) != int(k)) {
                    m_badOldIndex = true;
                    return E_FAIL;
                }
            }
            ChunkEntry c = {};
            c.sizeBefore = running;
            c.filePos = base + e.offset;
            c.fHasHeader = header;
            // 0x10 is the key frame flag of idx1. A stream's first chunk counts as a key frame
            // whatever its flag.
            c.fKeyFrame = (e.flags & 0x10) || s.IsAudio() || s.chunks.empty();
            c.size = e.length;
            AddChunk(s, uint32_t(s.chunks.size()), c);
            running += s.PaddedChunkSize(c.size);
        }
        s.totalSize = running;
    }
    return S_OK;
}

// S_OK does not promise an index: callers must look at m_needsRebuild. If the OpenDML indexes
// fail, idx1 is not tried in their place.
HRESULT CAviFile::BuildChunkIndex()
{
    CAutoLock lock(this);
    ClearChunkIndex();
    m_needsRebuild = false;
    bool odml = StreamCount() > 0;
    for (size_t i = 0; i < StreamCount(); i++)
        odml = odml && m_streams[i]->indx.size() >= 16 && ReadLe<DWORD>(m_streams[i]->indx, 12) > 0;
    HRESULT hr = S_OK;
    if (odml) {
        try {
            hr = BuildFromSuperIndexes();
        } catch (const std::bad_alloc&) {
            hr = E_FAIL;
        }
        if (FAILED(hr)) {
            ClearChunkIndex();
            m_needsRebuild = true;
        }
    } else if (m_idx1.size() >= 8) {
        hr = BuildFromOldIndex();
        if (FAILED(hr)) {
            ClearChunkIndex();
            m_needsRebuild = true;
        }
    }
    // Swapping with an empty vector releases the memory, which clear() would not do. The raw
    // indexes are gone afterwards, so a second call finds none and asks for a rebuild.
    std::vector<BYTE>().swap(m_idx1);
    for (auto& s : m_streams)
        std::vector<BYTE>().swap(s->indx);
    if (FAILED(hr))
        return hr;
    bool anyChunks = false;
    for (size_t i = 0; i < StreamCount() && !m_needsRebuild; i++) {
        AviStream& s = *m_streams[i];
        CAutoLock slock(&s.lock);
        anyChunks = anyChunks || !s.chunks.empty();
        // 45 frames with a key frame every 5 give 9 and a rebuild; 50 frames give 10 and keep the
        // index.
        if (s.IsVideo() && s.keyFrames.size() < 10)
            m_needsRebuild = true;
    }
    // No index at all: rebuild it by walking the file, whatever the streams.
    if (!anyChunks)
        m_needsRebuild = true;
    if (m_needsRebuild)
        ClearChunkIndex();
    return S_OK;
}

void CAviFile::ClearChunkIndex()
{
    // Callers in this class already hold this lock; a critical section can be entered again by the
    // same thread.
    CAutoLock lock(this);
    for (size_t i = 0; i < StreamCount(); i++) {
        AviStream& s = *m_streams[i];
        CAutoLock slock(&s.lock);
        std::vector<ChunkEntry>().swap(s.chunks);
        s.totalSize = 0;
        s.keyFrames.clear();
    }
    m_scannedTo = 0;
}

REFERENCE_TIME CAviFile::GetTotalDuration()
{
    CAutoLock lock(this);
    REFERENCE_TIME best = 0;
    for (size_t i = 0; i < StreamCount(); i++) {
        AviStream& s = *m_streams[i];
        CAutoLock slock(&s.lock);
        // The number one past the last chunk, with the total size, gives the stream's end time;
        // the longest stream wins.
        best = std::max(best, s.ChunkTime(uint32_t(s.chunks.size()), s.totalSize));
    }
    // Without an index, the duration comes from the headers: 25 frames of 40000 microseconds,
    // times 10, are 10000000 units or one second. The larger of the two frame counts is used.
    if (best == 0)
        best =
            REFERENCE_TIME(uint64_t(std::max(m_avih.dwTotalFrames, m_extendedFrames)) * m_avih.dwMicroSecPerFrame * 10);
    return best;
}
