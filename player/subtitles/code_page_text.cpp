/*
 * Finds characters in, and converts, subtitle text that holds one file byte in each wide
 * character. The character set gives a code page, whose lead bytes tell where two-byte characters
 * stand, so that a trail byte equal to a brace or backslash is not taken for one. Searches go
 * through WalkBytes, and conversions go through AppendWide in runs of one character set.
 * OverrideTextToWide joins both: it searches for the braces and converts the pieces between them.
 */
#include "player/subtitles/code_page_text.h"

#include <cwctype>

namespace {

bool IsLeadByte(UINT codePage, wchar_t c)
{
    // The range test comes first because the cast would cut a wide character such as 0x0181 down
    // to 0x81, a lead byte in some code pages.
    return c <= 0xFF && ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c));
}

// The character set named by the digits at index; fallback without digits.
int CharsetAt(const wchar_t* text, int length, int index, int fallback)
{
    int value = 0, digits = 0;
    // Nine digits at most, so the largest value, 999999999, still fits an int.
    for (int i = index; i < length && iswdigit(text[i]) && digits < 9; ++i, ++digits)
        value = value * 10 + (text[i] - L'0');
    return digits ? value : fallback;
}

void AppendBytes(CString& out, const char* bytes, int count, UINT codePage)
{
    // One character of one or two bytes comes in at a time, so four units are room enough. A
    // failed conversion gives 0 and appends nothing.
    wchar_t wide[4];
    const int n = ::MultiByteToWideChar(codePage, 0, bytes, count, wide, 4);
    for (int i = 0; i < n; ++i)
        out += wide[i];
}

}  // namespace

UINT CodePageOfCharset(int charSet)
{
    CHARSETINFO info = {};
    // With TCI_SRCCHARSET the function takes the character set itself in the pointer argument, not
    // an address.
    if (::TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(charSet)), &info, TCI_SRCCHARSET))
        return info.ciACP;
    return CP_ACP;
}

namespace {

// Walks byte text as the lead bytes of its code page (and \fe switches
// inside override blocks) say; found(i) sees every position at or after start
// that holds ch and is not a trail byte, and answers true to stop the walk.
template <class Found>
void WalkBytes(const wchar_t* text, int length, const wchar_t* chars, int start, int charSet, Found found)
{
    UINT codePage = CodePageOfCharset(charSet);
    int depth = 0;
    // Starts at 0 even when start is further on, because whether a position holds a trail byte
    // follows from the bytes before it.
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (IsLeadByte(codePage, c)) {
            ++i;
            continue;
        }
        // The test of c is needed because wcschr also finds the terminating zero. The character is
        // reported before its brace or switch takes effect.
        if (i >= start && c && wcschr(chars, c) && found(i))
            return;
        if (c == L'{') {
            ++depth;
        } else if (depth > 0 && c == L'}') {
            // The code page stays as switched when the block closes; it holds until the next
            // switch.
            --depth;
        } else if (depth > 0 && c == L'e' && i >= 3 && i < length - 1 && text[i - 2] == L'\\' && text[i - 1] == L'f') {
            // In {\fe128} the e is at index 3 and the digits start at 4. A switch without digits
            // goes back to the character set passed in.
            codePage = CodePageOfCharset(CharsetAt(text, length, i + 1, charSet));
        }
    }
}

int FindInBytes(const wchar_t* text, int length, wchar_t ch, int start, int charSet)
{
    const wchar_t chars[2] = {ch, 0};
    int result = -1;
    WalkBytes(text, length, chars, start, charSet, [&](int i) {
        result = i;
        return true;
    });
    return result;
}

void AppendWide(CString& out, const wchar_t* text, int length, int charSet)
{
    const UINT codePage = CodePageOfCharset(charSet);
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        // Text can hold real wide characters between the bytes.
        if (c > 0xFF) {  // not a byte: nothing to convert
            out += c;
            continue;
        }
        char bytes[2] = {static_cast<char>(c), 0};
        // A lead byte at the very end has no partner and is converted by itself.
        if (IsLeadByte(codePage, c) && i + 1 < length) {
            bytes[1] = static_cast<char>(text[++i]);
            AppendBytes(out, bytes, 2, codePage);
        } else {
            AppendBytes(out, bytes, 1, codePage);
        }
    }
}

}  // namespace

int FindCharInByteText(const CString& text, wchar_t ch, int start, bool isUnicode, int charSet)
{
    const int length = text.GetLength();
    if (isUnicode) {
        // The range is tested here for Unicode text; in byte text a negative start acts as 0, and
        // one past the end finds nothing.
        if (start < 0 || start >= length)
            return -1;
        return text.Find(ch, start);
    }
    return FindInBytes(text.GetString(), length, ch, start, charSet);
}

std::vector<int> FindAllInByteText(const CString& text, const wchar_t* chars, bool isUnicode, int charSet)
{
    std::vector<int> found;
    if (isUnicode) {
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] && wcschr(chars, text[i]))
                found.push_back(i);
        return found;
    }
    WalkBytes(text.GetString(), text.GetLength(), chars, 0, charSet, [&](int i) {
        found.push_back(i);
        return false;
    });
    return found;
}

CString ByteTextToWide(const CString& text, int charSet)
{
    CString out;
    out.Preallocate(text.GetLength());
    AppendWide(out, text.GetString(), text.GetLength(), charSet);
    return out;
}

CString OverrideTextToWide(const CString& text, int charSet)
{
    CString out;
    out.Preallocate(text.GetLength());
    const wchar_t* rest = text.GetString();
    int length = text.GetLength();
    int current = charSet;
    while (length > 0) {
        // The brace is searched for in the character set in force, which the last block may have
        // changed.
        const int open = FindInBytes(rest, length, L'{', 0, current);
        if (open < 0) {
            AppendWide(out, rest, length, current);
            break;
        }
        AppendWide(out, rest, open, current);
        rest += open;
        length -= open;
        const int close = FindInBytes(rest, length, L'}', 0, current);
        if (close < 0) {
            AppendWide(out, rest, length, current);
            break;
        }
        // Looks ahead for the first switch, so the whole block is converted in the set it names,
        // including what stands before the switch. That set also holds for the text after the
        // block.
        for (int i = 0; i + 2 < close; ++i)
            if (rest[i] == L'\\' && rest[i + 1] == L'f' && rest[i + 2] == L'e') {
                current = CharsetAt(rest, length, i + 3, charSet);
                break;
            }
        // Takes the closing brace along, so rest moves on by at least two characters and the loop
        // comes to an end.
        AppendWide(out, rest, close + 1, current);
        rest += close + 1;
        length -= close + 1;
    }
    return out;
}
