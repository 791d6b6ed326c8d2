/*
 * Reads a disc's clip information and playlist files. Both loaders pull the whole file into
 * memory, close the handle and then parse through a bounds-checked cursor, so damaged input ends
 * in an error code instead of a read past the buffer. Clip information yields a stream list that
 * is searched by pid. A playlist yields the total duration and one entry per play item, with the
 * clip's path rebuilt from the playlist's own location.
 */
#include "splitters/mpeg/clip_info.h"

#include <vfwmsgs.h>

#include <algorithm>
#include <cstring>

#include "framework/text/iso639.h"

namespace {
// Both formats are small; anything larger is not one of them.
constexpr DWORD kMaxFileSize = 16 << 20;

// Big-endian reads that fail instead of running past the end.
class Cursor {
public:
    // Keeps a reference, so the vector must outlive the cursor.
    Cursor(const std::vector<BYTE>& b, size_t pos = 0) : m_b(b), m_pos(pos) {}
    bool Seek(size_t pos)
    {
        // The position is stored even when it lies past the end; Left() is then 0 and later reads
        // of one byte or more fail. Seeking exactly to the end succeeds.
        m_pos = pos;
        return pos <= m_b.size();
    }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_pos <= m_b.size() ? m_b.size() - m_pos : 0; }
    bool Bytes(void* out, size_t n)
    {
        if (Left() < n)
            return false;
        memcpy(out, m_b.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    bool Skip(size_t n)
    {
        if (Left() < n)
            return false;
        m_pos += n;
        return true;
    }
    template <class T>
    bool Number(T& v, int n = sizeof(T))
    {
        // The length is checked before any byte is taken, so a failed read leaves both v and the
        // position as they were.
        if (Left() < size_t(n))
            return false;
        uint64_t x = 0;
        for (int i = 0; i < n; i++)
            x = (x << 8) | m_b[m_pos++];
        v = T(x);
        return true;
    }

private:
    const std::vector<BYTE>& m_b;
    size_t m_pos;
};

bool IsVideoCoding(DWORD t)
{
    return t == 0x01 || t == 0x02 || t == 0x1B || t == 0xEA;
}
bool IsAudioCoding(DWORD t)
{
    return t == 0x03 || t == 0x04 || (t >= 0x80 && t <= 0x86) || t == 0xA1 || t == 0xA2;
}

bool HasHeader(const std::vector<BYTE>& b, const char* magic)
{
    // Four bytes of type are followed by four of version, and versions other than these two are
    // refused.
    return b.size() >= 8 && memcmp(b.data(), magic, 4) == 0 &&
           (memcmp(b.data() + 4, "0200", 4) == 0 || memcmp(b.data() + 4, "0100", 4) == 0);
}

bool ReadLanguage(Cursor& c, ClipStream& s)
{
    if (!c.Bytes(s.languageCode, 3))
        return false;
    // The file stores three letters without a terminator, which must be in place before the
    // lookup.
    s.languageCode[3] = 0;
    s.lcid = GetLcidFromIso6392(s.languageCode);
    return true;
}

// "D:\BDMV\PLAYLIST\00001.mpls" gives "D:\BDMV".
CStringW DiscFolder(LPCWSTR path)
{
    CStringW p(path);
    for (int i = 0; i < 2; i++) {
        // Either kind of slash may separate folders. A path with fewer than two separators gives
        // an empty string, which LoadPlaylist rejects.
        int cut = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
        if (cut < 0)
            return CStringW();
        p = p.Left(cut);
    }
    return p;
}

// The playlist names its clips by five digits; anything else could point outside the disc.
bool ClipPath(const CStringW& disc, const char name[5], CStringW& out)
{
    for (int i = 0; i < 5; i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    CStringW stream = disc + L"\\STREAM";
    out.Format(L"%s\\%c%c%c%c%c.M2TS", stream.GetString(), name[0], name[1], name[2], name[3], name[4]);
    WCHAR full[MAX_PATH * 2], base[MAX_PATH * 2];
    if (!GetFullPathNameW(out, ARRAYSIZE(full), full, nullptr) ||
        !GetFullPathNameW(stream, ARRAYSIZE(base), base, nullptr))
        return false;
    size_t n = wcslen(base);
    // The clip must lie directly in STREAM. Checking the character at n stops a sibling folder
    // whose name merely begins with STREAM from matching.
    return _wcsnicmp(full, base, n) == 0 && (full[n] == L'\\' || full[n] == L'/') && !wcschr(full + n + 1, L'\\');
}
}  // namespace

void ClipInfoFile::Close()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
}

HRESULT ClipInfoFile::OpenAndRead(LPCWSTR path, std::vector<BYTE>& bytes)
{
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_READONLY | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER size = {};
    // The limit also keeps the size within the DWORD that ReadFile takes.
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart > kMaxFileSize) {
        Close();
        return VFW_E_INVALID_FILE_FORMAT;
    }
    bytes.resize(size_t(size.QuadPart));
    DWORD got = 0;
    // An empty file skips the read and succeeds with no bytes; HasHeader then turns it down.
    BOOL ok = bytes.empty() || ReadFile(m_file, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    Close();
    if (!ok || got != bytes.size())
        return VFW_E_INVALID_FILE_FORMAT;
    return S_OK;
}

HRESULT ClipInfoFile::LoadClipInfo(LPCWSTR path)
{
    // Cleared first and set again after a complete parse, so a failed load leaves it false,
    // although m_streams may still hold an earlier clip's list.
    m_disc = false;
    std::vector<BYTE> b;
    HRESULT hr = OpenAndRead(path, b);
    if (FAILED(hr))
        return hr;
    if (!HasHeader(b, "HDMV"))
        return VFW_E_INVALID_FILE_FORMAT;
    Cursor c(b, 8);
    BYTE count = 0;
    if (!c.Number(m_sequenceInfoAddress) || !c.Number(m_programInfoAddress) || !c.Seek(m_programInfoAddress) ||
        !c.Skip(5) || !c.Number(count))
        return VFW_E_INVALID_FILE_FORMAT;
    // A program sequence takes at least 8 bytes and a stream 4: counts beyond the file are damage.
    if (size_t(count) * 8 > c.Left())
        return VFW_E_INVALID_FILE_FORMAT;
    std::vector<ClipStream> streams;
    for (int seq = 0; seq < count; seq++) {
        BYTE n = 0;
        if (!c.Skip(6) || !c.Number(n) || !c.Skip(1))
            return VFW_E_INVALID_FILE_FORMAT;
        if (size_t(n) * 4 > c.Left())
            return VFW_E_INVALID_FILE_FORMAT;
        for (int i = 0; i < n; i++) {
            ClipStream s;
            BYTE len = 0, type = 0;
            if (!c.Number(s.pid) || !c.Number(len))
                return VFW_E_INVALID_FILE_FORMAT;
            // Measured from just after the length byte. Seeking there later skips attribute bytes
            // that were not read, so unknown coding types pass through with just pid and type set.
            size_t next = c.Pos() + len;
            if (!c.Number(type))
                return VFW_E_INVALID_FILE_FORMAT;
            s.codingType = type;
            bool ok = true;
            if (IsVideoCoding(type)) {
                BYTE a = 0, r = 0;
                ok = c.Number(a) && c.Number(r);
                // Two codes share a byte: 0x61 gives format 6 and frame rate code 1. They are
                // stored as raw codes, not as sizes or rates.
                s.videoFormat = a >> 4;
                s.frameRate = a & 15;
                s.aspectRatio = r >> 4;
            } else if (IsAudioCoding(type)) {
                BYTE a = 0;
                ok = c.Number(a) && ReadLanguage(c, s);
                s.channelLayout = a >> 4;
                s.sampleRate = a & 15;
            } else if (type == 0x90 || type == 0x91) {
                ok = ReadLanguage(c, s);
            } else if (type == 0x92) {
                // This type has one more byte ahead of its language.
                ok = c.Skip(1) && ReadLanguage(c, s);
            }
            if (!ok || !c.Seek(next))
                return VFW_E_INVALID_FILE_FORMAT;
            streams.push_back(s);
        }
    }
    // Replaces the previous list, which invalidates pointers handed out by FindClipStream.
    m_streams = std::move(streams);
    m_disc = true;
    return S_OK;
}

const ClipStream* ClipInfoFile::FindClipStream(WORD pid) const
{
    // Streams of all program sequences share the list; if a pid occurs twice, the first wins.
    for (const ClipStream& s : m_streams)
        if (s.pid == pid)
            return &s;
    return nullptr;
}

HRESULT ClipInfoFile::LoadPlaylist(LPCWSTR path, REFERENCE_TIME& duration, std::vector<PartListEntry>& parts)
{
    CStringW disc = DiscFolder(path);
    std::vector<BYTE> b;
    HRESULT hr = OpenAndRead(path, b);
    if (FAILED(hr))
        return hr;
    if (!HasHeader(b, "MPLS") || disc.IsEmpty())
        return VFW_E_INVALID_FILE_FORMAT;
    Cursor c(b, 8);
    DWORD playlist = 0, marks = 0;
    int16_t items = 0;
    if (!c.Number(playlist) || !c.Number(marks) || !c.Seek(playlist) || !c.Skip(6) || !c.Number(items) || !c.Skip(2))
        return VFW_E_INVALID_FILE_FORMAT;
    duration = 0;
    // Every play item takes at least 22 bytes, which bounds a count from a damaged file.
    if (items == 0)
        return S_OK;
    // The 22 bytes are 2 of length, 5 of name, 4 of codec, 3 skipped and two 4-byte times. The
    // count is signed, so stored values above 32767 arrive negative and are refused.
    if (items < 0 || size_t(items) * 22 > c.Left())
        return VFW_E_INVALID_FILE_FORMAT;
    bool duplicate = false;
    // Skips the 6 bytes, the item count and the 2 bytes already passed above.
    size_t pos = size_t(playlist) + 10;
    for (int i = 0; i < items; i++) {
        WORD len = 0;
        char name[5], codec[4];
        DWORD in = 0, out = 0;
        if (!c.Seek(pos) || !c.Number(len) || !c.Bytes(name, 5) || !c.Bytes(codec, 4))
            return VFW_E_INVALID_FILE_FORMAT;
        CStringW clip;
        if (memcmp(codec, "M2TS", 4) != 0 || !ClipPath(disc, name, clip))
            return VFW_E_INVALID_FILE_FORMAT;
        if (!c.Skip(3) || !c.Number(in) || !c.Number(out))
            return VFW_E_INVALID_FILE_FORMAT;
        PartListEntry e;
        e.path = clip;
        // Times tick at 45 kHz: 45000 * 20000 / 90 is 10000000, one second in 100 ns units. The
        // cast comes first because the product would overflow a DWORD.
        e.rtIn = REFERENCE_TIME(in) * 20000 / 90;
        e.rtOut = REFERENCE_TIME(out) * 20000 / 90;
        duration += e.rtOut - e.rtIn;
        // parts is appended to and not cleared, so entries the caller already had count as
        // duplicates too. An error in a later item leaves the earlier ones in parts and in
        // duration.
        for (const PartListEntry& p : parts)
            duplicate = duplicate || p.path == e.path;
        parts.push_back(e);
        // The stored length leaves out its own two bytes: an item at 100 with length 80 is
        // followed by one at 182.
        pos += size_t(len) + 2;
    }
    // S_FALSE passes SUCCEEDED, so a caller interested in repeated clips has to compare for it.
    return duplicate ? S_FALSE : S_OK;
}
