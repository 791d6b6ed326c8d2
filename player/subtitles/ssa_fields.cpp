/*
 * Takes typed fields off the front of a line, and turns the text of embedded fonts into fonts
 * registered with Windows. The number readers fetch their text through GetStr, so all of them
 * shorten the same remaining text and a caller must ask for fields in file order.
 */
#include "player/subtitles/ssa_fields.h"

#include <cwchar>
#include <vector>

#include "player/subtitles/encoded_text_file.h"

// From "12, 7" the first call returns "12" and the second "7", which stays, so a third call
// returns "7" again instead of throwing. Only an empty rest throws; an empty field before a
// separator comes back as an empty string.
CString SsaFields::GetStr(wchar_t separator)
{
    m_rest.TrimLeft();
    if (m_rest.IsEmpty())
        throw SsaParseError();
    const int at = m_rest.Find(separator);
    if (at < 0)
        return m_rest;
    CString field = m_rest.Left(at);
    m_rest = m_rest.Mid(at + 1);
    return field;
}

int SsaFields::GetInt(wchar_t separator)
{
    CString field = GetStr(separator);
    field.MakeLower();
    int value = 0;
    bool read;
    if (field.GetLength() >= 3 && (field.Left(2) == L"&h" || field.Left(2) == L"0x")) {
        // Read as unsigned so that all 32 bits fit: &HFF000000 keeps its bit pattern and becomes a
        // negative int.
        unsigned hex = 0;
        read = swscanf(field.GetString() + 2, L"%x", &hex) == 1;
        value = static_cast<int>(hex);
    } else {
        read = swscanf(field.GetString(), L"%d", &value) == 1;
    }
    if (!read)
        throw SsaParseError();
    return value;
}

double SsaFields::GetFloat()
{
    CString field = GetStr(L',');
    field.MakeLower();
    double value = 0;
    if (swscanf(field.GetString(), L"%lf", &value) != 1)
        throw SsaParseError();
    return value;
}

bool InstallEmbeddedFont(const CString& data)
{
    const int length = data.GetLength();
    // A single left-over character holds only six bits, too few for a byte. Two left over give one
    // byte and three give two, so 6 characters decode to 4 bytes.
    if (length == 0 || length % 4 == 1)
        return false;
    // Each character minus 33 carries six bits.
    std::vector<BYTE> bytes;
    bytes.reserve(static_cast<size_t>(length) * 3 / 4 + 2);
    const auto six = [&](int i) { return static_cast<unsigned>(data[i] - 33) & 0x3F; };
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        const unsigned c0 = six(i), c1 = six(i + 1), c2 = six(i + 2), c3 = six(i + 3);
        bytes.push_back(static_cast<BYTE>(c0 << 2 | c1 >> 4));
        bytes.push_back(static_cast<BYTE>(c1 << 4 | c2 >> 2));
        bytes.push_back(static_cast<BYTE>(c2 << 6 | c3));
    }
    if (length - i >= 2) {
        const unsigned c0 = six(i), c1 = six(i + 1);
        bytes.push_back(static_cast<BYTE>(c0 << 2 | c1 >> 4));
        if (length - i == 3)
            bytes.push_back(static_cast<BYTE>(c1 << 4 | six(i + 2) >> 2));
    }
    // Private to the process; it stays registered until the process ends.
    DWORD fonts = 0;
    return ::AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &fonts) != nullptr &&
           fonts > 0;
}

// A font is complete only when the next "fontname:" line or the end of the section is met, hence
// the further install after the loop.
void ReadEmbeddedFonts(EncodedTextFile& file)
{
    CString data, line;
    while (file.ReadString(line)) {
        line.TrimRight();
        line.TrimLeft();
        if (line.IsEmpty() || line[0] == L'[')
            break;
        if (wcsncmp(line.GetString(), L"fontname:", 9) == 0) {
            InstallEmbeddedFont(data);
            data.Empty();
            continue;
        }
        data += line;
    }
    InstallEmbeddedFont(data);
}
