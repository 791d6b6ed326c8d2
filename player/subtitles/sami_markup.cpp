/*
 * Turns SAMI markup into override text in two passes. The first replaces fixed entities and simple
 * tags across the whole string; the second walks over the "<" tags that remain, turns font colours
 * into override codes and drops the rest. A stack of colours lets a closing font tag bring back
 * the one around it. The order matters: ruby tags become markers without "<" first, or the second
 * pass would drop them.
 */
#include "player/subtitles/sami_markup.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "player/subtitles/subtitle_colours.h"

namespace {

void ReplaceNoCase(CString& text, const wchar_t* from, const wchar_t* to)
{
    const int length = static_cast<int>(wcslen(from));
    // The search runs on a lower-case copy while the pieces come from the original, so from must
    // be given in lower case.
    CString lower = text;
    lower.MakeLower();
    CString out;
    int at = 0;
    for (int found; (found = lower.Find(from, at)) >= 0; at = found + length)
        out += text.Mid(at, found - at) + to;
    if (at == 0)
        return;
    text = out + text.Mid(at);
}

// "bbggrr" of a font tag's colour; empty when the tag names none.
CString FontColour(const CString& lowerTag)
{
    CString tag = lowerTag;
    // For "<font color="#FF0000">" the value is reduced to ff0000 and comes back as "0000ff",
    // since override text puts blue first.
    tag.Remove(L'"');
    tag.Remove(L'#');
    const int length = tag.GetLength();
    for (int i = 0; i < length;) {
        while (i < length && (tag[i] == L' ' || tag[i] == L'\t' || tag[i] == L'>'))
            ++i;
        int end = i;
        while (end < length && tag[end] != L' ' && tag[end] != L'\t' && tag[end] != L'>')
            ++end;
        const CString attribute = tag.Mid(i, end - i);
        i = end;
        if (attribute.Left(6) != L"color=")
            continue;
        const CString value = attribute.Mid(6);
        DWORD rgb = 0;
        if (!FindColourKeyword(value.GetString(), &rgb)) {
            // Names are tried before hex digits. A number that is zero or unreadable becomes
            // white.
            rgb = wcstoul(value.GetString(), nullptr, 16);
            if (rgb == 0)
                rgb = 0xFFFFFF;
        }
        CString bgr;
        bgr.Format(L"%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        return bgr;
    }
    return CString();
}

}  // namespace

CString SamiTextToOverride(const CString& source)
{
    CString text = source;
    static const wchar_t* const kReplacements[][2] = {
        {L"&nbsp;", L" "},      {L"&nbsp", L" "},         {L"&quot;", L"\""},  {L"<br>", L"\\N"},
        {L"<i>", L"{\\i1}"},    {L"</i>", L"{\\i}"},      {L"<b>", L"{\\b1}"}, {L"</b>", L"{\\b}"},
        {L"<ruby>", L"$ruby$"}, {L"</ruby>", L"$/ruby$"}, {L"<rt>", L"$rt$"},  {L"</rt>", L"$/rt$"},
        {L"<rp>", L"$rp$"},     {L"</rp>", L"$/rp$"},
    };
    // Table order counts: "&nbsp;" comes before "&nbsp", or its semicolon would stay in the text.
    for (const auto& r : kReplacements)
        ReplaceNoCase(text, r[0], r[1]);

    CString out;
    std::vector<CString> colours;
    const int length = text.GetLength();
    int at = 0;
    for (int open; (open = text.Find(L'<', at)) >= 0;) {
        const int close = text.Find(L'>', open);
        // A "<" that is never closed is kept as text, along with all that follows it.
        if (close < 0)
            break;
        out += text.Mid(at, open - at);
        CString tag = text.Mid(open, close - open + 1);
        tag.MakeLower();
        if (tag.Left(6) == L"<font ") {
            const CString colour = FontColour(tag.Mid(6));
            if (!colour.IsEmpty()) {
                colours.push_back(colour);
                out += L"{\\c&H" + colour + L"&}";
            }
        } else if (tag == L"</font>") {
            // A closing tag with nothing on the stack still writes "{\c}", the style's own colour.
            if (!colours.empty())
                colours.pop_back();
            // The enclosing font's colour comes back at once.
            out += colours.empty() ? CString(L"{\\c}") : L"{\\c&H" + colours.back() + L"&}";
        }
        at = close + 1;
    }
    if (at < length)
        out += text.Mid(at);
    return out;
}
