// SubRip, SubRip with braced times, VPlayer and MPL2.
#include "player/subtitles/subtitle_readers.h"

#include <cwchar>

#include "framework/dshow/graph_text.h"

using subtitle_reading::ClampMs;
using subtitle_reading::ReplaceByteChar;

namespace {

// The text after the n-th ch, empty when there are fewer.
CString After(const CString& line, wchar_t ch, int n)
{
    // Starting at -1 makes the first search begin at index 0, and each later one just past the
    // previous hit. With "{0:00:01}{0:00:03}One", a closing brace and n = 2, the result is "One".
    int at = -1;
    for (int i = 0; i < n; ++i)
        if ((at = line.Find(ch, at + 1)) < 0)
            return CString();
    return line.Mid(at + 1);
}

// The readers that answer false at the first non-empty line matching none of
// their patterns. line gets each trimmed, non-empty line (bars turned into
// line feeds when asked) and answers 1 when it took it, EOF when the scan ran
// out of input (the line is passed over) and 0 when it does not match.
template <class Line>
bool ReadPatternLines(EncodedTextFile& file, SubtitleStore& store, int charSet, bool bars, Line line)
{
    CString text;
    while (file.ReadString(text)) {
        text.Trim();
        if (text.IsEmpty())
            continue;
        // The character set goes along so that, in byte text, a trail byte with the value of a bar
        // is not taken for one.
        if (bars)
            ReplaceByteChar(text, L'|', L'\n', file.IsUnicode(), charSet);
        const int result = line(text);
        // EOF is not 0, so such a line is skipped and reading goes on. Entries added before a
        // mismatch stay in the store even though the answer is false.
        if (result == 0)
            return false;
    }
    return store.GetCount() > 0;
}

}  // namespace

// Skips lines that are not a time line instead of giving up on them. line holds the next line to
// examine and haveLine tells whether there is one; each path through the loop must leave both up
// to date.
bool ReadSubRip(EncodedTextFile& file, SubtitleStore& store, int)
{
    CString line;
    bool haveLine = file.ReadString(line) != FALSE;
    while (haveLine) {
        line.Trim();
        int h1, m1, s1, ms1, h2, m2, s2, ms2;
        wchar_t c[6];
        // The separators are read as arbitrary characters, so 00:00:01,000 and 00:00:03.000 both
        // give all 14 fields.
        if (line.IsEmpty() || swscanf(line.GetString(), L"%d%c%d%c%d%c%d --> %d%c%d%c%d%c%d\n", &h1, &c[0], &m1, &c[1],
                                      &s1, &c[2], &ms1, &h2, &c[3], &m2, &c[4], &s2, &c[5], &ms2) != 14) {
            haveLine = file.ReadString(line) != FALSE;
            continue;
        }
        // 60LL moves the sum to 64 bits, so large hour fields do not overflow before ClampMs sees
        // the result.
        const int start = ClampMs(((h1 * 60LL + m1) * 60 + s1) * 1000 + ms1);
        const int end = ClampMs(((h2 * 60LL + m2) * 60 + s2) * 1000 + ms2);
        CString text;
        bool sawEmpty = false;
        while ((haveLine = file.ReadString(line) != FALSE)) {
            line.Trim();
            int index;
            wchar_t rest;
            // A lone number counts as the next entry's index only after an empty line; directly
            // below the times, "42" is subtitle text.
            if (line.IsEmpty())
                sawEmpty = true;
            else if (sawEmpty && swscanf(line.GetString(), L"%d%c", &index, &rest) == 1)
                break;  // the next entry's index, consumed
            text += line;
            text += L'\n';
        }
        // The loop above stopped at an index, so this fetches the time line that should follow it.
        // At the end of the file haveLine is already false and the outer loop ends too.
        if (haveLine)
            haveLine = file.ReadString(line) != FALSE;
        text.Replace(L"<i>", L"{\\i1}");
        text.Replace(L"</i>", L"{\\i}");
        text.Replace(L"<b>", L"{\\b1}");
        text.Replace(L"</b>", L"{\\b}");
        text.Replace(L"<u>", L"{\\u1}");
        text.Replace(L"</u>", L"{\\u}");
        store.Add(text, file.IsUnicode(), start, end);
    }
    return store.GetCount() > 0;
}

bool ReadSubRipBraced(EncodedTextFile& file, SubtitleStore& store, int charSet)
{
    return ReadPatternLines(file, store, charSet, true, [&](const CString& line) {
        int h1, m1, s1, h2, m2, s2;
        const int fields = swscanf(line.GetString(), L"{%d:%d:%d}{%d:%d:%d}", &h1, &m1, &s1, &h2, &m2, &s2);
        // swscanf answers EOF when the line ends before the first number, as a lone "{" does.
        // "odd" gives 0 and ends the reader.
        if (fields != 6)
            return fields == EOF ? EOF : 0;
        store.Add(After(line, L'}', 2), file.IsUnicode(), ClampMs((h1 * 3600LL + m1 * 60LL + s1) * 1000),
                  ClampMs((h2 * 3600LL + m2 * 60LL + s2) * 1000));
        return 1;
    });
}

bool ReadVPlayer(EncodedTextFile& file, SubtitleStore& store, int charSet)
{
    return ReadPatternLines(file, store, charSet, true, [&](const CString& line) {
        int h, m, s;
        const int fields = swscanf(line.GetString(), L"%d:%d:%d:", &h, &m, &s);
        if (fields != 3)
            return fields == EOF ? EOF : 0;
        const CString text = After(line, L':', 3);
        const long long start = (h * 3600LL + m * 60LL + s) * 1000;
        // The format has no end time, so the text's length sets it: 50 ms a character plus one
        // second. "Hi" at 5000 ms ends at 5000 + 100 + 1000 = 6100. Line feeds made from bars
        // count as characters.
        store.Add(text, file.IsUnicode(), ClampMs(start), ClampMs(start + 50LL * text.GetLength() + 1000));
        return 1;
    });
}

bool ReadMpl2(EncodedTextFile& file, SubtitleStore& store, int charSet)
{
    // Bars are left alone here because the text is split at them below, where each part is checked
    // for its own leading slash.
    return ReadPatternLines(file, store, charSet, false, [&](const CString& line) {
        int start, end;
        const int fields = swscanf(line.GetString(), L"[%d][%d]", &start, &end);
        if (fields != 2)
            return fields == EOF ? EOF : 0;
        std::vector<CStringW> parts;
        SplitString(After(line, L']', 2), parts, L'|');
        CString text;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i)
                text += L'\n';
            // The slash makes only its own part italic, hence the closing code: "/Yes|No" leaves
            // "No" upright.
            if (parts[i].GetLength() && parts[i][0] == L'/')
                text += L"{\\i1}" + parts[i].Mid(1) + L"{\\i0}";
            else
                text += parts[i];
        }
        // Times are in tenths of a second: [25] becomes 2500 ms.
        store.Add(text, file.IsUnicode(), ClampMs(start * 100LL), ClampMs(end * 100LL));
        return 1;
    });
}
