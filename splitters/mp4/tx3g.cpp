/*
 * Turns one timed-text sample into an SSA event line without times. The sample entry's default
 * style becomes a header of override tags, while the modifier boxes are walked in order and add
 * tags to a prefix and a suffix string kept for each character. Joining these around the
 * characters gives the body, so boxes may overlap or come in any character order. The highlight
 * colour is running state: a box that sets it affects the boxes after it. The text box finally
 * supplies the margins and the clip rectangle.
 */
#include "splitters/mp4/tx3g.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
std::wstring Format(const wchar_t* fmt, ...)
{
    wchar_t buf[512];
    va_list args;
    va_start(args, fmt);
    // _vsnwprintf returns a negative value when the text is cut and may leave out the terminator,
    // hence the explicit one below. Output is limited to 511 characters.
    int n = _vsnwprintf(buf, 511, fmt, args);
    va_end(args);
    buf[511] = 0;
    return n < 0 ? std::wstring(buf) : std::wstring(buf, size_t(std::min(n, 511)));
}

std::wstring Colour(int layer, BYTE r, BYTE g, BYTE b, BYTE a)
{
    // SSA wants blue, green, red and an inverted alpha: AA BB CC with alpha FF on layer 1 becomes
    // {\1cccbbaa\1a00}, fully opaque.
    return Format(L"{\\%dc%02x%02x%02x\\%da%02x}", layer, b, g, r, layer, 255 - a);
}

std::wstring FaceFlags(BYTE face)
{
    return Format(L"{\\b%d\\i%d\\u%d}", face & 1, (face >> 1) & 1, (face >> 2) & 1);
}

std::wstring MapFont(const std::wstring& font)
{
    if (_wcsicmp(font.c_str(), L"serif") == 0)
        return L"Times New Roman";
    if (_wcsicmp(font.c_str(), L"sans-serif") == 0)
        return L"Arial";
    if (_wcsicmp(font.c_str(), L"monospace") == 0)
        return L"Courier New";
    return font;
}

int Alignment(signed char h, signed char v)
{
    // Zero is left or top, positive is centre, negative is right or bottom. The table holds SSA
    // keypad positions, so h = 0, v = -1 gives 1, bottom left.
    int column = h == 0 ? 0 : h > 0 ? 1 : 2;
    int row = v == 0 ? 0 : v > 0 ? 1 : 2;
    static const int kTable[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};
    return kTable[column][row];
}

UINT16 U16(const BYTE* p)
{
    return UINT16((p[0] << 8) | p[1]);
}
UINT32 U32(const BYTE* p)
{
    return (UINT32(p[0]) << 24) | (UINT32(p[1]) << 16) | (UINT32(p[2]) << 8) | p[3];
}
}  // namespace

bool FindFontName(const AP4_Tx3gSampleEntry& entry, AP4_UI16 fontId, std::string& name)
{
    for (const auto& f : entry.fonts)
        if (f.id == fontId) {
            name = f.name;
            return true;
        }
    return false;
}

std::wstring ConvertTx3gSample(const std::wstring& text, const AP4_Tx3gSampleEntry& e, const std::wstring& font,
                               const BYTE* mods, size_t modBytes, int d, SIZE frame, POINT translation, RECT& box)
{
    const size_t n = text.size();
    std::vector<std::wstring> prefix(n), suffix(n);
    box = {e.left, e.top, e.right, e.bottom};

    const AP4_Tx3gStyleRecord& s = e.style;
    // D, S and F are kept apart because the suffixes reuse them to return to the default style
    // after a span.
    const std::wstring D = Colour(1, s.r, s.g, s.b, s.a);
    const std::wstring S = Format(L"{\\fs%d}", s.fontSize);
    const std::wstring F = FaceFlags(s.faceFlags);
    std::wstring header = Format(L"{\\fn%s}", MapFont(font).c_str()) +
                          Format(L"{\\an%d}", Alignment(e.horizontalJustification, e.verticalJustification)) + D +
                          Colour(2, s.r, s.g, s.b, s.a) + S + F;
    // Highlights use the background colour until an "hclr" box replaces it.
    BYTE hl[4] = {e.bgR, e.bgG, e.bgB, e.bgA};
    const bool karaokeLines = (e.displayFlags & 0x800) != 0;

    size_t pos = 0;
    while (mods && modBytes - pos > 8) {
        const BYTE* b = mods + pos;
        size_t size = U32(b);
        // A size below 8 could stall the walk, and one beyond the remaining bytes would read past
        // the data. Either ends it, keeping the tags gathered so far.
        if (size < 8 || size > modBytes - pos)
            break;
        UINT32 type = U32(b + 4);
        const BYTE* p = b + 8;
        size_t len = size - 8;
        // Reads four bytes, so callers check len first. A true result means start < end <= n,
        // which makes prefix[start] and suffix[end - 1] valid; with empty text it is false.
        auto span = [&](size_t at, size_t& start, size_t& end) {
            start = U16(p + at);
            end = std::min<size_t>(U16(p + at + 2), n);
            return start < end;
        };
        size_t start = 0, end = 0;
        if (type == AP4_ATOM_TYPE("styl") && len >= 2) {
            // Entries beyond the box are never read.
            size_t count = std::min<size_t>(U16(p), (len - 2) / 12);
            for (size_t i = 0; i < count; i++) {
                const BYTE* r = p + 2 + 12 * i;
                start = U16(r);
                end = std::min<size_t>(U16(r + 2), n);
                if (start >= end)
                    continue;
                prefix[start] += Colour(1, r[8], r[9], r[10], r[11]) + Format(L"{\\fs%d}", r[7]) + FaceFlags(r[6]);
                suffix[end - 1] += D + S + F;
            }
        } else if (type == AP4_ATOM_TYPE("hclr") && len >= 4) {
            memcpy(hl, p, 4);
        } else if (type == AP4_ATOM_TYPE("hlit") && len >= 4 && span(0, start, end)) {
            prefix[start] += Colour(3, hl[0], hl[1], hl[2], hl[3]) + L"{\\bord0.1}";
            suffix[end - 1] += D + L"{\\bord}";
        } else if (type == AP4_ATOM_TYPE("blnk") && len >= 4 && span(0, start, end)) {
            int steps = 0;
            // Even steps fade out and odd ones back in; 1600 ms gives three steps, at 0, 750 and
            // 1500. The step limit also keeps j far from overflowing for huge durations.
            for (int j = 0; j < d && steps < kMaxBlinkSteps; j += 750, steps++)
                prefix[start] += Format(L"{\\t(%d, %d, \\alpha&H%02x&)}", j, j + 750, (steps & 1) ? 0 : 255);
            suffix[end - 1] += L"{\\alpha}";
        } else if (type == AP4_ATOM_TYPE("tbox") && len >= 8) {
            // The box stores top, left, bottom, right, but RECT wants left first.
            box = {U16(p + 2), U16(p), U16(p + 6), U16(p + 4)};
        } else if (type == AP4_ATOM_TYPE("krok") && !karaokeLines && len >= 6) {
            UINT32 t = U32(p);
            size_t count = std::min<size_t>(U16(p + 4), (len - 6) / 8);
            for (size_t i = 0; i < count; i++) {
                const BYTE* r = p + 6 + 8 * i;
                UINT32 endTime = U32(r);
                start = U16(r + 4);
                end = std::min<size_t>(U16(r + 6), n);
                if (start < end) {
                    prefix[start] += Format(L"{\\kt%d\\kf%d}", int(t / 10), int((endTime - t) / 10)) +
                                     Colour(1, hl[0], hl[1], hl[2], hl[3]);
                    suffix[end - 1] += L"{\\kt}" + D;
                }
                // Each entry stores just its end time, so this must advance even when the span was
                // empty.
                t = endTime;
            }
        }
        pos += size;
    }

    if (karaokeLines) {
        header += Colour(1, hl[0], hl[1], hl[2], hl[3]);
        // Line breaks take no singing time. k < n also rules out a division by zero for text that
        // is empty or all line breaks.
        size_t k = size_t(std::count(text.begin(), text.end(), L'\n'));
        if (k < n) {
            double step = std::max(d - 500, 0) / 10.0;
            size_t q = 0;
            for (size_t j = 0; j <= n; j++)
                if (j == n || text[j] == L'\n') {
                    // The last 500 ms are held back. "ab\ncd" over 1500 ms has 100 centiseconds
                    // for 4 characters, so each line gets \kf50. After a trailing line break q
                    // equals n and there is nothing to tag.
                    if (q < n)
                        prefix[q] += Format(L"{\\kf%d}", int(double(j - q) * step / double(n - k)));
                    q = j + 1;
                }
        }
    }

    std::wstring body;
    for (size_t i = 0; i < n; i++) {
        body += prefix[i];
        body += text[i];
        if (e.displayFlags & 0x20000)
            body += L"\\N";
        body += suffix[i];
    }

    if (box.right <= box.left || box.bottom <= box.top)
        box = {0, 0, frame.cx, frame.cy};
    OffsetRect(&box, translation.x, translation.y);
    // Margins come from the box shrunk by 2 pixels, the clip from the full box. With a 320 wide
    // frame and a box from 25 to 65, the margins are 27 and 320 - 63 = 257. A box under 5 pixels
    // wide or high leaves zero margins in that direction.
    RECT inner = box;
    InflateRect(&inner, -2, -2);
    int top = 0, bottom = 0, left = 0, right = 0;
    if (inner.bottom - inner.top >= 1)
        top = inner.top, bottom = frame.cy - inner.bottom;
    if (inner.right - inner.left >= 1)
        left = inner.left, right = frame.cx - inner.right;
    return Format(L"0,0,Text,,%d,%d,%d,%d,,{\\clip(%d,%d,%d,%d)}", left, right, top, bottom, box.left, box.top,
                  box.right, box.bottom) +
           header + body;
}
