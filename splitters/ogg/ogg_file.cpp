/*
 * Finds Ogg pages by searching for "OggS" and reads them through either the splitter's reader or a
 * plain file handle. ReadPage calls ReadPageHeader, which calls Sync, so each read starts with a
 * search from the current position and, when it succeeds, leaves the reader behind the page. A
 * search that finds nothing puts the position back where it began.
 */
#include "splitters/ogg/ogg_file.h"

#include <cstring>

namespace {
constexpr int kCacheSize = 65536;
constexpr int64_t kShortSearch = 65536;
constexpr int64_t kAbortCheckEvery = 65536;
// 'O' sits in the lowest byte, as the window in Sync shifts the oldest of its four bytes down
// there.
constexpr uint32_t kCapture = 'O' | ('g' << 8) | ('g' << 16) | ('S' << 24);

bool IsCapture(const char* b)
{
    return memcmp(b, "OggS", 4) == 0;
}
}  // namespace

COggFile::COggFile(IAsyncReader* reader, HRESULT* phr) : CBaseSplitterFile(reader, phr, kCacheSize, false, false)
{
    if (FAILED(*phr))
        return;
    Seek(0);
    *phr = Sync() ? S_OK : E_FAIL;
}

BOOL COggFile::Sync(HANDLE abort)
{
    const int64_t start = GetPos();
    int64_t limit = kShortSearch;
    if (abort) {
        const int64_t length = GetLength();
        if (start >= length)
            return FALSE;
        limit = length - start;
    }
    // A sliding window over the bytes: the same positions as reading four bytes at each.
    uint32_t window = 0;
    int have = 0;
    for (int64_t i = 0; i < limit; i++) {
        // Stopping here takes the same way out as an unsuccessful search: position restored, FALSE
        // returned.
        if (abort && i % kAbortCheckEvery == 0 && WaitForSingleObject(abort, 0) == WAIT_OBJECT_0)
            break;
        while (have < 4) {
            BYTE b = 0;
            if (Read(&b, 1) != S_OK) {
                Seek(start);
                return FALSE;
            }
            window = (window >> 8) | (uint32_t(b) << 24);
            have++;
        }
        if (window == kCapture) {
            Seek(start + i);
            return TRUE;
        }
        // Drops the oldest byte, so that the next round reads just one.
        have--;
    }
    Seek(start);
    return FALSE;
}

BOOL COggFile::ReadPageHeader(OggPageHeader& header, HANDLE abort)
{
    if (!Sync(abort))
        return FALSE;
    m_pageHeaders++;
    return Read(reinterpret_cast<BYTE*>(&header), sizeof(header)) == S_OK && IsCapture(header.capture);
}

BOOL COggFile::ReadPage(OggPage& page, bool readBody, HANDLE abort)
{
    page.header = OggPageHeader{};
    page.lacing.clear();
    // Unlike clear(), the swap also gives the old body's memory back.
    std::vector<BYTE>().swap(page.body);
    if (!ReadPageHeader(page.header, abort))
        return FALSE;
    size_t bodySize = 0;
    page.lacing.reserve(page.header.segments);
    for (int i = 0; i < page.header.segments; i++) {
        BYTE b = 0;
        if (Read(&b, 1) != S_OK)
            return FALSE;
        page.lacing.push_back(b);
        bodySize += b;
    }
    // The body size is the sum of the lacing values, at most 255 * 255 = 65025. Without readBody
    // the body stays empty, but the reader still moves past it.
    if (!readBody) {
        Seek(GetPos() + int64_t(bodySize));
        return TRUE;
    }
    if (bodySize == 0)
        return TRUE;
    page.body.resize(bodySize);
    return Read(page.body.data(), int64_t(bodySize)) == S_OK;
}

namespace {
bool ReadExactly(HANDLE file, void* dest, DWORD count)
{
    DWORD got = 0;
    return ReadFile(file, dest, count, &got, nullptr) && got == count;
}

LONGLONG FilePosition(HANDLE file)
{
    LARGE_INTEGER zero{}, pos{};
    return SetFilePointerEx(file, zero, &pos, FILE_CURRENT) ? pos.QuadPart : -1;
}

void MoveTo(HANDLE file, LONGLONG at)
{
    LARGE_INTEGER to;
    to.QuadPart = at;
    SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
}
}  // namespace

bool ReadOggPageHeaderFromHandle(HANDLE file, OggPageHeader& header)
{
    const LONGLONG start = FilePosition(file);
    if (start < 0)
        return false;
    // Three bytes more, so that the last of the 65,536 start positions still has four to compare.
    std::vector<char> span(size_t(kShortSearch) + 3);
    DWORD got = 0;
    if (!ReadFile(file, span.data(), DWORD(span.size()), &got, nullptr))
        got = 0;
    for (DWORD i = 0; i + 4 <= got; i++) {
        if (IsCapture(&span[i])) {
            MoveTo(file, start + i);
            return ReadExactly(file, &header, sizeof(header)) && IsCapture(header.capture);
        }
    }
    MoveTo(file, start);
    return false;
}
