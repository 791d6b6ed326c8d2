/*
 * Presents one audio track as a WAVE file that exists only as a built header plus sectors read on
 * demand. Load turns the path into a drive and track, checks the table of contents, fixes the
 * sector range and fills the header, then collects CD-Text. After that SetPointer and Read work on
 * one byte position that counts the header first and the samples after it. The filter methods hand
 * out this stream and the texts it gathered. Load, SetPointer, Read and Size take the same lock,
 * so a position never mixes with a half-loaded track.
 */
#include "player/filters/disc/cdda_reader.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

// Copies bytes in machine order, which is the little-endian order WAVE needs on Windows, and puts
// no alignment demand on p.
void Put32(BYTE* p, DWORD v)
{
    memcpy(p, &v, 4);
}
void Put16(BYTE* p, WORD v)
{
    memcpy(p, &v, 2);
}

// Converts minute, second, frame to a sector number at 75 frames a second. The 150 takes off the
// two seconds before sector 0, so 00:02:00 gives 150 - 150 = 0.
LONGLONG MsfToSector(const TRACK_DATA& t)
{
    return t.Address[1] * 4500LL + t.Address[2] * 75LL + t.Address[3] - 150;
}

// The longest CD-Text a drive hands out: 8 blocks of 256 packs.
constexpr DWORD kMaxCdText = 8 * 256 * 18 + 4;

}  // namespace

// Takes the digits directly before ".cda" as the track and the letter before ":\" as the drive.
// For E:\Track03.cda the extension is at 10, the digits start at 8, and the result is E and 3. The
// outputs are written only on success.
bool ParseCdaPath(const std::wstring& path, wchar_t* drive, int* track)
{
    const size_t colon = path.find(L":\\");
    std::wstring lower = path;
    for (auto& c : lower)
        c = static_cast<wchar_t>(towlower(c));
    // The search uses the lowercase copy so .CDA matches too; mapping character by character keeps
    // the positions valid for the original path.
    const size_t ext = lower.find(L".cda");
    if (colon == std::wstring::npos || colon == 0 || ext == std::wstring::npos)
        return false;
    size_t digits = ext;
    while (digits > 0 && iswdigit(path[digits - 1]))
        --digits;
    // Refuses a name without digits, a drive letter that is not before the digits, and more than
    // three digits, which keeps the number at 999 or below.
    if (digits == ext || colon - 1 >= digits || ext - digits > 3)
        return false;
    *drive = path[colon - 1];
    *track = _wtoi(path.substr(digits, ext - digits).c_str());
    return true;
}

// Clears the previous track before anything can fail, so a refused path leaves no device, no
// sample length and no old titles. CD-Text is optional and does not affect the result.
bool CCDDAStream::Load(const wchar_t* path)
{
    CAutoLock lock(&m_lock);
    m_device.reset();
    m_dataLength = m_pos = 0;
    m_discTitle.clear();
    m_trackTitle.clear();
    m_discPerformer.clear();
    m_trackPerformer.clear();
    wchar_t drive = 0;
    int track = 0;
    if (!ParseCdaPath(path, &drive, &track))
        return false;
    m_device = OpenCdDevice(drive);
    if (!m_device)
        return false;

    CDROM_TOC toc = {};
    bool ok = m_device->ReadToc(&toc);
    // A damaged table of contents is refused: track numbers in order, every
    // entry and the lead-out inside the table and its stated length.
    const int tracks = toc.LastTrack - toc.FirstTrack + 1;
    // The length field is big-endian and does not count itself. It must cover two bytes of track
    // numbers and 8 bytes per entry, lead-out included: 10 tracks need 2 + 11 * 8 = 90.
    const int stated = (toc.Length[0] << 8) | toc.Length[1];
    ok = ok && toc.FirstTrack >= 1 && tracks >= 1 && tracks + 1 <= MAXIMUM_NUMBER_TRACKS &&
         stated >= 2 + (tracks + 1) * static_cast<int>(sizeof(TRACK_DATA)) && track >= toc.FirstTrack &&
         track <= toc.LastTrack;
    // The entries are indexed only after the checks above, because both the track and the one
    // after it must lie inside the table. For the last track the next entry is the lead-out.
    if (ok) {
        const TRACK_DATA& t = toc.TrackData[track - toc.FirstTrack];
        const TRACK_DATA& next = toc.TrackData[track - toc.FirstTrack + 1];
        // Keeps the pre-emphasis bit (1) and the data-track bit (4). Values 0 and 1 are audio and
        // pass; 4 and 5 are data and are refused.
        const int control = t.Control & 5;
        m_first = MsfToSector(t);
        m_last = MsfToSector(next);
        ok = (control == 0 || control == 1) && m_first >= 0 && m_last > m_first;
    }
    if (!ok) {
        m_device.reset();
        return false;
    }
    // m_last is the first sector past the track, so the difference is the sector count: 100
    // sectors give 235200 bytes.
    m_dataLength = (m_last - m_first) * kRawSector;
    BYTE* h = m_header;
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 on top of the samples.
    Put32(h + 4, static_cast<DWORD>(m_dataLength + 36));
    memcpy(h + 8, "WAVEfmt ", 8);
    // A 16-byte format block: PCM, 2 channels, 44100 Hz, 44100 * 4 = 176400 bytes a second, 4
    // bytes per sample frame, 16 bits.
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, 2);
    Put32(h + 24, 44100);
    Put32(h + 28, 176400);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    Put32(h + 40, static_cast<DWORD>(m_dataLength));
    m_pos = 0;
    ReadCdText(track, toc.LastTrack);
    return true;
}

// Reads twice: two bytes to learn the length, then the whole block. Any failure returns early and
// leaves the titles empty, as Load cleared them.
void CCDDAStream::ReadCdText(int track, int lastTrack)
{
    BYTE head[2] = {};
    DWORD got = 0;
    if (!m_device->ReadCdText(static_cast<UCHAR>(track), head, 2, &got) || got < 2)
        return;
    // The length excludes its own two bytes, hence the + 2 for the buffer. The cap bounds the
    // allocation whatever the drive reports.
    const DWORD length = std::min<DWORD>((head[0] << 8) | head[1], kMaxCdText);
    std::vector<BYTE> buf(length + 2);
    if (!m_device->ReadCdText(static_cast<UCHAR>(track), buf.data(), static_cast<DWORD>(buf.size()), &got))
        return;
    // Only what the drive delivered counts.
    const size_t size = std::min<size_t>(got, buf.size());

    // One row per pack type 0x80 to 0x8F and one column per track, with column 0 for the whole
    // disc.
    std::vector<std::vector<std::wstring>> table(16, std::vector<std::wstring>(lastTrack + 1));
    // Text found after a terminator in one pack, which begins the entry that the next pack
    // continues.
    std::wstring carry;
    // Packs of 18 bytes follow a 4-byte header: type, track, sequence and position bytes, 12 bytes
    // of text and 2 check bytes. An incomplete last pack is ignored.
    for (size_t p = 4; p + 18 <= size; p += 18) {
        const BYTE* pack = &buf[p];
        const int packTrack = pack[1] & 0x7F;
        if (packTrack > lastTrack)
            continue;
        const bool wide = (pack[3] & 0x80) != 0;
        std::wstring chars;
        if (wide) {
            for (int i = 0; i < 6; ++i) {
                wchar_t c;
                memcpy(&c, pack + 4 + 2 * i, 2);
                chars += c;
            }
        } else {
            wchar_t w[12];
            const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, reinterpret_cast<const char*>(pack + 4), 12, w, 12);
            chars.assign(w, n > 0 ? n : 0);
        }
        // Characters one pack can hold: 6 of two bytes or 12 of one.
        const size_t capacity = wide ? 6 : 12;
        const size_t nul = chars.find(L'\0');
        const std::wstring first = chars.substr(0, nul);
        std::wstring rest;
        // A terminator in the last place has nothing behind it. Otherwise "MNOPQ", a zero and
        // "RSTUVW" end one title and put "RSTUVW" into rest.
        if (nul != std::wstring::npos && first.size() < capacity - 1) {
            rest = chars.substr(nul + 1);
            rest = rest.substr(0, rest.find(L'\0'));
        }
        if (pack[0] < 0x80 || pack[0] > 0x8F)
            continue;
        std::wstring& entry = table[pack[0] - 0x80][packTrack];
        // The low four bits tell how many characters of this entry came in earlier packs, with 15
        // meaning 15 or more. Position 0 starts the entry afresh, 15 or an empty carry appends,
        // and otherwise the carried text goes in front: "RSTUVW" carried, then position 6.
        const int position = pack[3] & 0x0F;
        if (position == 0)
            entry = first;
        else if (position == 15 || carry.empty())
            entry += first;
        else
            entry = carry + first;
        carry = rest;
    }
    m_discTitle = table[0][0];
    m_trackTitle = table[0][track];
    m_discPerformer = table[1][0];
    m_trackPerformer = table[1][track];
}

// The end itself is a valid position, from which Read delivers nothing. Outside the range the old
// position stays and S_FALSE comes back.
HRESULT CCDDAStream::SetPointer(LONGLONG llPos)
{
    CAutoLock lock(&m_lock);
    if (llPos < 0 || llPos > m_dataLength + kHeader)
        return S_FALSE;
    m_pos = llPos;
    return S_OK;
}

// Serves header bytes first, then samples, and may cross from one to the other in a single call.
// The end of the track gives S_OK with a smaller count, so callers must look at pdwBytesRead.
HRESULT CCDDAStream::Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead)
{
    CAutoLock lock(&m_lock);
    DWORD done = 0;
    while (done < dwBytesToRead && m_pos < kHeader) {
        pbBuffer[done++] = m_header[m_pos++];
    }
    BYTE sector[kRawSector];
    while (done < dwBytesToRead && m_device && m_pos - kHeader < m_dataLength) {
        const LONGLONG dataPos = m_pos - kHeader;
        const LONGLONG s = m_first + dataPos / kRawSector;
        // A sector the drive cannot read plays as silence.
        if (!m_device->ReadRawSector(s * 2048, sector))
            memset(sector, 0, sizeof(sector));
        // Position 2496 is data byte 2452: the track's second sector, offset 100, with at most
        // 2252 bytes to copy before the next sector is needed.
        const DWORD inSector = static_cast<DWORD>(dataPos % kRawSector);
        const DWORD n = static_cast<DWORD>(
            std::min<LONGLONG>({kRawSector - inSector, dwBytesToRead - done, m_dataLength - dataPos}));
        memcpy(pbBuffer + done, sector + inSector, n);
        done += n;
        m_pos += n;
    }
    if (pdwBytesRead)
        *pdwBytesRead = done;
    return S_OK;
}

LONGLONG CCDDAStream::Size(LONGLONG* pSizeAvailable)
{
    CAutoLock lock(&m_lock);
    const LONGLONG size = m_dataLength + kHeader;
    if (pSizeAvailable)
        *pSizeAvailable = size;
    return size;
}

CCDDAReader::CCDDAReader(LPUNKNOWN pUnk, HRESULT* phr)
    : CDiscReader(NAME("CDDA Reader"), pUnk, &m_streamObject, phr, CLSID_CDDAReader)
{}

// Adds IAMMediaContent, the interface for title and performer, and leaves everything else to the
// base, which adds file loading.
STDMETHODIMP CCDDAReader::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == __uuidof(IAMMediaContent))
        return GetInterface(static_cast<IAMMediaContent*>(this), ppv);
    return CDiscReader::NonDelegatingQueryInterface(riid, ppv);
}

// Called by CDiscReader::Load. The subtype is set only on success and is fixed, because the stream
// always begins with the WAVE header built above.
bool CCDDAReader::OpenStream(const wchar_t* path, GUID* subtype)
{
    if (!m_streamObject.Load(path))
        return false;
    *subtype = MEDIASUBTYPE_WAVE;
    return true;
}

// Prefers the track's performer and falls back to the disc's. With neither, the caller gets an
// empty string and S_OK, and must release it with SysFreeString.
STDMETHODIMP CCDDAReader::get_AuthorName(BSTR* pbstrAuthorName)
{
    CheckPointer(pbstrAuthorName, E_POINTER);
    const std::wstring& s =
        m_streamObject.TrackPerformer().empty() ? m_streamObject.DiscPerformer() : m_streamObject.TrackPerformer();
    *pbstrAuthorName = SysAllocString(s.c_str());
    return *pbstrAuthorName ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CCDDAReader::get_Title(BSTR* pbstrTitle)
{
    CheckPointer(pbstrTitle, E_POINTER);
    const std::wstring& s =
        m_streamObject.TrackTitle().empty() ? m_streamObject.DiscTitle() : m_streamObject.TrackTitle();
    *pbstrTitle = SysAllocString(s.c_str());
    return *pbstrTitle ? S_OK : E_OUTOFMEMORY;
}
