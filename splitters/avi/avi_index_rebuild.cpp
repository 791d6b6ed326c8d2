// Rebuilds the chunk index of a file without a usable one by walking its
// chunks: one short pass before playback, then passes on a worker thread,
// each resuming where the last stopped so a growing file is followed.
#include <algorithm>

#include "splitters/avi/avi_splitter.h"
#include "framework/dshow/nal_unit_reader.h"

namespace {
// The limit is tested between chunks, so a pass can overrun it by the time that one chunk takes.
constexpr DWORD kForegroundBudgetMs = 1000;
// Passes in a row that find nothing new in a file of unchanged size before the rebuild is done.
constexpr int kIdlePassesToFinish = 6;
// H.264 chunks larger than this are not searched for an IDR slice.
constexpr DWORD kMaxKeyTestBytes = 16 << 20;

// Moving by zero from the current position reports the position without changing it; -1 stands for
// failure.
int64_t Tell(HANDLE h)
{
    LARGE_INTEGER zero = {}, pos = {};
    return SetFilePointerEx(h, zero, &pos, FILE_CURRENT) ? pos.QuadPart : -1;
}

// Windows lets a file pointer go beyond the end, so success does not mean there is data at the
// target. ScanChunks compares the position with the file length before it reads.
bool SeekTo(HANDLE h, int64_t to)
{
    LARGE_INTEGER dist, pos = {};
    dist.QuadPart = to;
    return SetFilePointerEx(h, dist, &pos, FILE_BEGIN) && pos.QuadPart == to;
}

int64_t FileLength(HANDLE h)
{
    LARGE_INTEGER size = {};
    return GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

// A read cut short by the end of the file counts as a failure, although it has moved the file
// pointer.
bool ReadExact(HANDLE h, void* dest, DWORD count)
{
    DWORD got = 0;
    return ReadFile(h, dest, count, &got, nullptr) && got == count;
}

bool IsH264Handler(DWORD fcc)
{
    for (DWORD code : {MAKEFOURCC('A', 'V', 'C', '1'), MAKEFOURCC('a', 'v', 'c', '1'), MAKEFOURCC('H', '2', '6', '4'),
                       MAKEFOURCC('h', '2', '6', '4'), MAKEFOURCC('X', '2', '6', '4'), MAKEFOURCC('x', '2', '6', '4')})
        if (fcc == code)
            return true;
    return false;
}

// Codes are loaded little-endian, so the last two characters sit in the upper 16 bits: for "00dc",
// a is 'd' and b is 'c'.
bool IsDataSuffix(DWORD code)
{
    char a = char((code >> 16) & 0xFF), b = char(code >> 24);
    static const char* kSuffixes[] = {"db", "dc", "iv", "wb", "xx", "__"};
    for (const char* s : kSuffixes)
        if (a == s[0] && b == s[1])
            return true;
    return false;
}

// Whether H.264 chunk data holds an IDR slice: start codes when it opens
// with one, otherwise 4-byte length prefixes.
bool HoldsIdrSlice(const std::vector<BYTE>& data)
{
    bool annexB = data.size() >= 3 && data[0] == 0 && data[1] == 0 &&
                  (data[2] == 1 || (data.size() >= 4 && data[2] == 0 && data[3] == 1));
    NalUnitReader reader;
    reader.Init(data.data(), data.size(), annexB ? 0 : 4);
    // Type 5 is the IDR slice in H.264. The cap of 4096 units bounds the time spent on one chunk.
    for (int units = 0; units < 4096 && reader.ReadNext(); units++)
        if (reader.UnitType() == 5)
            return true;
    return false;
}

// The word is the first four bytes of the chunk, little-endian. The first test ignores the top
// four bits, so bytes 00 00 01 B0 load as 0xB0010000 and match. The second accepts 0x00120150, for
// instance: the low nibble of its third byte is 2, and no bit of 0xF00F is set. A word of 0, as
// left by a chunk under four bytes, matches neither.
bool IsVideoKeyWord(DWORD u)
{
    return (u & 0x0FFFFFFF) == 0x00010000 || (((u >> 16) & 0xF) >= 2 && (u & 0xF00F) == 0);
}
}  // namespace

bool CAviSplitterFilter::RebuildRunning() const
{
    return m_file && m_file->m_needsRebuild && m_workerAlive;
}

// Gives the scan a handle, and so a file pointer, of its own. Sharing for write and delete lets a
// program that is still writing the file carry on.
HANDLE CAviSplitterFilter::OpenForScan() const
{
    if (m_fileName.IsEmpty())
        return INVALID_HANDLE_VALUE;
    return CreateFileW(m_fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool CAviSplitterFilter::PrepareDemux()
{
    if (!m_file)
        return false;
    if (!m_file->m_needsRebuild)
        return true;
    // The worker appends to the index that is cleared below, so it has to be gone first.
    StopRebuildWorker();
    // Zero means that no first pass has been set up since BuildOutputPins. Later calls keep the
    // index and just restart the worker.
    if (m_headerDuration == 0) {
        m_file->ClearChunkIndex();
        m_openProgress = 0;
        m_abort = false;
        {
            CAutoLock lock(&m_durationLock);
            // Keeps the announced duration before the scan can raise m_duration; ScanStep measures
            // progress against it. m_stop restarts at zero and then grows with the chunks found.
            m_headerDuration = m_duration;
            m_stop = 0;
        }
        HANDLE h = OpenForScan();
        if (h != INVALID_HANDLE_VALUE) {
            // The result is not needed: chunks found so far stay in the index, and the worker goes
            // on from m_scannedTo.
            ScanPass(h, false);
            CloseHandle(h);
        }
    }
    // Set before the thread starts, because the thread clears the flag itself. Setting it
    // afterwards could mark a worker that has already finished as alive.
    m_workerAlive = true;
    if (!m_rebuild.Create())
        m_workerAlive = false;
    return true;
}

bool CAviSplitterFilter::StopWorker()
{
    StopRebuildWorker();
    return true;
}

void CAviSplitterFilter::StopRebuildWorker()
{
    if (m_rebuild.ThreadExists()) {
        // The worker looks at the request before every chunk, so this wait is short; it is
        // not cut off, because the worker uses this filter until it replies.
        m_rebuild.CallWorker(0);
        m_rebuild.Close();
    }
    m_workerAlive = false;
}

DWORD CAviSplitterFilter::RebuildWorker::ThreadProc()
{
    HANDLE h = m_filter->OpenForScan();
    if (h != INVALID_HANDLE_VALUE) {
        // The pause between passes is a wait on the request event, so a stop request ends it at
        // once. The wait leaves the request pending for GetRequest below.
        while (m_filter->ScanStep(h))
            if (WaitForSingleObject(GetRequestHandle(), m_filter->m_passIntervalMs) == WAIT_OBJECT_0)
                break;
        CloseHandle(h);
    }
    // Cleared before waiting for the request, so RebuildRunning turns false as soon as scanning
    // ends, though the thread stays until StopRebuildWorker calls it.
    m_filter->m_workerAlive = false;
    GetRequest();
    Reply(S_OK);
    return 0;
}

// Runs one pass and decides whether another is needed; true asks ThreadProc to come back after the
// interval.
bool CAviSplitterFilter::ScanStep(HANDLE file)
{
    if (!m_file->m_needsRebuild)
        return false;
    int64_t before = m_file->m_scannedTo;
    ScanPass(file, true);
    int64_t length = FileLength(file);
    bool moved = m_file->m_scannedTo != before;
    bool complete = false;
    {
        CAutoLock lock(&m_durationLock);
        // Times are in 100 ns units, so the division compares whole seconds: a duration of
        // 605000000 and a stop of 601000000 both give 60 and count as complete.
        if (m_headerDuration > 0 && (m_stop >= m_headerDuration || m_duration / 10000000 == m_stop / 10000000))
            complete = true;
    }
    // A file that has stopped growing and holds no further chunk is done too,
    // whatever its headers announced (or when they announce nothing).
    if (!moved && length == m_lastScanLength)
        complete = complete || ++m_idlePasses >= kIdlePassesToFinish;
    else
        m_idlePasses = 0;
    m_lastScanLength = length;
    // If a stop was requested, m_needsRebuild stays set, so the next PrepareDemux starts a worker
    // again.
    if (complete && !m_rebuild.StopRequested()) {
        m_file->m_needsRebuild = false;
        return false;
    }
    return !complete;
}

HRESULT CAviSplitterFilter::ScanPass(HANDLE file, bool background)
{
    if (!m_file->m_needsRebuild)
        return E_FAIL;
    size_t count = m_file->StreamCount();
    // Running byte totals per stream, taken from the index so that sizeBefore continues correctly
    // across passes.
    std::vector<uint64_t> sizes(count);
    for (size_t i = 0; i < count; i++) {
        AviStream& s = *m_file->Stream(i);
        CAutoLock lock(&s.lock);
        sizes[i] = s.totalSize;
    }
    // This is the end of the last recorded chunk, so no chunk is added twice. If it lies inside a
    // list, the rest of that list is walked at depth 0, with the file length as the end.
    int64_t from = m_file->m_scannedTo;
    if (!SeekTo(file, from))
        return E_FAIL;
    int counter = 0;
    int64_t length = FileLength(file);
    if (length < 0)
        return E_FAIL;
    HRESULT hr = ScanChunks(file, length, sizes, GetTickCount(), background, 0, counter);
    return SUCCEEDED(hr) && m_file->m_scannedTo != from ? S_OK : E_FAIL;
}

// Walks the chunks up to end and calls itself for lists that hold stream data. S_OK means the end
// was reached, S_FALSE that a stop or the time budget cut the walk short, and E_FAIL that the data
// could not be read or is not complete yet.
HRESULT CAviSplitterFilter::ScanChunks(HANDLE file, int64_t end, std::vector<uint64_t>& sizes, DWORD startTick,
                                       bool background, int depth, int& counter)
{
    for (;;) {
        if (m_rebuild.StopRequested() || m_abort)
            return S_FALSE;
        int64_t pos = Tell(file), length = FileLength(file);
        if (pos < 0 || length < 0)
            return E_FAIL;
        if (pos >= end || pos >= length)
            return S_OK;
        if (background) {
            // The counter is shared by all depths, so the worker yields after every 21 chunks
            // however they are nested.
            if (++counter % 21 == 0)
                Sleep(1);
        } else if (GetTickCount() - startTick >= kForegroundBudgetMs) {
            return S_FALSE;
        }
        DWORD code = 0, size = 0;
        if (!ReadExact(file, &code, 4) || code == 0 || !ReadExact(file, &size, 4))
            return E_FAIL;
        // Eight header bytes plus the data, padded to an even length: size 5 gives 5 + 1 + 8 = 14.
        // The 64-bit sum cannot overflow for any 32-bit size.
        int64_t span = int64_t(size) + (size & 1) + 8;
        if (code == AviCode("RIFF") || code == AviCode("LIST")) {
            DWORD type = 0;
            if (!ReadExact(file, &type, 4))
                return E_FAIL;
            // A list with size zero is taken to reach to the present end of the file.
            if (size == 0)
                span = length - pos;
            if ((type == AviCode("AVI ") || type == AviCode("AVIX") || type == AviCode("movi") ||
                 type == AviCode("rec ")) &&
                depth < CAviFile::kMaxListDepth) {
                HRESULT hr = ScanChunks(file, pos + span, sizes, startTick, background, depth + 1, counter);
                // Anything but S_OK has to end the outer levels too; otherwise they would skip the
                // rest of the list.
                if (hr != S_OK)
                    return hr;
            }
        } else {
            // A chunk not yet (or never) complete in the file: the next pass tries again.
            if (int64_t(size) > length - pos - 8)
                return E_FAIL;
            DWORD word = 0;
            if (size >= 4 && !ReadExact(file, &word, 4))
                return E_FAIL;
            int n = AviStreamNumber(code);
            if (n >= 0 && size_t(n) < m_file->StreamCount() && IsDataSuffix(code))
                AddScannedChunk(file, *m_file->Stream(size_t(n)), size_t(n), code, pos, size, word, sizes);
        }
        // Needed after every chunk, since the header reads and the IDR search leave the file
        // pointer at various places.
        if (!SeekTo(file, pos + span))
            return E_FAIL;
    }
}

// Appends one chunk to the stream's index under its lock. The duration lock is taken last, inside
// the stream lock; code that needs both must keep this order to avoid a deadlock.
void CAviSplitterFilter::AddScannedChunk(HANDLE file, AviStream& s, size_t index, DWORD code, int64_t pos, DWORD size,
                                         DWORD word, std::vector<uint64_t>& sizes)
{
    CAutoLock lock(&s.lock);
    char kind = char((code >> 16) & 0xFF), kind2 = char(code >> 24);
    bool key;
    if (IsH264Handler(s.strh.fccHandler)) {
        key = false;
        if (size > 0 && size <= kMaxKeyTestBytes) {
            std::vector<BYTE> data(size);
            if (SeekTo(file, pos + 8) && ReadExact(file, data.data(), size))
                key = HoldsIdrSlice(data);
        }
    } else {
        key = kind == 'd' && (kind2 == 'c' || kind2 == 'b') && IsVideoKeyWord(word);
    }
    // Every audio chunk can start playback, and the first chunk of a stream counts as a key frame
    // so that there is an entry to start from.
    key = key || s.IsAudio() || s.chunks.empty();

    uint32_t number = uint32_t(s.chunks.size());
    ChunkEntry e = {};
    e.sizeBefore = sizes[index];
    e.filePos = uint64_t(pos);
    e.fHasHeader = 1;
    e.fKeyFrame = key;
    e.size = size;
    // Runs before keyFrameNumber is filled in, so a key frame refers to itself and later chunks
    // refer back to it.
    if (s.IsVideo() && key) {
        m_file->m_lastKeyFrame = number;
        s.keyFrames.insert(number);
    }
    e.keyFrameNumber = m_file->m_lastKeyFrame;
    s.chunks.push_back(e);
    // Moved on only after the entry is stored, so a pass that breaks off resumes right behind the
    // last indexed chunk.
    m_file->m_scannedTo = pos + int64_t(size) + (size & 1) + 8;
    sizes[index] += s.PaddedChunkSize(size);
    s.totalSize = sizes[index];

    REFERENCE_TIME t = s.ChunkTime(number, sizes[index]);
    CAutoLock dlock(&m_durationLock);
    // Streams are interleaved and may lag behind each other; the maximum keeps an earlier chunk of
    // one stream from pulling the end back.
    m_stop = m_newStop = std::max(m_stop, t);
    m_duration = std::max(m_duration, m_stop);
}
