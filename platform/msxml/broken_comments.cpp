/*
 * Looks for malformed comments in one pass over code units, without parsing the XML. The public
 * overloads only settle where the text comes from and how units are read; Scan does the judging.
 * It steps over whole comments, CDATA sections and processing instructions, and a search that
 * finds no end finishes the scan, so the time stays linear.
 */
#include "platform/msxml/broken_comments.h"

#include <windows.h>

#include <string>

namespace {

// Code unit i of the text, whatever its width and byte order.
template <class Unit>
bool Scan(size_t length, Unit unit)
{
    // Checks the length at each character, so a marker cut off by the end of the text does not
    // match.
    auto at = [&](size_t i, const char* marker) {
        for (size_t k = 0; marker[k]; ++k)
            if (i + k >= length || unit(i + k) != static_cast<unsigned char>(marker[k]))
                return false;
        return true;
    };
    auto find = [&](size_t from, const char* marker) {
        for (size_t i = from; i < length; ++i)
            if (at(i, marker))
                return i;
        return size_t(-1);
    };
    for (size_t i = 0; i < length; ++i) {
        if (unit(i) != '<')
            continue;
        if (at(i, "<!--")) {
            // Searching behind the opening keeps its own dashes from closing it: "<!--->" is
            // broken, "<!---->" is not. The first "--" found must belong to "-->".
            const size_t dashes = find(i + 4, "--");
            if (dashes == size_t(-1) || !at(dashes, "-->"))
                return true;
            // Stops on the final '>', which the loop's increment then passes.
            i = dashes + 2;
        } else if (at(i, "<![CDATA[")) {
            const size_t end = find(i + 9, "]]>");
            if (end == size_t(-1))
                return false;  // not ours to judge: the parser refuses it quickly
            i = end + 2;
        } else if (at(i, "<?")) {
            const size_t end = find(i + 2, "?>");
            if (end == size_t(-1))
                return false;
            i = end + 1;
        }
    }
    return false;
}

}  // namespace

bool HasBrokenComment(const wchar_t* text, size_t length)
{
    return text && Scan(length, [text](size_t i) { return static_cast<unsigned>(text[i]); });
}

bool HasBrokenComment(const void* data, size_t size)
{
    const auto* b = static_cast<const unsigned char*>(data);
    if (!b || size < 2)
        return false;
    // Without an order mark, a zero byte beside '<' gives the order away: 3C 00 is little-endian.
    const bool bigEndian = (b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0 && b[1] == '<');
    const bool littleEndian = (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == '<' && b[1] == 0);
    if (bigEndian)
        return Scan(size / 2, [b](size_t i) { return unsigned(b[2 * i]) << 8 | b[2 * i + 1]; });
    if (littleEndian)
        return Scan(size / 2, [b](size_t i) { return unsigned(b[2 * i + 1]) << 8 | b[2 * i]; });
    return Scan(size, [b](size_t i) { return unsigned(b[i]); });
}

bool FileHasBrokenComment(const wchar_t* path)
{
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes;
    char piece[65536];
    DWORD got = 0;
    // A successful read of zero bytes marks the end of the file.
    while (::ReadFile(file, piece, sizeof piece, &got, nullptr) && got)
        bytes.append(piece, got);
    ::CloseHandle(file);
    return HasBrokenComment(bytes.data(), bytes.size());
}
