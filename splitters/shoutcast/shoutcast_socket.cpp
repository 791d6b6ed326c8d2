/*
 * Connects to a Shoutcast server and hands out its MP3 bytes with the metadata blocks between them
 * removed. ConnectTo runs the steps in order: an HTTP probe for redirects, the socket request, the
 * response header and the search for a frame header. ReadResponse sets the bit rate that
 * Synchronise compares with and the metadata interval that Receive counts towards. m_position
 * holds the bytes taken since the last metadata block, so a read of audio goes through Receive or
 * sets that count itself.
 */
#include "splitters/shoutcast/shoutcast_socket.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfcwin/afxinet.h"

namespace {
const char kAgent[] = "Ov Shoutcast Source";
const char kTitleKey[] = "StreamTitle='";
const char kUrlKey[] = "StreamUrl='";

// In kbit/s, by the low version bit (1 for MPEG-1) and the four-bit index of the header. A zero
// entry makes ParseIcyMp3Header reject the header.
const int kBitRates[2][16] = {{1, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
                              {1, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
// By the two version bits: 0 is MPEG-2.5, 1 is reserved, 2 is MPEG-2 and 3 is MPEG-1.
const int kSampleRates[4][4] = {
    {11025, 12000, 8000, 0}, {0, 0, 0, 0}, {22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

CStringW AnsiToWide(const char* text, int len)
{
    CStringW out;
    // A length of -1 would tell MultiByteToWideChar to read on to a terminator.
    if (len <= 0)
        return out;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, len, nullptr, 0);
    if (n > 0) {
        MultiByteToWideChar(CP_ACP, 0, text, len, out.GetBuffer(n), n);
        out.ReleaseBuffer(n);
    }
    return out;
}

std::string WideToAnsi(const CStringW& text)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), out.data(), n, nullptr, nullptr);
    return out;
}

const char* FindText(const char* data, int len, const char* key)
{
    const int keyLen = int(strlen(key));
    for (int i = 0; i + keyLen <= len; i++)
        if (memcmp(data + i, key, size_t(keyLen)) == 0)
            return data + i;
    return nullptr;
}

// Takes the text after `key` up to the next apostrophe; false without both.
bool TakeQuoted(const char* data, int len, const char* key, CStringW& out)
{
    const char* at = FindText(data, len, key);
    if (!at)
        return false;
    const char* begin = at + strlen(key);
    const char* end = begin;
    while (end < data + len && *end != '\'')
        end++;
    if (end == data + len)
        return false;
    out = AnsiToWide(begin, int(end - begin));
    return true;
}

CStringW UrlText(const CUrl& url)
{
    CStringW text;
    DWORD length = url.GetUrlLength() + 1;
    url.CreateUrl(text.GetBuffer(int(length)), &length);
    text.ReleaseBuffer();
    return text;
}

// The HTTP probe: follows nothing itself, but reports where a 301/302 points.
// False when the server answers with an error status.
bool Probe(const CUrl& url, CStringW& location)
{
    const CStringW text = UrlText(url);
    CInternetSession session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY);
    bool ok = true;
    CHttpFile* file = nullptr;
    try {
        session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 10000);
        session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 10000);
        const wchar_t headers[] = L"Icy-MetaData:1\r\nUser-Agent: Ov Shoutcast Source\r\n";
        // Without automatic redirects the 301 or 302 itself comes back, and its target can be
        // read.
        file =
            dynamic_cast<CHttpFile*>(session.OpenURL(text, 1,
                                                     INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                                         INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_TRANSFER_BINARY,
                                                     headers, DWORD(-1)));
        DWORD status = 0;
        if (!file || !file->QueryInfoStatusCode(status) || status > 399) {
            ok = false;
        } else if (status == 301 || status == 302) {
            CString where;
            if (file->QueryInfo(HTTP_QUERY_LOCATION, where))
                location = where;
        }
    } catch (CInternetException* e) {
        // Servers that answer only ICY are still tried with the socket.
        e->Delete();
    }
    if (file) {
        file->Close();
        delete file;
    }
    session.Close();
    return ok;
}
}  // namespace

int IcyMp3Header::FrameLength() const
{
    if (!valid)
        return 0;
    // Integer division drops the fraction: 128,000 bit/s at 44,100 Hz gives 417 bytes, or 418 with
    // padding. MPEG-1 frames hold twice the samples of the later versions, hence 144 against 72.
    return ((version & 1) ? 144 : 72) * bitRate / sampleRate + padding;
}

// FF FB 90 00 gives version 3, layer 3, 128,000 bit/s, 44,100 Hz, no padding and two channels. The
// fields are filled in even for a bad header, so check valid first.
IcyMp3Header ParseIcyMp3Header(const BYTE b[4])
{
    const uint32_t h = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    IcyMp3Header r;
    const bool sync = (h >> 21) == 0x7FF;
    r.version = int((h >> 19) & 3);
    r.layer = 4 - int((h >> 17) & 3);
    r.bitRate = kBitRates[r.version & 1][(h >> 12) & 15] * 1000;
    r.sampleRate = kSampleRates[r.version][(h >> 10) & 3];
    r.padding = int((h >> 9) & 1);
    r.channels = ((h >> 6) & 3) == 3 ? 1 : 2;
    r.valid = sync && r.layer == 3 && r.bitRate != 0 && r.sampleRate != 0;
    return r;
}

// One receive may bring only part of the data, so it loops until len bytes are in. The base call
// keeps these bytes out of the metadata count. On false, buf may already be partly filled.
bool CShoutcastSocket::ReceiveExact(void* buf, int len)
{
    auto* p = static_cast<BYTE*>(buf);
    while (len > 0) {
        const int n = CSocket::Receive(p, len);
        if (n <= 0)
            return false;
        p += n;
        len -= n;
    }
    return true;
}

// A missing key leaves the old value in place; an empty pair of quotes clears it.
void CShoutcastSocket::ParseMetadata(const char* text, int len)
{
    CStringW value;
    if (TakeQuoted(text, len, kTitleKey, value))
        m_title = value;
    if (TakeQuoted(text, len, kUrlKey, value))
        m_url = value;
}

void CShoutcastSocket::ReadMetadataBlock()
{
    BYTE length = 0;
    if (!ReceiveExact(&length, 1) || length == 0)
        return;
    // The length byte counts units of 16 bytes: 3 means 48 bytes, and 255 gives the largest block,
    // 4,080 bytes, plus one for the terminator.
    const int size = int(length) * 16;
    if (ReceiveExact(m_metadata, size)) {
        m_metadata[size] = 0;
        ParseMetadata(m_metadata, size);
    }
}

// The count has slipped: a metadata block lies inside this read. Its length
// byte is taken as the nearest byte below 32 before the title text; every
// offset is kept inside the bytes read and the metadata buffer.
int CShoutcastSocket::Realign(BYTE* buf, int got, int title)
{
    int lengthAt = title - 1;
    while (lengthAt >= 0 && buf[lengthAt] >= 32)
        lengthAt--;
    // Without a usable length byte, -1 makes Receive pass the data on unchanged.
    if (lengthAt < 0 || buf[lengthAt] == 0)
        return -1;
    // With 1,000 bytes read and a length byte of 2 at offset 100, the block fills offsets 101 to
    // 132. The 867 bytes after it move to the front, and those before it are dropped.
    const int blockStart = lengthAt + 1;
    const int blockSize = int(buf[lengthAt]) * 16;
    const int blockEnd = blockStart + blockSize;
    // Had that read ended after 120 bytes, 19 bytes of the block would be here and 13 still to
    // come.
    const int inBuffer = (blockEnd <= got ? blockEnd : got) - blockStart;
    memcpy(m_metadata, buf + blockStart, size_t(inBuffer));
    if (blockEnd <= got) {
        m_metadata[inBuffer] = 0;
        ParseMetadata(m_metadata, inBuffer);
        const int rest = got - blockEnd;
        memmove(buf, buf + blockEnd, size_t(rest));
        m_position = rest;
        return rest;
    }
    // The block runs past this read: finish it, then read fresh data.
    if (!ReceiveExact(m_metadata + inBuffer, blockSize - inBuffer))
        return 0;
    m_metadata[blockSize] = 0;
    ParseMetadata(m_metadata, blockSize);
    // The caller's buffer is only known to hold got bytes, and the read must not run into the next
    // metadata block.
    int limit = int(got);
    if (m_metaInterval > 0 && limit > m_metaInterval)
        limit = m_metaInterval;
    const int fresh = CSocket::Receive(buf, limit);
    m_position = fresh > 0 ? fresh : 0;
    return fresh;
}

int CShoutcastSocket::Receive(void* buf, int len, int flags)
{
    // Peeked bytes stay in the socket, so they must not be counted.
    if (flags & MSG_PEEK)
        return CSocket::Receive(buf, len, flags);
    // A read stops where the metadata starts: with an interval of 8,192 and 8,000 bytes counted, a
    // request for 1,000 is cut to 192. The block is then read and the count starts again.
    if (m_metaInterval > 0 && len > m_metaInterval - m_position)
        len = m_metaInterval - m_position;
    const int got = CSocket::Receive(buf, len, flags);
    if (got <= 0 || m_metaInterval <= 0)
        return got;
    m_position += got;
    if (m_position >= m_metaInterval) {
        m_position = 0;
        ReadMetadataBlock();
        return got;
    }
    // A title in what should be audio shows that the count is off. It is noticed only when the
    // whole key lies in one read.
    const char* title = FindText(static_cast<const char*>(buf), got, kTitleKey);
    if (title) {
        const int realigned = Realign(static_cast<BYTE*>(buf), got, int(title - static_cast<const char*>(buf)));
        if (realigned >= 0)
            return realigned;
    }
    return got;
}

bool CShoutcastSocket::SendRequest(const CUrl& url, bool withAgent)
{
    const std::string path = WideToAnsi(url.GetUrlPath());
    const std::string host = WideToAnsi(url.GetHostName());
    std::string request = "GET " + path + " HTTP/1.0\r\nIcy-MetaData:1\r\n";
    if (withAgent)
        request += std::string("User-Agent: ") + kAgent + "\r\n";
    request += "Host: " + host + "\r\nAccept: */*\r\nConnection: Keep-Alive\r\n\r\n";
    return CSocket::Send(request.data(), int(request.size())) == int(request.size());
}

// Returns 1 for an ICY 200 answer, 0 for another answer or an overlong header, and -1 when the
// connection ends. It reads single bytes so that no audio after the blank line is swallowed.
int CShoutcastSocket::ReadResponse()
{
    m_position = 0;
    m_metaInterval = 0;
    m_bitRate = 0;
    bool success = false;
    std::string line;
    bool lastWasFeed = false;
    bool answered = false;
    size_t headerBytes = 0;
    for (;;) {
        char c = 0;
        const int n = CSocket::Receive(&c, 1);
        if (n != 1) {
            // Wine reports a reset connection as closed (0, no error) once it
            // has seen the close event: a close before any answer counts too.
            if (n == 0 && !answered)
                WSASetLastError(WSAECONNRESET);
            return -1;
        }
        answered = true;
        // A server that never ends its header, or a line, is not followed on.
        if (++headerBytes > kMaxHeaderBytes)
            return 0;
        if (c == '\r')
            continue;
        if (c != '\n') {
            if (line.size() < kMaxHeaderLine)
                line += c;
            lastWasFeed = false;
            continue;
        }
        // Two line feeds with nothing but carriage returns between them end the header.
        if (lastWasFeed)
            break;
        lastWasFeed = true;
        for (char& ch : line)
            ch = char(tolower(static_cast<unsigned char>(ch)));
        int value = 0;
        if (line.find("icy 200 ok") != std::string::npos)
            success = true;
        else if (sscanf(line.c_str(), "icy-br:%d", &value) == 1)
            m_bitRate = value * 1000;
        else if (sscanf(line.c_str(), "icy-metaint:%d", &value) == 1)
            m_metaInterval = value > 0 ? value : 0;
        line.clear();
    }
    return success ? 1 : 0;
}

// Peeks four bytes and moves on by one until a valid header has the announced bit rate, which
// makes a chance match in the data less likely. The header found stays in the socket for the next
// reader.
bool CShoutcastSocket::Synchronise()
{
    m_sampleRate = -1;
    m_channels = -1;
    for (int i = 0; i < kSyncSpan; i++) {
        BYTE b[4];
        int have = 0;
        // A peer that closed after fewer than 4 bytes peeks the same bytes for
        // ever: the wait is bounded by time (a count of Sleep(1) calls is not,
        // as Wine sleeps several milliseconds for each).
        const ULONGLONG giveUp = GetTickCount64() + kHeaderWaitMs;
        for (;;) {
            have = CSocket::Receive(b, 4, MSG_PEEK);
            if (have <= 0)
                return false;
            if (have == 4)
                break;
            if (GetTickCount64() >= giveUp)
                return false;
            Sleep(1);
        }
        const IcyMp3Header h = ParseIcyMp3Header(b);
        if (h.valid && h.bitRate == m_bitRate) {
            m_sampleRate = h.sampleRate;
            m_channels = h.channels;
            return true;
        }
        // The class's own Receive counts the skipped byte and takes out a metadata block that
        // falls due on the way.
        if (Receive(b, 1) != 1)
            return false;
    }
    return false;
}

bool CShoutcastSocket::ConnectTo(CUrl& url, CStringW& redirected)
{
    CStringW location;
    if (!Probe(url, location))
        return false;
    if (!location.IsEmpty()) {
        CUrl moved;
        if (moved.CrackUrl(location)) {
            if (!*moved.GetUrlPath())
                moved.SetUrlPath(L"/");
            // The caller's url changes too; redirected is set only when the new address could be
            // parsed.
            url = moved;
            redirected = location;
        }
    }
    // Stands until the metadata brings a StreamUrl.
    m_url = UrlText(url);
    bool retried = false;
    for (;;) {
        // Close leaves the handle invalid, so the second attempt gets a new socket here.
        if (m_hSocket == INVALID_SOCKET && !Create())
            return false;
        if (!Connect(url.GetHostName(), UINT(url.GetPortNumber())) || !SendRequest(url, !retried)) {
            Close();
            return false;
        }
        const int response = ReadResponse();
        if (response == 1) {
            // A valid header never has a rate of zero, so Synchronise could not find a match.
            if (m_bitRate == 0)
                return false;
            m_position = 0;
            return Synchronise();
        }
        // Some servers drop unknown agents: ask once more without one, on a
        // fresh connection (the old one is gone).
        if (response < 0 && GetLastError() == WSAECONNRESET && !retried) {
            retried = true;
            Close();
            continue;
        }
        Close();
        return false;
    }
}
