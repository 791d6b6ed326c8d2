#include "player/subtitles/subtitle_colours.h"

#include <string>
#include <unordered_map>

namespace {

struct Keyword {
    const wchar_t* name;
    DWORD colour;
};

// The CSS colour keywords SAMI files use, without most "grey" spellings.
constexpr Keyword kKeywords[] = {
    {L"white", 0xFFFFFF},
    {L"whitesmoke", 0xF5F5F5},
    {L"ghostwhite", 0xF8F8FF},
    {L"snow", 0xFFFAFA},
    {L"gainsboro", 0xDCDCDC},
    {L"lightgrey", 0xD3D3D3},
    {L"silver", 0xC0C0C0},
    {L"darkgray", 0xA9A9A9},
    {L"gray", 0x808080},
    {L"dimgray", 0x696969},
    {L"lightslategray", 0x778899},
    {L"slategray", 0x708090},
    {L"darkslategray", 0x2F4F4F},
    {L"black", 0x000000},
    {L"azure", 0xF0FFFF},
    {L"aliceblue", 0xF0F8FF},
    {L"mintcream", 0xF5FFFA},
    {L"honeydew", 0xF0FFF0},
    {L"lightcyan", 0xE0FFFF},
    {L"paleturquoise", 0xAFEEEE},
    {L"powderblue", 0xB0E0E6},
    {L"lightblue", 0xADD8E6},
    {L"lightsteelblue", 0xB0C4DE},
    {L"skyblue", 0x87CEEB},
    {L"lightskyblue", 0x87CEFA},
    {L"cyan", 0x00FFFF},
    {L"aqua", 0x00FFFF},
    {L"deepskyblue", 0x00BFFF},
    {L"aquamarine", 0x7FFFD4},
    {L"turquoise", 0x40E0D0},
    {L"darkturquoise", 0x00CED1},
    {L"lightseagreen", 0x20B2AA},
    {L"mediumturquoise", 0x48D1CC},
    {L"mediumaquamarine", 0x66CDAA},
    {L"cadetblue", 0x5F9EA0},
    {L"teal", 0x008080},
    {L"darkcyan", 0x008B8B},
    {L"cornflowerblue", 0x6495ED},
    {L"dodgerblue", 0x1E90FF},
    {L"steelblue", 0x4682B4},
    {L"royalblue", 0x4169E1},
    {L"blue", 0x0000FF},
    {L"mediumblue", 0x0000CD},
    {L"mediumslateblue", 0x7B68EE},
    {L"slateblue", 0x6A5ACD},
    {L"darkslateblue", 0x483D8B},
    {L"darkblue", 0x00008B},
    {L"midnightblue", 0x191970},
    {L"navy", 0x000080},
    {L"palegreen", 0x98FB98},
    {L"lightgreen", 0x90EE90},
    {L"mediumspringgreen", 0x00FA9A},
    {L"springgreen", 0x00FF7F},
    {L"chartreuse", 0x7FFF00},
    {L"lawngreen", 0x7CFC00},
    {L"lime", 0x00FF00},
    {L"limegreen", 0x32CD32},
    {L"greenyellow", 0xADFF2F},
    {L"yellowgreen", 0x9ACD32},
    {L"darkseagreen", 0x8FBC8F},
    {L"mediumseagreen", 0x3CB371},
    {L"seagreen", 0x2E8B57},
    {L"olivedrab", 0x6B8E23},
    {L"forestgreen", 0x228B22},
    {L"green", 0x008000},
    {L"darkkhaki", 0xBDB76B},
    {L"olive", 0x808000},
    {L"darkolivegreen", 0x556B2F},
    {L"darkgreen", 0x006400},
    {L"floralwhite", 0xFFFAF0},
    {L"seashell", 0xFFF5EE},
    {L"ivory", 0xFFFFF0},
    {L"beige", 0xF5F5DC},
    {L"cornsilk", 0xFFF8DC},
    {L"lemonchiffon", 0xFFFACD},
    {L"lightyellow", 0xFFFFE0},
    {L"lightgoldenrodyellow", 0xFAFAD2},
    {L"papayawhip", 0xFFEFD5},
    {L"blanchedalmond", 0xFFEBCD},
    {L"palegoldenrod", 0xEEE8AA},
    {L"khaki", 0xF0E68C},
    {L"bisque", 0xFFE4C4},
    {L"moccasin", 0xFFE4B5},
    {L"navajowhite", 0xFFDEAD},
    {L"peachpuff", 0xFFDAB9},
    {L"yellow", 0xFFFF00},
    {L"gold", 0xFFD700},
    {L"wheat", 0xF5DEB3},
    {L"orange", 0xFFA500},
    {L"darkorange", 0xFF8C00},
    {L"oldlace", 0xFDF5E6},
    {L"linen", 0xFAF0E6},
    {L"antiquewhite", 0xFAEBD7},
    {L"lightsalmon", 0xFFA07A},
    {L"darksalmon", 0xE9967A},
    {L"salmon", 0xFA8072},
    {L"lightcoral", 0xF08080},
    {L"indianred", 0xCD5C5C},
    {L"coral", 0xFF7F50},
    {L"tomato", 0xFF6347},
    {L"orangered", 0xFF4500},
    {L"red", 0xFF0000},
    {L"crimson", 0xDC143C},
    {L"firebrick", 0xB22222},
    {L"maroon", 0x800000},
    {L"darkred", 0x8B0000},
    {L"lavender", 0xE6E6FA},
    {L"lavenderblush", 0xFFF0F5},
    {L"mistyrose", 0xFFE4E1},
    {L"thistle", 0xD8BFD8},
    {L"pink", 0xFFC0CB},
    {L"lightpink", 0xFFB6C1},
    {L"palevioletred", 0xDB7093},
    {L"hotpink", 0xFF69B4},
    {L"fuchsia", 0xFF00FF},
    {L"magenta", 0xFF00FF},
    {L"mediumvioletred", 0xC71585},
    {L"deeppink", 0xFF1493},
    {L"plum", 0xDDA0DD},
    {L"violet", 0xEE82EE},
    {L"orchid", 0xDA70D6},
    {L"mediumorchid", 0xBA55D3},
    {L"mediumpurple", 0x9370DB},
    {L"purple", 0x800080},
    {L"blueviolet", 0x8A2BE2},
    {L"darkviolet", 0x9400D3},
    {L"darkorchid", 0x9932CC},
    {L"tan", 0xD2B48C},
    {L"burlywood", 0xDEB887},
    {L"sandybrown", 0xF4A460},
    {L"peru", 0xCD853F},
    {L"goldenrod", 0xDAA520},
    {L"darkgoldenrod", 0xB8860B},
    {L"chocolate", 0xD2691E},
    {L"rosybrown", 0xBC8F8F},
    {L"sienna", 0xA0522D},
    {L"saddlebrown", 0x8B4513},
    {L"brown", 0xA52A2A},
};
static_assert(std::size(kKeywords) == 138);

// Built during static initialisation, before the application object exists,
// and released by the matching exit handler.
const std::unordered_map<std::wstring, DWORD> g_keywords = [] {
    std::unordered_map<std::wstring, DWORD> map;
    for (const Keyword& k : kKeywords)
        map.emplace(k.name, k.colour);
    return map;
}();

}  // namespace

bool FindColourKeyword(const wchar_t* keyword, DWORD* colour)
{
    const auto found = g_keywords.find(keyword ? keyword : L"");
    if (found == g_keywords.end())
        return false;
    *colour = found->second;
    return true;
}
