// SubViewer: time lines in hundredths, the text on the next line, and header
// tags whose values go in front of every later entry as overrides.
#include "player/subtitles/subtitle_readers.h"

#include <cwchar>

using subtitle_reading::ClampMs;

namespace {

// The header tags in force, kept from line to line. An empty string or false means the default
// applies and nothing is written: font Tahoma with italic gives {\fnTahoma\i1}.
struct Overrides {
    CString font, colour, size;
    bool bold = false, italic = false, underline = false, strikeOut = false;

    bool Any() const
    {
        return !font.IsEmpty() || !colour.IsEmpty() || !size.IsEmpty() || bold || italic || underline || strikeOut;
    }
    CString Block() const
    {
        CString block = L"{";
        if (!font.IsEmpty())
            block += L"\\fn" + font;
        if (!colour.IsEmpty())
            block += L"\\c" + colour;
        if (!size.IsEmpty())
            block += L"\\fs" + size;
        if (bold)
            block += L"\\b1";
        if (italic)
            block += L"\\i1";
        if (strikeOut)
            block += L"\\s1";
        if (underline)
            block += L"\\u1";
        return block + L"}";
    }
};

// A value equal to the default clears the override instead of repeating it, so a later tag can
// undo an earlier one.
void ReadTag(const CString& name, const CString& value, const SubtitleStyle& defaults, Overrides& o)
{
    if (name == L"font") {
        o.font = value.CompareNoCase(defaults.fontName) == 0 ? CString() : value;
    } else if (name == L"colf") {
        // The two characters before the hex digits are skipped: "&HFFFFFF" reads as 0xFFFFFF, the
        // default, and leaves no override.
        const unsigned colour = value.GetLength() > 2 ? wcstoul(value.GetString() + 2, nullptr, 16) : 0;
        o.colour = colour == defaults.colors[0] ? CString() : value;
    } else if (name == L"size") {
        o.size = _wtoi(value.GetString()) == defaults.fontSize ? CString() : value;
    } else if (name == L"style") {
        if (value.Find(L"no") >= 0) {
            o.bold = o.italic = o.underline = o.strikeOut = false;
            return;
        }
        // The default weight of 700 equals FW_BOLD, so text is bold already and "bd" adds nothing.
        if (defaults.fontWeight < FW_BOLD && value.Find(L"bd") >= 0)
            o.bold = true;
        if (!defaults.italic && value.Find(L"it") >= 0)
            o.italic = true;
        if (!defaults.strikeOut && value.Find(L"st") >= 0)
            o.strikeOut = true;
        if (!defaults.underline && value.Find(L"ud") >= 0)
            o.underline = true;
    }
}

// One or more "[name]value" tags.
void ReadTagLine(const CString& line, const SubtitleStyle& defaults, Overrides& o)
{
    // A value runs to the next bracket: "[font]Tahoma, [size]24" gives Tahoma, with comma and
    // blank trimmed, and then 24.
    for (int open = line.Find(L'['); open >= 0;) {
        const int close = line.Find(L']', open + 1);
        if (close < 0)
            return;
        CString name = line.Mid(open + 1, close - open - 1);
        name.TrimRight();
        name.MakeLower();
        const int next = line.Find(L'[', close + 1);
        CString value = next < 0 ? line.Mid(close + 1) : line.Mid(close + 1, next - close - 1);
        value.Trim(L" \t,");
        ReadTag(name, value, defaults, o);
        open = next;
    }
}

}  // namespace

bool ReadSubViewer(EncodedTextFile& file, SubtitleStore& store, int)
{
    const SubtitleStyle defaults;
    Overrides overrides;
    CString line;
    while (file.ReadString(line)) {
        line.TrimRight();
        line.TrimLeft();
        if (line.GetLength() && line[0] == L'[') {
            ReadTagLine(line, defaults, overrides);
            continue;
        }
        int h1, m1, s1, f1, h2, m2, s2, f2;
        wchar_t c1, c2;
        // The %c fields accept any character before the hundredths, so both "." and "," work.
        const int fields =
            swscanf(line.GetString(), L"%d:%d:%d%c%d,%d:%d:%d%c%d\n", &h1, &m1, &s1, &c1, &f1, &h2, &m2, &s2, &c2, &f2);
        if (fields == 10) {
            CString text;
            file.ReadString(text);
            text.Replace(L"[br]", L"\\N");
            if (overrides.Any())
                text = overrides.Block() + text;
            // 00:00:01.50 becomes (1 * 100 + 50) * 10 = 1500 ms. 60LL makes the sum 64-bit, so
            // large hour values reach ClampMs without overflowing an int first.
            store.Add(text, file.IsUnicode(), ClampMs((((h1 * 60LL + m1) * 60 + s1) * 100 + f1) * 10),
                      ClampMs((((h2 * 60LL + m2) * 60 + s2) * 100 + f2) * 10));
        } else if (fields != EOF) {
            // An empty line makes swscanf return EOF and is skipped; any other line that is not a
            // time line rejects the whole file.
            return false;
        }
    }
    // A file with header tags but no stored entry does not count as read.
    return store.GetCount() > 0;
}
