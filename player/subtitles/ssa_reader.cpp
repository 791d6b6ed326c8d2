// SubStation Alpha in its versions 4.00, 4.00+ and 4.00++, and XombieSub.
#include "player/subtitles/subtitle_readers.h"

#include <algorithm>

#include "player/subtitles/ssa_fields.h"

using subtitle_reading::ClampMs;

namespace {

// Versions are compared as numbers: 4, 5 and 6 stand for 4.00, 4.00+ and 4.00++, and 3 for any
// script type not recognised. They decide which fields a style or dialogue line has.
constexpr int kOldestVersion = 3;

// Lines that carry something: trimmed, neither empty nor a ";" comment.
bool NextLine(EncodedTextFile& file, CString& line)
{
    while (file.ReadString(line)) {
        line.Trim();
        if (!line.IsEmpty() && line[0] != L';')
            return true;
    }
    return false;
}

// The form in which dialogue lines look up a style: "*default" becomes "Default", while other
// names lose their leading stars and keep their case.
CString StyleName(CString name)
{
    name.TrimLeft(L'*');
    if (name.CompareNoCase(L"Default") == 0)
        name = L"Default";
    return name;
}

// Left, right and vertical margin; the vertical one is the top and the bottom.
void ReadMargins(SsaFields& f, RECT& margins)
{
    // The order of the calls is the order of the fields. Version 6 lines have a fourth margin,
    // which their readers take next and store over the bottom set here.
    margins.left = f.GetInt();
    margins.right = f.GetInt();
    margins.top = margins.bottom = f.GetInt();
}

// h:m:s.fraction in milliseconds, the fraction counting msPerUnit each.
long long ReadTime(SsaFields& f, int msPerUnit)
{
    // Each part ends at its own separator, so the four calls must stay in this order. With 10 ms
    // per unit, 0:01:02.50 gives 62 * 1000 + 50 * 10 = 62500. The sum is 64-bit so that large
    // hours reach ClampMs without overflowing an int.
    const long long h = f.GetInt(L':'), m = f.GetInt(L':'), s = f.GetInt(L'.'), fraction = f.GetInt();
    return ((h * 60 + m) * 60 + s) * 1000 + fraction * msPerUnit;
}

BYTE ClampByte(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// Negative sizes become zero, and of the border styles only 3 maps to 1; every other value gives
// 0.
void ClampScaleAndBorder(SubtitleStyle& style, int borderStyle)
{
    style.fontScaleX = std::max(style.fontScaleX, 0.0);
    style.fontScaleY = std::max(style.fontScaleY, 0.0);
    style.fontSpacing = std::max(style.fontSpacing, 0.0);
    style.borderStyle = borderStyle == 3 ? 1 : 0;
    style.outlineWidth = std::max(style.outlineWidth, 0.0);
    style.shadowDepth = std::max(style.shadowDepth, 0.0);
}

// One dimension alone implies the other: a width of 640 gives a height of 480, and 1280 pairs with
// 1024 instead of 960. The guess is made only while the other is not positive, so a size the
// script has already given is kept, and a later line replaces a guess.
void ReadPlayRes(SsaFields& fields, SubtitleStore& store, bool width)
{
    try {
        if (width) {
            store.playResX = fields.GetInt();
            if (store.playResY <= 0)
                store.playResY = store.playResX == 1280 ? 1024 : static_cast<int>(store.playResX * 3LL / 4);
        } else {
            store.playResY = fields.GetInt();
            if (store.playResX <= 0)
                store.playResX = store.playResY == 1024 ? 1280 : static_cast<int>(store.playResY * 4LL / 3);
        }
    } catch (SsaParseError&) {
        // A size that cannot be read clears both dimensions before the error goes on to the
        // reader, which then gives up on the file.
        store.playResX = store.playResY = 0;
        throw;
    }
}

// Only the end of the text counts, so a prefix such as "v" does not matter. "v4.00+" fails the
// first test because its last four characters are ".00+".
int VersionOf(const CString& scriptType)
{
    if (scriptType.Right(4).CompareNoCase(L"4.00") == 0)
        return 4;
    if (scriptType.Right(5).CompareNoCase(L"4.00+") == 0)
        return 5;
    if (scriptType.Right(6).CompareNoCase(L"4.00++") == 0)
        return 6;
    return kOldestVersion;
}

// Reads one style in strict field order; a field read or skipped under the wrong version shifts
// all that follow. Versions up to 4 lack the underline to angle group but have one alpha level
// after the margins, and version 6 adds a bottom margin and a last field.
std::unique_ptr<SubtitleStyle> ReadSsaStyle(SsaFields& f, int v, CString& name)
{
    auto style = std::make_unique<SubtitleStyle>();
    SubtitleStyle& s = *style;
    name = f.GetStr();
    s.fontName = f.GetStr();
    s.fontSize = f.GetFloat();
    for (COLORREF& colour : s.colors)
        colour = static_cast<COLORREF>(f.GetInt());
    s.fontWeight = f.GetInt() ? FW_BOLD : FW_NORMAL;
    s.italic = f.GetInt() != 0;
    if (v >= 5) {
        s.underline = f.GetInt() != 0;
        s.strikeOut = f.GetInt() != 0;
        s.fontScaleX = f.GetFloat();
        s.fontScaleY = f.GetFloat();
        s.fontSpacing = f.GetFloat();
        s.angleZ = f.GetFloat();
    }
    int borderStyle = 0;
    if (v >= 4)
        borderStyle = f.GetInt();
    s.outlineWidth = f.GetFloat();
    s.shadowDepth = f.GetFloat();
    int alignment = f.GetInt();
    ReadMargins(f, s.marginRect);
    if (v >= 6)
        s.marginRect.bottom = f.GetInt();
    int alphaLevel = 0;
    if (v <= 4)
        alphaLevel = f.GetInt();
    s.charSet = f.GetInt();
    if (v >= 6)
        s.relativeTo = f.GetInt();

    // Old styles use the fourth colour for the third slot too, and one alpha level for the first
    // three, with a fixed 128 for the last. Alignment has the column in its low two bits and the
    // row in bits 4 and 8; it becomes a keypad position: 2 stays 2, 10 gives 2 + 3 = 5, and 6
    // gives 2 + 6 = 8.
    if (v <= 4) {
        s.colors[2] = s.colors[3];
        s.alpha[0] = s.alpha[1] = s.alpha[2] = ClampByte(alphaLevel);
        s.alpha[3] = 128;
        alignment = (alignment & 4) ? (alignment & 3) + 6 : (alignment & 8) ? (alignment & 3) + 3 : alignment & 3;
    } else {
        // Newer colours carry alpha in the top byte, which must be taken before the mask clears
        // it: &H80FF0000 splits into alpha 0x80 and colour 0xFF0000.
        for (int i = 0; i < 4; ++i) {
            s.alpha[i] = static_cast<BYTE>(s.colors[i] >> 24);
            s.colors[i] &= 0x00FFFFFF;
        }
    }
    s.alignment = alignment;
    s.angleX = s.angleY = 0;
    ClampScaleAndBorder(s, borderStyle);
    name.TrimLeft(L'*');
    return style;
}

void ReadSsaDialogue(SsaFields& f, int e, EncodedTextFile& file, SubtitleStore& store)
{
    int layer = 0;
    if (e <= 4) {
        // The field looks like "Marked=0": the name is dropped up to the equals sign, then the
        // number is read and ignored. Later versions have the layer in this place.
        f.GetStr(L'=');  // the "Marked" field of old scripts
        f.GetInt();
    } else {
        layer = f.GetInt();
    }
    const long long start = ReadTime(f, 10), end = ReadTime(f, 10);  // hundredths
    const CString style = StyleName(f.GetStr());
    const CString actor = f.GetStr();
    RECT margins;
    ReadMargins(f, margins);
    if (e >= 6)
        margins.bottom = f.GetInt();
    CString effect = f.GetStr();
    // The text is whatever is left, not a field, so commas in it survive. It has to be taken after
    // all the fields.
    const CString text = f.Rest();
    // GetStr leaves the rest in place when it finds no separator. With "Hello" alone after the
    // margins, effect and text are both "Hello", and the effect is cleared so the words count only
    // as text. The comparison covers the shorter length, so an effect that is merely the beginning
    // of the text is cleared as well.
    const int shorter = std::min(effect.GetLength(), text.GetLength());
    if (wcsncmp(effect.GetString(), text.GetString(), shorter) == 0)
        effect.Empty();
    store.Add(text, file.IsUnicode(), ClampMs(start), ClampMs(end), style, actor, effect, margins, layer);
}

}  // namespace

// Success means that a known section header was seen, even if no dialogue followed. A field that
// is missing or unreadable ends the read with false at once; keys not listed here are passed over.
bool ReadSsa(EncodedTextFile& file, SubtitleStore& store, int)
{
    bool result = false;
    // Kept apart because a style section header changes only the style version. With script type
    // 4.00+ and a [V4 Styles] header, styles are read as version 4 and dialogues as version 5.
    int styleVersion = kOldestVersion, eventVersion = kOldestVersion;
    CString line;
    while (NextLine(file, line)) {
        SsaFields fields(line);
        try {
            // A section header has no colon, so GetStr returns the whole line and it can be
            // compared like a key.
            CString key = fields.GetStr(L':');
            key.MakeLower();
            if (key == L"[script info]" || key == L"[events]") {
                result = true;
            } else if (key == L"playresx" || key == L"playresy") {
                ReadPlayRes(fields, store, key == L"playresx");
            } else if (key == L"wrapstyle") {
                try {
                    store.wrapStyle = fields.GetInt();
                } catch (SsaParseError&) {
                    // The fallback is stored first, then the error is passed to the outer handler,
                    // which fails the whole read.
                    store.wrapStyle = 1;
                    throw;
                }
            } else if (key == L"scripttype") {
                styleVersion = eventVersion = VersionOf(fields.Rest());
            } else if (key == L"collisions" || key == L"scaledborderandshadow") {
                CString value = fields.GetStr();
                value.MakeLower();
                if (key == L"collisions")
                    store.collisionsReverse = value.Find(L"reverse") >= 0;
                else
                    store.scaledBorderAndShadow = value.Find(L"yes") >= 0;
            } else if (key == L"[v4 styles]" || key == L"[v4+ styles]" || key == L"[v4++ styles]") {
                result = true;
                styleVersion = key == L"[v4 styles]" ? 4 : key == L"[v4+ styles]" ? 5 : 6;
            } else if (key == L"style") {
                CString name;
                auto style = ReadSsaStyle(fields, styleVersion, name);
                store.AddStyle(name, std::move(style));
            } else if (key == L"dialogue") {
                ReadSsaDialogue(fields, eventVersion, file, store);
            } else if (key == L"fontname") {
                // This reads on in the same file, so the loop continues behind the font section.
                ReadEmbeddedFonts(file);
            }
        } catch (SsaParseError&) {
            return false;
        }
    }
    return result;
}

namespace {

std::unique_ptr<SubtitleStyle> ReadXombieStyle(SsaFields& f, CString& name)
{
    auto style = std::make_unique<SubtitleStyle>();
    SubtitleStyle& s = *style;
    const CString first = f.GetStr();
    const CString second = f.GetStr();
    // The name joins two fields in reverse order: "Main,Show" becomes "Show_Main". ReadXombieLine
    // builds its reference the same way, and the two must stay in step for a line to find its
    // style.
    name = second + L"_" + first;
    s.fontName = f.GetStr();
    s.fontSize = f.GetFloat();
    for (COLORREF& colour : s.colors)
        colour = static_cast<COLORREF>(f.GetInt());
    // Alpha has four fields of its own here, so the colours are stored whole and need no
    // splitting.
    for (BYTE& alpha : s.alpha)
        alpha = static_cast<BYTE>(f.GetInt());
    s.fontWeight = f.GetInt() ? FW_BOLD : FW_NORMAL;
    s.italic = f.GetInt() != 0;
    s.underline = f.GetInt() != 0;
    s.strikeOut = f.GetInt() != 0;
    s.blur = f.GetInt() != 0;
    s.fontScaleX = f.GetFloat();
    s.fontScaleY = f.GetFloat();
    s.fontSpacing = f.GetFloat();
    s.angleX = f.GetFloat();
    s.angleY = f.GetFloat();
    s.angleZ = f.GetFloat();
    const int borderStyle = f.GetInt();
    s.outlineWidth = f.GetFloat();
    s.shadowDepth = f.GetFloat();
    s.alignment = f.GetInt();
    ReadMargins(f, s.marginRect);
    s.charSet = f.GetInt();
    ClampScaleAndBorder(s, borderStyle);
    return style;
}

void ReadXombieLine(SsaFields& f, EncodedTextFile& file, SubtitleStore& store)
{
    // Lines of another kind are skipped without an error, before their remaining fields are looked
    // at.
    if (f.GetStr() != L"D")
        return;
    f.GetStr();  // a text field nothing uses
    const int layer = f.GetInt();
    // Fractions are milliseconds in this format, so 0:00:01.500 gives 1500.
    const long long start = ReadTime(f, 1), end = ReadTime(f, 1);
    const CString first = f.GetStr();
    const CString second = f.GetStr();
    const CString style = StyleName(second + L"_" + first);
    const CString actor = f.GetStr();
    RECT margins;
    ReadMargins(f, margins);
    store.Add(f.Rest(), file.IsUnicode(), ClampMs(start), ClampMs(end), style, actor, CString(), margins, layer);
}

}  // namespace

bool ReadXombieSub(EncodedTextFile& file, SubtitleStore& store, int)
{
    CString line;
    while (NextLine(file, line)) {
        SsaFields fields(line);
        try {
            CString key = fields.GetStr(L'=');
            key.MakeLower();
            if (key == L"version") {
                // The number is not kept, but one that cannot be read throws and so rejects the
                // file.
                fields.GetFloat();
            } else if (key == L"screenhorizontal" || key == L"screenvertical") {
                ReadPlayRes(fields, store, key == L"screenhorizontal");
            } else if (key == L"style") {
                CString name;
                auto style = ReadXombieStyle(fields, name);
                store.AddStyle(name, std::move(style));
            } else if (key == L"line") {
                ReadXombieLine(fields, file, store);
            } else if (key == L"fontname") {
                ReadEmbeddedFonts(file);
            }
        } catch (SsaParseError&) {
            return false;
        }
    }
    // There is no header check as in ReadSsa, so only a file that leaves something in the store
    // counts as this format.
    return store.GetCount() > 0;
}
