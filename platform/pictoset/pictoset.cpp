// Pictoset.dll: document icons for the file associations. GetIconGroup takes a
// association key (".avi", "xelods"; any case, dot optional) and returns the
// number of the icon resource for its kind; keys we do not know get the plain page.
#include <windows.h>

#include <cwctype>
#include <string>

#include "platform/pictoset/icon_ids.h"

namespace {

// A key is stored in lower case and without its dot, because GetIconGroup brings its argument to
// that form and then compares exactly. A row written as ".avi" or "AVI" could never match.
struct KindRow {
    const wchar_t* key;
    int icon;
};

// Searched from the top, first match wins, so a second row for the same key would have no effect.
// Keys match whole: "mpe", "mpeg" and "mpg" each need their own row.
const KindRow kKinds[] = {
    {L"xfg", PICTOSET_ICON_SETTINGS}, {L"xsf", PICTOSET_ICON_SKIN},     {L"xpl", PICTOSET_ICON_PLAYLIST},
    {L"asx", PICTOSET_ICON_PLAYLIST}, {L"wvx", PICTOSET_ICON_PLAYLIST}, {L"xelods", PICTOSET_ICON_PROTOCOL},
    {L"smi", PICTOSET_ICON_SUBTITLE}, {L"srt", PICTOSET_ICON_SUBTITLE}, {L"ifo", PICTOSET_ICON_DISC},
    {L"swf", PICTOSET_ICON_FLASH},    {L"mpga", PICTOSET_ICON_AUDIO},   {L"mp1", PICTOSET_ICON_AUDIO},
    {L"mp2", PICTOSET_ICON_AUDIO},    {L"mp3", PICTOSET_ICON_AUDIO},    {L"ogg", PICTOSET_ICON_AUDIO},
    {L"cda", PICTOSET_ICON_AUDIO},    {L"wma", PICTOSET_ICON_AUDIO},    {L"ape", PICTOSET_ICON_AUDIO},
    {L"m4a", PICTOSET_ICON_AUDIO},    {L"flac", PICTOSET_ICON_AUDIO},   {L"wav", PICTOSET_ICON_AUDIO},
    {L"mid", PICTOSET_ICON_AUDIO},    {L"mpc", PICTOSET_ICON_AUDIO},    {L"gas", PICTOSET_ICON_AUDIO},
    {L"avi", PICTOSET_ICON_VIDEO},    {L"svi", PICTOSET_ICON_VIDEO},    {L"divx", PICTOSET_ICON_VIDEO},
    {L"asf", PICTOSET_ICON_VIDEO},    {L"wm", PICTOSET_ICON_VIDEO},     {L"wmp", PICTOSET_ICON_VIDEO},
    {L"wmv", PICTOSET_ICON_VIDEO},    {L"m1v", PICTOSET_ICON_VIDEO},    {L"m2v", PICTOSET_ICON_VIDEO},
    {L"mpv2", PICTOSET_ICON_VIDEO},   {L"mpe", PICTOSET_ICON_VIDEO},    {L"mpeg", PICTOSET_ICON_VIDEO},
    {L"mpg", PICTOSET_ICON_VIDEO},    {L"dat", PICTOSET_ICON_VIDEO},    {L"tp", PICTOSET_ICON_VIDEO},
    {L"trp", PICTOSET_ICON_VIDEO},    {L"ts", PICTOSET_ICON_VIDEO},     {L"m2ts", PICTOSET_ICON_VIDEO},
    {L"m2t", PICTOSET_ICON_VIDEO},    {L"mts", PICTOSET_ICON_VIDEO},    {L"vob", PICTOSET_ICON_VIDEO},
    {L"ogm", PICTOSET_ICON_VIDEO},    {L"ogv", PICTOSET_ICON_VIDEO},    {L"mkv", PICTOSET_ICON_VIDEO},
    {L"rm", PICTOSET_ICON_VIDEO},     {L"rmvb", PICTOSET_ICON_VIDEO},   {L"mov", PICTOSET_ICON_VIDEO},
    {L"mqv", PICTOSET_ICON_VIDEO},    {L"mp4", PICTOSET_ICON_VIDEO},    {L"m4v", PICTOSET_ICON_VIDEO},
    {L"lmp4", PICTOSET_ICON_VIDEO},   {L"3gp", PICTOSET_ICON_VIDEO},    {L"3g2", PICTOSET_ICON_VIDEO},
    {L"3gp2", PICTOSET_ICON_VIDEO},   {L"3gpp", PICTOSET_ICON_VIDEO},   {L"k3g", PICTOSET_ICON_VIDEO},
    {L"skm", PICTOSET_ICON_VIDEO},    {L"dmskm", PICTOSET_ICON_VIDEO},  {L"flv", PICTOSET_ICON_VIDEO},
};

}  // namespace

// Works on a normalised copy of the key, leaving the caller's string untouched, and has no failure
// result: whatever finds no row gets the generic icon. The number is returned positive; a caller
// that wants the shell's resource form negates it.
extern "C" int WINAPI GetIconGroup(LPCWSTR key)
{
    // Must come before the copy, since a std::wstring cannot be built from null.
    if (!key)
        return PICTOSET_ICON_GENERIC;
    std::wstring k = key;
    // Drops a single leading dot. "." becomes empty and matches no row; "..avi" keeps one dot and
    // gets the generic icon too.
    if (!k.empty() && k[0] == L'.')
        k.erase(0, 1);
    // Folding case after the dot is gone turns ".MKV" into "mkv", the form the table holds.
    for (wchar_t& c : k)
        c = wchar_t(std::towlower(c));
    // Comparing a std::wstring with the row's pointer compares characters, not addresses.
    for (const KindRow& r : kKinds)
        if (k == r.key)
            return r.icon;
    return PICTOSET_ICON_GENERIC;
}
