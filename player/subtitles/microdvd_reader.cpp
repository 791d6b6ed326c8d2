// MicroDVD: times in frames, "|" between lines, and braced codes for colour,
// font, size, character set, style and position.
#include "player/subtitles/subtitle_readers.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <optional>

#include "player/subtitles/code_page_text.h"

namespace {

// The comparison covers the prefix's length and stops at a terminator, so text shorter than the
// prefix simply doesn't match.
bool StartsNoCase(const CString& text, const wchar_t* prefix)
{
    return _wcsnicmp(text.GetString(), prefix, wcslen(prefix)) == 0;
}

// A style definition's codes: "{c:$BBGGRR}{f:name}{s:size}{h:charset}{y:biu}{p:0}".
void ParseStyleCodes(const CString& codes, SubtitleStyle& style)
{
    // The "}" found for one "{" is the first after every later "{" before it too: found
    // once, so a long run of "{" costs its length, not its square. A code longer than any
    // style code is text.
    constexpr int kLongestCode = 256;
    int close = -1;
    for (int open = codes.Find(L'{'); open >= 0; open = codes.Find(L'{', open + 1)) {
        // The last "}" is still good while it lies after this "{". In "{{{c:$FF}" all three braces
        // share the "}" at 8; the first two give codes that match nothing, and the third gives
        // "{c:$FF}".
        if (close < open)
            close = codes.Find(L'}', open);
        // With no "}" after this "{" there is none after a later one either, so the scan can end.
        if (close < 0)
            return;
        // Only this "{" is given up: a later one may lie close enough to the same "}".
        if (close - open > kLongestCode)
            continue;
        const CString code = codes.Mid(open, close - open + 1);
        // The number starts after the four characters "{c:$", and wcstoul stops at the "}".
        if (StartsNoCase(code, L"{c:$")) {
            style.colors[0] = wcstoul(code.GetString() + 4, nullptr, 16);
        } else if (StartsNoCase(code, L"{f:")) {
            // Three leading characters and the closing brace come off: "{f:Arial}" has 9
            // characters, so 5 are taken from index 3.
            style.fontName = code.Mid(3, code.GetLength() - 4);
        } else if (StartsNoCase(code, L"{s:")) {
            double size;
            // A code without a readable number leaves the style's earlier value in place, and the
            // same goes for the set and position below.
            if (swscanf(code.GetString() + 3, L"%lf", &size) == 1)
                style.fontSize = size;
        } else if (StartsNoCase(code, L"{h:")) {
            int set;
            if (swscanf(code.GetString() + 3, L"%d", &set) == 1)
                style.charSet = set;
        } else if (StartsNoCase(code, L"{y:")) {
            CString flags = code;
            flags.MakeLower();
            if (flags.Find(L'b') >= 0)
                style.fontWeight = FW_BOLD;
            if (flags.Find(L'i') >= 0)
                style.italic = 1;
            if (flags.Find(L'u') >= 0)
                style.underline = 1;
            if (flags.Find(L's') >= 0)
                style.strikeOut = 1;
        } else if (StartsNoCase(code, L"{p:")) {
            int position;
            if (swscanf(code.GetString() + 3, L"%d", &position) == 1)
                style.alignment = position ? 2 : 8;
        }
    }
}

// Line-only codes in the order they are closed.
enum LineCode { kColour, kFont, kSize, kCharset, kBold, kItalic, kUnderline, kStrikeOut, kLineCodes };
// Indexed by LineCode, so the two lists must keep the same order. A tag without a value returns to
// the style's own setting.
const wchar_t* const kClosers[kLineCodes] = {L"{\\c}", L"{\\fn}", L"{\\fs}", L"{\\fe}",
                                             L"{\\b}", L"{\\i}",  L"{\\u}",  L"{\\s}"};

// One code as override text; which line-only codes it opens goes to open.
CString ConvertCode(const CString& code, bool open[kLineCodes])
{
    // The case of the letter sets the reach: "{y:i}" holds for one line and is marked for closing,
    // while "{Y:i}" is left on for the lines after it.
    const bool lineOnly = code.GetLength() > 1 && iswlower(code[1]);
    const auto mark = [&](LineCode c) {
        if (lineOnly)
            open[c] = true;
    };
    CString out;
    if (StartsNoCase(code, L"{c:$")) {
        // "{c:$0000FF}" becomes "{\c&Hff&}": the digits keep their blue, green, red order and lose
        // leading zeros.
        out.Format(L"{\\c&H%x&}", static_cast<unsigned>(wcstoul(code.GetString() + 4, nullptr, 16)));
        mark(kColour);
    } else if (StartsNoCase(code, L"{f:")) {
        out = L"{\\fn" + code.Mid(3, code.GetLength() - 4) + L"}";
        mark(kFont);
    } else if (StartsNoCase(code, L"{s:")) {
        // Zero is what gets written when no number can be read.
        double size = 0;
        swscanf(code.GetString() + 3, L"%lf", &size);
        out.Format(L"{\\fs%f}", size);
        mark(kSize);
    } else if (StartsNoCase(code, L"{h:")) {
        int set = 0;
        swscanf(code.GetString() + 3, L"%d", &set);
        out.Format(L"{\\fe%d}", set);
        mark(kCharset);
    } else if (StartsNoCase(code, L"{y:")) {
        CString flags = code.Mid(3);
        flags.MakeLower();
        out = L"{";
        const struct {
            wchar_t letter;
            const wchar_t* tag;
            LineCode code;
        } kFlags[] = {
            {L'b', L"\\b1", kBold}, {L'i', L"\\i1", kItalic}, {L'u', L"\\u1", kUnderline}, {L's', L"\\s1", kStrikeOut}};
        // All flags share one pair of braces, in table order: "{y:ib}" gives "{\b1\i1}". Each flag
        // is marked separately because each has its own closer.
        for (const auto& f : kFlags)
            if (flags.Find(f.letter) >= 0) {
                out += f.tag;
                mark(f.code);
            }
        out += L"}";
    } else if (StartsNoCase(code, L"{o:")) {
        // "{o:10,20}" becomes "{\move(10,20,0,0,0,0)}"; sep only swallows the character between
        // the numbers.
        int x = 0, y = 0;
        wchar_t sep;
        swscanf(code.GetString() + 3, L"%d%c%d", &x, &sep, &y);
        out.Format(L"{\\move(%d,%d,0,0,0,0)}", x, y);
    } else {
        out = code.Left(code.GetLength() - 1);  // passed on without its closing brace
    }
    return out;
}

// "{Name}codes": a style the following entries use, its character set theirs.
void ReadStyleLine(const CString& line, SubtitleStore& store, CString& styleName, int& currentSet)
{
    // The caller has checked that the line starts with "{" and that its first "}" is at index 2 or
    // later, so the name has at least one character before trimming.
    const int close = line.Find(L'}');
    auto style = std::make_unique<SubtitleStyle>();
    ParseStyleCodes(line.Mid(close + 1), *style);
    CString name = line.Mid(1, close - 1);
    name.Trim();
    if (!name.IsEmpty()) {
        CString rest = name.Mid(1);
        rest.MakeLower();
        // The first letter stays as written and the rest goes to lower case, so "DEFAULT" and
        // "Default" name the same style.
        name = name.Left(1) + rest;
        // Read before the move below, which leaves style empty. A blank name changes neither the
        // store nor the caller's current style.
        currentSet = style->charSet;
        store.AddStyle(name, std::move(style));
        styleName = name;
    }
}

}  // namespace

CString subtitle_reading::MicroDvdToOverride(const CString& text, bool isUnicode, int charSet)
{
    CString out;
    // In byte text the second byte of a double-byte character can have the value of "|" or a
    // brace, which is why the search is told the character set.
    const std::vector<int> marks = FindAllInByteText(text, L"|{}", isUnicode, charSet);
    size_t m = 0;
    int at = 0;
    const int length = text.GetLength();
    bool open[kLineCodes] = {};
    // at may equal length after a closing code or a final "|"; that last round adds nothing and
    // leaves the loop.
    while (at <= length) {
        // The next "|" or "{" from here; a "}" on its own is text.
        while (m < marks.size() && (marks[m] < at || text[marks[m]] == L'}'))
            ++m;
        const int next = m < marks.size() ? marks[m] : length;
        out += text.Mid(at, next - at);
        if (next == length)
            break;
        if (text[next] == L'{') {
            // A "|" or "{" inside the braces belongs to the code. It is passed over here, and the
            // skip at the top of the loop drops its mark once at has moved on.
            size_t c = m + 1;
            while (c < marks.size() && text[marks[c]] != L'}')
                ++c;
            if (c == marks.size()) {  // no closing brace: the rest is text
                out += text.Mid(next);
                break;
            }
            out += ConvertCode(text.Mid(next, marks[c] - next + 1), open);
            at = marks[c] + 1;
            continue;
        }
        // Closers go in before the line break: "{y:i}one|two" becomes "{\i1}one{\i}\Ntwo". Codes
        // opened in the last line get no closer, as the text ends there.
        for (int k = 0; k < kLineCodes; ++k)
            if (open[k])
                out += kClosers[k];
        out += L"\\N";
        std::fill(std::begin(open), std::end(open), false);
        at = next + 1;
    }
    return out;
}

bool ReadMicroDvd(EncodedTextFile& file, SubtitleStore& store, int charSet)
{
    CString styleName = L"Default";
    int currentSet = charSet;
    // An entry without an end waits for the next start before it goes in.
    struct Pending {
        CString text, style;
        int start, end;
    };
    std::optional<Pending> pending;
    const auto flush = [&](int nextStart) {
        if (pending) {
            // "{100}{}" lasts until 160 at most; if the next entry starts at 130, it ends at 130.
            store.Add(pending->text, file.IsUnicode(), pending->start, std::min(pending->end, nextStart),
                      pending->style);
            pending.reset();
        }
    };
    bool ok = true;
    CString line;
    while (file.ReadString(line)) {
        line.Trim();
        if (line.IsEmpty())
            continue;
        int start = 0, end = 0;
        // Both times are tried first, because the shorter pattern would also accept a line that
        // has an end.
        const bool bothTimes = swscanf(line.GetString(), L"{%d}{%d}", &start, &end) == 2;
        const bool openEnded = !bothTimes && swscanf(line.GetString(), L"{%d}{}", &start) == 1;
        // Sixty frames is the longest an open-ended entry stays; the test keeps the sum from
        // overflowing.
        if (openEnded)
            end = start > INT_MAX - 60 ? INT_MAX : start + 60;
        if (!bothTimes && !openEnded) {
            // A line that isn't timed must be a style with a name of at least one character.
            // Anything else stops the reading and makes the result false, though entries already
            // added stay in the store.
            if (line[0] != L'{' || line.Find(L'}') < 2) {
                ok = false;
                break;
            }
            ReadStyleLine(line, store, styleName, currentSet);
            continue;
        }
        // The waiting entry goes in before this one, so entries reach the store in file order.
        flush(start);
        int second = line.Find(L'}');
        // The text starts after the second "}"; with no second one the entry is empty.
        second = second < 0 ? -1 : line.Find(L'}', second + 1);
        const CString text =
            second < 0 ? CString()
                       : subtitle_reading::MicroDvdToOverride(line.Mid(second + 1), file.IsUnicode(), currentSet);
        if (openEnded)
            pending = Pending{text, styleName, start, end};
        else
            store.Add(text, file.IsUnicode(), start, end, styleName);
    }
    // INT_MAX never shortens the last waiting entry, so it keeps its own end.
    flush(INT_MAX);
    return ok && store.GetCount() > 0;
}
