#include "player/subtitles/sami_timing.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/net/xml_parser.h"
#include "player/subtitles/encoded_text_file.h"

namespace OvMMPlayer {

namespace {

using Units = std::vector<unsigned>;

enum class Layout { kBytes, kUtf16LE, kUtf16BE };

bool ReadWholeFile(const std::wstring& path, std::string* bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30);
    if (ok) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes->empty() || (ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) &&
                                read == bytes->size());
    }
    CloseHandle(file);
    return ok;
}

// The encoding and the length of the byte-order mark, as the text file
// recognises them; false when the file does not open.
bool DetectEncoding(const std::wstring& path, size_t size, int* encoding, size_t* markLength)
{
    EncodedTextFile file;
    try {
        if (!file.OpenRead(path.c_str()))
            return false;
        *encoding = file.GetEncoding();
        *markLength = size - static_cast<size_t>(file.GetLength());
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The text after the byte-order mark as code units.
Units Decode(const std::string& bytes, Layout layout, size_t markLength)
{
    Units units;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (layout == Layout::kBytes) {
        for (size_t i = markLength; i < bytes.size(); ++i)
            units.push_back(byte(i));
        return units;
    }
    // An odd last byte is kept as it is, after the units.
    for (size_t i = markLength; i + 1 < bytes.size(); i += 2)
        units.push_back(layout == Layout::kUtf16LE ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
    return units;
}

std::string Encode(const Units& units, Layout layout, const std::string& tail)
{
    std::string out;
    for (unsigned u : units) {
        if (layout == Layout::kBytes) {
            out += static_cast<char>(u);
        } else if (layout == Layout::kUtf16LE) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        } else {
            out += static_cast<char>(u >> 8);
            out += static_cast<char>(u & 0xFF);
        }
    }
    return out + tail;
}

// One character per unit for the element scanner: the element and its
// attributes are ASCII, anything else only has to stay out of its way.
std::string Shadow(const Units& units, size_t begin, size_t end)
{
    std::string text;
    for (size_t i = begin; i < end; ++i)
        text += units[i] < 0x80 ? static_cast<char>(units[i]) : 'x';
    return text;
}

int Attribute(const KW::System::Net::XMLElement& element, const char* name)
{
    // The scanner keeps quotes around a value; the number starts after them.
    for (const auto& [key, value] : element.attributes)
        if (_stricmp(key.c_str(), name) == 0) {
            const size_t digits = value.find_first_not_of("\"'");
            return digits == std::string::npos ? 0 : atoi(value.c_str() + digits);
        }
    return -1;
}

bool HasAttribute(const KW::System::Net::XMLElement& element, const char* name)
{
    for (const auto& attribute : element.attributes)
        if (_stricmp(attribute.first.c_str(), name) == 0)
            return true;
    return false;
}

// Start of the element that ends at end: the last "<sync" before it.
size_t ElementStart(const std::string& text, size_t end)
{
    for (size_t i = end; i-- > 0;)
        if (text[i] == '<' && _strnicmp(text.c_str() + i, "<sync", 5) == 0)
            return i;
    return std::string::npos;
}

// Appends the line [begin, end) with its first SYNC element moved; false
// when the line has none (it is appended unchanged).
bool ShiftLine(const Units& units, size_t begin, size_t end, int delayMs, Units* out)
{
    const std::string text = Shadow(units, begin, end);
    std::vector<KW::System::Net::XMLElement> found;
    size_t consumed = 0;
    size_t start = std::string::npos;
    if (KW::System::Net::ParseXMLElements(found, text.data(), text.size(), false, false, "sync", &consumed))
        start = ElementStart(text, consumed);
    // A SYNC without a start time says nothing to move; it stays as it was.
    if (start == std::string::npos || !HasAttribute(found[0], "start")) {
        out->insert(out->end(), units.begin() + begin, units.begin() + end);
        return false;
    }
    char tag[64];
    const int syncStart = Attribute(found[0], "start") + delayMs;
    if (HasAttribute(found[0], "end"))
        snprintf(tag, sizeof(tag), "<SYNC START=%d END=%d>", syncStart, Attribute(found[0], "end") + delayMs);
    else
        snprintf(tag, sizeof(tag), "<SYNC START=%d>", syncStart);
    out->insert(out->end(), units.begin() + begin, units.begin() + begin + start);
    for (const char* c = tag; *c; ++c)
        out->push_back(static_cast<unsigned char>(*c));
    out->insert(out->end(), units.begin() + begin + consumed, units.begin() + end);
    return true;
}

// The text file writes the encoding's byte-order mark; the text follows as it is.
bool WriteWholeFile(const std::wstring& path, int encoding, const std::string& bytes)
{
    EncodedTextFile file;
    try {
        if (!file.OpenWrite(path.c_str(), encoding))
            return false;
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        const bool flushed = FlushFileBuffers(file.m_hFile) != FALSE;
        file.Close();
        return flushed;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The new text goes to a file of its own beside the original, which it then
// replaces in one move.
bool WriteReplacing(const std::wstring& path, int encoding, const std::string& bytes)
{
    // Windows refuses to move a file over a read-only one; Wine replaces it.
    // The save keeps the Windows answer on both.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const std::wstring temp = path + L".tmp";
    if (WriteWholeFile(temp, encoding, bytes) &&
        MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temp.c_str());
    return false;
}

}  // namespace

bool ShiftSamiTiming(const std::wstring& path, int delayMs)
{
    std::string bytes;
    if (!ReadWholeFile(path, &bytes) || bytes.empty())
        return false;
    int encoding = kEncodingAnsiRuntime;
    size_t markLength = 0;
    if (!DetectEncoding(path, bytes.size(), &encoding, &markLength) || markLength > bytes.size())
        return false;
    const Layout layout = encoding == kEncodingUtf16LE   ? Layout::kUtf16LE
                          : encoding == kEncodingUtf16BE ? Layout::kUtf16BE
                                                         : Layout::kBytes;
    const Units units = Decode(bytes, layout, markLength);
    const size_t unitBytes = layout == Layout::kBytes ? 1 : 2;
    const std::string tail = bytes.substr(markLength + units.size() * unitBytes);

    Units shifted;
    shifted.reserve(units.size() + units.size() / 8);
    bool changed = false;
    for (size_t begin = 0; begin < units.size();) {
        // A line ends after LF, after CR LF, or after a CR on its own.
        size_t end = begin;
        while (end < units.size() && units[end] != '\n' && units[end] != '\r')
            ++end;
        size_t next = end;
        if (next < units.size() && units[next] == '\r')
            ++next;
        if (next < units.size() && units[next] == '\n' && (next == end || units[end] == '\r'))
            ++next;
        changed = ShiftLine(units, begin, end, delayMs, &shifted) || changed;
        shifted.insert(shifted.end(), units.begin() + end, units.begin() + next);
        begin = next;
    }
    if (!changed)
        return true;
    return WriteReplacing(path, encoding, Encode(shifted, layout, tail));
}

}  // namespace OvMMPlayer
