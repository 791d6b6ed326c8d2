/*
 * Loads a USF subtitle file through MSXML and turns it into styles and timed lines of a
 * SubtitleStore. Load() fills the document's lists by recursive descent, keeping attribute values
 * as text where empty means "not given", and then fills gaps in the styles from the one named
 * "Default". ConvertToStore() runs after that and only then turns sizes, colours, margins and
 * angles into numbers, while inline markup has already become override tags in ParseText(). Each
 * recursive step carries its depth and stops beyond kMaxDepth.
 */
#include "player/subtitles/usf_document.h"

#include <msxml2.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <functional>

#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/document_type.h"
#include "player/subtitles/subtitle_colours.h"

namespace {

// Deeper elements are left out; nothing in a subtitle file nests this far.
constexpr int kMaxDepth = 200;

// {2933BF90-7B36-11D2-B20E-00C04F983E60}
constexpr CLSID kDomDocument = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
// IXMLDOMDocument2, which the system's import libraries leave out.
constexpr IID kDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Names come back in lower case, so every literal compared with the result must be lower case too.
// A failed call gives an empty name, which matches none of them.
CString NodeName(IXMLDOMNode* node)
{
    CComBSTR name;
    if (FAILED(node->get_nodeName(&name)) || !name)
        return CString();
    CString text(name.m_str);
    text.MakeLower();
    return text;
}

void ForEachChild(IXMLDOMNode* node, const std::function<void(IXMLDOMNode*)>& visit)
{
    CComPtr<IXMLDOMNode> child;
    node->get_firstChild(&child);
    while (child) {
        visit(child);
        // The next sibling is read from the child after the visit, so a visitor must leave the
        // child in the tree.
        CComPtr<IXMLDOMNode> next;
        child->get_nextSibling(&next);
        child = next;
    }
}

CString GetNodeText(IXMLDOMNode* node)
{
    CComBSTR text;
    node->get_text(&text);
    return CString(text.m_str);
}

// The node's XML on one line: CRs gone, LFs as spaces, no run of spaces.
CString GetNodeXml(IXMLDOMNode* node)
{
    CComBSTR xml;
    node->get_xml(&xml);
    CString out;
    // The last character written, used to collapse spaces: "a", CR, LF, two spaces, "b" comes out
    // as "a b". Tabs are kept.
    wchar_t last = 0;
    for (const wchar_t* p = xml.m_str; p && *p; ++p) {
        wchar_t c = *p;
        if (c == L'\r')
            continue;
        if (c == L'\n')
            c = L' ';
        if (c == L' ' && last == L' ')
            continue;
        out += c;
        last = c;
    }
    return out;
}

// Walks all attributes instead of asking for one by name, so that case in the file doesn't matter.
// The name passed in must be lower case. A missing attribute and an empty one look the same to the
// caller.
CString GetNodeAttribute(const wchar_t* name, IXMLDOMNode* node)
{
    CComPtr<IXMLDOMNamedNodeMap> attributes;
    long count = 0;
    if (FAILED(node->get_attributes(&attributes)) || !attributes || FAILED(attributes->get_length(&count)))
        return CString();
    for (long i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> attribute;
        if (FAILED(attributes->get_item(i, &attribute)) || !attribute || NodeName(attribute) != name)
            continue;
        CComVariant value;
        if (SUCCEEDED(attribute->get_nodeValue(&value)) && value.vt == VT_BSTR)
            return CString(value.bstrVal);
    }
    return CString();
}

// Overwrites every field, with empty text where an attribute is absent, so a second fontstyle
// element in one style replaces the first entirely rather than merging with it.
void ParseFontStyle(IXMLDOMNode* node, UsfFontStyle& f)
{
    f.face = GetNodeAttribute(L"face", node);
    f.size = GetNodeAttribute(L"size", node);
    f.colors[0] = GetNodeAttribute(L"color", node);
    f.colors[1] = GetNodeAttribute(L"back-color", node);
    f.colors[2] = GetNodeAttribute(L"outline-color", node);
    f.colors[3] = GetNodeAttribute(L"shadow-color", node);
    f.italic = GetNodeAttribute(L"italic", node);
    f.weight = GetNodeAttribute(L"weight", node);
    f.underline = GetNodeAttribute(L"underline", node);
    f.alpha = GetNodeAttribute(L"alpha", node);
    f.outlineLevel = GetNodeAttribute(L"outline-level", node);
    f.shadowLevel = GetNodeAttribute(L"shadow-level", node);
    f.wrap = GetNodeAttribute(L"wrap", node);
}

void ParsePosition(IXMLDOMNode* node, UsfPosition& p)
{
    p.alignment = GetNodeAttribute(L"alignment", node);
    p.relativeTo = GetNodeAttribute(L"relative-to", node);
    p.horizontalMargin = GetNodeAttribute(L"horizontal-margin", node);
    p.verticalMargin = GetNodeAttribute(L"vertical-margin", node);
    // The order z, x, y is relied on by the angle and rotation tables in ConvertToStore().
    p.rotations[0] = GetNodeAttribute(L"rotate-z", node);
    p.rotations[1] = GetNodeAttribute(L"rotate-x", node);
    p.rotations[2] = GetNodeAttribute(L"rotate-y", node);
}

// The twenty values of a style after its name, for filling from "Default".
std::vector<CString*> Values(UsfStyle& s)
{
    // The pointers lead into s and are valid only while it lives. Load() pairs two of these lists
    // by index, so the order must be the same for each call, and a new field has to be listed here
    // to be inherited from "Default".
    UsfFontStyle& f = s.fontStyle;
    UsfPosition& p = s.position;
    return {&f.face,           &f.size,         &f.colors[0],    &f.colors[1],
            &f.colors[2],      &f.colors[3],    &f.weight,       &f.italic,
            &f.underline,      &f.alpha,        &f.outlineLevel, &f.shadowLevel,
            &f.wrap,           &p.alignment,    &p.relativeTo,   &p.horizontalMargin,
            &p.verticalMargin, &p.rotations[0], &p.rotations[1], &p.rotations[2]};
}

// Reads leading digits and ignores what follows, so "12px" gives 12; text without a number gives
// 0.
int Integer(const CString& text)
{
    return _wtoi(text.GetString());
}

}  // namespace

// Splits at colons, dots and commas and weighs the pieces from the right as milliseconds, seconds,
// minutes and hours. "00:01:02.500" is 500 + 2 * 1000 + 1 * 60000 = 62500. Empty pieces are
// dropped, and empty text gives 0.
int UsfTimeToMs(const CString& text)
{
    std::vector<CString> pieces;
    int from = 0;
    const int length = text.GetLength();
    // Runs one step past the last character so that the end of the text closes the final piece.
    for (int i = 0; i <= length; ++i)
        if (i == length || wcschr(L":.,", text[i])) {
            if (i > from)
                pieces.push_back(text.Mid(from, i - from));
            from = i + 1;
        }
    if (pieces.size() > 4)
        return -1;
    static const long long kScale[] = {1, 1000, 60000, 3600000};
    long long sum = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const CString& piece = pieces[pieces.size() - 1 - k];
        wchar_t* end = nullptr;
        const long value = wcstol(piece.GetString(), &end, 10);
        // A piece that doesn't start with a number makes the whole time invalid, reported as -1
        // like a time with too many pieces.
        if (end == piece.GetString())
            return -1;
        sum += value * kScale[k];
    }
    // The sum is kept in 64 bits because large hours overflow an int; it is clamped rather than
    // wrapped.
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

DWORD UsfColorToBgr(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    DWORD colour = 0;
    if (text[0] == L'#') {
        CString digits = text;
        digits.Remove(L'#');
        colour = static_cast<DWORD>(wcstol(digits.GetString(), nullptr, 16));  // saturates at 0x7FFFFFFF
    } else if (!FindColourKeyword(text.GetString(), &colour)) {
        colour = 0;
    }
    // Swaps red and blue and leaves green and the top byte in place: "#FF8000" becomes 0x0080FF.
    // Empty text and unknown keywords end up as 0, black.
    return (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
}

int UsfAlignment(const CString& text)
{
    // The order matters: index + 1 is the numeric keypad layout that the \an tag uses, so
    // "TopCenter" gives 8.
    static const wchar_t* const kNames[] = {L"BottomLeft", L"BottomCenter", L"BottomRight",
                                            L"MiddleLeft", L"MiddleCenter", L"MiddleRight",
                                            L"TopLeft",    L"TopCenter",    L"TopRight"};
    for (int i = 0; i < 9; ++i)
        if (text.CompareNoCase(kNames[i]) == 0)
            return i + 1;
    // Missing or unknown names fall back to bottom centre.
    return 2;
}

int UsfMargin(const CString& text, int size)
{
    if (text.IsEmpty())
        return 0;
    const long long value = _wtoi(text.GetString());
    // A percentage is taken of size, so "10%" of 640 is 64, while a plain "25" stays 25.
    // Multiplying first keeps the fraction from being lost.
    return text.Find(L'%') >= 0 ? static_cast<int>(size * value / 100) : static_cast<int>(value);
}

// COM has to be initialised on the calling thread, or creating the parser fails and so does the
// load.
bool UsfDocument::Load(const wchar_t* path)
{
    CComPtr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(kDomDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&document))))
        return false;
    // With asynchronous loading, load() could return before the tree is complete.
    document->put_async(VARIANT_FALSE);
    // An outside file: nothing it names is fetched, and it brings no DTD.
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    CComPtr<IXMLDOMDocument2> document2;
    if (SUCCEEDED(document->QueryInterface(kDomDocument2, reinterpret_cast<void**>(&document2))))
        document2->setProperty(CComBSTR(L"ProhibitDTD"), CComVariant(true));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // The comment check comes first, so the parser is not given a file that fails it. The loaded
    // flag is needed as well as the result, because load() reports a parse error with S_FALSE,
    // which FAILED() lets through.
    if (FileHasBrokenComment(path) || FAILED(document->load(CComVariant(path), &loaded)) || loaded != VARIANT_TRUE)
        return false;
    // Setting ProhibitDTD depends on the newer interface being there, so the finished tree is
    // checked as well.
    if (HasDocumentType(document))
        return false;
    // The lists are cleared only after the file has parsed, so earlier failures leave them
    // untouched. If no usfsubtitles element is found, they stay empty.
    styles.clear();
    effects.clear();
    texts.clear();
    CComQIPtr<IXMLDOMNode, &IID_IXMLDOMNode> root = document.p;
    if (!root || !ParseUsf(root, 0))
        return false;
    const auto base = std::find_if(styles.begin(), styles.end(),
                                   [](const UsfStyle& s) { return s.name.CompareNoCase(L"Default") == 0; });
    if (base != styles.end()) {
        UsfStyle defaults = *base;
        const std::vector<CString*> from = Values(defaults);
        // The "Default" style is visited too, where filling an empty value from an empty one
        // changes nothing. Values a style gives itself are kept.
        for (UsfStyle& style : styles) {
            std::vector<CString*> to = Values(style);
            for (size_t i = 0; i < to.size(); ++i)
                if (to[i]->IsEmpty())
                    *to[i] = *from[i];
        }
    }
    // Runs after parsing so that ConvertToStore() finds a style name on every text.
    for (UsfText& text : texts)
        if (text.style.IsEmpty())
            text.style = L"Default";
    return true;
}

// Starts at the document node and searches downwards until it meets usfsubtitles, whose sections
// it then reads. Returns whether that element was found.
bool UsfDocument::ParseUsf(IXMLDOMNode* node, int depth)
{
    if (depth > kMaxDepth)
        return false;
    if (NodeName(node) != L"usfsubtitles") {
        bool found = false;
        // Once one branch has succeeded, the short circuit skips the remaining siblings, so only
        // the first usfsubtitles element is read.
        ForEachChild(node, [&](IXMLDOMNode* child) { found = found || ParseUsf(child, depth + 1); });
        return found;
    }
    // Visits direct children with the given name only; elements at other levels are passed over.
    const auto children = [&](IXMLDOMNode* parent, const wchar_t* name,
                              const std::function<void(IXMLDOMNode*)>& visit) {
        ForEachChild(parent, [&](IXMLDOMNode* child) {
            if (NodeName(child) == name)
                visit(child);
        });
    };
    children(node, L"metadata", [&](IXMLDOMNode* n) { ParseMetadata(n, depth + 1); });
    children(node, L"styles", [&](IXMLDOMNode* list) {
        children(list, L"style", [&](IXMLDOMNode* n) {
            UsfStyle style;
            // The element lies two levels below node, hence depth + 2.
            ParseStyle(n, style, depth + 2);
            styles.push_back(style);
        });
    });
    children(node, L"effects", [&](IXMLDOMNode* list) {
        children(list, L"effect", [&](IXMLDOMNode* n) {
            UsfEffect effect;
            ParseEffect(n, effect, depth + 2);
            effects.push_back(effect);
        });
    });
    children(node, L"subtitles", [&](IXMLDOMNode* list) {
        children(list, L"subtitle", [&](IXMLDOMNode* n) {
            const CString start = GetNodeAttribute(L"start", n), stop = GetNodeAttribute(L"stop", n),
                          duration = GetNodeAttribute(L"duration", n);
            // A subtitle needs a start and either a stop or a duration; otherwise it is dropped
            // and the rest are still read.
            if (start.IsEmpty() || (stop.IsEmpty() && duration.IsEmpty()))
                return;
            const int from = UsfTimeToMs(start);
            // Stop wins when both are given. Start "1.000" with duration "2.000" ends at 1000 +
            // 2000 = 3000.
            const int to = !stop.IsEmpty() ? UsfTimeToMs(stop) : from + UsfTimeToMs(duration);
            ParseSubtitle(n, from, to, depth + 2);
        });
    });
    return true;
}

void UsfDocument::ParseMetadata(IXMLDOMNode* node, int depth)
{
    if (depth > kMaxDepth)
        return;
    const CString name = NodeName(node);
    if (name == L"title") {
        metadata.title = GetNodeText(node);
    } else if (name == L"date") {
        metadata.date = GetNodeText(node);
    } else if (name == L"comment") {
        metadata.comment = GetNodeText(node);
    } else if (name == L"author") {
        ForEachChild(node, [&](IXMLDOMNode* child) {
            const CString field = NodeName(child);
            if (field == L"name")
                metadata.authorName = GetNodeText(child);
            else if (field == L"email")
                metadata.authorEmail = GetNodeText(child);
            else if (field == L"url")
                metadata.authorUrl = GetNodeText(child);
        });
    } else if (name == L"language") {
        metadata.language = GetNodeText(node);
        metadata.languageCode = GetNodeAttribute(L"code", node);
    } else if (name == L"languageext") {
        metadata.languageExt = GetNodeText(node);
        metadata.languageExtCode = GetNodeAttribute(L"code", node);
    } else {
        // Elements not known here, the metadata element itself among them, are searched for known
        // ones inside, so a title is found below a wrapper too. If a field occurs twice, the later
        // one wins.
        ForEachChild(node, [&](IXMLDOMNode* child) { ParseMetadata(child, depth + 1); });
    }
}

// Called with the style element and then with its descendants, all filling the same style. The
// search ends at fontstyle and position, whose attributes hold the values.
void UsfDocument::ParseStyle(IXMLDOMNode* node, UsfStyle& style, int depth)
{
    if (depth > kMaxDepth)
        return;
    const CString name = NodeName(node);
    if (name == L"fontstyle") {
        ParseFontStyle(node, style.fontStyle);
        return;
    }
    if (name == L"position") {
        ParsePosition(node, style.position);
        return;
    }
    if (name == L"style")
        style.name = GetNodeAttribute(L"name", node);
    ForEachChild(node, [&](IXMLDOMNode* child) { ParseStyle(child, style, depth + 1); });
}

void UsfDocument::ParseEffect(IXMLDOMNode* node, UsfEffect& effect, int depth)
{
    if (depth > kMaxDepth)
        return;
    const CString name = NodeName(node);
    if (name == L"keyframes") {
        // Keyframes are taken only from direct children, each starting from an empty UsfKeyframe,
        // so nothing carries over from the one before.
        ForEachChild(node, [&](IXMLDOMNode* child) {
            if (NodeName(child) != L"keyframe")
                return;
            UsfKeyframe keyframe;
            ParseKeyframe(child, keyframe, depth + 1);
            effect.keyframes.push_back(keyframe);
        });
        return;
    }
    if (name == L"effect")
        effect.name = GetNodeAttribute(L"name", node);
    ForEachChild(node, [&](IXMLDOMNode* child) { ParseEffect(child, effect, depth + 1); });
}

void UsfDocument::ParseKeyframe(IXMLDOMNode* node, UsfKeyframe& keyframe, int depth)
{
    if (depth > kMaxDepth)
        return;
    const CString name = NodeName(node);
    if (name == L"fontstyle") {
        ParseFontStyle(node, keyframe.fontStyle);
        return;
    }
    if (name == L"position") {
        ParsePosition(node, keyframe.pos);
        return;
    }
    // The position attribute goes to keyframe.position, while the position element above fills
    // keyframe.pos.
    if (name == L"keyframe")
        keyframe.position = GetNodeAttribute(L"position", node);
    ForEachChild(node, [&](IXMLDOMNode* child) { ParseKeyframe(child, keyframe, depth + 1); });
}

// Searches below a subtitle for text and karaoke elements. Each becomes an entry of its own with
// the subtitle's times, so one subtitle can give several overlapping lines.
void UsfDocument::ParseSubtitle(IXMLDOMNode* node, int start, int stop, int depth)
{
    if (depth > kMaxDepth)
        return;
    const CString name = NodeName(node);
    if (name == L"text" || name == L"karaoke") {
        UsfText text;
        text.start = start;
        text.stop = stop;
        text.style = GetNodeAttribute(L"style", node);
        text.effect = GetNodeAttribute(L"effect", node);
        ParsePosition(node, text.position);
        text.text = ParseText(node, depth);
        texts.push_back(text);
        return;
    }
    ForEachChild(node, [&](IXMLDOMNode* child) { ParseSubtitle(child, start, stop, depth + 1); });
}

// Returns the element's content with markup as override tags: opening tags, the children in order,
// then closing tags. A bold "Hi" becomes {\b1}Hi{\b}, where the tag without a value goes back to
// the style's setting. Elements without a case here add no tags, only their children.
CString UsfDocument::ParseText(IXMLDOMNode* node, int depth)
{
    if (depth > kMaxDepth)
        return CString();
    const CString name = NodeName(node);
    CString open, close;
    if (name == L"b" || name == L"i" || name == L"u") {
        open = L"{\\" + name + L"1}";
        close = L"{\\" + name + L"}";
    } else if (name == L"font") {
        UsfFontStyle f;
        ParseFontStyle(node, f);
        // The table holds references into f, so f must stay alive while it is used.
        const struct {
            const CString& value;
            const wchar_t* tag;
        } kTags[] = {{f.face, L"fn"}, {f.size, L"fs"}, {f.outlineLevel, L"bord"}, {f.shadowLevel, L"shad"}};
        for (const auto& t : kTags)
            if (!t.value.IsEmpty()) {
                open += CString(L"{\\") + t.tag + t.value + L"}";
                close += CString(L"{\\") + t.tag + L"}";
            }
        for (int n = 1; n <= 4; ++n)
            if (!f.colors[n - 1].IsEmpty()) {
                CString tag;
                // Tags 1 to 4 follow the order of colors[]. The tag wants blue first, so "#FF8000"
                // as the first colour gives {\1c&H0080ff&}.
                tag.Format(L"{\\%dc&H%06x&}", n, UsfColorToBgr(f.colors[n - 1]));
                open += tag;
                tag.Format(L"{\\%dc}", n);
                close += tag;
            }
    } else if (name == L"k") {
        CString tag;
        // \kf counts hundredths of a second, so t="250" gives {\kf25}. Children of this element
        // are not visited.
        tag.Format(L"{\\kf%d}", Integer(GetNodeAttribute(L"t", node)) / 10);
        return tag;
    } else if (name == L"br") {
        return L"\\N";
    } else if (name == L"#text") {
        return GetNodeXml(node);
    }
    CString text = open;
    ForEachChild(node, [&](IXMLDOMNode* child) { text += ParseText(child, depth + 1); });
    return text + close;
}

// Works in two passes, styles before texts, because the first settles store.wrapStyle, which the
// second compares against. The document itself isn't changed.
bool UsfDocument::ConvertToStore(SubtitleStore& store) const
{
    store.name = metadata.language;
    store.mode = 1;
    // Percentage margins below are worked out against this size.
    store.playResX = 640;
    store.playResY = 480;
    store.wrapStyle = 1;
    store.scaledBorderAndShadow = true;
    for (const UsfStyle& usf : styles) {
        const UsfFontStyle& f = usf.fontStyle;
        const UsfPosition& p = usf.position;
        // The wrap of "Default" becomes that of the whole store: 2 for "no", 1 for anything else.
        if (usf.name.CompareNoCase(L"Default") == 0 && !f.wrap.IsEmpty())
            store.wrapStyle = f.wrap.CompareNoCase(L"no") == 0 ? 2 : 1;
        auto style = std::make_unique<SubtitleStyle>();
        SubtitleStyle& s = *style;
        // Here and below, an empty value leaves what SubtitleStyle starts with.
        if (!p.horizontalMargin.IsEmpty())
            s.marginRect.left = s.marginRect.right = UsfMargin(p.horizontalMargin, store.playResX);
        if (!p.verticalMargin.IsEmpty())
            s.marginRect.top = s.marginRect.bottom = UsfMargin(p.verticalMargin, store.playResY);
        s.alignment = UsfAlignment(p.alignment);
        if (!p.relativeTo.IsEmpty())
            s.relativeTo = p.relativeTo.CompareNoCase(L"video") == 0 ? 1 : 0;
        s.borderStyle = 0;
        if (!f.outlineLevel.IsEmpty())
            s.outlineWidth = Integer(f.outlineLevel);
        if (!f.shadowLevel.IsEmpty())
            s.shadowDepth = Integer(f.shadowLevel);
        for (int i = 0; i < 4; ++i) {
            const DWORD c = UsfColorToBgr(f.colors[i]);
            s.colors[i] = c & 0xFFFFFF;
            const int a = static_cast<int>(c >> 24);
            // The unsigned remainder keeps odd input in range before the cap: -1 becomes 255 and
            // then 100. Empty text counts as 0.
            const int percent = std::min(static_cast<int>(static_cast<unsigned>(Integer(f.alpha)) % 256), 100);
            // Moves the colour's own alpha towards 255 by the given percentage: 0 at 50 percent
            // gives 127, and 64 gives 64 + 95 = 159.
            s.alpha[i] = static_cast<BYTE>(a + (255 - a) * percent / 100);
        }
        if (!f.face.IsEmpty())
            s.fontName = f.face;
        if (!f.size.IsEmpty())
            s.fontSize = Integer(f.size);
        if (!f.weight.IsEmpty()) {
            static const struct {
                const wchar_t* name;
                int weight;
            } kWeights[] = {{L"normal", 400}, {L"bold", 700}, {L"lighter", 300}, {L"bolder", 600}};
            // Names read as 0 here and are replaced from the table. A word not in it stays 0 and
            // becomes 400 below.
            s.fontWeight = Integer(f.weight);
            for (const auto& w : kWeights)
                if (f.weight.CompareNoCase(w.name) == 0)
                    s.fontWeight = w.weight;
            if (s.fontWeight == 0)
                s.fontWeight = 400;
        }
        if (!f.italic.IsEmpty())
            s.italic = f.italic.CompareNoCase(L"yes") == 0;
        if (!f.underline.IsEmpty())
            s.underline = f.underline.CompareNoCase(L"yes") == 0;
        double* const angles[] = {&s.angleZ, &s.angleX, &s.angleY};
        for (int i = 0; i < 3; ++i)
            if (!p.rotations[i].IsEmpty())
                *angles[i] = Integer(p.rotations[i]);
        s.charSet = 1;
        // The store takes over the style here, so s must not be used after this line.
        store.AddStyle(usf.name, std::move(style));
    }
    for (const UsfText& t : texts) {
        CString text = t.text;
        const UsfPosition& p = t.position;
        CString tag;
        // Each tag is put in front of the text so far, so later ones end up first: "TopCenter"
        // with a z rotation of 90 gives {\rz90}{\an8} before the text.
        if (!p.alignment.IsEmpty()) {
            tag.Format(L"{\\an%d}", UsfAlignment(p.alignment));
            text = tag + text;
        }
        RECT margins = {};
        if (!p.horizontalMargin.IsEmpty())
            margins.left = margins.right = UsfMargin(p.horizontalMargin, store.playResX);
        if (!p.verticalMargin.IsEmpty())
            margins.top = margins.bottom = UsfMargin(p.verticalMargin, store.playResY);
        static const wchar_t* const kRotations[] = {L"{\\rz%d}", L"{\\rx%d}", L"{\\ry%d}"};
        // An angle of 0, which is also what an empty value gives, adds no tag.
        for (int i = 0; i < 3; ++i)
            if (const int angle = Integer(p.rotations[i])) {
                tag.Format(kRotations[i], angle);
                text = tag + text;
            }
        // "Default" already set the store's wrapping, so its texts need no tag.
        if (t.style.CompareNoCase(L"Default") != 0) {
            const auto style = std::find_if(styles.begin(), styles.end(), [&](const UsfStyle& s) {
                return s.name == t.style && !s.fontStyle.wrap.IsEmpty();
            });
            if (style != styles.end()) {
                const int wrap = style->fontStyle.wrap.CompareNoCase(L"no") == 0 ? 2 : 1;
                // Only a difference is written out: with the store at 1, a style whose wrap is
                // "no" puts {\q2} before its text.
                if (wrap != store.wrapStyle) {
                    tag.Format(L"{\\q%d}", wrap);
                    text = tag + text;
                }
            }
        }
        store.Add(text, true, t.start, t.stop, t.style, CString(), CString(), margins, 0);
    }
    return true;
}
