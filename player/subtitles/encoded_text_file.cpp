/*
 * Reads and writes text files line by line in several encodings, with positions and lengths
 * counted from behind the byte order mark. OpenRead lets Detect choose the encoding from the mark
 * or a sample of the text, and ReadString then passes to the reader for it. The runtime's own text
 * stream serves one encoding; the others work on a binary stream and handle line ends themselves.
 * A reader's false means that no further line was there, while an empty line gives true. Lines are
 * cut at a fixed length, but their rest is still consumed, so the next read starts at the next
 * line.
 */
#include "player/subtitles/encoded_text_file.h"

#include <iterator>
#include <string>

namespace {

constexpr size_t kUtf8TestBytes = 5120;

// Collects one line, dropping what goes past the longest line kept.
class LineBuilder {
public:
    void Add(wchar_t c)
    {
        if (m_text.size() < static_cast<size_t>(EncodedTextFile::kMaxLineLength))
            m_text += c;
    }
    void Add(const wchar_t* text, size_t length)
    {
        // Neither Add lets the text grow past the limit, so this subtraction cannot wrap below
        // zero.
        const size_t room = EncodedTextFile::kMaxLineLength - m_text.size();
        m_text.append(text, length < room ? length : room);
    }
    void Take(CString& line) const { line = CString(m_text.data(), static_cast<int>(m_text.size())); }

private:
    std::wstring m_text;
};

}  // namespace

// Says yes only when a sequence of three or four bytes was seen. Plain ASCII gives false, and so
// does text whose longest sequences have two bytes, as C3 A9; the caller then keeps its default
// encoding.
bool IsUtf8Text(const unsigned char* bytes, size_t count)
{
    bool multiByte = false;
    size_t i = 0;
    while (i < count) {
        const unsigned char b = bytes[i];
        size_t follow = 0;
        if (b >= 0xC0 && b <= 0xDF)
            follow = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            follow = 2;
        else if (b >= 0xF0 && b <= 0xF7)
            follow = 3;
        // Bytes that begin no sequence are passed over. So is a lead byte whose sequence runs past
        // the end, since the sample can be cut in the middle of a character.
        if (follow == 0 || i + follow >= count) {
            ++i;
            continue;
        }
        for (size_t k = 1; k <= follow; ++k)
            if (bytes[i + k] < 0x40)
                return false;
        if (follow >= 2)
            multiByte = true;
        i += follow + 1;
    }
    return multiByte;
}

EncodedTextFile::EncodedTextFile(int defaultEncoding) : m_encoding(defaultEncoding), m_defaultEncoding(defaultEncoding)
{}

bool EncodedTextFile::OpenRead(LPCTSTR path)
{
    if (m_pStream)
        Abort();
    if (!Open(path, modeRead | shareDenyWrite | typeBinary))
        return false;
    // Reset on each open, so nothing found in an earlier file carries over to one without a mark.
    m_encoding = m_defaultEncoding;
    m_markLength = 0;
    // An error while looking at the start closes the file and becomes a plain false, as a failed
    // open does.
    try {
        Detect(CStdioFile::GetLength());
    } catch (CException* e) {
        e->Delete();
        Abort();
        return false;
    }
    // Detect has no return value; a short read of the mark shows as a closed stream.
    if (!m_pStream)
        return false;
    if (m_encoding == m_defaultEncoding && m_defaultEncoding == kEncodingAnsiRuntime) {
        // The runtime's text stream from byte 0, as the line reader of encoding 0 needs.
        Close();
        return Open(path, modeRead | shareDenyWrite | typeText) != FALSE;
    }
    // A binary stream stays, just after the mark.
    CStdioFile::Seek(m_markLength, begin);
    return true;
}

// Leaves the stream open and the encoding set, or closes it when a read
// came back short.
void EncodedTextFile::Detect(ULONGLONG length)
{
    // Too short for a mark; the default encoding stays.
    if (length < 2)
        return;
    unsigned char head[3] = {};
    if (Read(head, 2) != 2) {
        Abort();
        return;
    }
    if (head[0] == 0xFF && head[1] == 0xFE) {
        m_encoding = kEncodingUtf16LE;
        m_markLength = 2;
    } else if (head[0] == 0xFE && head[1] == 0xFF) {
        m_encoding = kEncodingUtf16BE;
        m_markLength = 2;
    } else if (head[0] == 0xEF && head[1] == 0xBB && length >= 3) {
        if (Read(head + 2, 1) != 1) {
            Abort();
            return;
        }
        if (head[2] == 0xBF) {
            m_encoding = kEncodingUtf8;
            m_markLength = 3;
        }
    } else {
        unsigned char sample[kUtf8TestBytes];
        // A file of 300 bytes is sampled whole, a longer one than the limit up to 5120 bytes.
        const UINT wanted = static_cast<UINT>(length < kUtf8TestBytes ? length : kUtf8TestBytes);
        // Back to the start, because the two bytes read for the mark belong to the text here.
        CStdioFile::Seek(0, begin);
        if (Read(sample, wanted) == wanted && IsUtf8Text(sample, wanted))
            m_encoding = kEncodingUtf8;
        CStdioFile::Seek(0, begin);
    }
}

bool EncodedTextFile::OpenWrite(LPCTSTR path, int encoding)
{
    if (m_pStream)
        Abort();
    // The runtime's encoding needs text mode, which writes \n as \r\n; for the others WriteString
    // adds the \r itself, so the stream must leave bytes alone.
    const UINT type = encoding == kEncodingAnsiRuntime ? typeText : typeBinary;
    if (!Open(path, modeCreate | modeWrite | shareDenyWrite | type))
        return false;
    static const unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF}, kLEMark[] = {0xFF, 0xFE}, kBEMark[] = {0xFE, 0xFF};
    if (encoding == kEncodingUtf8)
        Write(kUtf8Mark, 3);
    else if (encoding == kEncodingUtf16LE)
        Write(kLEMark, 2);
    else if (encoding == kEncodingUtf16BE)
        Write(kBEMark, 2);
    m_encoding = encoding;
    return true;
}

ULONGLONG EncodedTextFile::GetPosition() const
{
    // A position of 0 is the first byte of text: behind a three-byte mark, file offset 3.
    return CStdioFile::GetPosition() - m_markLength;
}

// From the handle: the runtime's text stream finds its end with ftell, which
// miscounts (and fails) once it has buffered lines that end in LF alone.
ULONGLONG EncodedTextFile::GetLength() const
{
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(m_hFile, &size))
        AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(::GetLastError()), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart) - m_markLength;
}

ULONGLONG EncodedTextFile::Seek(LONGLONG offset, UINT origin)
{
    const LONGLONG length = static_cast<LONGLONG>(GetLength());
    LONGLONG target = offset;
    if (origin == current)
        target = static_cast<LONGLONG>(GetPosition()) + offset;
    else if (origin == end)
        target = length - offset;
    // Kept between 0 and the length, both without the mark. In a UTF-8 file of 103 bytes with a
    // mark the length is 100, so a seek to 200 goes to file offset 103 and returns 100.
    if (target < 0)
        target = 0;
    if (target > length)
        target = length;
    CStdioFile::Seek(target + m_markLength, begin);
    return GetPosition();
}

void EncodedTextFile::Write(const void* buffer, UINT count)
{
    DWORD written = 0;
    // The bytes go straight to the handle and not through the stream's buffer. A count of zero
    // does nothing, and a partial write raises the same error as a failed one.
    if (count && (!::WriteFile(m_hFile, buffer, count, &written, nullptr) || written != count))
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(::GetLastError()), m_strFileName);
}

void EncodedTextFile::WriteString(LPCTSTR text)
{
    if (m_encoding == kEncodingAnsiRuntime) {
        CStdioFile::WriteString(text);
        return;
    }
    // Line ends are widened first, so the same step serves all the encodings below: "a\nb" becomes
    // a, \r, \n, b.
    std::wstring units;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\n')
            units += L'\r';
        units += *p;
    }
    std::string bytes;
    if (m_encoding == kEncodingUtf8) {
        for (wchar_t w : units) {
            const unsigned u = static_cast<unsigned short>(w);
            if (u < 0x80) {
                bytes += static_cast<char>(u);
            } else if (u < 0x800) {
                // 0xE9 gives C3 A9: the upper bits 3 and the lower six bits 0x29.
                bytes += static_cast<char>(0xC0 | u >> 6);
                bytes += static_cast<char>(0x80 | (u & 0x3F));
            } else if (u < 0xFFFF) {
                // 0x20AC splits into 2, 2 and 0x2C and gives E2 82 AC.
                bytes += static_cast<char>(0xE0 | u >> 12);
                bytes += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                bytes += '?';
            }
        }
    } else if (m_encoding == kEncodingUtf16LE || m_encoding == kEncodingUtf16BE) {
        const bool swap = m_encoding == kEncodingUtf16BE;
        for (wchar_t w : units) {
            // 0x20AC goes out as AC 20 in little-endian order and as 20 AC in big-endian order.
            const char lo = static_cast<char>(w & 0xFF), hi = static_cast<char>(w >> 8);
            bytes += swap ? hi : lo;
            bytes += swap ? lo : hi;
        }
    } else {
        // The first call measures and the second fills. Empty text or a failed conversion leaves
        // no bytes, and Write then does nothing.
        const int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr, 0,
                                            nullptr, nullptr);
        bytes.resize(n > 0 ? n : 0);
        if (n > 0)
            ::WideCharToMultiByte(CP_THREAD_ACP, 0, units.data(), static_cast<int>(units.size()), bytes.data(), n,
                                  nullptr, nullptr);
    }
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL EncodedTextFile::ReadString(CString& line)
{
    // Emptied before anything else, so a caller that gets FALSE does not see the previous line.
    line.Empty();
    if (!m_pStream)
        return FALSE;
    switch (m_encoding) {
    case kEncodingAnsiRuntime: return ReadAnsiRuntime(line);
    case kEncodingUtf8: return ReadUtf8(line);
    case kEncodingUtf16LE: return ReadUtf16(line, false);
    case kEncodingUtf16BE: return ReadUtf16(line, true);
    default: return ReadCodePage(line);
    }
}

bool EncodedTextFile::ReadAnsiRuntime(CString& line)
{
    LineBuilder text;
    bool any = false;
    wchar_t chunk[512];
    // A long line arrives in pieces of at most 511 characters, and the \n tells the last one. A
    // line of 600 comes as 511 characters and then 89 with the \n.
    while (fgetws(chunk, static_cast<int>(std::size(chunk)), m_pStream)) {
        any = true;
        size_t length = wcslen(chunk);
        const bool ends = length && chunk[length - 1] == L'\n';
        text.Add(chunk, ends ? length - 1 : length);
        if (ends)
            break;
    }
    // fgetws returns null for an error as well as for the end, so the two are told apart here. The
    // flag is cleared before the throw, or it would still be set at the next read.
    if (ferror(m_pStream)) {
        clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, _doserrno, m_strFileName);
    }
    text.Take(line);
    return any;
}

bool EncodedTextFile::ReadUtf8(CString& line)
{
    // The first byte is read outside the loop to tell the end of the file from an empty line.
    int b = _getc_nolock(m_pStream);
    if (b == EOF)
        return false;
    LineBuilder text;
    // The low six bits of the next byte; -1 at the end of the file.
    const auto next = [&]() -> int {
        const int c = _getc_nolock(m_pStream);
        return c == EOF ? -1 : (c & 0x3F);
    };
    for (; b != EOF; b = _getc_nolock(m_pStream)) {
        unsigned ch;
        if (b < 0x80) {
            ch = static_cast<unsigned>(b);
        } else if (b >= 0xC0 && b <= 0xDF) {
            const int c1 = next();
            // A sequence cut off by the end of the file is dropped, and the characters before it
            // still make a line.
            if (c1 < 0)
                break;
            ch = (b & 0x1F) << 6 | c1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            const int c1 = next();
            const int c2 = c1 < 0 ? -1 : next();
            if (c2 < 0)
                break;
            // E2 82 AC gives 2 << 12, 2 << 6 and 0x2C, together 0x20AC.
            ch = (b & 0x0F) << 12 | c1 << 6 | c2;
        } else {
            // One '?' for each byte that begins no sequence handled above.
            ch = L'?';
        }
        if (ch == L'\r')
            continue;
        if (ch == L'\n')
            break;
        text.Add(static_cast<wchar_t>(ch));
    }
    text.Take(line);
    return true;
}

bool EncodedTextFile::ReadUtf16(CString& line, bool bigEndian)
{
    // One unit, or -1 when not two more bytes are there.
    const auto unit = [&]() -> int {
        const int first = _getc_nolock(m_pStream);
        const int second = first == EOF ? EOF : _getc_nolock(m_pStream);
        // A single byte left at the end of the file makes no unit and is dropped.
        if (second == EOF)
            return -1;
        return bigEndian ? first << 8 | second : second << 8 | first;
    };
    // An int, so that -1 for the end stays apart from the unit 0xFFFF.
    int u = unit();
    if (u < 0)
        return false;
    LineBuilder text;
    for (; u >= 0; u = unit()) {
        if (u == L'\r')
            continue;
        if (u == L'\n')
            break;
        text.Add(static_cast<wchar_t>(u));
    }
    text.Take(line);
    return true;
}

bool EncodedTextFile::ReadCodePage(CString& line)
{
    std::string bytes;
    bool any = false;
    for (int b; (b = _getc_nolock(m_pStream)) != EOF;) {
        any = true;
        // Testing single bytes works here because \r and \n do not occur as trail bytes in the
        // double-byte ANSI code pages.
        if (b == '\r')
            continue;
        if (b == '\n')
            break;
        // The limit counts bytes here, so a line of two-byte characters holds half as many
        // characters.
        if (bytes.size() < static_cast<size_t>(kMaxLineLength))
            bytes += static_cast<char>(b);
    }
    if (!any)
        return false;
    // The line is converted as a whole, since a two-byte character taken byte by byte would be
    // torn apart. One unit for each byte is room enough, as the conversion gives no more units
    // than bytes.
    std::wstring wide(bytes.size(), L'\0');
    const int n = bytes.empty() ? 0
                                : ::MultiByteToWideChar(CP_THREAD_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                        wide.data(), static_cast<int>(wide.size()));
    line = CString(wide.data(), n > 0 ? n : 0);
    return true;
}
