/*
 * Turns a RIFF file of raw CD sectors into a continuous payload stream and works out what that
 * payload is. Load checks the header, derives the length from the file size and then probes, first
 * for built-in signatures and then for patterns in the registry. Probing goes through the same
 * SetPointer and Read as playback, so the length must be set before it and the position reset
 * after it. A signature found in a later sector moves the start of the stream there. Read maps
 * payload positions to sectors and keeps the last one in memory.
 */
#include "player/filters/disc/cdxa_reader.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/text/plain_text.h"

namespace {

// {57428EC6-C2B2-44A2-AA9C-28F0B6A5C48E}
constexpr GUID kSubtypeRealMedia = {0x57428EC6, 0xC2B2, 0x44A2, {0xAA, 0x9C, 0x28, 0xF0, 0xB6, 0xA5, 0xC4, 0x8E}};
// {D2855FA9-61A7-4DB0-B979-71F297C17A04}
constexpr GUID kSubtypeOgg = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};
// {1AC0BEBD-4D2B-45AD-BCEB-F2C41C5E3788}
constexpr GUID kSubtypeMatroska = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}};

// The subkeys here are named by subtype GUID and hold byte patterns as numbered string values.
const wchar_t kPatternKey[] = L"Media Type\\{e436eb83-524f-11ce-9f53-0020af0ba770}";

// Remainders for the 256 byte values, so the check code advances a byte at a time instead of a bit
// at a time.
struct EdcTable {
    DWORD t[256];
    EdcTable()
    {
        // Reflected form of 0x8001801B.
        for (DWORD i = 0; i < 256; ++i) {
            // Eight shifts, one per bit, low bit first. For i = 128 the set bit reaches the bottom
            // after seven shifts and the eighth yields 0xD8018001.
            DWORD r = i;
            for (int k = 0; k < 8; ++k)
                r = (r >> 1) ^ ((r & 1) ? 0xD8018001u : 0);
            t[i] = r;
        }
    }
};
const EdcTable g_edc;

// Ignores white space and reads two digits per byte: "1A 45" gives 0x1A, 0x45. An odd digit count
// or a pair that does not parse clears ok. An empty string is valid and gives no bytes.
std::vector<BYTE> ParseHex(const std::wstring& s, bool* ok)
{
    std::vector<BYTE> out;
    std::wstring digits;
    for (wchar_t c : s)
        if (!iswspace(c))
            digits += c;
    *ok = digits.size() % 2 == 0;
    for (size_t i = 0; *ok && i < digits.size(); i += 2) {
        wchar_t pair[3] = {digits[i], digits[i + 1], 0};
        wchar_t* end = nullptr;
        const unsigned long v = wcstoul(pair, &end, 16);
        if (*end)
            *ok = false;
        out.push_back(static_cast<BYTE>(v));
    }
    return out;
}

}  // namespace

// Run over data together with its stored code, the result is 0 when the two agree; Read relies on
// this.
DWORD CdromEdc(const BYTE* data, size_t size)
{
    DWORD crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ g_edc.t[(crc ^ data[i]) & 0xFF];
    return crc;
}

CCDXAStream::~CCDXAStream()
{
    CloseFile();
}

// May be called repeatedly, because the handle is set back to invalid after closing.
void CCDXAStream::CloseFile()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

// Drops the previous file first, so a failed load leaves the stream empty. The lock is held across
// probing, whose calls take it again on the same thread.
bool CCDXAStream::Load(const wchar_t* path)
{
    CAutoLock lock(&m_lock);
    CloseFile();
    m_length = m_pos = m_dataStart = 0;
    m_cached = -1;
    m_subtype = GUID_NULL;
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_READONLY, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    BYTE header[kHeader];
    DWORD got = 0;
    LARGE_INTEGER size = {};
    bool ok = ReadFile(m_file, header, kHeader, &got, nullptr) && got == kHeader && GetFileSizeEx(m_file, &size);
    if (ok) {
        DWORD riffSize, dataSize;
        memcpy(&riffSize, header + 4, 4);
        memcpy(&dataSize, header + 40, 4);
        // The two sizes must agree, the outer one being 36 larger. The sum is made in 64 bits: a
        // data size of 0xFFFFFFF0 would wrap around in 32.
        ok = memcmp(header, "RIFF", 4) == 0 && memcmp(header + 8, "CDXA", 4) == 0 &&
             static_cast<ULONGLONG>(riffSize) == static_cast<ULONGLONG>(dataSize) + 36;
    }
    // The division drops a partial last sector: 44 + 10 * 2352 + 500 bytes of file give 10
    // sectors, or 23240 payload bytes.
    if (ok) {
        // Whole sectors present in the file only, whatever the header says.
        m_length = (size.QuadPart - kHeader) / kRawSector * kUserData;
        ok = ProbeMediaSubtype();
    }
    if (!ok) {
        m_length = 0;
        CloseFile();
        return false;
    }
    // Probing has moved the position, and playback must begin at the start of the payload.
    m_cached = -1;
    m_pos = 0;
    return true;
}

// The registry is asked only when the built-in signatures know nothing; a refusal ends the search.
bool CCDXAStream::ProbeMediaSubtype()
{
    const SignatureProbe probe = ProbeSignatures();
    return probe == SignatureProbe::Found || (probe == SignatureProbe::Unknown && ProbeRegisteredPatterns());
}

// Moves the shared position. Returns 0 for a position outside the payload and a smaller count when
// the end cuts the read short.
DWORD CCDXAStream::ReadAt(LONGLONG pos, BYTE* buffer, DWORD count)
{
    if (SetPointer(pos) != S_OK)
        return 0;
    DWORD got = 0;
    Read(buffer, count, FALSE, &got);
    return got;
}

// Looks at the start of up to 1000 sectors, since the payload may begin after leading sectors of
// other content. A match changes the stream's start and length; without one they stay as they
// were.
CCDXAStream::SignatureProbe CCDXAStream::ProbeSignatures()
{
    BYTE b[kUserData];
    for (int i = 0; i < 1000; ++i) {
        if (ReadAt(static_cast<LONGLONG>(i) * kUserData, b, kUserData) != kUserData)
            return SignatureProbe::Unknown;
        GUID found = GUID_NULL;
        if (!memcmp(b, ".RMF", 4)) {
            found = kSubtypeRealMedia;
        } else if (!memcmp(b, "OggS", 4)) {
            found = kSubtypeOgg;
        } else if (!memcmp(b, "\x1A\x45\xDF\xA3", 4)) {
            found = kSubtypeMatroska;
        } else if (!memcmp(b, "\x00\x00\x01\xBA", 4)) {
            // The byte after the pack start code tells the kinds apart. MPEG-2 has 01 in its top
            // bits and a marker bit (0x44 under mask 0xC4), MPEG-1 has 0010 on top and a marker at
            // the bottom (0x21 under 0xF1).
            if ((b[4] & 0xC4) == 0x44)
                found = MEDIASUBTYPE_MPEG2_PROGRAM;
            else if ((b[4] & 0xF1) == 0x21)
                found = MEDIASUBTYPE_MPEG1System;
            else
                return SignatureProbe::Refused;
        } else if (!memcmp(b, "RIFF", 4) && !memcmp(b + 8, "AVI ", 4)) {
            found = MEDIASUBTYPE_Avi;
        } else if ((!memcmp(b + 4, "ftyp", 4) && !memcmp(b + 8, "isom", 4) && !memcmp(b + 16, "mp41", 4)) ||
                   !memcmp(b + 4, "mdat", 4) || !memcmp(b + 4, "moov", 4)) {
            found = MEDIASUBTYPE_QTMovie;
        }
        if (found == GUID_NULL)
            continue;
        m_subtype = found;
        m_dataStart = i;
        m_pos = 0;
        m_cached = -1;
        // The skipped sectors no longer belong to the stream: a match at i = 2 takes off 4648
        // bytes, and position 0 now falls on the signature.
        m_length -= static_cast<LONGLONG>(i) * kUserData;
        if (found == MEDIASUBTYPE_Avi) {
            DWORD riff;
            // The RIFF size excludes its first 8 bytes. Cutting there removes the filler behind
            // the AVI data in the last sector, and the minimum keeps a larger claim within the
            // file.
            memcpy(&riff, b + 4, 4);
            m_length = std::min<LONGLONG>(m_length, static_cast<LONGLONG>(riff) + 8);
        }
        return SignatureProbe::Found;
    }
    return SignatureProbe::Unknown;
}

// A pattern is a comma list of quadruples (offset, byte count, mask, value), and all of them must
// match. "0,4,,1A45DFA3" asks for those four bytes at the start, with an empty mask meaning every
// bit.
bool CCDXAStream::MatchPattern(const std::wstring& value)
{
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(L',', start);
        fields.push_back(Trim(value.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start), L" \t"));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    int matches = 0;
    for (size_t q = 0; q + 4 <= fields.size(); q += 4) {
        const LONGLONG offset = _wtoi64(fields[q].c_str());
        const long cb = wcstol(fields[q + 1].c_str(), nullptr, 10);
        bool okMask = true, okVal = true;
        std::vector<BYTE> mask = ParseHex(fields[q + 2], &okMask);
        const std::vector<BYTE> val = ParseHex(fields[q + 3], &okVal);
        // A bounded pattern only: one sector's worth of check bytes at most.
        if (cb <= 0 || cb > kUserData || !okVal || static_cast<long>(val.size()) != cb || !okMask)
            continue;
        // A mask shorter than the count is filled up with FF, so the bytes it leaves out are
        // compared in full.
        mask.resize(cb, 0xFF);
        // SetPointer serves as the range check. A negative offset counts from the end: -4 becomes
        // m_length - 4.
        LONGLONG pos = offset;
        if (pos < 0 || SetPointer(pos) != S_OK)
            pos = m_length + offset;
        std::vector<BYTE> got(cb);
        if (pos < 0 || ReadAt(pos, got.data(), cb) != static_cast<DWORD>(cb))
            return false;
        for (long i = 0; i < cb; ++i)
            if ((got[i] & mask[i]) != val[i])
                return false;
        ++matches;
    }
    // Quadruples skipped as malformed and leftover fields are missing from matches, so either
    // makes the product differ and the pattern fail. Five fields with one match give 4, not 5.
    return matches > 0 && matches * 4 == static_cast<int>(fields.size());
}

// Tries the values "0", "1" and so on under each subkey until one is missing or unusable, then
// moves to the next subkey. The first match whose key name parses as a GUID decides the subtype.
bool CCDXAStream::ProbeRegisteredPatterns()
{
    m_pos = 0;
    HKEY types = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kPatternKey, 0, KEY_READ, &types) != ERROR_SUCCESS)
        return false;
    bool found = false;
    wchar_t name[257];
    for (DWORD k = 0; !found; ++k) {
        // The call overwrites this with the length of the name, so it must be set again for each
        // key.
        DWORD nameLen = 257;
        if (RegEnumKeyExW(types, k, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyExW(types, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        for (int v = 0; !found; ++v) {
            wchar_t valueName[16];
            swprintf(valueName, 16, L"%d", v);
            DWORD type = 0, bytes = 0;
            // The first query only learns type and size. An odd count cannot be wide text, and the
            // limit keeps the allocation small.
            if (RegQueryValueExW(sub, valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
                (type != REG_SZ && type != REG_EXPAND_SZ) || (bytes & 1) || bytes < 2 || bytes > 65536)
                break;
            std::wstring text(bytes / 2, L'\0');
            // The stored text must end in a zero, which is then removed so it does not become part
            // of the last field.
            if (RegQueryValueExW(sub, valueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
                    ERROR_SUCCESS ||
                text.back() != L'\0')
                break;
            text.pop_back();
            if (MatchPattern(text)) {
                CLSID clsid;
                if (SUCCEEDED(CLSIDFromString(name, &clsid))) {
                    m_subtype = clsid;
                    found = true;
                }
            }
        }
        RegCloseKey(sub);
    }
    RegCloseKey(types);
    m_pos = 0;
    m_cached = -1;
    return found;
}

// Unlike the audio CD stream, the end is not a valid position here: with length 4648, position
// 4647 is the last accepted one.
HRESULT CCDXAStream::SetPointer(LONGLONG llPos)
{
    CAutoLock lock(&m_lock);
    if (llPos < 0 || llPos >= m_length)
        return S_FALSE;
    m_pos = llPos;
    return S_OK;
}

// Returns S_FALSE when the payload ends before the request is filled; the bytes delivered are
// still counted.
HRESULT CCDXAStream::Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead)
{
    CAutoLock lock(&m_lock);
    DWORD done = 0;
    while (done < dwBytesToRead && m_pos < m_length) {
        // Payload position 2300 is in the first sector at offset 2300. After the 24 bytes left
        // there, the loop goes on with the next sector.
        const LONGLONG sector = m_dataStart + m_pos / kUserData;
        if (sector != m_cached) {
            // 64-bit file offsets: sectors beyond 4 GB are read where they are.
            LARGE_INTEGER at;
            // Sector 3 starts at 44 + 3 * 2352 = 7100 in the file.
            at.QuadPart = kHeader + sector * kRawSector;
            memset(m_sector, 0, sizeof(m_sector));
            // Without the error check the first full read is accepted. With it, up to three reads
            // are made and the last is used even if its code still fails.
            for (int attempt = 0; attempt < 3; ++attempt) {
                DWORD got = 0;
                // The seek belongs inside the loop, because a read moves the file pointer past the
                // sector.
                if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) ||
                    !ReadFile(m_file, m_sector, kRawSector, &got, nullptr) || got != kRawSector) {
                    // A short read leaves zeros for the sector.
                    memset(m_sector, 0, sizeof(m_sector));
                    break;
                }
                if (!m_edcCheck || CdromEdc(m_sector + 16, kRawSector - 16) == 0)
                    break;
            }
            // A zero-filled sector is remembered as well, so small reads within it do not go back
            // to the file.
            m_cached = sector;
        }
        const DWORD inSector = static_cast<DWORD>(m_pos % kUserData);
        const DWORD n =
            static_cast<DWORD>(std::min<LONGLONG>({kUserData - inSector, dwBytesToRead - done, m_length - m_pos}));
        // The user data follows 12 sync, 4 header and 8 subheader bytes. 24 + 2324 leaves the 4
        // bytes of error code at the end.
        memcpy(pbBuffer + done, m_sector + 24 + inSector, n);
        done += n;
        m_pos += n;
    }
    if (pdwBytesRead)
        *pdwBytesRead = done;
    return done == dwBytesToRead ? S_OK : S_FALSE;
}

LONGLONG CCDXAStream::Size(LONGLONG* pSizeAvailable)
{
    CAutoLock lock(&m_lock);
    if (pSizeAvailable)
        *pSizeAvailable = m_length;
    return m_length;
}

// Takes back the E_NOTIMPL that CDiscReader sets on old systems; other failures are kept.
CCDXAReader::CCDXAReader(LPUNKNOWN pUnk, HRESULT* phr)
    : CDiscReader(NAME("CDXA Reader"), pUnk, &m_streamObject, phr, CLSID_CDXAReader)
{
    // Opening a video CD file works on every system.
    if (phr && *phr == E_NOTIMPL)
        *phr = S_OK;
}

// Passes on the subtype found by probing; Load fails when nothing was recognised, so none is
// reported unknown.
bool CCDXAReader::OpenStream(const wchar_t* path, GUID* subtype)
{
    if (!m_streamObject.Load(path))
        return false;
    *subtype = m_streamObject.Subtype();
    return true;
}
